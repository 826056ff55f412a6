#pragma once

#include <cstdint>
#include <span>

namespace engine {

// The CRC-32 of the bytes (the zlib and PNG checksum). Pass a previous result as `crc` to go on
// over more bytes.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

}  // namespace engine
