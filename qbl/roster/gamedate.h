// Packed dates: a calendar date between 2000 and 2127 and a time to the minute
// in one 32-bit word, ordered so that dates compare as plain numbers:
//   bits 25-31 year - 2000, 21-24 month 0-11, 16-20 day 1-31,
//   5-15 minutes since midnight, 0-4 a sequence number within the minute.
// 0 is no date. Years given as arguments below 128 are offsets from 2000,
// larger ones full years; years wrap, so the year after 2127 is 2000.
#pragma once

#include <cstdint>

using GAMEDATE = uint32_t;

GAMEDATE Date_Make(int year, int month, int day, int hour, int minute);
// A millisecond time split by the engine's calendar.
GAMEDATE Date_FromSystemTime(int64_t milliseconds);

int Date_GetYear(GAMEDATE d);
int Date_GetYearOffset(GAMEDATE d);
int Date_GetMonth(GAMEDATE d);
int Date_GetDay(GAMEDATE d);
int Date_GetLowBits(GAMEDATE d);
int Date_GetHour(GAMEDATE d);
int Date_GetMinute(GAMEDATE d);

void Date_SetYear(GAMEDATE* d, int year);
void Date_SetMonth(GAMEDATE* d, int month);
void Date_SetDay(GAMEDATE* d, int day);
void Date_SetTime(GAMEDATE* d, int hour, int minute);
void Date_SetLowBits(GAMEDATE* d, int n);

GAMEDATE Date_GetDateOnly(GAMEDATE d);
GAMEDATE Date_ClearLowBits(GAMEDATE d);
// Above every valid time of the day (not a valid time itself); 0 stays 0.
GAMEDATE Date_ToEndOfDay(GAMEDATE d);
GAMEDATE Date_SetLastMinute(GAMEDATE d);

bool Date_IsLeapYear(int year);
int Date_GetDaysInMonth(int year, int month);
bool Date_IsValid(GAMEDATE d);
// 0 Sunday ... 6 Saturday.
int Date_GetDayOfWeek(GAMEDATE d);
int Date_GetDaysSince2000(GAMEDATE d);

// Day arithmetic; every operation answers 0 for 0.
GAMEDATE Date_NextDay(GAMEDATE d);
GAMEDATE Date_PreviousDay(GAMEDATE d);
GAMEDATE Date_NextWeek(GAMEDATE d);
GAMEDATE Date_PreviousWeek(GAMEDATE d);
GAMEDATE Date_GetWeekStart(GAMEDATE d);
GAMEDATE Date_GetWeekEnd(GAMEDATE d);
GAMEDATE Date_GetMonthStart(GAMEDATE d);
GAMEDATE Date_NextMonth(GAMEDATE d);
GAMEDATE Date_PreviousMonth(GAMEDATE d);
GAMEDATE Date_NextYear(GAMEDATE d);
GAMEDATE Date_PreviousYear(GAMEDATE d);
GAMEDATE Date_AddDays(GAMEDATE d, int n);
// Signed days from a to b, times ignored; 0 when either is 0. Main thread
// only: the last answer is kept for a repeated pair.
int Date_DaysBetween(GAMEDATE a, GAMEDATE b);
GAMEDATE Date_Normalize(GAMEDATE d);

// The day of the week of a calendar date (month 0-11, day 1-31), any year
// from 1: 0 is Sunday.
int Date_DayOfWeek(int year, int month, int day);
// The packed date of a calendar moment given as two words: the date word holds
// the year in bits 0-15, the month (1-12) in bits 16-23 and the day (1-31) in
// bits 24-31; the time word the hour in bits 0-7, the minute in 8-15 and the
// second in 16-23.
GAMEDATE GameDate_FromPackedCalendar(uint32_t date_word, uint32_t time_word);
