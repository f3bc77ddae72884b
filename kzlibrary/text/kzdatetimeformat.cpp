// Dates and times as text: standard specs expand to the culture's patterns,
// custom patterns are read character run by character run.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "kzlibrary/text/kzformat.h"
#include "kzlibrary/text/kznumberformat.h"
#include "kzlibrary/time/kztime.h"

namespace {

void AppendNumber(KZSTRINGBUFFER* buffer, int64_t value, int32_t min_digits) {
    uint64_t magnitude = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    if (value < 0) buffer->AppendWide(u"-", 1);
    KZString_AppendDigits64(buffer, &magnitude, 10, 0, min_digits, 0, ',', 0);
}

void AppendText(KZSTRINGBUFFER* buffer, const kzwchar* text, int32_t max_count) {
    if (!text) return;
    int32_t n = 0;
    while (n < max_count && text[n]) ++n;
    buffer->AppendWide(text, n);
}

bool IsSpecEnd(kzwchar c) { return c == 0 || c == '}'; }

}  // namespace

const kzwchar* KZString_ExpandStandardDateFormat(const kzwchar* spec, const CULTURE_FORMATS* culture) {
    if (!culture) culture = KZString_GetCulture();
    if (!spec || IsSpecEnd(spec[0])) return culture->short_date_short_time;
    if (spec[0] == '%') return spec + 1;
    if (!IsSpecEnd(spec[1])) return spec;
    switch (spec[0]) {
        case 'd': return culture->short_date;
        case 'D': return culture->long_date;
        case 'f': return culture->long_date_short_time;
        case 'F':
        case 'U': return culture->long_date_long_time;
        case 'g': return culture->short_date_short_time;
        case 'G': return culture->short_date_long_time;
        case 'M':
        case 'm': return culture->month_day;
        case 'R':
        case 'r': return culture->rfc1123;
        case 's': return culture->sortable;
        case 't': return culture->short_time;
        case 'T': return culture->long_time;
        case 'u': return culture->universal_sortable;
        case 'Y':
        case 'y': return culture->year_month;
        default: return spec;
    }
}

void KZString_AppendDateTime(KZSTRINGBUFFER* buffer, int32_t year, int32_t month, int32_t day, int32_t hour,
                             int32_t minute, int32_t second, float fraction, int32_t day_of_week, const kzwchar* spec,
                             const CULTURE_FORMATS* culture, int32_t offset_minutes) {
    if (!buffer) return;
    if (!culture) culture = KZString_GetCulture();
    if (offset_minutes < -720) offset_minutes += 1440;
    if (offset_minutes >= 780) offset_minutes -= 1440;
    const kzwchar* pattern = KZString_ExpandStandardDateFormat(spec, culture);
    // Out-of-range parts index no name table out of bounds.
    int32_t month_index = std::clamp(month, 0, 11);
    int32_t day_index = ((day_of_week % 7) + 7) % 7;

    int32_t at = 0;
    while (!IsSpecEnd(pattern[at])) {
        kzwchar c = pattern[at];
        if (c == '\'' || c == '"') {
            int32_t close = at + 1;
            while (pattern[close] && pattern[close] != c) ++close;
            if (pattern[close] == c) {
                buffer->AppendWide(pattern + at + 1, close - at - 1);
                at = close + 1;
            } else {
                buffer->AppendWide(&c, 1);
                ++at;
            }
            continue;
        }
        int32_t n = 1;
        while (pattern[at + n] == c) ++n;
        switch (c) {
            case '/':
            case ':':
                for (int32_t i = 0; i < n; ++i)
                    buffer->AppendWideChar(c == '/' ? culture->date_separator : culture->time_separator);
                break;
            case 'd':
                if (n <= 2)
                    AppendNumber(buffer, day + 1, n);
                else
                    AppendText(buffer, (n == 3 ? culture->abbreviated_day_names : culture->day_names)[day_index],
                               INT32_MAX);
                break;
            case 'M':
                if (n <= 2)
                    AppendNumber(buffer, month + 1, n);
                else
                    AppendText(buffer,
                               (n == 3 ? culture->abbreviated_month_names : culture->month_names)[month_index],
                               INT32_MAX);
                break;
            case 'y':
                if (n <= 2)
                    AppendNumber(buffer, std::abs(year % 100), n);
                else
                    AppendNumber(buffer, std::abs(int64_t{year}), 4);
                break;
            case 'H': AppendNumber(buffer, hour, n >= 2 ? 2 : 1); break;
            case 'h': {
                int32_t twelve = hour % 12 == 0 ? 12 : hour % 12;
                AppendNumber(buffer, twelve, n >= 2 ? 2 : 1);
                break;
            }
            case 'm': AppendNumber(buffer, minute, n >= 2 ? 2 : 1); break;
            case 's': AppendNumber(buffer, second, n >= 2 ? 2 : 1); break;
            case 'f': {
                int32_t digits = std::min(n, 7);
                double scale = std::pow(10.0, digits);
                int64_t value = std::llround(static_cast<double>(fraction) * scale);
                value = std::clamp<int64_t>(value, 0, static_cast<int64_t>(scale) - 1);
                AppendNumber(buffer, value, digits);
                break;
            }
            case 't': {
                const kzwchar* morning = culture->designators[0];
                const kzwchar* afternoon = culture->designators[1];
                if (morning && afternoon && morning[0] && afternoon[0])
                    AppendText(buffer, hour < 12 ? morning : afternoon, n == 1 ? 1 : INT32_MAX);
                break;
            }
            case 'g': AppendText(buffer, culture->eras[year < 0 ? 1 : 0], INT32_MAX); break;
            case 'z': {
                int32_t magnitude = std::abs(offset_minutes);
                buffer->AppendWide(offset_minutes < 0 ? u"-" : u"+", 1);
                AppendNumber(buffer, magnitude / 60, n >= 2 ? 2 : 1);
                if (n >= 3) AppendNumber(buffer, magnitude % 60, 2);
                break;
            }
            default: buffer->AppendWide(pattern + at, n); break;
        }
        at += n;
    }
}

void KZString_ProcessTimeParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* spec) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0, day_of_week = 0;
    Time_MillisecondsToCalendar(static_cast<const int64_t*>(value), &year, &month, &day, &hour, &minute, &second,
                                &millisecond, &day_of_week);
    KZString_AppendDateTime(buffer, year, month, day, hour, minute, second, static_cast<float>(millisecond) / 1000.0f,
                            day_of_week, spec, nullptr, 0);
}
