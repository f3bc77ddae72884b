#include "kzlibrary/text/kznumberformat.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "kzlibrary/text/kzformat.h"

namespace {

const CULTURE_FORMATS kDefaultCulture = {
    '.', ',', 3,
    u"$", u"-$", u"", u"", 2,
    u"", u"-", u" %", u" %",
    ':', '/',
    {u"AM", u"PM"},
    {u"AD", u"BC"},
    u"h:mm tt", u"h:mm:ss tt",
    u"MMMM, yyyy", u"MMMM dd",
    u"M/d/yyyy", u"dddd, MMMM dd, yyyy",
    u"M/d/yyyy h:mm tt", u"M/d/yyyy h:mm:ss tt",
    u"dddd, MMMM dd, yyyy h:mm tt", u"dddd, MMMM dd, yyyy h:mm:ss tt",
    u"ddd, dd MMM yyyy HH':'mm':'ss 'GMT'",
    u"yyyy'-'MM'-'dd'T'HH':'mm':'ss",
    u"yyyy'-'MM'-'dd HH':'mm':'ss'Z'",
    {u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday", u"Sunday"},
    {u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat", u"Sun"},
    {u"January", u"February", u"March", u"April", u"May", u"June", u"July", u"August", u"September", u"October",
     u"November", u"December"},
    {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun", u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"},
};

CULTURE_FORMATS g_culture = kDefaultCulture;

bool IsNumberDigit(kzwchar c) { return c >= '0' && c <= '9'; }

kzwchar ToFullWidth(kzwchar c) { return c >= 0x21 && c <= 0x7E ? static_cast<kzwchar>(c + 0xFEE0) : c; }

int32_t ReadDigits(const kzwchar* spec, int32_t* at) {
    int64_t value = 0;
    while (IsNumberDigit(spec[*at])) value = std::min<int64_t>(value * 10 + (spec[(*at)++] - '0'), 0x7FFFFFFF);
    return static_cast<int32_t>(value);
}

bool SpecStartsWith(const kzwchar* spec, const char* word) {
    if (!spec) return false;
    for (int32_t i = 0; word[i]; ++i)
        if (spec[i] != static_cast<kzwchar>(word[i])) return false;
    return true;
}

// Sign and magnitude of an integer argument, with how a negative value is
// written in a base other than 10.
struct IntegerValue {
    kzuint128 magnitude;
    bool negative;
    kzuint128 twos_complement;  // the value's bits at its own width (32-bit values widened to 64)
};

void AppendFloatForm(KZSTRINGBUFFER* buffer, double value, bool single, KZNUMBER_FORMAT* format) {
    if (format->precision < 0) format->precision = format->round_trip ? (single ? 8 : 16) : 6;
    if (single) {
        float narrow = static_cast<float>(value);
        KZStringBuffer_AppendFloat(buffer, &narrow, format);
    } else {
        KZStringBuffer_AppendDouble(buffer, &value, format);
    }
}

void AppendInteger(KZSTRINGBUFFER* buffer, const IntegerValue& value, double as_float, bool single,
                   const kzwchar* spec) {
    KZNUMBER_FORMAT format;
    KZString_ParseNumberFormat(&format, spec);
    if (format.float_form) {
        AppendFloatForm(buffer, as_float, single, &format);
        return;
    }
    const kzwchar* prefix = format.positive_prefix;
    const kzwchar* suffix = format.positive_suffix;
    kzuint128 digits = value.magnitude;
    if (value.negative) {
        if (format.base == 10) {
            prefix = format.negative_prefix;
            suffix = format.negative_suffix;
        } else {
            // Every signed width is written as its two's complement in other
            // bases, so a negative value never prints as a positive one.
            digits = value.twos_complement;
        }
    }
    KZString_AppendFullWidth(buffer, prefix, format.full_width);
    KZString_AppendDigits(buffer, &digits, format.base, format.upper_case, format.min_integer, format.group_size,
                          format.group_separator, format.full_width);
    KZString_AppendFullWidth(buffer, suffix, format.full_width);
}

IntegerValue Signed(kzint128 v, kzuint128 bits) {
    return {v < 0 ? kzuint128(0) - kzuint128(v) : kzuint128(v), v < 0, bits};
}

IntegerValue Unsigned(kzuint128 v) { return {v, false, v}; }

}  // namespace

const CULTURE_FORMATS* KZString_GetDefaultCulture() { return &kDefaultCulture; }
const CULTURE_FORMATS* KZString_GetCulture() { return &g_culture; }

void KZString_SetCulture(const CULTURE_FORMATS* record) {
    if (record) g_culture = *record;
}

void KZString_ParseNumberFormat(KZNUMBER_FORMAT* record, const kzwchar* spec) {
    *record = KZNUMBER_FORMAT{};
    const CULTURE_FORMATS& culture = g_culture;
    record->decimal_separator = culture.decimal_separator;
    record->group_separator = culture.group_separator;
    if (!spec || !spec[0] || spec[0] == '}') return;

    kzwchar letter = spec[0];
    record->upper_case = letter >= 'A' && letter <= 'Z';
    kzwchar kind = letter >= 'a' && letter <= 'z' ? static_cast<kzwchar>(letter - 32) : letter;
    int32_t at = 1;
    bool fixed_significant = kind == 'F' && (spec[1] == 'S' || spec[1] == 's');
    if (fixed_significant) {
        record->min_integer = 0;
        at = 2;
    }

    bool seen_full_width = false, seen_sign = false, seen_group = false, seen_dot = false, seen_precision = false;
    for (;;) {
        kzwchar c = spec[at];
        if ((c == 'M' || c == 'm') && !seen_full_width) {
            seen_full_width = true;
            record->full_width = 1;
            ++at;
        } else if ((c == '+' || c == ' ') && !seen_sign) {
            seen_sign = true;
            record->positive_prefix = c == '+' ? u"+" : u" ";
            ++at;
        } else if (c == ',' && !seen_group) {
            seen_group = true;
            ++at;
            int32_t size = ReadDigits(spec, &at);
            record->group_size = size > 0 ? size : culture.group_size;
        } else if (c == '.' && IsNumberDigit(spec[at + 1]) && !seen_dot) {
            seen_dot = true;
            ++at;
            if (seen_precision) record->min_integer = record->precision;
            record->precision = ReadDigits(spec, &at);
            seen_precision = true;
        } else if (IsNumberDigit(c) && !seen_precision) {
            seen_precision = true;
            record->precision = ReadDigits(spec, &at);
        } else {
            break;
        }
    }

    if (record->full_width) {
        record->fill = 0x3000;
        record->decimal_separator = ToFullWidth(record->decimal_separator);
        record->group_separator = ToFullWidth(record->group_separator);
    }
    switch (kind) {
        case 'B':
            record->kind = KZNUMBER_KIND_BINARY;
            record->base = 2;
            if (record->precision > 0) record->min_integer = record->precision;
            break;
        case 'C':
            record->kind = KZNUMBER_KIND_CURRENCY;
            record->float_form = 1;
            record->positive_prefix = culture.currency_positive_prefix;
            record->negative_prefix = culture.currency_negative_prefix;
            record->positive_suffix = culture.currency_positive_suffix;
            record->negative_suffix = culture.currency_negative_suffix;
            if (record->group_size == 0) record->group_size = culture.group_size;
            if (record->precision < 0) record->precision = culture.currency_digits;
            break;
        case 'D':
            record->kind = KZNUMBER_KIND_DECIMAL;
            record->fill = record->full_width ? 0xFF10 : '0';
            if (!seen_dot && record->precision >= 0) record->min_integer = record->precision;
            record->precision = 0;
            break;
        case 'E':
            record->kind = KZNUMBER_KIND_EXPONENT;
            record->float_form = 1;
            record->exponent_form = 1;
            if (record->precision < 0) record->precision = 6;
            break;
        case 'F':
            record->kind = fixed_significant ? KZNUMBER_KIND_FIXED_SIGNIFICANT : KZNUMBER_KIND_FIXED;
            record->fixed_significant = fixed_significant;
            record->float_form = 1;
            break;
        case 'G':
            record->kind = KZNUMBER_KIND_GENERAL;
            record->general_form = 1;
            break;
        case 'N':
            record->kind = KZNUMBER_KIND_NUMBER;
            if (record->group_size == 0) record->group_size = culture.group_size;
            break;
        case 'P':
            record->kind = KZNUMBER_KIND_PERCENT;
            record->float_form = 1;
            record->positive_prefix = culture.percent_positive_prefix;
            record->negative_prefix = culture.percent_negative_prefix;
            record->positive_suffix = culture.percent_positive_suffix;
            record->negative_suffix = culture.percent_negative_suffix;
            break;
        case 'R':
            record->kind = KZNUMBER_KIND_ROUND_TRIP;
            record->float_form = 1;
            record->round_trip = 1;
            record->exponent_form = 1;
            record->general_form = 1;
            break;
        case 'X':
            record->kind = KZNUMBER_KIND_HEX;
            record->base = 16;
            if (record->precision > 0) record->min_integer = record->precision;
            break;
        default:
            break;
    }
}

void KZString_AppendDigits(KZSTRINGBUFFER* buffer, const kzuint128* value, int32_t base, int upper_case,
                           int32_t min_characters, int32_t group_size, kzwchar group_separator, int full_width) {
    static constexpr char kDigits[2][17] = {"0123456789abcdef", "0123456789ABCDEF"};
    if (base < 2 || base > 16) return;
    constexpr int32_t kArea = 257;
    kzwchar area[kArea];
    int32_t at = kArea;
    int32_t minimum = std::min(min_characters, kArea);
    int32_t digits = 0;
    kzuint128 rest = *value;
    const kzuint128 divisor = static_cast<kzuint128>(base);
    const char* table = kDigits[upper_case ? 1 : 0];
    auto emit = [&](int digit) {
        if (group_size > 0 && digits > 0 && digits % group_size == 0) {
            area[--at] = group_separator;
            if (at == 0) return false;
        }
        kzwchar c = static_cast<kzwchar>(table[digit]);
        area[--at] = full_width ? ToFullWidth(c) : c;
        ++digits;
        return true;
    };
    auto more = [&](bool nonzero) { return (nonzero || kArea - at < minimum) && at > 0; };
    // Values beyond 64 bits take the 128-bit division; the rest of the digits
    // come from the cheaper 64-bit one.
    while ((rest >> 64) != 0 && more(true)) {
        kzuint128 quotient, remainder;
        KZUInt128_DivMod(&rest, &divisor, &quotient, &remainder);
        if (!emit(static_cast<int>(remainder))) break;
        rest = quotient;
    }
    uint64_t low = static_cast<uint64_t>(rest);
    // The common bases as constants: the compiler turns the division into a
    // multiplication or a shift.
    auto produce = [&](auto base64) {
        while (more(low != 0)) {
            if (!emit(static_cast<int>(low % base64))) break;
            low /= base64;
        }
    };
    switch (base) {
        case 10: produce(std::integral_constant<uint64_t, 10>{}); break;
        case 16: produce(std::integral_constant<uint64_t, 16>{}); break;
        case 2: produce(std::integral_constant<uint64_t, 2>{}); break;
        default: produce(static_cast<uint64_t>(base)); break;
    }
    buffer->AppendWide(area + at, kArea - at);
}

void KZString_AppendDigits64(KZSTRINGBUFFER* buffer, const uint64_t* value, int32_t base, int upper_case,
                             int32_t min_characters, int32_t group_size, kzwchar group_separator, int full_width) {
    kzuint128 wide = *value;
    KZString_AppendDigits(buffer, &wide, base, upper_case, min_characters, group_size, group_separator, full_width);
}

void KZString_AppendFullWidth(KZSTRINGBUFFER* buffer, const kzwchar* text, int full_width) {
    if (!text) return;
    if (!full_width) {
        buffer->AppendWideString(text);
        return;
    }
    for (; *text; ++text) buffer->AppendWideChar(ToFullWidth(*text));
}

// ---------------------------------------------------------------------------
// GUIDs

namespace {

void GuidDigits(const kzuint128* value, char out[32]) {
    kzuint128 rest = *value;
    for (int i = 31; i >= 0; --i) {
        out[i] = "0123456789ABCDEF"[static_cast<int>(rest & 15)];
        rest >>= 4;
    }
}

}  // namespace

void KZString_AppendGuid(KZSTRINGBUFFER* buffer, const kzuint128* value) {
    char digits[32];
    GuidDigits(value, digits);
    static constexpr int kGroups[5] = {8, 4, 4, 4, 12};
    int at = 0;
    for (int g = 0; g < 5; ++g) {
        if (g) buffer->AppendNarrow("-", 1);
        buffer->AppendNarrow(digits + at, kGroups[g]);
        at += kGroups[g];
    }
}

void KZString_AppendFileGuid(KZSTRINGBUFFER* buffer, const kzuint128* value) {
    char digits[32];
    GuidDigits(value, digits);
    const char folders[6] = {digits[0], digits[1], '/', digits[2], digits[3], '/'};
    buffer->AppendNarrow(folders, 6);
    KZString_AppendGuid(buffer, value);
}

// ---------------------------------------------------------------------------
// Number handlers

void KZString_ProcessInt32Parameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* spec) {
    int32_t v = *static_cast<const int32_t*>(value);
    AppendInteger(buffer, Signed(v, static_cast<uint64_t>(int64_t{v})), static_cast<double>(static_cast<float>(v)),
                  true, spec);
}

void KZString_ProcessUInt32Parameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* spec) {
    uint32_t v = *static_cast<const uint32_t*>(value);
    AppendInteger(buffer, Unsigned(v), static_cast<double>(static_cast<float>(v)), true, spec);
}

void KZString_ProcessInt64Parameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* spec) {
    int64_t v = *static_cast<const int64_t*>(value);
    AppendInteger(buffer, Signed(v, static_cast<uint64_t>(v)), static_cast<double>(v), false, spec);
}

void KZString_ProcessUInt64Parameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* spec) {
    uint64_t v = *static_cast<const uint64_t*>(value);
    AppendInteger(buffer, Unsigned(v), static_cast<double>(v), false, spec);
}

void KZString_ProcessInt128Parameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* spec) {
    kzint128 v;
    std::memcpy(&v, value, sizeof v);
    IntegerValue parts = Signed(v, static_cast<kzuint128>(v));
    double low = static_cast<double>(static_cast<uint64_t>(parts.magnitude));
    AppendInteger(buffer, parts, parts.negative ? -low : low, false, spec);
}

void KZString_ProcessUInt128Parameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* spec) {
    kzuint128 v;
    std::memcpy(&v, value, sizeof v);
    if (SpecStartsWith(spec, "file_guid")) {
        KZString_AppendFileGuid(buffer, &v);
        return;
    }
    if (SpecStartsWith(spec, "guid")) {
        KZString_AppendGuid(buffer, &v);
        return;
    }
    AppendInteger(buffer, Unsigned(v), static_cast<double>(static_cast<uint64_t>(v)), false, spec);
}

void KZString_ProcessFloatParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* spec) {
    KZNUMBER_FORMAT format;
    KZString_ParseNumberFormat(&format, spec);
    AppendFloatForm(buffer, *static_cast<const float*>(value), true, &format);
}

void KZString_ProcessDoubleParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* spec) {
    KZNUMBER_FORMAT format;
    KZString_ParseNumberFormat(&format, spec);
    AppendFloatForm(buffer, *static_cast<const double*>(value), false, &format);
}

void KZString_ProcessVector4Parameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* spec) {
    const float* components = static_cast<const float*>(value);
    buffer->AppendNarrow("[", 1);
    for (int i = 0; i < 4; ++i) {
        if (i) buffer->AppendNarrow(",", 1);
        KZString_ProcessFloatParameter(buffer, &components[i], spec);
    }
    buffer->AppendNarrow("]", 1);
}

// ---------------------------------------------------------------------------
// Parsers

namespace {

int HexValue(uint32_t c) {
    if (c >= '0' && c <= '9') return int(c - '0');
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') return int((c | 0x20) - 'a' + 10);
    return -1;
}

template <class CHAR, class VALUE>
VALUE ParseNumber(const CHAR* text, const CHAR** end, int32_t length, bool accept_sign, bool hex_only) {
    using UCHAR = std::make_unsigned_t<CHAR>;
    if (end) *end = text;
    if (!text) return 0;
    int64_t limit = length < 0 ? INT64_MAX : length;
    int64_t at = 0;
    auto peek = [&](int64_t i) -> uint32_t { return i < limit ? static_cast<UCHAR>(text[i]) : 0; };
    using UVALUE = std::make_unsigned_t<VALUE>;
    UVALUE result = 0;
    bool negative = false;
    int base = 10;
    if (!hex_only) {
        while (peek(at) >= 1 && peek(at) <= 32) ++at;
        if (peek(at) == '$' && HexValue(peek(at + 1)) >= 0) {
            base = 16;
            at += 1;
        } else if (peek(at) == '0' && (peek(at + 1) | 0x20) == 'x') {
            base = 16;
            at += 2;
        }
        if (base == 16) {
            while (peek(at) == ' ') ++at;
        } else if (accept_sign && (peek(at) == '+' || peek(at) == '-')) {
            negative = peek(at) == '-';
            ++at;
            while (peek(at) == ' ') ++at;
        }
    } else {
        base = 16;
    }
    int64_t first_digit = at;
    for (;;) {
        uint32_t c = peek(at);
        int digit = base == 16 ? HexValue(c) : (c >= '0' && c <= '9' ? int(c - '0') : -1);
        if (digit < 0) break;
        result = static_cast<UVALUE>(result * static_cast<UVALUE>(base) + static_cast<UVALUE>(digit));
        ++at;
    }
    if (at == first_digit) return 0;
    if (end) *end = text + at;
    if (negative) result = static_cast<UVALUE>(UVALUE(0) - result);
    return static_cast<VALUE>(result);
}

}  // namespace

int32_t KZString_ParseInt32(const char* text, const char** end, int32_t length) {
    return ParseNumber<char, int32_t>(text, end, length, true, false);
}
int64_t KZString_ParseInt64(const char* text, const char** end, int32_t length) {
    return ParseNumber<char, int64_t>(text, end, length, true, false);
}
uint32_t KZString_ParseHexToken(const char* text, const char** end, int32_t length) {
    return ParseNumber<char, uint32_t>(text, end, length, false, false);
}
uint64_t KZString_ParseUInt64(const char* text, const char** end, int32_t length) {
    return ParseNumber<char, uint64_t>(text, end, length, false, false);
}
uint32_t KZString_ParseWideUInt32(const kzwchar* text, const kzwchar** end, int32_t length) {
    return ParseNumber<kzwchar, uint32_t>(text, end, length, false, false);
}
uint64_t KZString_ParseWideUInt64(const kzwchar* text, const kzwchar** end, int32_t length) {
    return ParseNumber<kzwchar, uint64_t>(text, end, length, false, false);
}
uint64_t KZString_ParseHex64(const char* text, const char** end, int32_t length) {
    return ParseNumber<char, uint64_t>(text, end, length, false, true);
}
