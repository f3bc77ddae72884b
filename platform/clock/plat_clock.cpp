#include "platform/clock/plat_clock.h"

#include <atomic>
#include <ctime>

namespace plat {

namespace {

std::atomic<TickSource> g_tick_source{nullptr};

uint64_t ClockTicks() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * kTicksPerSecond + static_cast<uint64_t>(now.tv_nsec);
}

}  // namespace

uint64_t MonotonicTicks() {
    TickSource source = g_tick_source.load(std::memory_order_acquire);
    return source ? source() : ClockTicks();
}

void SetTickSourceForTesting(TickSource source) { g_tick_source.store(source, std::memory_order_release); }

uint64_t WidenMilliseconds32(uint64_t previous, uint32_t now) {
    uint64_t high = previous >> 32;
    if (now < static_cast<uint32_t>(previous)) ++high;
    return (high << 32) | now;
}

int64_t UtcNowMilliseconds() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

CalendarTime UtcCalendar(int64_t unix_milliseconds) {
    int64_t seconds = unix_milliseconds / 1000;
    int64_t milliseconds = unix_milliseconds % 1000;
    if (milliseconds < 0) {
        milliseconds += 1000;
        --seconds;
    }
    time_t t = static_cast<time_t>(seconds);
    tm fields{};
    gmtime_r(&t, &fields);
    return CalendarTime{fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour,
                        fields.tm_min,         fields.tm_sec,     static_cast<int32_t>(milliseconds),
                        fields.tm_wday};
}

ZoneOffset LocalZoneAt(int64_t unix_seconds) {
    time_t t = static_cast<time_t>(unix_seconds);
    tm fields{};
    // localtime_r does not promise to read TZ again; tzset does.
    tzset();
    localtime_r(&t, &fields);
    return ZoneOffset{static_cast<int32_t>(fields.tm_gmtoff), fields.tm_isdst > 0};
}

}  // namespace plat
