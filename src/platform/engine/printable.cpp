#include "platform/engine/printable.h"

#include <cstdint>
#include <cstdio>

#include "platform/nrbf/utf8.h"

namespace engine {
namespace {

void AppendHex(std::string& out, unsigned char byte) {
    char text[8];
    std::snprintf(text, sizeof text, "\\x%02X", byte);
    out += text;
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
        const std::size_t length = nrbf::DecodeUtf8(
            reinterpret_cast<const std::uint8_t*>(text.data()) + i, text.size() - i, code);
        if (length == 0) {
            AppendHex(out, c);
            ++i;
        } else if (nrbf::IsControlOrBidiMark(code)) {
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
