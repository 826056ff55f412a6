#include "platform/engine/checksum.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace engine {

std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
    uLong value = crc;
    const std::uint8_t* at = bytes.data();
    std::size_t left = bytes.size();
    // zlib takes the length as an unsigned int: hand it over in pieces that fit.
    while (left > 0) {
        const std::size_t piece = std::min<std::size_t>(left, UINT_MAX);
        value = ::crc32(value, at, static_cast<uInt>(piece));
        at += piece;
        left -= piece;
    }
    return static_cast<std::uint32_t>(value);
}

}  // namespace engine
