#include "kzlibrary/text/kzprintf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "kzlibrary/text/kztext_testing.h"

namespace {

template <class PACK>
std::string PrintfNarrow(const char* format, PACK&& pack) {
    char out[256];
    int32_t n = KZString_PrintfNarrowNarrow(out, 256, format, pack);
    return std::string(out, n);
}

TEST(Printf, FlagsWidthsAndBases) {
    int32_t i7 = 7, i42 = 42, i255 = 255, neg = -42;
    uint64_t big = 1234567;
    uint32_t u255 = 255;
    EXPECT_EQ(kztest::PrintfText(u"100%%", KZFormatArgs()), u"100%");
    EXPECT_EQ(kztest::PrintfText(u"%F!", KZFormatArgs(i7)), u"%F!");
    EXPECT_EQ(kztest::PrintfText(u"_%02d", KZFormatArgs(i7)), u"_07");
    EXPECT_EQ(kztest::PrintfText(u"%+05d", KZFormatArgs(i42)), u"+00042");
    EXPECT_EQ(kztest::PrintfText(u"%05d", KZFormatArgs(neg)), u"-0042");
    EXPECT_EQ(kztest::PrintfText(u"%-4d|", KZFormatArgs(i7)), u"7   |");
    EXPECT_EQ(kztest::PrintfText(u"%4d|", KZFormatArgs(i7)), u"   7|");
    EXPECT_EQ(kztest::PrintfText(u"% d|%_d", KZFormatArgs(i7, i7)), u" 7| 7");
    EXPECT_EQ(kztest::PrintfText(u"0x%08x", KZFormatArgs(i255)), u"0x000000ff");
    EXPECT_EQ(kztest::PrintfText(u"%#x %#X", KZFormatArgs(i255, i255)), u"0xff 0XFF");
    EXPECT_EQ(kztest::PrintfText(u"%#08x", KZFormatArgs(i255)), u"0x0000ff");
    EXPECT_EQ(kztest::PrintfText(u"%#o %b %#B", KZFormatArgs(u255, u255, u255)), u"0377 11111111 0B11111111");
    EXPECT_EQ(kztest::PrintfText(u"%,lu", KZFormatArgs(big)), u"1,234,567");
    EXPECT_EQ(kztest::PrintfText(u"%,4b", KZFormatArgs(u255)), u"1111,1111");
    EXPECT_EQ(kztest::PrintfText(u"%,d", KZFormatArgs(neg)), u"-42");
    EXPECT_EQ(kztest::PrintfText(u"%.5d", KZFormatArgs(i42)), u"00042");
    EXPECT_EQ(kztest::PrintfText(u"%*d|%-*d|", KZFormatArgs(4, i7, -3, i7)), u"   7|7  |");
}

TEST(Printf, SizesReadTheValueAtTheirWidth) {
    int32_t all_ones_16 = 65535;
    int64_t big = -5000000000LL;
    uint64_t u = 18446744073709551615ull;
    kzint128 huge = kzint128(1) << 100;
    EXPECT_EQ(kztest::PrintfText(u"%hd", KZFormatArgs(all_ones_16)), u"-1");
    EXPECT_EQ(kztest::PrintfText(u"%I64u", KZFormatArgs(u)), u"18446744073709551615");
    EXPECT_EQ(kztest::PrintfText(u"%lld", KZFormatArgs(big)), u"-5000000000");
    EXPECT_EQ(PrintfNarrow("%lld", KZFormatArgs(big)), "-5000000000");
    EXPECT_EQ(kztest::PrintfText(u"%d", KZFormatArgs(big)), u"-705032704");  // the low 32 bits
    EXPECT_EQ(kztest::PrintfText(u"%I128d", KZFormatArgs(huge)), u"1267650600228229401496703205376");
    EXPECT_EQ(kztest::PrintfText(u"%I8u", KZFormatArgs(all_ones_16)), u"255");
    // A wider read than the argument widens it by its own type instead of
    // reading past it.
    int32_t minus_one = -1;
    EXPECT_EQ(kztest::PrintfText(u"%lld", KZFormatArgs(minus_one)), u"-1");
    uint32_t u255 = 255;
    EXPECT_EQ(kztest::PrintfText(u"%llu", KZFormatArgs(u255)), u"255");
}

TEST(Printf, PointersCountsAndHashes) {
    const void* p = reinterpret_cast<const void*>(uintptr_t{0xABCDEF12});
    EXPECT_EQ(kztest::PrintfText(u"%p", KZFormatArgs(p)), u"0x00000000abcdef12");
    EXPECT_EQ(kztest::PrintfText(u"%P", KZFormatArgs(p)), u"0X00000000ABCDEF12");
    EXPECT_EQ(kztest::PrintfText(u"%,p", KZFormatArgs(p)), u"0x0000,0000,abcd,ef12");

    kzwchar storage[32] = u"pre";
    int32_t count = -1;
    int32_t* target = &count;
    KZString_PrintfWideAppend(storage, 32, u"ab%n", KZFormatArgs(KZArgCount(target)));
    EXPECT_EQ(count, 2);
    KZSTRINGBUFFER buffer(storage, 32, -1);
    KZStringBuffer_Printf(&buffer, u"x%ny", KZFormatArgs(KZArgCount(target)));
    EXPECT_EQ(count, 6);  // text that was there before the run counts too
    // "%n" never writes through an argument that is not a count target.
    int32_t plain = 9;
    EXPECT_EQ(kztest::PrintfText(u"a%nb", KZFormatArgs(plain)), u"ab");
    EXPECT_EQ(plain, 9);

    string_crc none = 0, hash = 0xBEEF;
    EXPECT_EQ(kztest::PrintfText(u"%r %r", KZFormatArgs(none, hash)), u"<crc>0</crc> <crc>beef</crc>");
}

TEST(Printf, StringsAndCharacters) {
    const char* narrow = "abcdef";
    const kzwchar* wide = u"wide";
    const char* null_text = nullptr;
    EXPECT_EQ(kztest::PrintfText(u"%.3s|%s|%S", KZFormatArgs(narrow, wide, narrow)), u"abc|wide|abcdef");
    EXPECT_EQ(kztest::PrintfText(u"%s", KZFormatArgs(null_text)), u"(null)");
    EXPECT_EQ(kztest::PrintfText(u"%.0s|", KZFormatArgs(narrow)), u"|");
    EXPECT_EQ(kztest::PrintfText(u"%-6s|%6s|", KZFormatArgs("ab", "cd")), u"ab    |    cd|");
    // A number given for a text never becomes a pointer.
    int32_t number = 12345;
    EXPECT_EQ(kztest::PrintfText(u"%s", KZFormatArgs(number)), u"(null)");
    kzwchar wc = u'\u0141';
    char c = 'z';
    EXPECT_EQ(kztest::PrintfText(u"%c%hc", KZFormatArgs(wc, c)), u"\u0141z");
    EXPECT_EQ(PrintfNarrow("%c%C", KZFormatArgs(c, wc)), "zA");  // low byte into a narrow buffer
    EXPECT_EQ(PrintfNarrow("%s-%d", KZFormatArgs("uniform", 3)), "uniform-3");
}

TEST(Printf, Floats) {
    float f = 3.14159f;
    double d = 2.5;
    float neg = -0.001f;
    EXPECT_EQ(kztest::PrintfText(u"Cur=%.2f ms", KZFormatArgs(f)), u"Cur=3.14 ms");
    EXPECT_EQ(kztest::PrintfText(u"%3.2lf", KZFormatArgs(d)), u"2.50");
    EXPECT_EQ(kztest::PrintfText(u"%f", KZFormatArgs(d)), u"2.500000");
    EXPECT_EQ(kztest::PrintfText(u"%e", KZFormatArgs(d)), u"2.500000e+000");
    EXPECT_EQ(kztest::PrintfText(u"%.1E", KZFormatArgs(d)), u"2.5E+000");
    EXPECT_EQ(kztest::PrintfText(u"%g %g", KZFormatArgs(d, 1e-7)), u"2.5 1e-7");
    EXPECT_EQ(kztest::PrintfText(u"%+.1f", KZFormatArgs(f)), u"+3.1");
    EXPECT_EQ(kztest::PrintfText(u"%.2f", KZFormatArgs(neg)), u"0.00");  // only digits that are not all zero carry the sign
    EXPECT_EQ(kztest::PrintfText(u"%.0,lf", KZFormatArgs(1234567.0)), u"1,234,567");
    // The zero flag pads the integer part itself.
    EXPECT_EQ(kztest::PrintfText(u"%05.1f", KZFormatArgs(f)), u"00003.1");
}

TEST(Printf, MalformedAndMissingArguments) {
    EXPECT_EQ(kztest::PrintfText(u"50%", KZFormatArgs()), u"50%");
    EXPECT_EQ(kztest::PrintfText(u"a%-08", KZFormatArgs()), u"a%-08");
    EXPECT_EQ(kztest::PrintfText(u"%d|%s|%r", KZFormatArgs()), u"0|(null)|<crc>0</crc>");
    kzwchar out[8];
    EXPECT_EQ(KZString_PrintfWide(out, 8, u"%d%d", nullptr), 2);
    EXPECT_EQ(std::u16string(out), u"00");
    EXPECT_EQ(kztest::PrintfText(u"%\u4e2d", KZFormatArgs()), u"%\u4e2d");
}

TEST(Printf, BoundedEntryPoints) {
    kzwchar small[5];
    EXPECT_EQ(KZString_PrintfWide(small, 5, u"%s", KZFormatArgs("abcdefgh")), 4);
    EXPECT_EQ(std::u16string(small), u"abcd");
    char narrow[6] = "ab";
    EXPECT_EQ(KZString_PrintfNarrowAppend(narrow, 6, u"%d", KZFormatArgs(12345)), 3);
    EXPECT_STREQ(narrow, "ab123");
    char n2[8];
    EXPECT_EQ(KZString_PrintfNarrow(n2, 8, u"%s", KZFormatArgs(u"wide")), 4);
    EXPECT_STREQ(n2, "wide");
    EXPECT_EQ(std::u16string(KZString_PrintfStatic(u"SAVE:%s%04i", KZFormatArgs("slot", 7))), u"SAVE:slot0007");

    // The placeholder and printf static forms share one buffer.
    const kzwchar* formatted = KZString_FormatStatic(u"{0}", KZFormatArgs(1));
    EXPECT_EQ(KZString_PrintfStatic(u"%d", KZFormatArgs(2)), formatted);
    EXPECT_EQ(std::u16string(formatted), u"2");

    KZRESIZABLESTRING s;
    s.AssignNarrow("tail");
    s.PrependPrintf(u"%d-", KZFormatArgs(9));
    EXPECT_STREQ(s.GetNarrowText(), "9-tail");
}


TEST(Printf, TheZeroFlagNeverTakesAFieldsDigits) {
    int32_t zero = 0, i65536 = 65536;
    float third = 1.0f / 3.0f, fzero = 0.0f;
    struct CASE {
        const char* format;
        std::string expected;
        std::string got;
    } cases[] = {
        {"%0d", "0", PrintfNarrow("%0d", KZFormatArgs(zero))},
        {"% 0d", " 0", PrintfNarrow("% 0d", KZFormatArgs(zero))},
        {"%+0d", "+0", PrintfNarrow("%+0d", KZFormatArgs(zero))},
        {"%#0x", "0x0", PrintfNarrow("%#0x", KZFormatArgs(zero))},
        {"%#0b", "0b0", PrintfNarrow("%#0b", KZFormatArgs(zero))},
        {"%0hd", "0", PrintfNarrow("%0hd", KZFormatArgs(i65536))},
        {"%0u", "0", PrintfNarrow("%0u", KZFormatArgs(zero))},
        {"%0f", "0.333333", PrintfNarrow("%0f", KZFormatArgs(third))},
        {"%0.0e", "0e+000", PrintfNarrow("%0.0e", KZFormatArgs(fzero))},
        {"%+0g", "+0", PrintfNarrow("%+0g", KZFormatArgs(fzero))},
        // With a width the zero flag still pads; a precision of 0 still writes no digits.
        {"%05d", "00000", PrintfNarrow("%05d", KZFormatArgs(zero))},
        {"%#06x", "0x0000", PrintfNarrow("%#06x", KZFormatArgs(zero))},
        {"%.0d", "", PrintfNarrow("%.0d", KZFormatArgs(zero))},
    };
    for (const CASE& c : cases) EXPECT_EQ(c.got, c.expected) << c.format;
}

TEST(Printf, GeneralFormSwitchesToAnExponentBelowOneTenThousandth) {
    EXPECT_EQ(PrintfNarrow("%lg", KZFormatArgs(1e-5)), "1e-5");
    EXPECT_EQ(PrintfNarrow("%lg", KZFormatArgs(0.0001)), "0.0001");
    EXPECT_EQ(PrintfNarrow("%lg", KZFormatArgs(0.00012345)), "0.00012345");
    EXPECT_EQ(PrintfNarrow("%lg", KZFormatArgs(0.000099999)), "9.9999e-5");
    EXPECT_EQ(PrintfNarrow("%lg", KZFormatArgs(999999.0)), "999999");
    EXPECT_EQ(PrintfNarrow("%lg", KZFormatArgs(1e6)), "1e6");
    EXPECT_EQ(PrintfNarrow("%g", KZFormatArgs(1e-5f)), "1e-5");
}

// Formats of the edge-case table, run through every entry point.
struct EDGE_CASE {
    const char* format;
    const char16_t* wide_format;
};
const EDGE_CASE kEdgeCases[] = {
    {"_%02d", u"_%02d"}, {"%+05d", u"%+05d"}, {"%-4d|", u"%-4d|"}, {"0x%08x", u"0x%08x"}, {"%#08x", u"%#08x"},
    {"%,lu", u"%,lu"},   {"%.3s", u"%.3s"},   {"%%%F", u"%%%F"},   {"%r", u"%r"},         {"%.2f", u"%.2f"},
};

template <class... T>
void ExpectListFormsEqualPackForms(const T&... values) {
    for (const EDGE_CASE& c : kEdgeCases) {
        SCOPED_TRACE(c.format);
        kzwchar wide_pack[64], wide_list[64];
        int32_t n = KZString_PrintfWide(wide_pack, 64, c.wide_format, KZFormatArgs(values...));
        EXPECT_EQ(KZString_PrintfWideList(wide_list, 64, c.wide_format, KZFormatArgs(values...)), n);
        EXPECT_EQ(std::u16string(wide_list), std::u16string(wide_pack));
        char narrow_pack[64], narrow_list[64];
        KZString_PrintfNarrow(narrow_pack, 64, c.wide_format, KZFormatArgs(values...));
        KZString_PrintfNarrowList(narrow_list, 64, c.wide_format, KZFormatArgs(values...));
        EXPECT_STREQ(narrow_list, narrow_pack);
        KZString_PrintfNarrowNarrow(narrow_pack, 64, c.format, KZFormatArgs(values...));
        KZString_PrintfNarrowNarrowList(narrow_list, 64, c.format, KZFormatArgs(values...));
        EXPECT_STREQ(narrow_list, narrow_pack);
        KZRESIZABLESTRING pack_buffer, list_buffer;
        KZStringBuffer_Printf(&pack_buffer, c.wide_format, KZFormatArgs(values...));
        KZStringBuffer_PrintfList(&list_buffer, c.wide_format, KZFormatArgs(values...));
        EXPECT_TRUE(list_buffer.Equals(&pack_buffer));
        std::u16string from_static = KZString_PrintfStatic(c.wide_format, KZFormatArgs(values...));
        EXPECT_EQ(std::u16string(KZString_PrintfStaticList(c.wide_format, KZFormatArgs(values...))), from_static);
        EXPECT_EQ(from_static, std::u16string(wide_pack));
    }
}

TEST(Printf, ListFormsEqualPackFormsOverTheEdgeCaseTable) {
    int32_t seven = 7;
    ExpectListFormsEqualPackForms(seven);
    uint64_t big = 1234567;
    ExpectListFormsEqualPackForms(big);
    ExpectListFormsEqualPackForms("abcdef");
    float f = 3.14159f;
    ExpectListFormsEqualPackForms(f);
    int32_t negative = -42;
    ExpectListFormsEqualPackForms(negative);
}

TEST(Printf, TheStaticListFormAnswersTheSharedBuffer) {
    const kzwchar* formatted = KZString_FormatStatic(u"{0}", KZFormatArgs(1));
    const kzwchar* first = KZString_PrintfStaticList(u"%d", KZFormatArgs(2));
    EXPECT_EQ(first, formatted);
    EXPECT_EQ(std::u16string(first), u"2");
    const kzwchar* second = KZString_PrintfStaticList(u"%s", KZFormatArgs("second"));
    EXPECT_EQ(second, first);
    EXPECT_EQ(std::u16string(first), u"second");  // the second call overwrote the first
}

TEST(Printf, PrependListFormsInsertAtTheStart) {
    KZRESIZABLESTRING s;
    s.AssignNarrow("abc");
    s.PrependPrintfList(u"%d-", KZFormatArgs(7));
    EXPECT_STREQ(s.GetNarrowText(), "7-abc");
    s.PrependFormatList(u"[{0}]", KZFormatArgs(8));
    EXPECT_STREQ(s.GetNarrowText(), "[8]7-abc");
    // Wide text widens the string.
    s.PrependPrintfList(u"%s:", KZFormatArgs(u"\u00e9t\u00e9"));
    EXPECT_EQ(kztest::WideOf(s), u"\u00e9t\u00e9:[8]7-abc");
}

// A run driven by hand through the named pieces: the letter the run has moved
// past picks the case of the hexadecimal and binary conversions.
TEST(Printf, NamedConversionsReadTheirLetterAndArguments) {
    uint32_t value = 0xBEEF;
    auto pack = KZFormatArgs(value, value);
    KZRESIZABLESTRING out;
    const char* format = "XxB";
    KZPRINTF_STATE state{1, format, 1, pack, &out};
    KZPRINTF_SPEC spec;
    spec.alternate = 1;
    KZPrintf_ConvertHex(&state, &spec);  // after "X"
    state.index = 2;
    KZPrintf_ConvertHex(&state, &spec);  // after "x"
    EXPECT_STREQ(out.GetNarrowText(), "0XBEEF0xbeef");

    KZRESIZABLESTRING padded;
    state = {1, "d", 1, pack, &padded};
    pack.cursor = 0;
    KZPRINTF_SPEC wide;
    wide.width = 8;
    wide.left = 1;
    KZPrintf_Justified(&state, &wide, KZPrintf_ConvertSigned);
    EXPECT_STREQ(padded.GetNarrowText(), "48879   ");

    int32_t sixteen_bit = 0x1FFFF;
    auto short_pack = KZFormatArgs(sixteen_bit);
    KZPRINTF_SPEC h;
    h.h = 1;
    state = {1, "d", 1, short_pack, &padded};
    EXPECT_EQ(static_cast<int64_t>(KZPrintf_ReadSigned(&state, &h)), -1);

    KZRESIZABLESTRING run;
    const kzwchar* wide_format = u"%d|%B";
    uint32_t five = 5;
    auto run_pack = KZFormatArgs(sixteen_bit, five);
    state = {2, wide_format, 0, run_pack, &run};
    EXPECT_EQ(KZPrintf_RunWide(&state), 5);
    EXPECT_STREQ(run.GetNarrowText(), "131071|101");
}

}  // namespace
