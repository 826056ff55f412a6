#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Zembla {

// A point of the fog grid: 0 to fog_precision along each axis inside the zone, beyond that
// outside it. It is the key of the fog data and is written into the map save file.
struct Vector2IData {
    int32_t x = 0;
    int32_t y = 0;

    constexpr Vector2IData() = default;
    constexpr Vector2IData(int32_t x_, int32_t y_) : x(x_), y(y_) {}

    friend constexpr bool operator==(const Vector2IData&, const Vector2IData&) = default;

    // "[x, y]" in decimal, e.g. "[12, -3]".
    std::string ToString() const;
};

}  // namespace Zembla

template <>
struct std::hash<Zembla::Vector2IData> {
    std::size_t operator()(const Zembla::Vector2IData& v) const noexcept {
        // Both halves kept whole so neighbouring grid points never collide.
        const uint64_t packed =
            (static_cast<uint64_t>(static_cast<uint32_t>(v.x)) << 32) | static_cast<uint32_t>(v.y);
        return std::hash<uint64_t>{}(packed);
    }
};
