// .NET DateTime values as the format stores them: 8 bytes with the ticks (100 ns units since
// 0001-01-01 00:00) in bits 0-61 and the kind in bits 62-63.
#pragma once

#include <chrono>
#include <cstdint>

namespace nrbf {

enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

inline constexpr uint64_t kDateTimeTicksMask = (uint64_t{1} << 62) - 1;
// 1970-01-01 00:00 in ticks.
inline constexpr int64_t kUnixEpochTicks = 621355968000000000;
// 9999-12-31 23:59:59.9999999, the largest tick count .NET accepts.
inline constexpr int64_t kMaxDateTimeTicks = 3155378975999999999;

constexpr uint64_t DateTimeRaw(int64_t ticks, DateTimeKind kind) {
    return (static_cast<uint64_t>(ticks) & kDateTimeTicksMask) |
           (static_cast<uint64_t>(kind) << 62);
}
constexpr int64_t DateTimeTicks(uint64_t raw) {
    return static_cast<int64_t>(raw & kDateTimeTicksMask);
}
// Kind bits 3 mark a local time in the repeated hour of a daylight-saving change: still Local.
constexpr DateTimeKind DateTimeKindOf(uint64_t raw) {
    const auto bits = static_cast<uint8_t>(raw >> 62);
    return bits == 3 ? DateTimeKind::Local : static_cast<DateTimeKind>(bits);
}

// Ticks of a UTC instant (the value of DateTime.UtcNow at that instant).
int64_t TicksFromSystemTime(std::chrono::system_clock::time_point t);
std::chrono::system_clock::time_point SystemTimeFromTicks(int64_t utc_ticks);
// Ticks of the local wall-clock time at that instant (the value of DateTime.Now), using the
// machine's time zone.
int64_t LocalTicksFromSystemTime(std::chrono::system_clock::time_point t);

}  // namespace nrbf
