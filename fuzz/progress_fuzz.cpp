// libFuzzer target for the progress file decoder (`--import` and Import in the settings): any
// bytes are refused with a reason or decode to a bundle whose every name and file has been
// checked, never crash; whatever decodes writes back to bytes that decode and write again the
// same. The checks behind the checksum (the counts, the names, the map saves and ghosts inside)
// get fuzzed too (checked_input.h).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "checked_input.h"
#include "platform/engine/folder_swap.h"
#include "platform/engine/log.h"
#include "transfer/progress_bundle.h"
#include "transfer/progress_files.h"

namespace {

void Check(std::span<const std::uint8_t> bytes) {
    const auto decoded = game::transfer::DecodeProgress(bytes);
    if (!decoded.bundle) {
        if (decoded.problem.empty()) __builtin_trap();
        return;
    }
    // Every file the bundle would put into a data folder stays inside it.
    for (const auto& f : decoded.bundle->files)
        if (!game::transfer::IsBundledNameValid(f.kind, f.name) ||
            !engine::FolderSwap::IsSafePath(game::transfer::RelativePathOf(f.kind, f.name)))
            __builtin_trap();
    const auto encoded = game::transfer::EncodeProgress(*decoded.bundle);
    const auto again = game::transfer::DecodeProgress(encoded);
    if (!again.bundle || game::transfer::EncodeProgress(*again.bundle) != encoded) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::SetLogEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TryAsIsAndSealed(data, size, Check);
    return 0;
}
