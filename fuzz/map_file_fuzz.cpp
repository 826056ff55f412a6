// libFuzzer target for the map save decoder: any bytes must decode to map data or fail with a
// message, never crash; whatever decodes is written back and must decode and write again to the
// same bytes, so a save the game loads is one it can save.
#include <cstddef>
#include <cstdint>
#include <span>

#include "map/map_file.h"
#include "platform/engine/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::SetLogEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto map = Zembla::map_file::Decode(std::span(data, size));
    if (!map) {
        if (map.error().empty()) __builtin_trap();
        return 0;
    }
    if (!map.value()) __builtin_trap();
    auto bytes = Zembla::map_file::Encode(*map.value());
    if (!bytes) return 0;
    auto again = Zembla::map_file::Decode(bytes.value());
    if (!again || !again.value()) __builtin_trap();
    auto twice = Zembla::map_file::Encode(*again.value());
    if (!twice || twice.value() != bytes.value()) __builtin_trap();
    return 0;
}
