// Engine time: a signed 64-bit count of milliseconds whose day number,
// (stamp + 43,200,000) / 86,400,000 rounded down, is the Julian day number.
// Stamps therefore count from noon of the Julian day epoch, and midnight of a
// calendar day falls half a day before the day number changes back.
//
// Calendar fields are Gregorian (proleptic before 1582); months and days are
// counted from 0 (0-11, 0-30); the day of week is 0 for Monday .. 6 for Sunday.
#pragma once

#include <cstdint>

// time += the 64-bit integer part of seconds x 1000.
void Time_AddSeconds(int64_t* time, float seconds);

// The stamp of a calendar moment given in local time at a UTC offset of
// offset_minutes (positive east of Greenwich): the local moment less the offset.
// Fields out of their usual range carry over (month 12 is January of the next
// year, minute 60 the next hour, day -1 the last day of the month before).
void Time_CalendarToMilliseconds(int64_t* time, int year, int month, int day, int hour, int minute, int second,
                                 int millisecond, int offset_minutes);

// time = seconds x 1000.
void Time_FromSeconds(int64_t* time, int64_t seconds);

// The Gregorian date of a Julian day number; any out pointer may be null.
void Time_JulianDayToDate(int64_t julian_day, int* year, int* month, int* day);

// The Julian day number of a Gregorian date (month and day from 0).
int64_t Time_JulianDayFromDate(int year, int month, int day);

// Splits a stamp into calendar fields; any out pointer may be null.
// A null stamp (like a null out time above) leaves everything untouched.
void Time_MillisecondsToCalendar(const int64_t* time, int* year, int* month, int* day, int* hour, int* minute,
                                 int* second, int* millisecond, int* day_of_week);
