#include "kzlibrary/core/kzstring.h"

#include <gtest/gtest.h>

#include "kzlibrary/text/kztext.h"

#include <string>
#include <vector>

namespace {

int Sign(int value) { return (value > 0) - (value < 0); }

// ---- Lengths, copies and appends

TEST(KzString, Lengths) {
    EXPECT_EQ(KZString_WideLength(u"hello"), 5);
    EXPECT_EQ(KZString_WideLength(u""), 0);
    EXPECT_EQ(KZString_WideSizeBytes(u"hello"), 12);
    EXPECT_EQ(KZString_WideSizeBytes(u""), 2);
    EXPECT_EQ(KZString_WideLengthN(u"hello", 3), 2);
    EXPECT_EQ(KZString_WideLengthN(u"hello", 100), 5);
    EXPECT_EQ(KZString_WideLengthN(u"hello", 1), 0);
    EXPECT_EQ(KZString_NarrowLengthN("hello", 6), 5);
    EXPECT_EQ(KZString_NarrowLengthN("hello", 5), 4);
    EXPECT_EQ(KZString_NarrowLengthN("hello", 0), 0);
    EXPECT_EQ(KZString_WideLength(nullptr), 0);
}

TEST(KzString, CopyNStopsAtTheCapacityAndAlwaysTerminates) {
    struct Case {
        const char16_t* source;
        int capacity;
        const char16_t* expected;
        int copied;
    };
    const Case cases[] = {
        {u"abcdef", 4, u"abc", 3}, {u"abc", 4, u"abc", 3}, {u"abc", 10, u"abc", 3},
        {u"abc", 1, u"", 0},       {u"", 5, u"", 0},
    };
    for (const Case& c : cases) {
        std::u16string buffer(12, u'#');
        EXPECT_EQ(KZString_WideCopyN(buffer.data(), c.source, c.capacity), c.copied);
        EXPECT_EQ(std::u16string(buffer.c_str()), c.expected);
        // Nothing is written beyond the capacity.
        EXPECT_EQ(buffer[c.capacity], u'#');
    }
    std::u16string untouched(4, u'#');
    EXPECT_EQ(KZString_WideCopyN(untouched.data(), u"abc", 0), 0);
    EXPECT_EQ(untouched, u"####");
}

TEST(KzString, CopyAndAppend) {
    char16_t buffer[16];
    EXPECT_EQ(KZString_WideCopy(buffer, u"ab"), 2);
    EXPECT_EQ(KZString_WideAppend(buffer, u"cde"), 5);
    EXPECT_EQ(std::u16string(buffer), u"abcde");
    EXPECT_EQ(KZString_WideAppend(buffer, u""), 5);
}

TEST(KzString, AppendNAppendsOnlyWhatFitsWhole) {
    struct Case {
        const char16_t* start;
        const char16_t* source;
        int capacity;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"ab", u"cd", 5, u"abcd"},      // exactly fits, terminator included
        {u"ab", u"cde", 5, u"ab"},       // would not fit: left as it was
        {u"abcd", u"x", 5, u"abcd"},     // full buffer stays unchanged and terminated
        {u"abcdefg", u"x", 5, u"abcd"},  // an existing text too long is cut to fit
        {u"abc", u"x", 1, u""},          // a capacity below 2 leaves it empty
        {u"", u"", 3, u""},
    };
    for (const Case& c : cases) {
        std::u16string buffer(12, u'#');
        KZString_WideCopy(buffer.data(), c.start);
        const int length = KZString_WideAppendN(buffer.data(), c.source, c.capacity);
        EXPECT_EQ(std::u16string(buffer.c_str()), c.expected) << c.capacity;
        EXPECT_EQ(length, KZString_WideLength(c.expected));
    }
}

// ---- Comparisons

TEST(KzString, Equality) {
    EXPECT_EQ(KZString_WideEqual(u"abc", u"abc"), 1);
    EXPECT_EQ(KZString_WideEqual(u"abc", u"abd"), 0);
    EXPECT_EQ(KZString_WideEqual(u"abc", u"ab"), 0);
    EXPECT_EQ(KZString_NarrowEqual("abc", "abc"), 1);
    EXPECT_EQ(KZString_NarrowEqual("abc", "ABC"), 0);
    EXPECT_EQ(KZString_WideEqualN(u"abcX", u"abcY", 3), 1);
    EXPECT_EQ(KZString_WideEqualN(u"abcX", u"abcY", 4), 0);
    EXPECT_EQ(KZString_WideEqualN(u"ab", u"ab", 10), 1);  // stops at the common terminator
    EXPECT_EQ(KZString_NarrowEqualN("x", "y", 0), 1);
    EXPECT_EQ(KZString_NarrowEqualN("ab", "abc", 3), 0);
}

TEST(KzString, EqualityIgnoringCase) {
    EXPECT_EQ(KZString_NarrowEqualNoCase("Hello", "hELLO"), 1);
    EXPECT_EQ(KZString_NarrowEqualNoCase("\xC3\xA9", "\xC3\x89"), 0);  // narrow folds ASCII only
    EXPECT_EQ(KZString_WideEqualNoCase(u"\u00E9t\u00E9", u"\u00C9T\u00C9"), 1);
    EXPECT_EQ(KZString_WideEqualNoCase(u"stra\u00DFe", u"STRA\u1E9EE"), 1);
    EXPECT_EQ(KZString_WideEqualNoCase(u"\u03C2", u"\u03C3"), 1);  // both fold to sigma
    EXPECT_EQ(KZString_WideEqualNoCase(u"abc", u"abd"), 0);
    EXPECT_EQ(KZString_WideEqualNoCaseN(u"ABCx", u"abcy", 3), 1);
    EXPECT_EQ(KZString_WideEqualNoCaseN(u"x", u"y", -1), 1);
    EXPECT_EQ(KZString_NarrowEqualNoCaseN("ABCx", "abcy", 3), 1);
    EXPECT_EQ(KZString_NarrowEqualNoCaseN("ABCx", "abcy", 4), 0);
    EXPECT_EQ(KZString_NarrowEqualNoCaseN("x", "y", 0), 1);
}

TEST(KzString, EqualPrefix) {
    EXPECT_EQ(KZString_NarrowEqualPrefix("abc", "abcdef"), 1);
    EXPECT_EQ(KZString_NarrowEqualPrefix("abcdef", "abc"), 1);
    EXPECT_EQ(KZString_NarrowEqualPrefix("", "abc"), 1);
    EXPECT_EQ(KZString_NarrowEqualPrefix("abx", "abcdef"), 0);
}

TEST(KzString, NarrowCompareNoCaseFoldsToCapitals) {
    EXPECT_EQ(KZString_NarrowCompareNoCase("abc", "ABC"), 0);
    EXPECT_LT(KZString_NarrowCompareNoCase("abc", "ABD"), 0);
    EXPECT_GT(KZString_NarrowCompareNoCase("abcd", "ABC"), 0);
    // '_' (0x5F) lies between the capitals and the small letters: folding to
    // capitals puts it after every letter.
    EXPECT_EQ(KZString_NarrowCompareNoCase("a_", "aZ"), '_' - 'Z');
    EXPECT_EQ(KZString_NarrowCompareNoCase("\xE9", "a"), 0xE9 - 'A');
}

struct NaturalCase {
    const char16_t* a;
    const char16_t* b;
    int sign;
};

TEST(KzString, NaturalOrder) {
    const NaturalCase cases[] = {
        {u"file2", u"file10", -1}, {u"file10", u"file2", 1},
        {u"x9", u"x009a", -1},  // equal numbers: the end of the text against the letter a
        {u"a01", u"a1", -1},    // equal numbers and ends: the first difference decides
        {u"a1", u"a01", 1},        {u"a1", u"a1", 0},
        {u"a", u"b", -1},                                // no digits: plain order
        {u"a10b", u"a10c", -1},    {u"a0", u"a00", -1},  // zeros alone count as the number 0; then the plain difference
        {u"v1.10", u"v1.9", 1},    {u"abc", u"abc1", -1},
        {u"x", u"5", 'x' - '5'},   {u"item7", u"Item7", 1},  // case-sensitive
        {u"12", u"9", 1},          {u"007", u"7x", -1},
    };
    for (const NaturalCase& c : cases)
        EXPECT_EQ(Sign(KZString_WideCompareNatural(c.a, c.b)), Sign(c.sign))
            << std::string(c.a, c.a + KZString_WideLength(c.a)) << " vs "
            << std::string(c.b, c.b + KZString_WideLength(c.b));
}

TEST(KzString, NaturalOrderIgnoringCase) {
    EXPECT_EQ(KZString_WideCompareNaturalNoCase(u"Item7", u"item7"), 0);
    EXPECT_LT(KZString_WideCompareNaturalNoCase(u"ITEM2", u"item10"), 0);
    EXPECT_EQ(KZString_WideCompareNaturalNoCase(u"\u00C9t\u00E92", u"\u00E9T\u00C92"), 0);
    EXPECT_EQ(KZString_NarrowCompareNaturalNoCase("Item7", "item7"), 0);
    EXPECT_LT(KZString_NarrowCompareNaturalNoCase("file2", "FILE10"), 0);
    EXPECT_LT(KZString_NarrowCompareNaturalNoCase("x9", "X009A"), 0);
}

TEST(KzString, NaturalOrderStopsAtTheLimit) {
    EXPECT_EQ(KZString_WideCompareNaturalN(u"abcX", u"abcY", 3), 0);
    EXPECT_NE(KZString_WideCompareNaturalN(u"abcX", u"abcY", 4), 0);
    EXPECT_EQ(KZString_WideCompareNaturalN(u"abc", u"xyz", 0), 0);
    EXPECT_EQ(KZString_NarrowCompareNaturalNoCaseN("AB1", "ab2", 2), 0);
    // The digit runs are not read past the limit either: within two
    // characters a19 holds the number 1.
    EXPECT_LT(KZString_WideCompareNaturalN(u"a19", u"a2", 2), 0);
    EXPECT_GT(KZString_WideCompareNaturalN(u"a19", u"a2", 3), 0);
}

// ---- Searches

TEST(KzString, FindCharacter) {
    const char16_t* text = u"abcabc";
    EXPECT_EQ(KZString_WideFindChar(text, u'c'), text + 2);
    EXPECT_EQ(KZString_WideFindChar(text, u'z'), nullptr);
    EXPECT_EQ(KZString_WideFindChar(text, 0), text + 6);
    EXPECT_EQ(KZString_WideFindLastChar(text, u'a'), text + 3);
    EXPECT_EQ(KZString_WideFindLastChar(text, 0), text + 6);
    EXPECT_EQ(KZString_WideFindLastChar(text, u'z'), nullptr);
    EXPECT_EQ(KZString_WideFindCharNoCase(text, u'C'), text + 2);
    EXPECT_EQ(KZString_WideFindLastCharNoCase(text, u'A'), text + 3);
    const char16_t* accented = u"x\u00E9";
    EXPECT_EQ(KZString_WideFindCharNoCase(accented, u'\u00C9'), accented + 1);

    const char* narrow = "path/to/file";
    EXPECT_EQ(KZString_NarrowFindChar(narrow, '/'), narrow + 4);
    EXPECT_EQ(KZString_NarrowFindLastChar(narrow, '/'), narrow + 7);
    EXPECT_EQ(KZString_NarrowFindLastChar(narrow, '\\'), nullptr);
    EXPECT_EQ(KZString_NarrowFindChar(narrow, 0), narrow + 12);
}

TEST(KzString, FindText) {
    const char16_t* text = u"abcabc";
    EXPECT_EQ(KZString_WideFind(text, u"bc"), text + 1);
    EXPECT_EQ(KZString_WideFindLast(text, u"bc"), text + 4);
    EXPECT_EQ(KZString_WideFind(text, u"cd"), nullptr);
    EXPECT_EQ(KZString_WideFindLast(text, u"cd"), nullptr);
    EXPECT_EQ(KZString_WideFind(text, u"abcabcabc"), nullptr);
    // An empty text is never found forwards and finds the terminator backwards.
    EXPECT_EQ(KZString_WideFind(text, u""), nullptr);
    EXPECT_EQ(KZString_WideFindLast(text, u""), text + 6);
    EXPECT_EQ(KZString_WideFindNoCase(text, u"CA"), text + 2);
    EXPECT_EQ(KZString_WideFindLastNoCase(text, u"AB"), text + 3);
    EXPECT_EQ(KZString_WideFind(u"", u"a"), nullptr);
    const char16_t* empty = u"";
    EXPECT_EQ(KZString_WideFindLast(empty, u""), empty);

    const char* narrow = "one.Two.two";
    EXPECT_EQ(KZString_NarrowFind(narrow, "two"), narrow + 8);
    EXPECT_EQ(KZString_NarrowFindNoCase(narrow, "two"), narrow + 4);
    EXPECT_EQ(KZString_NarrowFindLast(narrow, "."), narrow + 7);
    EXPECT_EQ(KZString_NarrowFindLastNoCase(narrow, "TWO"), narrow + 8);
    EXPECT_EQ(KZString_NarrowFindLast(narrow, ""), narrow + 11);
    EXPECT_EQ(KZString_NarrowFind(narrow, ""), nullptr);
}

TEST(KzString, FindOnWritableTextGivesWritablePointers) {
    char16_t text[] = u"key=value";
    char16_t* equals = KZString_WideFindChar(text, u'=');
    ASSERT_NE(equals, nullptr);
    *equals = 0;
    EXPECT_EQ(std::u16string(text), u"key");
}

// ---- Case folding

TEST(KzString, FoldingInPlace) {
    char narrow[] = "Hello \xC3\xA9 World";
    KZString_NarrowToUpperInPlace(narrow);
    EXPECT_STREQ(narrow, "HELLO \xC3\xA9 WORLD");  // bytes above 0x7F unchanged
    KZString_NarrowToLowerInPlace(narrow);
    EXPECT_STREQ(narrow, "hello \xC3\xA9 world");

    char16_t wide[] = u"\u00E9\u00DFa\u0131";
    KZString_WideToUpperInPlace(wide);
    EXPECT_EQ(std::u16string(wide), u"\u00C9\u1E9EAI");
    KZString_WideToLowerInPlace(wide);
    EXPECT_EQ(std::u16string(wide), u"\u00E9\u00DFai");
}

TEST(KzString, CodePointFolding) {
    EXPECT_EQ(KZString_CodePointToUpper('a'), uint32_t('A'));
    EXPECT_EQ(KZString_CodePointToUpper(0x00DF), 0x1E9Eu);
    EXPECT_EQ(KZString_CodePointToLower(0x0130), uint32_t('i'));
    EXPECT_EQ(KZString_CodePointToUpper(0x10428), 0x10428u);  // above the Basic Multilingual Plane: kept
}

// ---- UTF-8

struct DecodeCase {
    std::string bytes;
    int join;
    uint32_t code_point;
    int consumed;
};

TEST(KzString, DecodeUtf8) {
    const DecodeCase cases[] = {
        {"A", 0, 'A', 1},
        {"\xC3\xA9", 0, 0xE9, 2},
        {"\xE2\x82\xAC", 0, 0x20AC, 3},
        {"\xF0\x9F\x98\x80", 0, 0x1F600, 4},
        {"\xED\xA0\xBD\xED\xB8\x80", 1, 0x1F600, 6},
        {"\xED\xA0\xBD\xED\xB8\x80", 0, 0xD83D, 3},
        {"\xED\xA0\xBD"
         "A",
         1, 0xD83D, 3},                              // a high surrogate not followed by a low one
        {"\xED\xB8\x80\xED\xA0\xBD", 1, 0xDE00, 3},  // a low one first is not joined
        {"\x80", 0, 0x80, 1},                        // a stray continuation byte stands alone
        {"\xC3"
         "A",
         0, ((0xC3u << 6) + 'A') - 0x3080u, 2},  // no validation: the final byte is taken
        {"\xE2"
         "AB",
         0, (((0xE2u << 6) + 'A') << 6) + 'A' - 0xE2080u, 2},  // 'A' read twice, passed once
        {"\xF8\x88\x80\x80\x80", 0, 0x200000, 5},
        {"\xFC\x84\x80\x80\x80\x80", 0, 0x4000000, 6},
    };
    for (const DecodeCase& c : cases) {
        const char* next = nullptr;
        EXPECT_EQ(KZString_DecodeUtf8Char(c.bytes.c_str(), &next, c.join), c.code_point) << c.bytes;
        EXPECT_EQ(next - c.bytes.c_str(), c.consumed) << c.bytes;
    }
    EXPECT_EQ(KZString_DecodeUtf8Char("\xC3\xA9", nullptr, 0), 0xE9u);
}

// A sequence cut short by the terminator ends before it, so a walk over the
// text never runs past its end.
TEST(KzString, DecodeNeverStepsPastATerminatorInsideASequence) {
    const char bytes[] = {'\xE2', '\x82', 0, 'x', 0};
    const char* next = nullptr;
    KZString_DecodeUtf8Char(bytes, &next, 1);
    EXPECT_EQ(next, bytes + 2);
    KZString_DecodeUtf8Char(bytes + 1, &next, 0);
    EXPECT_EQ(next, bytes + 2);
    const char high_at_end[] = "\xED\xA0\xBD";
    EXPECT_EQ(KZString_DecodeUtf8Char(high_at_end, &next, 1), 0xD83Du);
    EXPECT_EQ(next, high_at_end + 3);
}

TEST(KzString, EncodeUtf8) {
    struct Case {
        uint32_t code_point;
        std::string bytes;
    };
    const Case cases[] = {
        {0x41, "A"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0xE9, "\xC3\xA9"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0x20AC, "\xE2\x82\xAC"},
        {0xD83D, "\xED\xA0\xBD"},  // surrogates written like any value
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x1F600, "\xF0\x9F\x98\x80"},
        {0x1FFFFF, "\xF7\xBF\xBF\xBF"},
        {0x200000, "\xF8\x88\x80\x80\x80"},
        {0x4000000, "\xFC\x84\x80\x80\x80\x80"},
        {0x7FFFFFFF, "\xFD\xBF\xBF\xBF\xBF\xBF"},
    };
    for (const Case& c : cases) {
        char buffer[KZSTRING_UTF8_MAX_BYTES + 1] = {};
        char* end = KZString_EncodeUtf8Char(buffer, c.code_point);
        EXPECT_EQ(std::string(buffer, end), c.bytes) << std::hex << c.code_point;
        // Decoding gives the value back.
        const char* next = nullptr;
        EXPECT_EQ(KZString_DecodeUtf8Char(buffer, &next, 0), c.code_point);
        EXPECT_EQ(next, end);
    }
}

// ---- Composition

TEST(KzString, ComposeCharacters) {
    struct Case {
        kzwchar a, b;
        int spacing_forms;
        kzwchar composed;
    };
    const Case cases[] = {
        {u'e', 0x0301, 0, 0x00E9}, {0x0301, u'e', 0, 0x00E9}, {u'e', 0x00B4, 0, 0},      {u'e', 0x00B4, 1, 0x00E9},
        {0x00B4, u'e', 1, 0x00E9}, {u'e', u'A', 1, 0},        {u'e', u'A', 0, 0},        {u'A', 0x0300, 0, 0x00C0},
        {0x0300, u'A', 1, 0x00C0}, {u'a', u'`', 1, 0x00E0},   {u'a', u'`', 0, 0},        {u'o', u'"', 1, 0x0151},
        {u'n', u'~', 1, 0x00F1},   {u'c', 0x00B8, 1, 0x00E7}, {u'u', 0x00A8, 1, 0x00FC}, {u'a', u'^', 1, 0x00E2},
        {0x02DA, u'a', 1, 0x00E5}, {u'q', u'z', 1, 0},
    };
    // Several characters share a decomposition (the isolated and final
    // lam-alef, U+FEFB and U+FEFC): the first in the table wins. Compatibility
    // decompositions compose too: 1 and 2 give the circled twelve.
    EXPECT_EQ(KZString_ComposeCharacters(0x0644, 0x0627, 0), 0xFEFB);
    EXPECT_EQ(KZString_ComposeCharacters(u'1', u'2', 0), 0x246B);
    // The text module's name answers the same.
    EXPECT_EQ(KZText_ComposeCharacters(0x0644, 0x0627, 0), 0xFEFB);
    for (const Case& c : cases)
        EXPECT_EQ(KZString_ComposeCharacters(c.a, c.b, c.spacing_forms), c.composed)
            << std::hex << int(c.a) << " " << int(c.b) << " " << c.spacing_forms;
}

}  // namespace
