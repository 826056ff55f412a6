// libFuzzer target for the ghost file decoder: any bytes decode to a ghost or fail with a reason,
// never crash; whatever decodes writes back to bytes that decode and write again the same.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "checked_input.h"
#include "ghosts/ghost_codec.h"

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
    TryAsIsAndSealed(data, size, Check);
    return 0;
}
