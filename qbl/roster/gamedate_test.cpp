#include "qbl/roster/gamedate.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "kzlibrary/time/kztime.h"

namespace {

GAMEDATE Day(int year, int month, int day) { return Date_Make(year, month, day, 0, 0); }

TEST(GameDate, PacksFieldsAndAcceptsOffsetOrFullYear) {
    EXPECT_EQ(Date_Make(14, 10, 29, 19, 30), 0x1D5D9240u);
    EXPECT_EQ(Date_Make(2014, 10, 29, 19, 30), 0x1D5D9240u);
    EXPECT_EQ(Date_Make(2014, 5, 1, 11, 59), 0x1CA159E0u);
    EXPECT_EQ(Day(2000, 0, 1), 0x00010000u);
    GAMEDATE d = Date_Make(2014, 10, 29, 19, 30);
    EXPECT_EQ(Date_GetYear(d), 2014);
    EXPECT_EQ(Date_GetMonth(d), 10);
    EXPECT_EQ(Date_GetDay(d), 29);
    EXPECT_EQ(Date_GetHour(d), 19);
    EXPECT_EQ(Date_GetMinute(d), 30);
    EXPECT_EQ(Date_GetLowBits(d), 0);
}

TEST(GameDate, SystemTimeIsPackedToTheMinute) {
    int64_t stamp = 0;
    Time_CalendarToMilliseconds(&stamp, 2014, 9, 28, 19, 30, 45, 500, 0);
    EXPECT_EQ(Date_FromSystemTime(stamp), Date_Make(2014, 9, 29, 19, 30));
}

TEST(GameDate, ImpossibleDaysAndMonthsMakeNoDate) {
    struct CASE {
        int year, month, day;
        bool valid;
    } cases[] = {{14, 1, 29, false}, {2016, 1, 29, true}, {2100, 1, 29, false}, {2000, 1, 29, true},
                 {2014, 12, 1, false}, {2014, 3, 31, false}, {2014, 0, 0, false}, {2014, 0, 31, true}};
    for (const CASE& c : cases) {
        GAMEDATE d = Day(c.year, c.month, c.day);
        EXPECT_EQ(d != 0, c.valid) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(Date_IsValid(d), c.valid);
    }
}

TEST(GameDate, DayOfWeekAndDaysSince2000) {
    EXPECT_EQ(Date_GetDayOfWeek(Day(2000, 0, 1)), 6);
    EXPECT_EQ(Date_GetDayOfWeek(Day(2014, 9, 29)), 3);
    EXPECT_EQ(Date_GetDayOfWeek(Day(2016, 2, 1)), 2);
    EXPECT_EQ(Date_GetDaysSince2000(Day(2000, 0, 1)), 0);
    EXPECT_EQ(Date_GetDaysSince2000(Day(2001, 0, 1)), 366);
    EXPECT_EQ(Date_GetDaysSince2000(Day(2000, 2, 1)), 60);
}

TEST(GameDate, DayStepsCarryMonthAndYearAndDropTheTime) {
    EXPECT_EQ(Date_NextDay(Date_Make(2014, 11, 31, 19, 30)), Day(2015, 0, 1));
    EXPECT_EQ(Date_PreviousDay(Day(2016, 2, 1)), Day(2016, 1, 29));
    EXPECT_EQ(Date_PreviousDay(Day(2015, 2, 1)), Day(2015, 1, 28));
    EXPECT_EQ(Date_PreviousDay(Day(2015, 0, 1)), Day(2014, 11, 31));
    EXPECT_EQ(Date_NextWeek(Day(2014, 11, 28)), Day(2015, 0, 4));
    EXPECT_EQ(Date_PreviousWeek(Day(2015, 0, 4)), Day(2014, 11, 28));
    EXPECT_EQ(Date_NextDay(0), 0u);
    EXPECT_EQ(Date_PreviousWeek(0), 0u);
}

TEST(GameDate, YearWrapsAfter2127) {
    EXPECT_EQ(Date_NextDay(Day(2127, 11, 31)), Day(2000, 0, 1));
    EXPECT_EQ(Date_GetYear(Day(2128, 0, 1)), 2000);
    GAMEDATE d = Day(2014, 5, 1);
    Date_SetYear(&d, 2130);
    EXPECT_EQ(Date_GetYear(d), 2002);
}

TEST(GameDate, MonthAndYearStepsClampTheDay) {
    EXPECT_EQ(Date_NextMonth(Date_Make(2015, 0, 31, 19, 30)), Date_Make(2015, 1, 28, 19, 30));
    EXPECT_EQ(Date_PreviousMonth(Day(2015, 0, 15)), Day(2014, 11, 15));
    EXPECT_EQ(Date_NextYear(Day(2016, 1, 29)), Day(2017, 2, 1));
    EXPECT_EQ(Date_PreviousYear(Day(2016, 1, 29)), Day(2015, 1, 28));
    EXPECT_EQ(Date_NextYear(Date_Make(2014, 3, 4, 10, 0)), Day(2015, 3, 4));
}

TEST(GameDate, DaysBetweenIgnoresTimesAndCountsBothWays) {
    EXPECT_EQ(Date_DaysBetween(0x1E010000u, 0x20010000u), 365);
    EXPECT_EQ(Date_DaysBetween(0x20010000u, 0x1E010000u), -365);
    EXPECT_EQ(Date_DaysBetween(Date_Make(2015, 0, 1, 23, 0), Date_Make(2016, 0, 1, 1, 0)), 365);
    EXPECT_EQ(Date_DaysBetween(Day(2016, 0, 1), Day(2017, 0, 1)), 366);
    EXPECT_EQ(Date_DaysBetween(Day(2014, 9, 29), Day(2014, 9, 30)), 1);
    EXPECT_EQ(Date_DaysBetween(0, Day(2014, 9, 30)), 0);
    // Asked again with the same pair (the kept answer) and with another pair.
    EXPECT_EQ(Date_DaysBetween(0x1E010000u, 0x20010000u), 365);
    EXPECT_EQ(Date_DaysBetween(Day(2014, 9, 30), Day(2014, 9, 29)), -1);
}

TEST(GameDate, DaysBetweenEndsOnDatesOutsideTheCalendar) {
    GAMEDATE broken = Date_Make(2014, 0, 1, 0, 0) | (14u << 21);  // month 14
    Date_DaysBetween(broken, Day(2015, 0, 1));
    Date_DaysBetween(Day(2015, 0, 1), broken);
    SUCCEED();
}

TEST(GameDate, AddDaysKeepsTheTimeOnlyForZero) {
    GAMEDATE d = Date_Make(2014, 9, 29, 19, 30);
    EXPECT_EQ(Date_AddDays(d, 0), d);
    EXPECT_EQ(Date_AddDays(d, 1), Day(2014, 9, 30));
    EXPECT_EQ(Date_AddDays(d, 10), Day(2014, 10, 8));
    EXPECT_EQ(Date_AddDays(d, -30), Day(2014, 8, 29));
    for (int n : {1, 6, 7, 8, 100, 365, 1000}) EXPECT_EQ(Date_DaysBetween(d, Date_AddDays(d, n)), n) << n;
}

TEST(GameDate, NormalizeMovesDaysIntoTheirMonth) {
    GAMEDATE feb30 = Day(2015, 1, 1);
    Date_SetDay(&feb30, 30);
    EXPECT_EQ(Date_Normalize(feb30), Day(2015, 1, 28));
    GAMEDATE day0 = Day(2015, 2, 1);
    Date_SetDay(&day0, 0);
    EXPECT_EQ(Date_Normalize(day0), Day(2015, 1, 28));
    GAMEDATE month13 = Day(2015, 2, 1);
    Date_SetMonth(&month13, 13);
    EXPECT_EQ(Date_Normalize(month13), Day(2015, 11, 31));
    EXPECT_EQ(Date_Normalize(Date_Make(2015, 4, 5, 8, 0)), Day(2015, 4, 5));
    EXPECT_EQ(Date_Normalize(0), 0u);
}

TEST(GameDate, WeekAndMonthBounds) {
    GAMEDATE wednesday = Date_Make(2014, 9, 29, 12, 0);
    EXPECT_EQ(Date_GetWeekStart(wednesday), Day(2014, 9, 26));
    EXPECT_EQ(Date_GetWeekEnd(wednesday), Day(2014, 10, 1));
    EXPECT_EQ(Date_GetMonthStart(wednesday), Day(2014, 9, 1));
}

TEST(GameDate, EndOfDayLiesBetweenTheLastMinuteAndTheNextDay) {
    GAMEDATE d = Date_Make(2014, 9, 29, 10, 0);
    EXPECT_GT(Date_ToEndOfDay(d), Date_SetLastMinute(d));
    EXPECT_LT(Date_ToEndOfDay(d), Date_NextDay(d));
    EXPECT_EQ(Date_ToEndOfDay(0), 0u);
    EXPECT_EQ(Date_GetHour(Date_SetLastMinute(d)), 23);
    EXPECT_EQ(Date_GetMinute(Date_SetLastMinute(d)), 59);
}

TEST(GameDate, SettersKeepTheOtherFields) {
    GAMEDATE d = Date_Make(2014, 9, 29, 10, 0);
    Date_SetLowBits(&d, 37);
    EXPECT_EQ(Date_GetLowBits(d), 5);
    Date_SetTime(&d, 19, 30);
    EXPECT_EQ(Date_GetLowBits(d), 5);
    EXPECT_EQ(Date_GetHour(d), 19);
    EXPECT_EQ(Date_ClearLowBits(d), Date_Make(2014, 9, 29, 19, 30));
    EXPECT_EQ(Date_GetDateOnly(d), Day(2014, 9, 29));
}


// Days between two dates by the engine's Julian-day calendar.
int JulianDaysBetween(GAMEDATE a, GAMEDATE b) {
    auto julian = [](GAMEDATE d) {
        return Time_JulianDayFromDate(Date_GetYear(d), Date_GetMonth(d), Date_GetDay(d) - 1);
    };
    return static_cast<int>(julian(b) - julian(a));
}

std::vector<GAMEDATE> EveryDate() {
    std::vector<GAMEDATE> dates;
    for (GAMEDATE d = Day(2000, 0, 1); d != 0 && (dates.empty() || d > dates.back()); d = Date_NextDay(d))
        dates.push_back(d);
    return dates;
}

TEST(GameDate, DaysBetweenIsExactAtTheCalendarsEnds) {
    EXPECT_EQ(Date_DaysBetween(Day(2119, 0, 18), Day(2000, 0, 2)), -43480);
    EXPECT_EQ(Date_DaysBetween(Day(2000, 0, 2), Day(2119, 0, 18)), 43480);
    EXPECT_EQ(Date_DaysBetween(Day(2032, 2, 11), Day(2127, 11, 26)), 34987);
    EXPECT_EQ(Date_DaysBetween(Day(2127, 11, 26), Day(2032, 2, 11)), -34987);
    EXPECT_EQ(Date_DaysBetween(Day(2000, 0, 1), Day(2127, 11, 31)), 46750);
    EXPECT_EQ(Date_DaysBetween(Day(2127, 11, 31), Day(2000, 0, 1)), -46750);
}

// Every pair class of the calendar against the Julian-day calendar: each date
// with its neighbours up to two weeks away (every day, month and year
// boundary, 29 February, 2100), the calendar's first and last fortnight with
// dates spread over the whole range, and random pairs from a fixed seed.
TEST(GameDate, DaysBetweenAgreesWithTheJulianCalendarOverEveryPairClass) {
    const std::vector<GAMEDATE> dates = EveryDate();
    ASSERT_EQ(dates.size(), 46751u);
    ASSERT_EQ(dates.back(), Day(2127, 11, 31));
    int mismatches = 0;
    auto check = [&](GAMEDATE a, GAMEDATE b) {
        int expected = JulianDaysBetween(a, b);
        int got = Date_DaysBetween(a, b);
        if (got != expected && ++mismatches <= 10)
            ADD_FAILURE() << std::hex << a << " to " << b << std::dec << ": " << got << ", not " << expected;
    };
    for (size_t i = 0; i < dates.size(); ++i)
        for (size_t j = i + 1; j < dates.size() && j <= i + 15; ++j) {
            check(dates[i], dates[j]);
            check(dates[j], dates[i]);
        }
    std::vector<GAMEDATE> ends(dates.begin(), dates.begin() + 15);
    ends.insert(ends.end(), dates.end() - 15, dates.end());
    for (GAMEDATE end : ends)
        for (size_t k = 0; k < dates.size(); k += 211) {
            check(end, dates[k]);
            check(dates[k], end);
        }
    std::mt19937 random(20000101);
    std::uniform_int_distribution<size_t> pick(0, dates.size() - 1);
    for (int n = 0; n < 2000; ++n) check(dates[pick(random)], dates[pick(random)]);
    EXPECT_EQ(mismatches, 0);
}

}  // namespace

TEST(DateDayOfWeek, CountsFromSundayOverTheWholeCalendar) {
    struct Case {
        int year, month, day, expected;
    };
    for (const Case& c : {Case{2000, 0, 1, 6}, Case{2016, 2, 1, 2}, Case{1, 0, 1, 1}, Case{2000, 1, 29, 2},
                          Case{2000, 2, 1, 3}, Case{1900, 2, 1, 4}, Case{2026, 11, 17, 4}}) {
        EXPECT_EQ(Date_DayOfWeek(c.year, c.month, c.day), c.expected) << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(DateDayOfWeek, AgreesWithThePackedDatesOwnWeekday) {
    for (GAMEDATE d = Date_Make(2000, 0, 1, 0, 0); Date_GetYear(d) < 2004; d = Date_NextDay(d)) {
        ASSERT_EQ(Date_DayOfWeek(Date_GetYear(d), Date_GetMonth(d), Date_GetDay(d)), Date_GetDayOfWeek(d));
    }
}

TEST(GameDateFromPackedCalendar, SplitsTheTwoWordsIntoOneMoment) {
    const uint32_t date_word = 2014u | 6u << 16 | 1u << 24;    // 1 June 2014
    const uint32_t time_word = 11u | 59u << 8 | 30u << 16;      // 11:59:30
    const GAMEDATE d = GameDate_FromPackedCalendar(date_word, time_word);
    EXPECT_EQ(Date_GetYear(d), 2014);
    EXPECT_EQ(Date_GetMonth(d), 5);
    EXPECT_EQ(Date_GetDay(d), 1);
    EXPECT_EQ(Date_GetHour(d), 11);
    EXPECT_EQ(Date_GetMinute(d), 59);
}
