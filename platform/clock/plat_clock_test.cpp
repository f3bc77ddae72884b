#include "platform/clock/plat_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

TEST(PlatClock, MonotonicTicksNeverFallAndTheHookReplacesThem) {
    uint64_t a = plat::MonotonicTicks();
    uint64_t b = plat::MonotonicTicks();
    EXPECT_LE(a, b);
    plat::SetTickSourceForTesting([]() -> uint64_t { return 12345; });
    EXPECT_EQ(plat::MonotonicTicks(), 12345u);
    plat::SetTickSourceForTesting(nullptr);
    EXPECT_GE(plat::MonotonicTicks(), b);
}

TEST(PlatClock, WideningKeepsRisingAcrossTheWrapOfTheMillisecondCount) {
    struct Case {
        uint64_t previous;
        uint32_t now;
        uint64_t widened;
    };
    const Case cases[] = {
        {0, 5, 5},
        {0xFFFFFFF0u, 0xFFFFFFFFu, 0xFFFFFFFFu},
        {0xFFFFFFF0u, 0x10u, 0x100000010u},
        {0x1FFFFFFF0u, 0x3u, 0x200000003u},
        {0x100000010u, 0x10u, 0x100000010u},
    };
    for (const Case& c : cases) EXPECT_EQ(plat::WidenMilliseconds32(c.previous, c.now), c.widened) << c.previous;
}

TEST(PlatClock, UtcCalendarOfKnownInstants) {
    // 2014-11-24 09:03:07.250 UTC, a Monday.
    plat::CalendarTime t = plat::UtcCalendar(1416819787250);
    EXPECT_EQ(t.year, 2014);
    EXPECT_EQ(t.month, 11);
    EXPECT_EQ(t.day, 24);
    EXPECT_EQ(t.hour, 9);
    EXPECT_EQ(t.minute, 3);
    EXPECT_EQ(t.second, 7);
    EXPECT_EQ(t.millisecond, 250);
    EXPECT_EQ(t.day_of_week, 1);
    plat::CalendarTime before_epoch = plat::UtcCalendar(-1);
    EXPECT_EQ(before_epoch.year, 1969);
    EXPECT_EQ(before_epoch.millisecond, 999);
    EXPECT_GT(plat::UtcNowMilliseconds(), 1416819787250);
}

// Sets TZ for one test and restores it afterwards.
class ScopedZone {
public:
    explicit ScopedZone(const char* zone) {
        const char* old = std::getenv("TZ");
        had_ = old != nullptr;
        if (had_) old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedZone() {
        if (had_) setenv("TZ", old_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    bool had_ = false;
    std::string old_;
};

TEST(PlatClock, LocalZoneFollowsTheRulesOfTz) {
    {
        ScopedZone zone("UTC-1");  // POSIX sign: one hour east of UTC
        plat::ZoneOffset offset = plat::LocalZoneAt(1416819787);
        EXPECT_EQ(offset.seconds_east, 3600);
        EXPECT_FALSE(offset.daylight);
    }
    ScopedZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    plat::ZoneOffset july = plat::LocalZoneAt(1405000000);     // 2014-07-10
    plat::ZoneOffset january = plat::LocalZoneAt(1389000000);  // 2014-01-06
    EXPECT_EQ(july.seconds_east, 7200);
    EXPECT_TRUE(july.daylight);
    EXPECT_EQ(january.seconds_east, 3600);
    EXPECT_FALSE(january.daylight);
}

}  // namespace
