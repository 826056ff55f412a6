#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// Formats an integer with a custom numeric pattern such as "###,###,###,###",
// "$###,###,###,###" or "Cash: $###,###,###,###": each '#' is an optional digit, a comma
// between digit places turns on grouping by three, and every other character is copied. Zero
// has no significant digit and prints none, so "$###" shows a lone "$". A negative value gets a
// minus sign in front of the pattern's text, as the standard custom formats do.
std::string FormatNumber(int64_t value, std::string_view pattern);

inline constexpr std::string_view kScoreFormat = "###,###,###,###";
inline constexpr std::string_view kMoneyFormat = "$###,###,###,###";
inline constexpr std::string_view kCashFormat = "Cash: $###,###,###,###";
// The events' results: the same grouping, but a score or a sum of 0 shows its "0" (a results
// panel that paid nothing says so rather than showing a lone "$").
inline constexpr std::string_view kResultScoreFormat = "###,###,###,##0";
inline constexpr std::string_view kResultMoneyFormat = "$###,###,###,##0";

inline std::string FormatScore(int64_t v) {
    return FormatNumber(v, kScoreFormat);
}
inline std::string FormatMoney(int64_t v) {
    return FormatNumber(v, kMoneyFormat);
}
inline std::string FormatCash(int64_t v) {
    return FormatNumber(v, kCashFormat);
}
inline std::string FormatResultScore(int64_t v) {
    return FormatNumber(v, kResultScoreFormat);
}
inline std::string FormatResultMoney(int64_t v) {
    return FormatNumber(v, kResultMoneyFormat);
}

// The plain conversions: an integer with no grouping (0 prints "0"), and a float the shortest
// way that reads back the same ("1", "2.5").
std::string PlainInt(int64_t v);
std::string PlainFloat(float v);

}  // namespace game
