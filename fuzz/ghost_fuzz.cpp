// libFuzzer target for the ghost file decoder: any bytes decode to a ghost or fail with a reason,
// never crash; whatever decodes writes back to bytes that decode and write again the same. Each
// input is also tried with its checksum made to match, so the checks behind it get fuzzed too.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "ghosts/ghost_codec.h"
#include "platform/engine/checksum.h"

namespace {

void Check(std::span<const std::uint8_t> bytes) {
    const auto ghost = game::ghosts::DecodeGhost(bytes);
    if (!ghost.track) {
        if (ghost.problem.empty()) __builtin_trap();
        return;
    }
    const auto encoded = game::ghosts::EncodeGhost(*ghost.track);
    const auto again = game::ghosts::DecodeGhost(encoded);
    if (!again.track || game::ghosts::EncodeGhost(*again.track) != encoded) __builtin_trap();
    // Playback reads any moment of any ghost that decodes.
    for (float t : {-1.0f, 0.0f, 0.03f, 1e9f}) (void)ghost.track->At(t);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    Check(input);
    if (size >= 4) {
        std::vector<std::uint8_t> sealed(data, data + size);
        const std::uint32_t crc = engine::Crc32(input.first(size - 4));
        for (int i = 0; i < 4; ++i)
            sealed[size - 4 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
        Check(sealed);
    }
    return 0;
}
