#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/checksum.h"

// The game's own formats end in a CRC-32 of what comes before, which random bytes almost never
// match: each input is tried as it is and again with its last four bytes made the checksum of
// the rest, so the decoder's checks behind the checksum get fuzzed too.
template <class Check>
void TryAsIsAndSealed(const uint8_t* data, size_t size, Check check) {
    const std::span<const std::uint8_t> input(data, size);
    check(input);
    if (size < 4) return;
    std::vector<std::uint8_t> sealed(data, data + size);
    const std::uint32_t crc = engine::Crc32(input.first(size - 4));
    for (int i = 0; i < 4; ++i) sealed[size - 4 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
    check(std::span<const std::uint8_t>(sealed));
}
