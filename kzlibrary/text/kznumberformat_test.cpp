#include "kzlibrary/text/kznumberformat.h"

#include <gtest/gtest.h>

#include <string>

#include "kzlibrary/text/kztext_testing.h"

#include "kzlibrary/text/kzformat.h"
#include "kzlibrary/time/kztime.h"

namespace {

TEST(NumberFormat, IntegerSpecs) {
    int32_t seven = 7, twelve = 12, minus_one = -1, minus_five = -5, million = 1234567;
    uint32_t u255 = 255;
    int64_t s64_minus_one = -1;
    kzint128 s128_minus_five = -5;
    EXPECT_EQ(kztest::FormatText(u"{0:D2}", KZFormatArgs(seven)), u"07");
    EXPECT_EQ(kztest::FormatText(u"logo_{0:D2}", KZFormatArgs(twelve)), u"logo_12");
    EXPECT_EQ(kztest::FormatText(u"{0:x8}", KZFormatArgs(u255)), u"000000ff");
    EXPECT_EQ(kztest::FormatText(u"{0:X16}", KZFormatArgs(u255)), u"00000000000000FF");
    EXPECT_EQ(kztest::FormatText(u"{0:x8}", KZFormatArgs(minus_one)), u"ffffffffffffffff");
    EXPECT_EQ(kztest::FormatText(u"{0:D}", KZFormatArgs(s128_minus_five)), u"-5");
    EXPECT_EQ(kztest::FormatText(u"{0:D}|{0:D4}|{0}", KZFormatArgs(minus_five)), u"-5|-0005|-5");
    EXPECT_EQ(kztest::FormatText(u"[{1,16:d,}]", KZFormatArgs(0, million)), u"[       1,234,567]");
    EXPECT_EQ(kztest::FormatText(u"{0:d8,}", KZFormatArgs(1234)), u"0,001,234");  // separators count toward the minimum
    EXPECT_EQ(kztest::FormatText(u"{0:N}", KZFormatArgs(million)), u"1,234,567");
    EXPECT_EQ(kztest::FormatText(u"{0:B}|{0:B12}", KZFormatArgs(u255)), u"11111111|000011111111");
    EXPECT_EQ(kztest::FormatText(u"{0:X,}", KZFormatArgs(0xABCDEFu)), u"ABC,DEF");
    EXPECT_EQ(kztest::FormatText(u"{0:d+}", KZFormatArgs(seven)), u"+7");
    EXPECT_EQ(kztest::FormatText(u"{0:d3M}", KZFormatArgs(seven)), u"\uff10\uff10\uff17");
    EXPECT_EQ(kztest::FormatText(u"{0:Z}", KZFormatArgs(seven)), u"7");  // unknown kind: default
    kzuint128 max128 = ~kzuint128(0);
    EXPECT_EQ(kztest::FormatText(u"{0}", KZFormatArgs(max128)), u"340282366920938463463374607431768211455");
    (void)s64_minus_one;
}

// A negative 64- or 128-bit value in another base is written in two's
// complement like every other signed width; writing its magnitude without a
// sign would print -1 as 1.
TEST(NumberFormat, NegativeValuesInOtherBasesAreTwosComplement) {
    int64_t s64_minus_one = -1;
    kzint128 s128_minus_two = -2;
    EXPECT_EQ(kztest::FormatText(u"{0:x8}", KZFormatArgs(s64_minus_one)), u"ffffffffffffffff");
    EXPECT_EQ(kztest::FormatText(u"{0:X}", KZFormatArgs(s128_minus_two)), u"FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFE");
}

TEST(NumberFormat, FloatSpecs) {
    float quarter = 0.25f;
    double d = 1234.5678;
    float third = 1.0f / 3.0f;
    float neg = -2.5f;
    EXPECT_EQ(kztest::FormatText(u"{0:P0}", KZFormatArgs(quarter)), u"25 %");
    EXPECT_EQ(kztest::FormatText(u"{0:F2}", KZFormatArgs(d)), u"1234.57");
    EXPECT_EQ(kztest::FormatText(u"{0:N2}", KZFormatArgs(d)), u"1,234.57");
    EXPECT_EQ(kztest::FormatText(u"{0:C}", KZFormatArgs(d)), u"$1,234.57");
    EXPECT_EQ(kztest::FormatText(u"{0:C}", KZFormatArgs(neg)), u"-$2.50");
    EXPECT_EQ(kztest::FormatText(u"{0:E3}", KZFormatArgs(d)), u"1.235E+003");
    EXPECT_EQ(kztest::FormatText(u"{0:e}", KZFormatArgs(d)), u"1.234568e+003");
    EXPECT_EQ(kztest::FormatText(u"{0:G}", KZFormatArgs(third)), u"0.333333");
    EXPECT_EQ(kztest::FormatText(u"{0:R}", KZFormatArgs(third)), u"0.33333334");
    EXPECT_EQ(kztest::FormatText(u"{0}", KZFormatArgs(neg)), u"-2.500000");
    EXPECT_EQ(kztest::FormatText(u"{0:FS3}", KZFormatArgs(quarter)), u".250");
    EXPECT_EQ(kztest::FormatText(u"{0:F3.1}", KZFormatArgs(quarter)), u"000.2");  // digits before "." set the integer digits
    int32_t i = 5;
    EXPECT_EQ(kztest::FormatText(u"{0:F2}", KZFormatArgs(i)), u"5.00");  // an integer with a float spec goes to the float routine
    float v[4] = {1.0f, -2.0f, 0.5f, 0.0f};
    EXPECT_EQ(kztest::FormatText(u"{0:F1}", KZFormatArgs(KZArgVector4(v))), u"[1.0,-2.0,0.5,0.0]");
}

TEST(FloatText, Switches) {
    struct Case {
        double value;
        KZNUMBER_FORMAT format;
        std::u16string expected;
    };
    auto make = [](auto setup) {
        KZNUMBER_FORMAT f;
        setup(f);
        return f;
    };
    const Case cases[] = {
        {1.5, make([](KZNUMBER_FORMAT& f) { f.precision = 2; }), u"1.50"},
        {255.5, make([](KZNUMBER_FORMAT& f) { f.base = 16; f.precision = 1; }), u"0xff.8"},
        {255.5, make([](KZNUMBER_FORMAT& f) { f.base = 16; f.precision = 1; f.upper_case = 1; f.base_prefix = 0; }),
         u"FF.8"},
        {5.0, make([](KZNUMBER_FORMAT& f) { f.base = 2; f.precision = 0; }), u"0b101"},
        {12.0, make([](KZNUMBER_FORMAT& f) { f.precision = 0; f.full_width = 1; }), u"\uff11\uff12"},
        {1e20, make([](KZNUMBER_FORMAT& f) { f.precision = 3; f.exponent_form = 1; }), u"1.000e+020"},
        {1e-9, make([](KZNUMBER_FORMAT& f) { f.precision = 3; f.exponent_form = 1; }), u"1.000e-009"},
        {123456789.0, make([](KZNUMBER_FORMAT& f) { f.precision = 4; f.general_form = 1; }), u"1.235e8"},
        {-0.0, make([](KZNUMBER_FORMAT& f) { f.precision = 1; }), u"0.0"},
        {-0.0, make([](KZNUMBER_FORMAT& f) { f.round_trip = 1; f.general_form = 1; }), u"-0"},
        {1.0 / 0.0, make([](KZNUMBER_FORMAT&) {}), u"Infinity"},
        {-1.0 / 0.0, make([](KZNUMBER_FORMAT&) {}), u"-Infinity"},
        {0.0 / 0.0, make([](KZNUMBER_FORMAT&) {}), u"NaN"},
        // Separators also fall among the zeros that pad the integer part.
        {1234.5, make([](KZNUMBER_FORMAT& f) { f.precision = 1; f.group_size = 3; f.min_integer = 7; }),
         u"0,001,234.5"},
        {0.5, make([](KZNUMBER_FORMAT& f) { f.precision = 1; f.min_integer = 0; }), u".5"},
        {2.0, make([](KZNUMBER_FORMAT& f) { f.precision = 0; f.always_decimal_point = 1; }), u"2."},
        {1.5, make([](KZNUMBER_FORMAT& f) {
             f.precision = 1;
             f.positive_prefix = u"(";
             f.positive_suffix = u")";
         }),
         u"(1.5)"},
    };
    for (const Case& c : cases) {
        KZRESIZABLESTRING s;
        KZStringBuffer_AppendDouble(&s, &c.value, &c.format);
        EXPECT_EQ(std::u16string(s.GetWideText(), s.GetLength()), c.expected) << c.value;
    }
    KZRESIZABLESTRING defaults;
    float f = 0.1f;
    KZStringBuffer_AppendFloat(&defaults, &f, nullptr);  // null format: 8 significant digits
    EXPECT_STREQ(defaults.GetNarrowText(), "0.1");
}

TEST(NumberFormat, Guids) {
    kzuint128 value = (kzuint128(0x0123456789ABCDEFull) << 64) | 0xFEDCBA9876543210ull;
    EXPECT_EQ(kztest::FormatText(u"{0:guid}", KZFormatArgs(value)), u"01234567-89AB-CDEF-FEDC-BA9876543210");
    EXPECT_EQ(kztest::FormatText(u"{0:file_guid}", KZFormatArgs(value)), u"01/23/01234567-89AB-CDEF-FEDC-BA9876543210");
    EXPECT_EQ(kztest::FormatText(u"{0:X32}", KZFormatArgs(value)), u"0123456789ABCDEFFEDCBA9876543210");
}

TEST(NumberFormat, DigitWriter) {
    KZRESIZABLESTRING s;
    kzuint128 v = 0;
    KZString_AppendDigits(&s, &v, 1, 0, 5, 0, ',', 0);   // base out of range: nothing
    KZString_AppendDigits(&s, &v, 17, 0, 5, 0, ',', 0);
    EXPECT_EQ(s.GetLength(), 0);
    KZString_AppendDigits(&s, &v, 10, 0, 1000, 0, ',', 0);  // the minimum is capped by the area
    EXPECT_EQ(s.GetLength(), 257);
    s.Clear();
    uint64_t w = 0xBEEF;
    KZString_AppendDigits64(&s, &w, 16, 1, 1, 2, '_', 0);
    EXPECT_STREQ(s.GetNarrowText(), "BE_EF");
}

TEST(DateTime, CustomPatterns) {
    struct Case {
        const char16_t* spec;
        std::u16string expected;
    };
    // Monday 24 November 2014, 09:03:07.250.
    const Case cases[] = {
        {u"yyyy'-'MM'-'dd HH':'mm':'ss'.'ffff", u"2014-11-24 09:03:07.2500"},
        {u"dddd, MMMM dd, yyyygg H:mm:ss", u"Monday, November 24, 2014AD 9:03:07"},
        {u"ddd d MMM M yy y", u"Mon 24 Nov 11 14 14"},
        {u"h:mm tt|t", u"9:03 AM|A"},
        {u"x'y", u"x'14"},  // an unmatched apostrophe is written
        {u"\"q\"f", u"q3"},
        {u"z|zz|zzz", u"+0|+00|+0000"},
        {u"d", u"11/24/2014"},
        {u"T", u"9:03:07 AM"},
        {u"s", u"2014-11-24T09:03:07"},
        {u"r", u"Mon, 24 Nov 2014 09:03:07 GMT"},
        {u"%d", u"24"},
        {u"Y}", u"November, 2014"},
        {u"}", u"11/24/2014 9:03 AM"},
        {u"\\d", u"\\24"},
    };
    for (const Case& c : cases) {
        KZRESIZABLESTRING s;
        KZString_AppendDateTime(&s, 2014, 10, 23, 9, 3, 7, 0.25f, 0, c.spec, nullptr, 0);
        EXPECT_EQ(std::u16string(s.GetWideText(), s.GetLength()), c.expected) << (&c - cases);
    }
}

TEST(DateTime, MidnightOffsetsAndEras) {
    KZRESIZABLESTRING s;
    KZString_AppendDateTime(&s, 2020, 0, 0, 0, 5, 9, 0.0f, 2, u"T", nullptr, 0);
    EXPECT_STREQ(s.GetNarrowText(), "12:05:09 AM");
    s.Clear();
    KZString_AppendDateTime(&s, 2020, 0, 0, 0, 5, 9, 0.0f, 2, u"h:mm:ss tt", nullptr, 0);
    EXPECT_STREQ(s.GetNarrowText(), "12:05:09 AM");
    s.Clear();
    KZString_AppendDateTime(&s, -44, 2, 14, 13, 0, 0, 0.0f, 6, u"yyyy g hh tt zzz", nullptr, -330);
    EXPECT_STREQ(s.GetNarrowText(), "0044 BC 01 PM -0530");
    s.Clear();
    KZString_AppendDateTime(&s, 2000, 0, 0, 0, 0, 0, 0.0f, 0, u"zzz", nullptr, 800);  // brought into range
    EXPECT_STREQ(s.GetNarrowText(), "-1040");
    s.Clear();
    KZString_AppendDateTime(&s, 2000, 0, 0, 0, 0, 0, 0.99999f, 0, u"ff", nullptr, 0);
    EXPECT_STREQ(s.GetNarrowText(), "99");  // rounding never adds a digit
}

TEST(Culture, FixedRecord) {
    const CULTURE_FORMATS* culture = KZString_GetDefaultCulture();
    EXPECT_EQ(std::u16string(culture->day_names[0]), u"Monday");
    EXPECT_EQ(std::u16string(culture->day_names[6]), u"Sunday");
    EXPECT_EQ(std::u16string(culture->month_names[4]), u"May");
    EXPECT_EQ(std::u16string(culture->abbreviated_month_names[4]), u"May");
    EXPECT_EQ(std::u16string(culture->short_date), u"M/d/yyyy");

    CULTURE_FORMATS dotted = *culture;
    dotted.decimal_separator = ',';
    dotted.group_separator = '.';
    dotted.date_separator = '.';
    KZString_SetCulture(&dotted);
    double d = 1234.5;
    EXPECT_EQ(kztest::FormatText(u"{0:N1}", KZFormatArgs(d)), u"1.234,5");
    KZRESIZABLESTRING s;
    KZString_AppendDateTime(&s, 2014, 10, 23, 0, 0, 0, 0, 0, u"dd/MM", nullptr, 0);
    EXPECT_STREQ(s.GetNarrowText(), "24.11");
    KZString_SetCulture(KZString_GetDefaultCulture());
    EXPECT_EQ(kztest::FormatText(u"{0:N1}", KZFormatArgs(d)), u"1,234.5");
}

TEST(Parsers, NumbersFromText) {
    const char* end = nullptr;
    EXPECT_EQ(KZString_ParseInt32("  $1F", &end, -1), 31);
    EXPECT_EQ(KZString_ParseHexToken("  $1F", nullptr, -1), 31u);
    EXPECT_EQ(KZString_ParseInt32("-12", nullptr, -1), -12);
    EXPECT_EQ(KZString_ParseInt64("- 12", nullptr, -1), -12);
    const char* minus = "-12";
    EXPECT_EQ(KZString_ParseUInt64(minus, &end, -1), 0u);
    EXPECT_EQ(end, minus);  // no digit: end stays at the start
    EXPECT_EQ(KZString_ParseWideUInt32(u"-12", nullptr, -1), 0u);
    EXPECT_EQ(KZString_ParseInt32("0x 7fffffff", nullptr, -1), 0x7FFFFFFF);
    EXPECT_EQ(KZString_ParseInt32("4294967297", nullptr, -1), 1);  // overflow wraps
    EXPECT_EQ(KZString_ParseInt32("12345", &end, 3), 123);
    EXPECT_EQ(KZString_ParseHex64("DeadBeefZ", &end, -1), 0xDEADBEEFull);
    EXPECT_EQ(*end, 'Z');
    EXPECT_EQ(KZString_ParseWideUInt64(u"\t18446744073709551615", nullptr, -1), 18446744073709551615ull);
    EXPECT_EQ(KZString_ParseInt32(nullptr, nullptr, -1), 0);
    EXPECT_EQ(KZString_ParseInt32("$G", &end, -1), 0);
}

}  // namespace

namespace {

TEST(DateTime, TimeStampArguments) {
    int64_t stamp = 0;
    Time_CalendarToMilliseconds(&stamp, 2014, 10, 23, 9, 3, 7, 250, 0);
    EXPECT_EQ(kztest::FormatText(u"{0:yyyy'-'MM'-'dd HH':'mm':'ss'.'ffff}", KZFormatArgs(KZArgTime(stamp))),
              u"2014-11-24 09:03:07.2500");
    EXPECT_EQ(kztest::FormatText(u"{0:dddd, MMMM dd, yyyygg H:mm:ss}", KZFormatArgs(KZArgTime(stamp))),
              u"Monday, November 24, 2014AD 9:03:07");
    int64_t early = 0;
    Time_CalendarToMilliseconds(&early, 2014, 10, 23, 0, 5, 9, 0, 0);
    EXPECT_EQ(kztest::FormatText(u"{0:T}|{0:h:mm:ss tt}", KZFormatArgs(KZArgTime(early))), u"12:05:09 AM|12:05:09 AM");
    EXPECT_EQ(kztest::FormatText(u"{0}", KZFormatArgs(KZArgTime(early))), u"11/24/2014 12:05 AM");
}

}  // namespace
