/*
 * Rewrites text in one pass so that control characters and malformed bytes show up as visible
 * escapes. Printable handles ASCII bytes directly and gives the others to Utf8At, whose decoded
 * code point IsHiddenControl then judges. Sequences that pass both are copied byte for byte.
 */
#include "platform/engine/printable.h"

#include <cstdint>
#include <cstdio>

namespace engine {
namespace {

void AppendHex(std::string& out, unsigned char byte) {
    char text[8];
    std::snprintf(text, sizeof text, "\\x%02X", byte);
    out += text;
}

// The length of the well-formed UTF-8 sequence that starts at `i`, with its code point, or 0.
std::size_t Utf8At(std::string_view s, std::size_t i, std::uint32_t& code) {
    const auto lead = static_cast<unsigned char>(s[i]);
    const std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    // The size check keeps the loop below from reading past the end when a sequence is cut off.
    if (n == 0 || lead > 0xF4 || i + n > s.size()) return 0;
    // The mask keeps the payload bits of the lead byte: for E2 82 AC, n is 3, the mask is 0x0F,
    // and the code grows from 2 to 0x82 to 0x20AC.
    code = lead & (0x7Fu >> n);
    for (std::size_t k = 1; k < n; ++k) {
        const auto next = static_cast<unsigned char>(s[i + k]);
        if ((next & 0xC0) != 0x80) return 0;
        code = code << 6 | (next & 0x3Fu);
    }
    // Indexed by length, this refuses overlong forms: C0 AF decodes to 0x2F, below the 0x80 that
    // two bytes need.
    static constexpr std::uint32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code >= kShortest[n] && code <= 0x10FFFF && !surrogate ? n : 0;
}

// C1 controls and the marks that reverse or isolate the direction of the text after them.
bool IsHiddenControl(std::uint32_t c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c == '\n') {
                out += "\\n";
            } else if (c == '\r') {
                out += "\\r";
            } else if ((c < 0x20 && c != '\t') || c == 0x7F) {
                AppendHex(out, c);
            } else {
                out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        std::uint32_t code = 0;
        const std::size_t length = Utf8At(text, i, code);
        if (length == 0) {
            AppendHex(out, c);
            // Only one byte is skipped, so a valid character right after a bad lead byte is still
            // recognised.
            ++i;
        } else if (IsHiddenControl(code)) {
            // The highest code escaped here is 0x2069, so six characters and the terminator fit.
            char escaped[12];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(code));
            out += escaped;
            i += length;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

}  // namespace engine
