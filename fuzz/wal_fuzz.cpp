// libFuzzer target for the store's write-ahead log check: any bytes get an answer, never a
// crash or a read past the end, and a log said not to replay in full always says why.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/engine/preferences_wal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto check = engine::prefs_wal::CheckWal(std::span(data, size));
    if (!check.replaysInFull && check.why.empty()) __builtin_trap();
    return 0;
}
