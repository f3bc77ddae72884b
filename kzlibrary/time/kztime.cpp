#include "kzlibrary/time/kztime.h"

#include <cmath>
#include <limits>

namespace {

constexpr int64_t kMillisecondsPerDay = 86'400'000;
constexpr int64_t kHalfDay = 43'200'000;
// Julian day number of 1970-01-01, the base of the civil-day arithmetic below.
constexpr int64_t kUnixEpochJulianDay = 2'440'588;

int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

int64_t SaturateToInt64(__int128 value) {
    if (value > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
    if (value < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

int SaturateToInt(int64_t value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Days since 1970-01-01 of a proleptic Gregorian date (month 1-12, day 1-31),
// valid for every year: the calendar repeats every 400 years (146,097 days),
// and counting years from March puts the leap day at the end of the year.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
    year -= month <= 2;
    const int64_t era = FloorDiv(year, 400);
    const int64_t year_of_era = year - era * 400;
    const int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146'097 + day_of_era - 719'468;
}

void CivilFromDays(int64_t days, int64_t* year, int64_t* month, int64_t* day) {
    days += 719'468;
    const int64_t era = FloorDiv(days, 146'097);
    const int64_t day_of_era = days - era * 146'097;
    const int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36'524 - day_of_era / 146'096) / 365;
    const int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const int64_t shifted_month = (5 * day_of_year + 2) / 153;
    *day = day_of_year - (153 * shifted_month + 2) / 5 + 1;
    *month = shifted_month < 10 ? shifted_month + 3 : shifted_month - 9;
    *year = year_of_era + era * 400 + (*month <= 2);
}

}  // namespace

void Time_AddSeconds(int64_t* time, float seconds) {
    if (!time) return;
    const float milliseconds = seconds * 1000.0f;
    // A NaN adds nothing and an out-of-range amount saturates: a float-to-integer
    // conversion out of range is undefined.
    if (std::isnan(milliseconds)) return;
    __int128 whole;
    if (milliseconds >= 9.2233720368547758e18f) {
        whole = std::numeric_limits<int64_t>::max();
    } else if (milliseconds <= -9.2233720368547758e18f) {
        whole = std::numeric_limits<int64_t>::min();
    } else {
        whole = static_cast<int64_t>(milliseconds);
    }
    *time = SaturateToInt64(static_cast<__int128>(*time) + whole);
}

int64_t Time_JulianDayFromDate(int year, int month, int day) {
    const int64_t month_index = static_cast<int64_t>(month);
    const int64_t whole_year = static_cast<int64_t>(year) + FloorDiv(month_index, 12);
    const int64_t month_in_year = month_index - FloorDiv(month_index, 12) * 12;
    return DaysFromCivil(whole_year, month_in_year + 1, 1) + day + kUnixEpochJulianDay;
}

void Time_CalendarToMilliseconds(int64_t* time, int year, int month, int day, int hour, int minute, int second,
                                 int millisecond, int offset_minutes) {
    if (!time) return;
    const __int128 julian_day = Time_JulianDayFromDate(year, month, day);
    const __int128 within_day = static_cast<__int128>(hour) * 3'600'000 + static_cast<__int128>(minute) * 60'000 +
                                static_cast<__int128>(second) * 1000 + millisecond -
                                static_cast<__int128>(offset_minutes) * 60'000;
    *time = SaturateToInt64(julian_day * kMillisecondsPerDay - kHalfDay + within_day);
}

void Time_FromSeconds(int64_t* time, int64_t seconds) {
    if (!time) return;
    *time = SaturateToInt64(static_cast<__int128>(seconds) * 1000);
}

void Time_JulianDayToDate(int64_t julian_day, int* year, int* month, int* day) {
    int64_t civil_year, civil_month, civil_day;
    CivilFromDays(julian_day - kUnixEpochJulianDay, &civil_year, &civil_month, &civil_day);
    if (year) *year = SaturateToInt(civil_year);
    if (month) *month = static_cast<int>(civil_month - 1);
    if (day) *day = static_cast<int>(civil_day - 1);
}

void Time_MillisecondsToCalendar(const int64_t* time, int* year, int* month, int* day, int* hour, int* minute,
                                 int* second, int* millisecond, int* day_of_week) {
    if (!time) return;
    // The half-day shift is applied after the division so that it cannot overflow.
    const int64_t stamp = *time;
    int64_t julian_day = stamp / kMillisecondsPerDay;
    int64_t rest = stamp % kMillisecondsPerDay;
    if (rest < 0) {
        rest += kMillisecondsPerDay;
        --julian_day;
    }
    rest += kHalfDay;
    if (rest >= kMillisecondsPerDay) {
        rest -= kMillisecondsPerDay;
        ++julian_day;
    }
    Time_JulianDayToDate(julian_day, year, month, day);
    if (hour) *hour = static_cast<int>(rest / 3'600'000);
    if (minute) *minute = static_cast<int>(rest / 60'000 % 60);
    if (second) *second = static_cast<int>(rest / 1000 % 60);
    if (millisecond) *millisecond = static_cast<int>(rest % 1000);
    if (day_of_week) *day_of_week = static_cast<int>(julian_day - FloorDiv(julian_day, 7) * 7);
}
