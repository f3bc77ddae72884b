// Numbers, GUIDs, dates and times as text, after the process-wide culture
// record; and the engine's text-to-number parsers.
#pragma once

#include "kzlibrary/core/kzuint128.h"
#include "kzlibrary/text/kzstringbuffer.h"

// The culture record: separators, currency and percent texts, designators,
// patterns and names. Pointer fields point at constant text.
struct CULTURE_FORMATS {
    kzwchar decimal_separator;
    kzwchar group_separator;
    int32_t group_size;
    const kzwchar* currency_positive_prefix;
    const kzwchar* currency_negative_prefix;
    const kzwchar* currency_positive_suffix;
    const kzwchar* currency_negative_suffix;
    int32_t currency_digits;
    const kzwchar* percent_positive_prefix;
    const kzwchar* percent_negative_prefix;
    const kzwchar* percent_positive_suffix;
    const kzwchar* percent_negative_suffix;
    kzwchar time_separator;
    kzwchar date_separator;
    const kzwchar* designators[2];  // morning, afternoon
    const kzwchar* eras[2];         // years from 0, years before 0
    const kzwchar* short_time;
    const kzwchar* long_time;
    const kzwchar* year_month;
    const kzwchar* month_day;
    const kzwchar* short_date;
    const kzwchar* long_date;
    const kzwchar* short_date_short_time;
    const kzwchar* short_date_long_time;
    const kzwchar* long_date_short_time;
    const kzwchar* long_date_long_time;
    const kzwchar* rfc1123;
    const kzwchar* sortable;
    const kzwchar* universal_sortable;
    const kzwchar* day_names[7];  // Monday first
    const kzwchar* abbreviated_day_names[7];
    const kzwchar* month_names[12];
    const kzwchar* abbreviated_month_names[12];
};

// The fixed record every language uses (month-first dates, 12-hour clock).
const CULTURE_FORMATS* KZString_GetDefaultCulture();
// The global copy the formatters read.
const CULTURE_FORMATS* KZString_GetCulture();
// Replaces the global copy whole; only while no other thread formats.
void KZString_SetCulture(const CULTURE_FORMATS* record);

enum KZNUMBER_KIND : int32_t {
    KZNUMBER_KIND_DEFAULT = 0,
    KZNUMBER_KIND_GENERAL = 1,
    KZNUMBER_KIND_CURRENCY = 2,
    KZNUMBER_KIND_DECIMAL = 3,
    KZNUMBER_KIND_EXPONENT = 4,
    KZNUMBER_KIND_FIXED = 5,
    KZNUMBER_KIND_FIXED_SIGNIFICANT = 6,
    KZNUMBER_KIND_NUMBER = 7,
    KZNUMBER_KIND_PERCENT = 8,
    KZNUMBER_KIND_ROUND_TRIP = 9,
    KZNUMBER_KIND_HEX = 10,
    KZNUMBER_KIND_BINARY = 11,
};

// A parsed numeric spec ("x8", "D2", "d,", "P0", "E3", "R" ...).
struct KZNUMBER_FORMAT {
    int32_t min_integer = 1;  // integers: minimum characters (separators count); floats: integer digits
    int32_t precision = -1;
    int32_t base = 10;
    uint8_t fixed_significant = 0;
    uint8_t round_trip = 0;
    uint8_t always_decimal_point = 0;
    uint8_t exponent_form = 0;
    uint8_t general_form = 0;
    uint8_t float_switch_a = 0;
    uint8_t float_switch_b = 1;
    uint8_t float_switch_c = 1;
    uint8_t full_width = 0;
    uint8_t upper_case = 0;
    uint8_t base_prefix = 1;
    uint8_t float_switch_d = 0;
    kzwchar decimal_separator = '.';
    kzwchar group_separator = ',';
    int32_t group_size = 0;
    const kzwchar* positive_prefix = u"";
    const kzwchar* positive_suffix = u"";
    const kzwchar* negative_prefix = u"-";
    const kzwchar* negative_suffix = u"";
    int32_t kind = KZNUMBER_KIND_DEFAULT;
    kzwchar fill = ' ';
    uint8_t float_form = 0;
};

void KZString_ParseNumberFormat(KZNUMBER_FORMAT* record, const kzwchar* spec);

// Digits of an unsigned value, zero-padded on the left to a minimum number of
// characters (separators included); nothing for a base outside 2..16.
void KZString_AppendDigits(KZSTRINGBUFFER* buffer, const kzuint128* value, int32_t base, int upper_case,
                           int32_t min_characters, int32_t group_size, kzwchar group_separator, int full_width);
void KZString_AppendDigits64(KZSTRINGBUFFER* buffer, const uint64_t* value, int32_t base, int upper_case,
                             int32_t min_characters, int32_t group_size, kzwchar group_separator, int full_width);
void KZString_AppendFullWidth(KZSTRINGBUFFER* buffer, const kzwchar* text, int full_width);

// "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX", most significant digit first.
void KZString_AppendGuid(KZSTRINGBUFFER* buffer, const kzuint128* value);
// "XX/XX/" and the GUID: a two-level folder fan-out for file names.
void KZString_AppendFileGuid(KZSTRINGBUFFER* buffer, const kzuint128* value);

// The float text routine; a null format takes the defaults.
void KZStringBuffer_AppendFloat(KZSTRINGBUFFER* buffer, const float* value, const KZNUMBER_FORMAT* format);
void KZStringBuffer_AppendDouble(KZSTRINGBUFFER* buffer, const double* value, const KZNUMBER_FORMAT* format);

// Dates and times.
const kzwchar* KZString_ExpandStandardDateFormat(const kzwchar* spec, const CULTURE_FORMATS* culture);
// month 0-11, day 0-30, day of week 0 = Monday; offset in minutes.
void KZString_AppendDateTime(KZSTRINGBUFFER* buffer, int32_t year, int32_t month, int32_t day, int32_t hour,
                             int32_t minute, int32_t second, float fraction, int32_t day_of_week, const kzwchar* spec,
                             const CULTURE_FORMATS* culture, int32_t offset_minutes);

// Parsers: (text, out end or null, length or -1 for the whole text). Leading
// blanks and control characters are skipped; "$" + hex digit or "0x" starts a
// hexadecimal number. Overflow wraps; no digit gives 0 with end at the start.
int32_t KZString_ParseInt32(const char* text, const char** end, int32_t length);
int64_t KZString_ParseInt64(const char* text, const char** end, int32_t length);
uint32_t KZString_ParseHexToken(const char* text, const char** end, int32_t length);
uint64_t KZString_ParseUInt64(const char* text, const char** end, int32_t length);
uint32_t KZString_ParseWideUInt32(const kzwchar* text, const kzwchar** end, int32_t length);
uint64_t KZString_ParseWideUInt64(const kzwchar* text, const kzwchar** end, int32_t length);
// Hexadecimal digits only, no prefix.
uint64_t KZString_ParseHex64(const char* text, const char** end, int32_t length);
