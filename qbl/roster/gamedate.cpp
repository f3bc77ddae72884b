#include "qbl/roster/gamedate.h"

#include "kzlibrary/time/kztime.h"

namespace {

constexpr int kMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

int YearOffset(int year) { return year < 128 ? (year & 127) : ((year - 2000) % 128 + 128) % 128; }

int FullYear(GAMEDATE d) { return Date_GetYear(d); }

GAMEDATE Pack(int offset, int month, int day, int time_bits) {
    return (static_cast<uint32_t>(offset & 127) << 25) | (static_cast<uint32_t>(month & 15) << 21) |
           (static_cast<uint32_t>(day & 31) << 16) | (static_cast<uint32_t>(time_bits) & 0xFFFFu);
}

// Builds a date at 00:00 from a year offset that may have stepped past 127.
GAMEDATE MakeAt(int offset, int month, int day) { return Date_Make(offset & 127, month, day, 0, 0); }

GAMEDATE Checked(GAMEDATE d) { return Date_IsValid(d) ? d : 0; }

}  // namespace

GAMEDATE Date_Make(int year, int month, int day, int hour, int minute) {
    int offset = YearOffset(year);
    if (month < 0 || month > 11 || day < 1 || day > Date_GetDaysInMonth(2000 + offset, month)) return 0;
    return Pack(offset, month, day, (hour * 1920 + minute * 32) & 0xFFFF);
}

GAMEDATE Date_FromSystemTime(int64_t milliseconds) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    Time_MillisecondsToCalendar(&milliseconds, &year, &month, &day, &hour, &minute, nullptr, nullptr, nullptr);
    return Date_Make(year - 2000, month, day + 1, hour, minute);
}

int Date_GetYear(GAMEDATE d) { return static_cast<int>(d >> 25) + 2000; }
int Date_GetYearOffset(GAMEDATE d) { return static_cast<int>(d >> 25); }
int Date_GetMonth(GAMEDATE d) { return static_cast<int>((d >> 21) & 15); }
int Date_GetDay(GAMEDATE d) { return static_cast<int>((d >> 16) & 31); }
int Date_GetLowBits(GAMEDATE d) { return static_cast<int>(d & 31); }
int Date_GetHour(GAMEDATE d) { return static_cast<int>((d & 0xFFFF) / 1920); }
int Date_GetMinute(GAMEDATE d) { return static_cast<int>((d & 0xFFFF) / 32) - Date_GetHour(d) * 60; }

void Date_SetYear(GAMEDATE* d, int year) { *d = (*d & 0x01FFFFFFu) | (static_cast<uint32_t>(YearOffset(year)) << 25); }
void Date_SetMonth(GAMEDATE* d, int month) { *d = (*d & ~(15u << 21)) | ((static_cast<uint32_t>(month) & 15) << 21); }
void Date_SetDay(GAMEDATE* d, int day) { *d = (*d & ~(31u << 16)) | ((static_cast<uint32_t>(day) & 31) << 16); }
void Date_SetTime(GAMEDATE* d, int hour, int minute) {
    uint32_t time = static_cast<uint32_t>(hour * 1920 + minute * 32) & 0xFFFF;
    *d = (*d & ~0xFFE0u) | (time & 0xFFE0u);
}
void Date_SetLowBits(GAMEDATE* d, int n) { *d = (*d & ~31u) | (static_cast<uint32_t>(n) & 31); }

GAMEDATE Date_GetDateOnly(GAMEDATE d) { return d & 0xFFFF0000u; }
GAMEDATE Date_ClearLowBits(GAMEDATE d) { return d & ~31u; }
GAMEDATE Date_ToEndOfDay(GAMEDATE d) { return d == 0 ? 0 : (d | 0xFFE0u); }
GAMEDATE Date_SetLastMinute(GAMEDATE d) { return (d & ~0xFFE0u) | (1439u << 5); }

bool Date_IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int Date_GetDaysInMonth(int year, int month) {
    if (month < 0 || month > 11) return 0;
    return month == 1 && Date_IsLeapYear(year) ? 29 : kMonthLengths[month];
}

bool Date_IsValid(GAMEDATE d) {
    if (d == 0) return false;
    int month = Date_GetMonth(d);
    int day = Date_GetDay(d);
    return month <= 11 && day >= 1 && day <= Date_GetDaysInMonth(FullYear(d), month) && Date_GetHour(d) < 24 &&
           Date_GetMinute(d) < 60;
}

int Date_GetDayOfWeek(GAMEDATE d) {
    int year = FullYear(d);
    int y = year - 1;
    int month = Date_GetMonth(d) > 11 ? 11 : Date_GetMonth(d);
    int64_t n = 365LL * y + y / 4 - y / 100 + y / 400 + kDaysBeforeMonth[month] + Date_GetDay(d);
    if (Date_IsLeapYear(year) && month > 1) n += 1;
    return static_cast<int>(n % 7);
}

int Date_GetDaysSince2000(GAMEDATE d) {
    int year = FullYear(d);
    int days = 0;
    for (int y = 2000; y < year; ++y) days += Date_IsLeapYear(y) ? 366 : 365;
    for (int m = 0; m < Date_GetMonth(d) && m < 12; ++m) days += Date_GetDaysInMonth(year, m);
    return days + Date_GetDay(d) - 1;
}

GAMEDATE Date_NextDay(GAMEDATE d) {
    if (d == 0) return 0;
    int offset = Date_GetYearOffset(d), month = Date_GetMonth(d), day = Date_GetDay(d);
    if (day < Date_GetDaysInMonth(FullYear(d), month)) return Checked(MakeAt(offset, month, day + 1));
    if (month >= 11) return Checked(MakeAt(offset + 1, 0, 1));
    return Checked(MakeAt(offset, month + 1, 1));
}

GAMEDATE Date_PreviousDay(GAMEDATE d) {
    if (d == 0) return 0;
    int offset = Date_GetYearOffset(d), month = Date_GetMonth(d), day = Date_GetDay(d);
    if (day - 1 > 0) return Checked(MakeAt(offset, month, day - 1));
    if (month == 0) return Checked(MakeAt(offset - 1, 11, 31));
    if (month >= 13) return 0;
    return Checked(MakeAt(offset, month - 1, Date_GetDaysInMonth(FullYear(d), month - 1)));
}

GAMEDATE Date_NextWeek(GAMEDATE d) {
    if (d == 0) return 0;
    int offset = Date_GetYearOffset(d), month = Date_GetMonth(d), day = Date_GetDay(d) + 7;
    int length = Date_GetDaysInMonth(FullYear(d), month);
    if (day > length) {
        day -= length;
        if (++month > 11) {
            month = 0;
            ++offset;
        }
    }
    return Checked(MakeAt(offset, month, day));
}

GAMEDATE Date_PreviousWeek(GAMEDATE d) {
    if (d == 0) return 0;
    int offset = Date_GetYearOffset(d), month = Date_GetMonth(d), day = Date_GetDay(d);
    if (day <= 7) {
        if (--month < 0) {
            month = 11;
            --offset;
        }
        day += Date_GetDaysInMonth(2000 + (offset & 127), month);
    }
    return Checked(MakeAt(offset, month, day - 7));
}

GAMEDATE Date_GetWeekStart(GAMEDATE d) {
    if (d == 0) return 0;
    GAMEDATE day = Date_GetDateOnly(d);
    for (int i = Date_GetDayOfWeek(d); i > 0 && day != 0; --i) day = Date_PreviousDay(day);
    return day;
}

GAMEDATE Date_GetWeekEnd(GAMEDATE d) {
    if (d == 0) return 0;
    GAMEDATE day = Date_GetDateOnly(d);
    for (int i = 6 - Date_GetDayOfWeek(d); i > 0 && day != 0; --i) day = Date_NextDay(day);
    return day;
}

GAMEDATE Date_GetMonthStart(GAMEDATE d) {
    if (d == 0) return 0;
    return MakeAt(Date_GetYearOffset(d), Date_GetMonth(d), 1);
}

namespace {

GAMEDATE ShiftMonth(GAMEDATE d, int step) {
    if (d == 0) return 0;
    int offset = Date_GetYearOffset(d), month = Date_GetMonth(d) + step;
    if (month > 11) {
        month = 0;
        ++offset;
    } else if (month < 0) {
        month = 11;
        --offset;
    }
    int day = Date_GetDay(d);
    int length = Date_GetDaysInMonth(2000 + (offset & 127), month);
    if (day > length) day = length;
    return Pack(offset, month, day, static_cast<int>(d & 0xFFFF));
}

}  // namespace

GAMEDATE Date_NextMonth(GAMEDATE d) { return ShiftMonth(d, 1); }
GAMEDATE Date_PreviousMonth(GAMEDATE d) { return ShiftMonth(d, -1); }

GAMEDATE Date_NextYear(GAMEDATE d) {
    if (d == 0) return 0;
    int offset = Date_GetYearOffset(d) + 1, month = Date_GetMonth(d), day = Date_GetDay(d);
    if (GAMEDATE r = MakeAt(offset, month, day)) return r;
    if (GAMEDATE r = MakeAt(offset, month, day + 1)) return r;
    return month >= 11 ? MakeAt(offset + 1, 0, 1) : MakeAt(offset, month + 1, 1);
}

GAMEDATE Date_PreviousYear(GAMEDATE d) {
    if (d == 0) return 0;
    int offset = Date_GetYearOffset(d) - 1, month = Date_GetMonth(d), day = Date_GetDay(d);
    if (GAMEDATE r = MakeAt(offset, month, day)) return r;
    if (GAMEDATE r = MakeAt(offset, month, day - 1)) return r;
    if (month == 0) return MakeAt(offset - 1, 11, 31);
    return MakeAt(offset, month - 1, Date_GetDaysInMonth(2000 + (offset & 127), month - 1));
}

GAMEDATE Date_AddDays(GAMEDATE d, int n) {
    if (d == 0 || n == 0) return d;
    int count = n > 0 ? n : -n;
    GAMEDATE (*week)(GAMEDATE) = n > 0 ? Date_NextWeek : Date_PreviousWeek;
    GAMEDATE (*day)(GAMEDATE) = n > 0 ? Date_NextDay : Date_PreviousDay;
    for (int i = count / 7; i > 0 && d != 0; --i) d = week(d);
    for (int i = count % 7; i > 0 && d != 0; --i) d = day(d);
    return d;
}

namespace {

struct DAYS_BETWEEN_CACHE {
    GAMEDATE b = 0;
    GAMEDATE a = 0;
    int result = 0;
};
DAYS_BETWEEN_CACHE g_DaysBetweenCache;

// Steps a towards b a week at a time while a whole week still lies between
// them, then a day at a time. A week step from the first or last week of the
// calendar would wrap to its other end, so such a step is never taken: the
// count goes on by days. A step that leaves the calendar (an invalid input
// date) ends the count where it stands.
int CountDays(GAMEDATE a, GAMEDATE b) {
    const int direction = b > a ? 1 : -1;
    GAMEDATE (*const week)(GAMEDATE) = direction > 0 ? Date_NextWeek : Date_PreviousWeek;
    GAMEDATE (*const day)(GAMEDATE) = direction > 0 ? Date_NextDay : Date_PreviousDay;
    auto before_b = [&](GAMEDATE d) { return direction > 0 ? d < b : d > b; };
    auto moved_on = [&](GAMEDATE from, GAMEDATE to) { return to != 0 && (direction > 0 ? to > from : to < from); };
    int days = 0;
    for (GAMEDATE next = week(a); moved_on(a, next) && (before_b(next) || next == b); next = week(a)) {
        a = next;
        days += 7 * direction;
    }
    while (before_b(a)) {
        GAMEDATE next = day(a);
        if (!moved_on(a, next)) return days;
        a = next;
        days += direction;
    }
    return days;
}

}  // namespace

int Date_DaysBetween(GAMEDATE a, GAMEDATE b) {
    if (a == 0 || b == 0) return 0;
    a = Date_GetDateOnly(a);
    b = Date_GetDateOnly(b);
    if (g_DaysBetweenCache.a == a && g_DaysBetweenCache.b == b) return g_DaysBetweenCache.result;
    int result = a == b ? 0 : CountDays(a, b);
    g_DaysBetweenCache = {b, a, result};
    return result;
}

GAMEDATE Date_Normalize(GAMEDATE d) { return Date_PreviousDay(Date_NextDay(d)); }

int Date_DayOfWeek(int year, int month, int day) {
    static const int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    if (month < 0 || month > 11) return 0;
    const int64_t y = static_cast<int64_t>(year) - 1;
    int64_t days = day + kDaysBeforeMonth[month] + 365 * y + y / 4 - y / 100 + y / 400;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (leap && month >= 2) ++days;
    return static_cast<int>(((days % 7) + 7) % 7);
}

GAMEDATE GameDate_FromPackedCalendar(uint32_t date_word, uint32_t time_word) {
    const int year = static_cast<int>(date_word & 0xFFFF);
    const int month = static_cast<int>((date_word >> 16) & 0xFF) - 1;
    const int day = static_cast<int>(date_word >> 24) - 1;
    const int hour = static_cast<int>(time_word & 0xFF);
    const int minute = static_cast<int>((time_word >> 8) & 0xFF);
    const int second = static_cast<int>((time_word >> 16) & 0xFF);
    int64_t milliseconds = 0;
    Time_CalendarToMilliseconds(&milliseconds, year, month, day, hour, minute, second, 0, 0);
    return Date_FromSystemTime(milliseconds);
}
