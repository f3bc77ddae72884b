// Monotonic ticks, the calendar clock and the local time zone.
#pragma once

#include <cstdint>

namespace plat {

// Ticks of the monotonic clock, in nanoseconds since an arbitrary start.
uint64_t MonotonicTicks();
constexpr uint64_t kTicksPerSecond = 1000000000;

// Replaces the tick source (null restores the clock); for tests of code that
// measures time.
using TickSource = uint64_t (*)();
void SetTickSourceForTesting(TickSource source);

// Extends a 32-bit millisecond count that wraps every 49.7 days to 64 bits:
// the high half grows by one each time the count is found below the low half
// of the previous value.
uint64_t WidenMilliseconds32(uint64_t previous, uint32_t now);

// The calendar fields of an instant in UTC (month 1-12, day 1-31).
struct CalendarTime {
    int32_t year, month, day, hour, minute, second, millisecond;
    int32_t day_of_week;  // 0 = Sunday
};
// Now, in UTC, with milliseconds since the Unix epoch.
int64_t UtcNowMilliseconds();
CalendarTime UtcCalendar(int64_t unix_milliseconds);

// The local time zone at an instant: offset east of UTC in seconds and whether
// daylight-saving time is in force (from the TZ rules of the C library).
struct ZoneOffset {
    int32_t seconds_east;
    bool daylight;
};
ZoneOffset LocalZoneAt(int64_t unix_seconds);

}  // namespace plat
