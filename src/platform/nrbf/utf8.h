// Strict UTF-8 helpers: Char primitives are stored UTF-8 encoded, and the JSON dump must not
// pass invalid bytes through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace nrbf {

// Decodes one code point from p[0..n). Returns the bytes used, or 0 for a truncated, overlong,
// surrogate or out-of-range sequence.
size_t DecodeUtf8(const uint8_t* p, size_t n, uint32_t& code_point);

void AppendUtf8(std::string& out, uint32_t code_point);
void AppendUtf8(std::vector<uint8_t>& out, uint32_t code_point);

// Appends UTF-16 code units as UTF-8 the way .NET's encoder does: a surrogate pair becomes one
// 4-byte sequence, a lone surrogate becomes U+FFFD.
void AppendUtf16AsUtf8(std::vector<uint8_t>& out, const char16_t* units, size_t count);

}  // namespace nrbf
