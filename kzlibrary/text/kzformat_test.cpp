#include "kzlibrary/text/kzformat.h"

#include <gtest/gtest.h>

#include <string>

#include "kzlibrary/text/kztext_testing.h"

namespace {

TEST(PlaceholderFormat, IndexesAndUnservedPlaceholders) {
    uint32_t a = 0xAB;
    EXPECT_EQ(kztest::FormatText(u"{0:x2}{1:x2}", KZFormatArgs(a)), u"ab{1:x2}");
    EXPECT_EQ(kztest::FormatText(u"{0}-{0}", KZFormatArgs(7)), u"7-7");
    EXPECT_EQ(kztest::FormatText(u"{1}{0}", KZFormatArgs(1, 2)), u"21");
    EXPECT_EQ(kztest::FormatText(u"{12}", KZFormatArgs(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12)), u"12");
    EXPECT_EQ(kztest::FormatText(u"a{0}b"), u"a{0}b");  // no pack
    // A letter after the brace is an index out of range: copied unchanged.
    EXPECT_EQ(kztest::FormatText(u"{x}", KZFormatArgs(1)), u"{x}");
    // "{}" takes its "}" as an index digit and runs to the next closing brace.
    EXPECT_EQ(kztest::FormatText(u"a{}b}c", KZFormatArgs(1)), u"a{}b}c");
    EXPECT_EQ(kztest::FormatText(u"open {0", KZFormatArgs(5)), u"open 5");
    EXPECT_EQ(kztest::FormatText(u"brace at end {", KZFormatArgs(5)), u"brace at end {");
}

TEST(PlaceholderFormat, Escapes) {
    uint32_t first = 0xBEEF;
    EXPECT_EQ(kztest::FormatText(u"\\{{0:X8},{1}\\}", KZFormatArgs(first, 5)), u"{0000BEEF,5}");
    EXPECT_EQ(kztest::FormatText(u"a\\\\b"), u"a\\b");
    EXPECT_EQ(kztest::FormatText(u"line\\n"), u"line\\n");  // other backslashes keep both characters
    EXPECT_EQ(kztest::FormatText(u"end\\"), u"end\\");
}

TEST(PlaceholderFormat, Justification) {
    const char* name = "name";
    int32_t number = 1234567;
    const char* unit = "ab";
    const char* last = "z";
    std::u16string out = kztest::FormatText(u"{0,-64} : {1,16:d,} : {2,-4} {3}\n", KZFormatArgs(name, number, unit, last));
    EXPECT_EQ(out, u"name" + std::u16string(60, u' ') + u" : " + std::u16string(7, u' ') + u"1,234,567 : ab   z\n");

    EXPECT_EQ(kztest::FormatText(u"[{0,*6}]", KZFormatArgs(42)), u"[****42]");
    EXPECT_EQ(kztest::FormatText(u"[{0,*-6}]", KZFormatArgs(42)), u"[42****]");
    // A zero after the comma is part of the width, with blank fill.
    EXPECT_EQ(kztest::FormatText(u"[{0,06}]", KZFormatArgs(42)), u"[    42]");
    // Text longer than the width is written whole.
    EXPECT_EQ(kztest::FormatText(u"[{0,3}]", KZFormatArgs("abcdef")), u"[abcdef]");
    // Text longer than the 32-character window is flushed and never padded or cut.
    std::u16string long_text(40, u'q');
    const kzwchar* long_ptr = long_text.c_str();
    EXPECT_EQ(kztest::FormatText(u"{0,5}", KZFormatArgs(long_ptr)), long_text);
}

TEST(PlaceholderFormat, HugeWidthIsBoundedNotACrash) {
    kzwchar out[16];
    int32_t n = KZString_FormatWide(out, 16, u"{0,999999999}", KZFormatArgs(1));
    EXPECT_EQ(n, 15);
    EXPECT_EQ(out[14], u' ');
    // A width whose forced first digit is a sign reads as negative: no padding.
    EXPECT_EQ(kztest::FormatText(u"{0,+-99999999999999999999}", KZFormatArgs(5)), u"5");
}

TEST(PlaceholderFormat, StringSpecs) {
    const char* text = "abcdef";
    EXPECT_EQ(kztest::FormatText(u"{0:3}", KZFormatArgs(text)), u"abc");
    EXPECT_EQ(kztest::FormatText(u"{0:3U}", KZFormatArgs(text)), u"ABC");
    EXPECT_EQ(kztest::FormatText(u"{0:0}", KZFormatArgs(text)), u"");
    EXPECT_EQ(kztest::FormatText(u"{0:L}", KZFormatArgs("MiXeD")), u"mixed");
    EXPECT_EQ(kztest::FormatText(u"{0:uL}", KZFormatArgs("MiXeD")), u"MIXED");  // U wins over L
    const kzwchar* wide = u"tab\there \"q\"";
    EXPECT_EQ(kztest::FormatText(u"\"{0:C}\":{1}", KZFormatArgs(wide, 1)), u"\"tab\\there \\\"q\\\"\":1");
    EXPECT_EQ(kztest::FormatText(u"{0:cu}", KZFormatArgs("a\"b")), u"a\\\"b");  // C wins over U
    const kzwchar* null_wide = nullptr;
    const char* null_narrow = nullptr;
    EXPECT_EQ(kztest::FormatText(u"{0}|{1}|{1:3}", KZFormatArgs(null_wide, null_narrow)), u"(null)|(null)|(nu");
    kzwchar wc = u'\u00e9';
    char nc = 'q';
    EXPECT_EQ(kztest::FormatText(u"{0}{1:U}", KZFormatArgs(wc, nc)), u"\u00e9Q");
}

TEST(PlaceholderFormat, BoolAndNameHash) {
    int32_t two = 2, zero = 0;
    string_crc hash = 0x1A2B, none = 0;
    EXPECT_EQ(kztest::FormatText(u"{0} {1} {2:x8}", KZFormatArgs(KZArgBool(two), KZArgBool(zero), true)), u"true false true");
    EXPECT_EQ(kztest::FormatText(u"{0}|{1}", KZFormatArgs(KZArgCrc(hash), KZArgCrc(none))), u"<crc>1a2b</crc>|<crc>0</crc>");
}

TEST(PlaceholderFormat, EntryPointsTruncateAndAppend) {
    kzwchar wide[4];
    const char* text = "abcdef";
    EXPECT_EQ(KZString_FormatWide(wide, 4, u"{0}", KZFormatArgs(text)), 3);
    EXPECT_EQ(std::u16string(wide), u"abc");

    char narrow[16] = "ab";
    EXPECT_EQ(KZString_FormatNarrowAppend(narrow, 16, u"-{0}", KZFormatArgs(12)), 3);
    EXPECT_STREQ(narrow, "ab-12");
    kzwchar wide_append[6] = u"abc";
    EXPECT_EQ(KZString_FormatWideAppend(wide_append, 6, u"{0}", KZFormatArgs(text)), 2);
    EXPECT_EQ(std::u16string(wide_append), u"abcab");

    EXPECT_EQ(std::u16string(KZString_FormatStatic(u"n={0}", KZFormatArgs(5))), u"n=5");
    EXPECT_EQ(KZString_FormatNarrow(nullptr, 10, u"x", nullptr), 0);
}

TEST(PlaceholderFormat, IntoResizableString) {
    KZRESIZABLESTRING s;
    s.Format(u"{0}-{1}", KZFormatArgs(u"wide \u0100", 3));
    s.PrependFormat(u"[{0}]", KZFormatArgs(1));
    EXPECT_EQ(std::u16string(s.GetWideText(), s.GetLength()), u"[1]wide \u0100-3");
}

TEST(Escaping, WideAndNarrowRules) {
    struct Case {
        std::u16string text;
        std::u16string wide;
        std::string narrow;
    };
    const Case cases[] = {
        {u"a\tb", u"a\\tb", "a\\tb"},
        {u"q\"s\\", u"q\\\"s\\\\", "q\\\"s\\\\"},
        {u"`", u"\\`", "`"},
        {std::u16string(u"\x01" u"5", 2), u"\\1\\x35", "\\x1\\65"},  // a digit after a number is escaped
        {u"\x7F", u"\x7F", "\x7F"},
        {u"\x80z", u"\\x80z", "\\x80z"},
        {std::u16string(u"\x1b" u"fg", 3), u"\\x1b\\x66g", "\\x1b\\x66g"},
    };
    for (const Case& c : cases) {
        KZRESIZABLESTRING wide;
        KZString_AppendEscapedWide(&wide, c.text.data(), static_cast<int32_t>(c.text.size()), u'"');
        EXPECT_EQ(std::u16string(wide.GetWideText(), wide.GetLength()), c.wide);
        std::string narrow_text;
        for (char16_t ch : c.text) narrow_text += static_cast<char>(ch);
        KZRESIZABLESTRING narrow;
        KZString_AppendEscapedNarrow(&narrow, narrow_text.data(), static_cast<int32_t>(narrow_text.size()), '"');
        EXPECT_EQ(std::string(narrow.GetNarrowText(), narrow.GetLength()), c.narrow);
    }
}

}  // namespace

namespace {

TEST(PlaceholderFormat, WideCaseSpecsUseTheCaseTables) {
    const kzwchar* text = u"stra\u00dfe caf\u00e9";
    EXPECT_EQ(kztest::FormatText(u"{0:U}", KZFormatArgs(text)), u"STRA\u1e9eE CAF\u00c9");
    EXPECT_EQ(kztest::FormatText(u"{0:L}", KZFormatArgs(u"\u00c9T\u00c9")), u"\u00e9t\u00e9");
    // Narrow text folds the ASCII letters only.
    const char* narrow = "caf\xc3\xa9";
    EXPECT_EQ(kztest::FormatText(u"{0:U}", KZFormatArgs(narrow)), u"CAF\u00c3\u00a9");
}

}  // namespace
