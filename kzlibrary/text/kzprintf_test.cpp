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

}  // namespace
