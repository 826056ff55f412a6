/*
 * Converts between code points and UTF-8 bytes. Decoding takes the length from the lead byte,
 * gathers six bits from each continuation byte and sets the result only after the whole sequence
 * has passed its checks. Encoding goes through one template, so the string, byte-vector and UTF-16
 * entry points share the same bit layout.
 */
#include "platform/nrbf/utf8.h"

namespace nrbf {

size_t DecodeUtf8(const uint8_t* p, size_t n, uint32_t& code_point) {
    if (n == 0) return 0;
    const uint8_t b0 = p[0];
    if (b0 < 0x80) {
        code_point = b0;
        return 1;
    }
    size_t len;
    uint32_t cp;
    // Smallest value that needs len bytes; anything lower is an overlong form. C0 80 decodes to 0,
    // which is below 0x80, and is rejected.
    uint32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (n < len) return 0;
    for (size_t i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    code_point = cp;
    return len;
}

namespace {

// Makes no range check: a surrogate or a value above 0x10FFFF would be encoded as it stands, so
// validity is up to the caller.
template <class Out>
void Append(Out& out, uint32_t cp) {
    using Byte = typename Out::value_type;
    if (cp < 0x80) {
        out.push_back(static_cast<Byte>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<Byte>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<Byte>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<Byte>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<Byte>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<Byte>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<Byte>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<Byte>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<Byte>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<Byte>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

void AppendUtf8(std::string& out, uint32_t code_point) {
    Append(out, code_point);
}
void AppendUtf8(std::vector<uint8_t>& out, uint32_t code_point) {
    Append(out, code_point);
}

void AppendUtf16AsUtf8(std::vector<uint8_t>& out, const char16_t* units, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const uint32_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            Append(out, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            Append(out, 0xFFFD);
        } else {
            Append(out, u);
        }
    }
}

}  // namespace nrbf
