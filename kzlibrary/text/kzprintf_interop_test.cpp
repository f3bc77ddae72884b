// The printf-style formatter against the C library's snprintf: wherever the
// formatter means to write what C writes, the two must agree character for
// character; where it departs on purpose, the departure is listed here.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "kzlibrary/text/kzprintf.h"

namespace {

template <class T>
std::string Ours(const std::string& format, const T& value) {
    char out[512];
    int32_t n = KZString_PrintfNarrowNarrow(out, sizeof out, format.c_str(), KZFormatArgs(value));
    return std::string(out, n);
}

template <class T>
std::string Theirs(const std::string& format, const T& value) {
    char out[512];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    int n = std::snprintf(out, sizeof out, format.c_str(), value);
#pragma GCC diagnostic pop
    return std::string(out, n > 0 ? n : 0);
}

std::vector<std::string> FlagSets() {
    std::vector<std::string> sets;
    const char flags[] = {'-', '+', ' ', '0'};
    for (int mask = 0; mask < 16; ++mask) {
        std::string set;
        for (int bit = 0; bit < 4; ++bit)
            if (mask & (1 << bit)) set += flags[bit];
        sets.push_back(set);
    }
    return sets;
}

bool Has(const std::string& text, char c) { return text.find(c) != std::string::npos; }

// Integers: every flag set, width and precision over d, i, u, x, X and o. Two
// combinations depart from C on purpose and are checked apart below: a
// precision with the zero flag (the zero fill still pads the field), and the
// zero flag with "+" or " " on a signed conversion (the sign is not taken
// from the zero-padded width).
TEST(PrintfInterop, IntegersAgreeWithSnprintf) {
    const int32_t values[] = {0, 1, -1, 7, 42, -42, 255, 65535, 123456789, INT_MAX, INT_MIN};
    int compared = 0;
    for (const std::string& flags : FlagSets())
        for (const char* width : {"", "1", "6", "12"})
            for (const char* precision : {"", ".0", ".1", ".3", ".8"})
                for (char conversion : {'d', 'i', 'u', 'x', 'X', 'o'}) {
                    bool zero_fill = Has(flags, '0') && !Has(flags, '-');
                    bool is_signed = conversion == 'd' || conversion == 'i';
                    if (zero_fill && *precision) continue;
                    if (zero_fill && is_signed && (Has(flags, '+') || Has(flags, ' '))) continue;
                    std::string format = "%" + flags + width + precision + conversion;
                    for (int32_t value : values) {
                        ASSERT_EQ(Ours(format, value), Theirs(format, value)) << format << " of " << value;
                        ++compared;
                    }
                }
    EXPECT_GT(compared, 10000);
}

TEST(PrintfInterop, SizesAndTextsAgreeWithSnprintf) {
    const int64_t wide_values[] = {0, -1, INT64_MIN, INT64_MAX, 1234567890123};
    for (const char* format : {"%lld", "%lli", "%llu", "%llx", "%20lld", "%-20llX|", "%.15llo"})
        for (int64_t value : wide_values) EXPECT_EQ(Ours(format, value), Theirs(format, value)) << format;
    const int32_t shorts[] = {65535, 32768, -32769, 70000};
    for (const char* format : {"%hd", "%hu", "%hx", "%6hd"})
        for (int32_t value : shorts) EXPECT_EQ(Ours(format, value), Theirs(format, value)) << format;
    for (const char* format : {"%s", "%10s|", "%-10s|", "%.2s", "%8.3s|", "%.0s|"})
        EXPECT_EQ(Ours(format, "basket"), Theirs(format, "basket")) << format;
    const char letter = 'Q';
    for (const char* format : {"%c", "%4c", "%-4c|"}) EXPECT_EQ(Ours(format, letter), Theirs(format, int(letter)));
    EXPECT_EQ(Ours("100%% %d", 5), Theirs("100%% %d", 5));
}

// C writes at least two exponent digits with a sign in every form; the
// formatter writes three digits with a sign in the exponent form and the
// shortest exponent, signed only when negative, in the general form.
std::string WithOurExponent(std::string text, char conversion) {
    size_t at = text.find_first_of("eE");
    if (at == std::string::npos || text.compare(0, 3, "nan") == 0 || text.find("inf") != std::string::npos)
        return text;
    size_t end = at + 2;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    char sign = text[at + 1];
    int exponent = std::stoi(text.substr(at + 2, end - at - 2));
    std::string digits = std::to_string(exponent);
    std::string ours;
    if (conversion == 'e' || conversion == 'E') {
        while (digits.size() < 3) digits = "0" + digits;
        ours = std::string(1, sign) + digits;
    } else {
        ours = (sign == '-' ? "-" : "") + digits;
    }
    return text.substr(0, at + 1) + ours + text.substr(end);
}

std::string Padded(std::string text, int width, bool left) {
    if (static_cast<int>(text.size()) >= width) return text;
    std::string fill(width - text.size(), ' ');
    return left ? text + fill : fill + text;
}

bool AllZeroDigits(const std::string& text) {
    size_t end = text.find_first_of("eE");
    for (size_t i = 0; i < text.size() && i < end; ++i)
        if (text[i] >= '1' && text[i] <= '9') return false;
    return true;
}

// Floats (64-bit, "l"): every flag set but the zero flag, widths and
// precisions over f, e, E, g and G, with the exponent and negative-zero
// departures applied to C's text. The zero flag pads the integer part itself and is checked apart.
TEST(PrintfInterop, FloatsAgreeWithSnprintfUpToTheExponentForm) {
    const double values[] = {0.0,  1.0 / 3.0, -1.5,    2.5,   0.5,    1234.5678, 1e-5, 1e-4,
                             9.99995e-5, 123456.0, 1e7, -2.5e-12, 6.02214076e23, 0.125};
    int compared = 0;
    for (const std::string& flags : FlagSets()) {
        if (Has(flags, '0')) continue;
        for (const char* width : {"", "8", "14"})
            for (const char* precision : {"", ".0", ".1", ".3", ".9"})
                for (char conversion : {'f', 'e', 'E', 'g', 'G'}) {
                    std::string ours_format = "%" + flags + width + precision + "l" + conversion;
                    // C's text without the width, then padded around the formatter's exponent.
                    std::string c_format = "%" + flags + precision + conversion;
                    for (double value : values) {
                        // A negative value whose digits are all zero is written as positive.
                        double shown = value < 0 && AllZeroDigits(Theirs(c_format, -value)) ? -value : value;
                        std::string expected = Padded(WithOurExponent(Theirs(c_format, shown), conversion),
                                                      std::atoi(width), Has(flags, '-'));
                        ASSERT_EQ(Ours(ours_format, value), expected) << ours_format << " of " << value;
                        ++compared;
                    }
                }
    }
    EXPECT_GT(compared, 5000);
}

// Each deliberate departure from C, with what the formatter writes.
TEST(PrintfInterop, DeliberateDeparturesFromC) {
    struct CASE {
        const char* format;
        double value;
        bool is_float;
        const char* ours;
    } cases[] = {
        // The sign is not taken from a zero-padded width.
        {"%+05d", 42, false, "+00042"},
        {"% 05d", 42, false, " 00042"},
        // The zero flag still fills a field that has a precision.
        {"%06.3d", 7, false, "000007"},
        // "#" always writes its prefix, for zero too.
        {"%#x", 0, false, "0x0"},
        {"%#o", 0, false, "00"},
        {"%#.3o", 8, false, "0010"},
        // Three exponent digits; the general form's shortest exponent.
        {"%le", 0.0, true, "0.000000e+000"},
        {"%lg", 1e-5, true, "1e-5"},
        {"%lG", 1e100, true, "1E100"},
        // The zero flag pads the integer part to the width.
        {"%08.2lf", 3.14159, true, "00000003.14"},
        // Infinities and NaN.
        {"%lf", 1.0 / 0.0, true, "Infinity"},
        {"%lf", -1.0 / 0.0, true, "-Infinity"},
        {"%lf", 0.0 / 0.0, true, "NaN"},
        // Digits that are all zero drop the minus sign.
        {"%.2lf", -0.001, true, "0.00"},
    };
    for (const CASE& c : cases) {
        std::string ours, theirs;
        if (c.is_float) {
            ours = Ours(c.format, c.value);
            std::string c_format = c.format;
            c_format.erase(c_format.find('l'), 1);
            theirs = Theirs(c_format, c.value);
        } else {
            int32_t value = static_cast<int32_t>(c.value);
            ours = Ours(c.format, value);
            theirs = Theirs(c.format, value);
        }
        EXPECT_EQ(ours, c.ours) << c.format;
        EXPECT_NE(ours, theirs) << c.format << " is no departure";
    }
    // A float without "l" is read as 32 bits.
    EXPECT_EQ(Ours("%.9f", 0.1), "0.100000001");
}

}  // namespace
