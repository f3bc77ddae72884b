#include "kzlibrary/time/kztime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>

namespace {

constexpr int64_t kUnixEpoch = 210'866'760'000'000;
constexpr int64_t kMonday2014_11_24 = 212'283'547'200'000;

struct Calendar {
    int year, month, day, hour, minute, second, millisecond, day_of_week;
    bool operator==(const Calendar&) const = default;
};

Calendar Split(int64_t stamp) {
    Calendar c{};
    Time_MillisecondsToCalendar(&stamp, &c.year, &c.month, &c.day, &c.hour, &c.minute, &c.second, &c.millisecond,
                                &c.day_of_week);
    return c;
}

int64_t Join(const Calendar& c, int offset_minutes = 0) {
    int64_t stamp = 0;
    Time_CalendarToMilliseconds(&stamp, c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond,
                                offset_minutes);
    return stamp;
}

struct KnownMoment {
    int64_t stamp;
    Calendar calendar;
};

class TimeKnownMoments : public testing::TestWithParam<KnownMoment> {};

TEST_P(TimeKnownMoments, SplitAndJoinAgree) {
    const KnownMoment& m = GetParam();
    EXPECT_EQ(Split(m.stamp), m.calendar);
    EXPECT_EQ(Join(m.calendar), m.stamp);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, TimeKnownMoments,
    testing::Values(
        // 1970-01-01 00:00, a Thursday.
        KnownMoment{kUnixEpoch, {1970, 0, 0, 0, 0, 0, 0, 3}},
        KnownMoment{kMonday2014_11_24, {2014, 10, 23, 0, 0, 0, 0, 0}},
        KnownMoment{kMonday2014_11_24 + 32'587'250, {2014, 10, 23, 9, 3, 7, 250, 0}},
        // The last millisecond of a Sunday.
        KnownMoment{kMonday2014_11_24 - 1, {2014, 10, 22, 23, 59, 59, 999, 6}},
        // Leap days: 2000 is a leap year, 1900 is not.
        KnownMoment{kUnixEpoch + 11'016LL * 86'400'000, {2000, 1, 28, 0, 0, 0, 0, 1}},
        KnownMoment{kUnixEpoch - 25'508LL * 86'400'000, {1900, 2, 0, 0, 0, 0, 0, 3}},
        // Stamp 0 is noon of Julian day 0: 24 November 4714 BC (year -4713), a Monday.
        KnownMoment{0, {-4713, 10, 23, 12, 0, 0, 0, 0}},
        // Before the Julian day epoch the day number is negative but the weekday stays in 0-6.
        KnownMoment{-86'400'000, {-4713, 10, 22, 12, 0, 0, 0, 6}}));

TEST(Time, MatchesTheSystemCalendarDayByDay) {
    // timegm is an independent count of seconds from 1970 in the proleptic Gregorian calendar.
    for (int year = 1601; year <= 2400; year += 7) {
        for (int month = 0; month < 12; ++month) {
            for (int day = 0; day < 28; day += 9) {
                std::tm tm{};
                tm.tm_year = year - 1900;
                tm.tm_mon = month;
                tm.tm_mday = day + 1;
                tm.tm_hour = 13;
                const int64_t seconds = timegm(&tm);
                const Calendar c{year, month, day, 13, 0, 0, 0, (tm.tm_wday + 6) % 7};
                ASSERT_EQ(Join(c), kUnixEpoch + seconds * 1000) << year << "-" << month << "-" << day;
                ASSERT_EQ(Split(kUnixEpoch + seconds * 1000), c) << year << "-" << month << "-" << day;
            }
        }
    }
}

TEST(Time, ConsecutiveJulianDaysAreConsecutiveDates) {
    int year = 0, month = 0, day = 0;
    Time_JulianDayToDate(2'451'545, &year, &month, &day);
    EXPECT_EQ(year, 2000);
    EXPECT_EQ(month, 0);
    EXPECT_EQ(day, 0);
    for (int64_t jdn = -800'000; jdn < 3'000'000; jdn += 997) {
        Time_JulianDayToDate(jdn, &year, &month, &day);
        ASSERT_EQ(Time_JulianDayFromDate(year, month, day), jdn);
        ASSERT_TRUE(month >= 0 && month < 12 && day >= 0 && day < 31) << jdn;
    }
}

TEST(Time, OffsetIsTheLocalTimeAheadOfUtc) {
    EXPECT_EQ(Join({2014, 10, 23, 1, 0, 0, 0, 0}, 60), kMonday2014_11_24);
    EXPECT_EQ(Join({2014, 10, 22, 19, 0, 0, 0, 0}, -300), kMonday2014_11_24);
}

TEST(Time, FieldsOutOfRangeCarryOver) {
    struct Case {
        Calendar given, normal;
    };
    const Case cases[] = {
        {{2013, 12, 0, 0, 0, 0, 0, 0}, {2014, 0, 0, 0, 0, 0, 0, 0}},
        {{2014, -1, 0, 0, 0, 0, 0, 0}, {2013, 11, 0, 0, 0, 0, 0, 0}},
        {{2014, 10, 23, 8, 60, 0, 0, 0}, {2014, 10, 23, 9, 0, 0, 0, 0}},
        {{2014, 2, -1, 0, 0, 0, 0, 0}, {2014, 1, 27, 0, 0, 0, 0, 0}},
        {{2014, 1, 28, 0, 0, 0, 0, 0}, {2014, 2, 0, 0, 0, 0, 0, 0}},
        {{2014, 10, 23, 0, 0, 0, -1, 0}, {2014, 10, 22, 23, 59, 59, 999, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(Join(c.given), Join(c.normal));
}

TEST(Time, SecondsConversions) {
    int64_t time = 5;
    Time_FromSeconds(&time, -3600);
    EXPECT_EQ(time, -3'600'000);
    Time_AddSeconds(&time, 1.5f);
    EXPECT_EQ(time, -3'598'500);
    // The integer part is taken towards zero.
    Time_AddSeconds(&time, -0.0019f);
    EXPECT_EQ(time, -3'598'501);
}

TEST(Time, NonsenseInputNeitherCrashesNorWraps) {
    int64_t time = 100;
    Time_AddSeconds(&time, std::nanf(""));
    EXPECT_EQ(time, 100);
    Time_AddSeconds(&time, std::numeric_limits<float>::infinity());
    EXPECT_EQ(time, std::numeric_limits<int64_t>::max());
    Time_AddSeconds(&time, 1.0f);
    EXPECT_EQ(time, std::numeric_limits<int64_t>::max());
    Time_FromSeconds(&time, std::numeric_limits<int64_t>::min());
    EXPECT_EQ(time, std::numeric_limits<int64_t>::min());

    Time_CalendarToMilliseconds(&time, std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 0, 0, 0,
                                0, 0, 0);
    EXPECT_EQ(time, std::numeric_limits<int64_t>::max());

    for (int64_t stamp : {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()}) {
        const Calendar c = Split(stamp);
        EXPECT_TRUE(c.month >= 0 && c.month < 12 && c.day >= 0 && c.day < 31 && c.hour < 24) << stamp;
        EXPECT_TRUE(c.day_of_week >= 0 && c.day_of_week < 7);
    }

    // Null pointers are ignored.
    Time_AddSeconds(nullptr, 1.0f);
    Time_FromSeconds(nullptr, 1);
    Time_CalendarToMilliseconds(nullptr, 2014, 0, 0, 0, 0, 0, 0, 0);
    Time_MillisecondsToCalendar(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    int hour = -1;
    Time_MillisecondsToCalendar(&kMonday2014_11_24, nullptr, nullptr, nullptr, &hour, nullptr, nullptr, nullptr,
                                nullptr);
    EXPECT_EQ(hour, 0);
}

}  // namespace
