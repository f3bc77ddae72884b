// The float text routine: kind, precision, separators, prefixes and full-width
// digits of a KZNUMBER_FORMAT applied to correctly rounded decimal digits.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "kzlibrary/text/kznumberformat.h"

namespace {

// Bounds the digits a spec can ask for ("F999999"), keeping every area on the stack.
constexpr int kMaxPrecision = 200;
constexpr int kArea = 700;

struct FloatDigits {
    char integer[kArea];
    int integer_length = 0;
    char fraction[kArea];
    int fraction_length = 0;
    bool has_exponent = false;
    bool general_exponent = false;  // general form: no "+", at least one digit
    int exponent = 0;
};

// Splits "d.ddde+XX" from std::to_chars into its digits and exponent.
int Scientific(const char* text, int length, char* digits, int* digit_count) {
    int n = 0;
    int at = 0;
    for (; at < length && text[at] != 'e'; ++at)
        if (text[at] != '.') digits[n++] = text[at];
    *digit_count = n;
    int exponent = 0;
    bool negative = false;
    for (++at; at < length; ++at) {
        if (text[at] == '-') negative = true;
        if (text[at] >= '0' && text[at] <= '9') exponent = exponent * 10 + (text[at] - '0');
    }
    return negative ? -exponent : exponent;
}

// Places significant digits d0.d1d2... × 10^exponent positionally.
void Positional(const char* digits, int count, int exponent, FloatDigits* out) {
    out->integer_length = 0;
    out->fraction_length = 0;
    if (exponent >= 0) {
        for (int i = 0; i <= exponent; ++i) out->integer[out->integer_length++] = i < count ? digits[i] : '0';
        for (int i = exponent + 1; i < count; ++i) out->fraction[out->fraction_length++] = digits[i];
    } else {
        out->integer[out->integer_length++] = '0';
        for (int i = 0; i < -exponent - 1; ++i) out->fraction[out->fraction_length++] = '0';
        for (int i = 0; i < count; ++i) out->fraction[out->fraction_length++] = digits[i];
    }
}

void InExponentForm(const char* digits, int count, int exponent, bool general, FloatDigits* out) {
    out->integer[0] = digits[0];
    out->integer_length = 1;
    out->fraction_length = 0;
    for (int i = 1; i < count; ++i) out->fraction[out->fraction_length++] = digits[i];
    out->has_exponent = true;
    out->general_exponent = general;
    out->exponent = exponent;
}

void TrimFraction(FloatDigits* out) {
    while (out->fraction_length > 0 && out->fraction[out->fraction_length - 1] == '0') --out->fraction_length;
}

template <class T>
int ToScientific(T value, int precision, char* digits, int* count) {
    char text[kArea];
    auto result = precision < 0 ? std::to_chars(text, text + kArea, value, std::chars_format::scientific)
                                : std::to_chars(text, text + kArea, value, std::chars_format::scientific, precision);
    return Scientific(text, static_cast<int>(result.ptr - text), digits, count);
}

template <class T>
void DecimalDigits(T value, const KZNUMBER_FORMAT& format, FloatDigits* out) {
    char digits[kArea];
    int count = 0;
    int precision = std::min(format.precision, kMaxPrecision);
    if (format.round_trip || format.general_form || (!format.exponent_form && precision < 0)) {
        // Shortest round-trip digits for R; significant digits for G.
        int significant = precision < 0 ? 8 : std::max(precision, 1);
        int exponent = format.round_trip ? ToScientific(value, -1, digits, &count)
                                         : ToScientific(value, significant - 1, digits, &count);
        if (format.round_trip) significant = std::max(significant, count);
        // Exponent form below 1e-4, as C's and .NET's general forms switch.
        if (exponent < -4 || exponent >= significant)
            InExponentForm(digits, count, exponent, true, out);
        else
            Positional(digits, count, exponent, out);
        if (!format.always_decimal_point) TrimFraction(out);
        return;
    }
    if (format.exponent_form) {
        int exponent = ToScientific(value, std::max(precision, 0), digits, &count);
        InExponentForm(digits, count, exponent, false, out);
        return;
    }
    if (format.fixed_significant) {
        int significant = std::max(precision, 1);
        int exponent = ToScientific(value, significant - 1, digits, &count);
        Positional(digits, count, exponent, out);
        return;
    }
    char text[kArea];
    auto result = std::to_chars(text, text + kArea, value, std::chars_format::fixed, precision);
    int length = static_cast<int>(result.ptr - text);
    int at = 0;
    while (at < length && text[at] != '.') out->integer[out->integer_length++] = text[at++];
    for (++at; at < length; ++at) out->fraction[out->fraction_length++] = text[at];
}

// Power-of-two bases: every binary fraction has an exact expansion, so the
// digits come from exact multiplication; the last kept digit is rounded.
template <class T>
void PowerOfTwoDigits(T value, const KZNUMBER_FORMAT& format, int bits_per_digit, FloatDigits* out) {
    int base = format.base;
    int precision = format.precision >= 0 ? std::min(format.precision, kMaxPrecision)
                                          : (24 + bits_per_digit - 1) / bits_per_digit;
    long double whole = std::floor(static_cast<long double>(value));
    long double fraction = static_cast<long double>(value) - whole;
    // Fraction digits, one extra for rounding.
    int digits[kMaxPrecision + 1] = {};
    for (int i = 0; i <= precision; ++i) {
        fraction *= base;
        long double d = std::floor(fraction);
        digits[i] = static_cast<int>(d);
        fraction -= d;
    }
    bool carry = digits[precision] * 2 >= base;
    for (int i = precision - 1; i >= 0 && carry; --i) {
        digits[i] += 1;
        carry = digits[i] == base;
        if (carry) digits[i] = 0;
    }
    if (carry) whole += 1;
    char reversed[kArea];
    int n = 0;
    do {
        long double next = std::floor(whole / base);
        int d = static_cast<int>(whole - next * base);
        reversed[n++] = "0123456789abcdefghijklmnopqrstuv"[d];
        whole = next;
    } while (whole > 0 && n < kArea);
    for (int i = 0; i < n; ++i) out->integer[i] = reversed[n - 1 - i];
    out->integer_length = n;
    for (int i = 0; i < precision; ++i) out->fraction[i] = "0123456789abcdefghijklmnopqrstuv"[digits[i]];
    out->fraction_length = precision;
}

int PowerOfTwoBits(int base) {
    switch (base) {
        case 2: return 1;
        case 4: return 2;
        case 8: return 3;
        case 16: return 4;
        case 32: return 5;
        default: return 0;
    }
}

kzwchar DigitChar(char digit, const KZNUMBER_FORMAT& format) {
    kzwchar c = static_cast<kzwchar>(digit);
    if (format.upper_case && c >= 'a' && c <= 'z') c = static_cast<kzwchar>(c - 32);
    return format.full_width ? static_cast<kzwchar>(c + 0xFEE0) : c;
}

void AppendFloatText(KZSTRINGBUFFER* buffer, const kzwchar* text, bool full_width) {
    KZString_AppendFullWidth(buffer, text, full_width);
}

template <class T>
void AppendReal(KZSTRINGBUFFER* buffer, T value, const KZNUMBER_FORMAT* given) {
    if (!buffer) return;
    KZNUMBER_FORMAT defaults;
    const KZNUMBER_FORMAT& format = given ? *given : defaults;
    bool negative = std::signbit(value);
    if (std::isnan(value)) {
        AppendFloatText(buffer, u"NaN", format.full_width);
        return;
    }
    if (std::isinf(value)) {
        AppendFloatText(buffer, negative ? format.negative_prefix : format.positive_prefix, format.full_width);
        AppendFloatText(buffer, u"Infinity", format.full_width);
        AppendFloatText(buffer, negative ? format.negative_suffix : format.positive_suffix, format.full_width);
        return;
    }
    T magnitude = std::fabs(value);
    if (format.kind == KZNUMBER_KIND_PERCENT) magnitude = magnitude * T(100);

    FloatDigits digits;
    int bits = format.base == 10 ? 0 : PowerOfTwoBits(format.base);
    if (bits)
        PowerOfTwoDigits(magnitude, format, bits, &digits);
    else
        DecimalDigits(magnitude, format, &digits);

    bool all_zero = true;
    for (int i = 0; i < digits.integer_length; ++i) all_zero &= digits.integer[i] == '0';
    for (int i = 0; i < digits.fraction_length; ++i) all_zero &= digits.fraction[i] == '0';
    bool signed_negative = negative && (!all_zero || format.round_trip);

    kzwchar out[2 * kArea + 64];
    int n = 0;
    if (bits && format.base_prefix) {
        static constexpr char kPrefix[6] = {0, 'b', 'q', 'o', 'x', 'y'};
        out[n++] = DigitChar('0', format);
        out[n++] = format.full_width ? static_cast<kzwchar>(kPrefix[bits] + 0xFEE0) : static_cast<kzwchar>(kPrefix[bits]);
    }
    // Integer part: leading zeros of "0.5" drop when fewer integer digits are
    // asked for; padding zeros fill up to the minimum.
    int integer_length = digits.integer_length;
    const char* integer = digits.integer;
    if (integer_length == 1 && integer[0] == '0' && format.min_integer <= 0) integer_length = 0;
    int pad = std::max(0, std::min(format.min_integer, 256) - integer_length);
    int total = pad + integer_length;
    for (int i = 0; i < total; ++i) {
        if (format.group_size > 0 && i > 0 && (total - i) % format.group_size == 0) out[n++] = format.group_separator;
        out[n++] = DigitChar(i < pad ? '0' : integer[i - pad], format);
    }
    if (digits.fraction_length > 0 || format.always_decimal_point) out[n++] = format.decimal_separator;
    for (int i = 0; i < digits.fraction_length; ++i) out[n++] = DigitChar(digits.fraction[i], format);
    if (digits.has_exponent) {
        char letter = bits == 0 ? 'e' : bits <= 4 ? 'p' : 'z';
        out[n++] = DigitChar(letter, format);
        if (digits.exponent < 0)
            out[n++] = DigitChar('-', format);
        else if (!digits.general_exponent)
            out[n++] = DigitChar('+', format);
        int magnitude_exponent = digits.exponent < 0 ? -digits.exponent : digits.exponent;
        char exponent_text[8];
        int e = 0;
        do {
            exponent_text[e++] = static_cast<char>('0' + magnitude_exponent % 10);
            magnitude_exponent /= 10;
        } while (magnitude_exponent);
        for (int i = e; i < (digits.general_exponent ? 1 : 3); ++i) exponent_text[e++] = '0';
        while (e > 0) out[n++] = DigitChar(exponent_text[--e], format);
    }
    AppendFloatText(buffer, signed_negative ? format.negative_prefix : format.positive_prefix, format.full_width);
    buffer->AppendWide(out, n);
    AppendFloatText(buffer, signed_negative ? format.negative_suffix : format.positive_suffix, format.full_width);
}

}  // namespace

void KZStringBuffer_AppendFloat(KZSTRINGBUFFER* buffer, const float* value, const KZNUMBER_FORMAT* format) {
    if (value) AppendReal(buffer, *value, format);
}

void KZStringBuffer_AppendDouble(KZSTRINGBUFFER* buffer, const double* value, const KZNUMBER_FORMAT* format) {
    if (value) AppendReal(buffer, *value, format);
}
