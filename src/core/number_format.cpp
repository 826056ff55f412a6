/*
 * Turns numbers into display text, either through a pattern or plainly. FormatNumber splits the
 * pattern into prefix, digit places and suffix, builds the digits separately, and joins the parts
 * again. PlainInt and PlainFloat use no pattern.
 */
#include "core/number_format.h"

#include <charconv>
#include <cmath>

namespace game {

std::string FormatNumber(int64_t value, std::string_view pattern) {
    size_t first = pattern.find_first_of("#0");
    // With no digit place the pattern comes back unchanged, without the value or its sign.
    if (first == std::string_view::npos) return std::string(pattern);
    size_t last = pattern.find_last_of("#0");
    std::string_view prefix = pattern.substr(0, first);
    std::string_view placeholders = pattern.substr(first, last - first + 1);
    std::string_view suffix = pattern.substr(last + 1);
    bool grouping = placeholders.find(',') != std::string_view::npos;
    // Only a minimum: 7 with "000" gives "007", while longer numbers are never cut.
    int minDigits = 0;  // '0' places force digits
    for (char c : placeholders)
        if (c == '0') ++minDigits;

    // Magnitude as unsigned so the most negative value is safe.
    uint64_t magnitude =
        value < 0 ? static_cast<uint64_t>(-(value + 1)) + 1 : static_cast<uint64_t>(value);
    std::string digits = magnitude == 0 ? std::string() : std::to_string(magnitude);
    while (static_cast<int>(digits.size()) < minDigits) digits.insert(digits.begin(), '0');

    std::string grouped;
    if (grouping) {
        int count = 0;
        for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
            // Works from the right and adds the comma before the next digit, so 1234567 becomes
            // "1,234,567" and 123 gets no leading comma.
            if (count > 0 && count % 3 == 0) grouped.insert(grouped.begin(), ',');
            grouped.insert(grouped.begin(), *it);
            ++count;
        }
    } else {
        grouped = digits;
    }

    std::string out;
    if (value < 0) out += '-';
    out += prefix;
    out += grouped;
    out += suffix;
    return out;
}

std::string PlainInt(int64_t v) {
    return std::to_string(v);
}

std::string PlainFloat(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same float,
    // whatever the locale.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    if (ec != std::errc()) return "0";
    std::string s(buf, end);
    // Negative zero would otherwise show its sign.
    return s == "-0" ? "0" : s;
}

}  // namespace game
