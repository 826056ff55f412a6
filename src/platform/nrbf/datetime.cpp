/*
 * Converts between system clock times and .NET ticks by shifting the epoch, adding the zone offset
 * for local time.
 */
#include "platform/nrbf/datetime.h"

#include <ctime>

namespace nrbf {

using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;

int64_t TicksFromSystemTime(std::chrono::system_clock::time_point t) {
    // Rounds towards the past even before 1970, where a plain cast would round towards zero.
    return kUnixEpochTicks + std::chrono::floor<Ticks>(t.time_since_epoch()).count();
}

std::chrono::system_clock::time_point SystemTimeFromTicks(int64_t utc_ticks) {
    const Ticks since_epoch(utc_ticks - kUnixEpochTicks);
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(since_epoch));
}

int64_t LocalTicksFromSystemTime(std::chrono::system_clock::time_point t) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    long offset = 0;
    // If the conversion fails, the offset stays 0 and the result equals UTC.
    if (localtime_r(&seconds, &local)) offset = local.tm_gmtoff;
    return TicksFromSystemTime(t) + static_cast<int64_t>(offset) * 10000000;
}

}  // namespace nrbf
