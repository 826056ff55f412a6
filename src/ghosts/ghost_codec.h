#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ghosts/ghost_track.h"

namespace game::ghosts {

// The ghost file: a small versioned binary format, little-endian.
//
//   "SIDEGHST"  u16 version (1)  u16 flags (0)
//   event (u32 length + text)  car model (i32)  car name (u32 length + text)  final score (i32)
//   samples per second (u16, 20)  sample count (u32)
//   each sample, 43 bytes: position (3 x f32), rotation (4 x i16, x 1/32767), steer (i16,
//     hundredths of a degree), wheel angles (4 x u16, x 360/65536 degrees), wheel speeds
//     (4 x i16, hundredths of rad/s), flags (u8: bit 0 sliding, bits 1-4 the wheels that mark
//     the road), banked score (i32)
//   CRC-32 of everything before it (u32)
inline constexpr std::uint16_t kGhostFormatVersion = 1;
inline constexpr std::size_t kGhostSampleBytes = 43;
// No file of the format can be larger: the header's texts are short and the samples capped.
std::size_t MaxGhostFileBytes();

std::vector<std::uint8_t> EncodeGhost(const GhostTrack& track);

struct DecodedGhost {
    std::optional<GhostTrack> track;
    std::string problem;  // why there is no track: "damaged (checksum)", "not a ghost file", ...
};
// Reads a whole ghost file. Anything but a complete, intact file of this format (or an older
// one) is refused with the reason; nothing in the bytes can make it read out of bounds.
DecodedGhost DecodeGhost(std::span<const std::uint8_t> bytes);

}  // namespace game::ghosts
