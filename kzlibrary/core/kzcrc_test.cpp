#include "kzlibrary/core/kzcrc.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/core/kzstringcrc_const.h"

namespace {

constexpr int kWhole = KZSTRING_WHOLE_TEXT;

string_crc Narrow(const std::string& text) { return KZString_CrcNarrow(text.c_str(), kWhole); }
string_crc Wide(const std::u16string& text) { return KZString_CrcWide(text.c_str(), kWhole); }

uint32_t ZlibCrc(const std::vector<uint8_t>& bytes) {
    return static_cast<uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
}

std::vector<uint8_t> RandomBytes(std::mt19937& random, size_t size) {
    std::vector<uint8_t> bytes(size);
    for (auto& byte : bytes) byte = static_cast<uint8_t>(random());
    return bytes;
}

TEST(KzCrc, NameHashGoldenValues) {
    EXPECT_EQ(Narrow("123456789"), 0xCBF43926u);
    EXPECT_EQ(Wide(u"123456789"), 0xCBF43926u);
    EXPECT_EQ(Narrow("CONTINUE"), 0xD5D0B693u);
    // Result words are name hashes of their names.
    EXPECT_EQ(Narrow("SUCCESS"), 0x504521A8u);
    EXPECT_EQ(Wide(u"TIMEOUT"), 0xBE048B88u);
}

TEST(KzCrc, NullEmptyAndNonPositiveMaximumHashToZero) {
    EXPECT_EQ(KZString_CrcNarrow(nullptr, kWhole), 0u);
    EXPECT_EQ(KZString_CrcNarrow("", kWhole), 0u);
    EXPECT_EQ(KZString_CrcNarrow("abc", 0), 0u);
    EXPECT_EQ(KZString_CrcNarrow("abc", -5), 0u);
    EXPECT_EQ(KZString_CrcWide(nullptr, kWhole), 0u);
    EXPECT_EQ(KZString_CrcWide(u"", kWhole), 0u);
    EXPECT_EQ(KZString_CrcWide(u"abc", 0), 0u);
    EXPECT_EQ(KZString_CrcWideUpper(nullptr, kWhole), 0u);
    EXPECT_EQ(KZString_CrcNarrowLower("", kWhole), 0u);
    EXPECT_EQ(KZString_CrcWideLower(u"abc", -1), 0u);
}

TEST(KzCrc, MaximumLengthStopsTheText) {
    EXPECT_EQ(KZString_CrcNarrow("123456789xyz", 9), 0xCBF43926u);
    EXPECT_EQ(KZString_CrcWide(u"123456789xyz", 9), 0xCBF43926u);
    EXPECT_EQ(KZString_CrcNarrowUpper("123456789xyz", 9), 0xCBF43926u);
    EXPECT_EQ(KZString_CrcWideLower(u"123456789XYZ", 9), 0xCBF43926u);
}

TEST(KzCrc, RunTimeHashMatchesTheCompileTimeHash) {
    for (const char* name : {"KZBASECLASS", "KZHEAPINTERFACE::ALLOCATE_FLAGS", "x", "SUCCESS"})
        EXPECT_EQ(Narrow(name), KZStringCrcConst(name)) << name;
}

// A wide text hashes like its UTF-8 form: pairs joined, lone surrogates as
// three-byte sequences of their own.
TEST(KzCrc, WideTextHashesLikeItsUtf8Bytes) {
    struct Case {
        std::u16string wide;
        std::string utf8;
    };
    const Case cases[] = {
        {u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
        {u"\xD840\xDC00", "\xF0\xA0\x80\x80"},
        {u"caf\u00E9 \u20AC", "caf\xC3\xA9 \xE2\x82\xAC"},
        {u"a\xD83D"
         u"b",
         "a\xED\xA0\xBD"
         "b"},
        {u"\xDE00\xD83D", "\xED\xB8\x80\xED\xA0\xBD"},
        {u"\u07FF\u0800\uFFFF", "\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
    };
    for (const Case& c : cases) EXPECT_EQ(Wide(c.wide), Narrow(c.utf8)) << c.utf8;
}

TEST(KzCrc, SurrogatePairIsNotJoinedAcrossTheMaximum) {
    const std::u16string text = u"a\xD83D\xDE00";
    EXPECT_EQ(KZString_CrcWide(text.c_str(), 2), Narrow("a\xED\xA0\xBD"));
    EXPECT_EQ(KZString_CrcWide(text.c_str(), 3), Narrow("a\xF0\x9F\x98\x80"));
}

TEST(KzCrc, FoldedHashesOfAscii) {
    const string_crc upper_abc = Narrow("ABC");
    for (const char* text : {"abc", "ABC", "aBc"}) {
        EXPECT_EQ(KZString_CrcNarrowUpper(text, kWhole), upper_abc) << text;
        std::u16string wide(text, text + 3);
        EXPECT_EQ(KZString_CrcWideUpper(wide.c_str(), kWhole), upper_abc) << text;
        EXPECT_EQ(KZString_CrcWideLower(wide.c_str(), kWhole), Narrow("abc")) << text;
    }
    EXPECT_EQ(KZString_CrcNarrowLower("ABC", kWhole), Narrow("abc"));
    EXPECT_EQ(KZString_CrcNarrowUpper("a_1-z", kWhole), Narrow("A_1-Z"));
}

// Folded hashes through the case tables, narrow and wide alike.
TEST(KzCrc, FoldedHashesThroughTheCaseTables) {
    struct Case {
        const char* text;
        bool upper;
        const char* expected;
    };
    const Case cases[] = {
        {"\xC3\x9F", true, "\xE1\xBA\x9E"},  // U+00DF -> U+1E9E
        {"\xC4\xB0", false, "i"},            // U+0130 -> i
        {"\xC4\xB1", true, "I"},             // U+0131 -> I
        {"\xC3\xA9t\xC3\xA9", true, "\xC3\x89T\xC3\x89"},
        {"\xE2\x84\xA6", false, "\xCF\x89"},             // U+2126 -> U+03C9
        {"\xF0\x90\x90\xA8", true, "\xF0\x90\x90\xA8"},  // above the Basic Multilingual Plane: kept
    };
    for (const Case& c : cases) {
        const string_crc expected = Narrow(c.expected);
        const string_crc narrow =
            c.upper ? KZString_CrcNarrowUpper(c.text, kWhole) : KZString_CrcNarrowLower(c.text, kWhole);
        EXPECT_EQ(narrow, expected) << c.text;
        std::u16string wide;
        for (const char* p = c.text; *p;) {
            uint32_t code_point = KZString_DecodeUtf8Char(p, &p, 1);
            if (code_point > 0xFFFF) {
                wide += static_cast<char16_t>(0xD800 + ((code_point - 0x10000) >> 10));
                wide += static_cast<char16_t>(0xDC00 + (code_point & 0x3FF));
            } else {
                wide += static_cast<char16_t>(code_point);
            }
        }
        const string_crc wide_hash =
            c.upper ? KZString_CrcWideUpper(wide.c_str(), kWhole) : KZString_CrcWideLower(wide.c_str(), kWhole);
        EXPECT_EQ(wide_hash, expected) << c.text;
    }
}

// Every character of the Basic Multilingual Plane: the wide and narrow forms
// hash alike, plainly and folded, and folding hashes the table's image.
TEST(KzCrc, EveryPlaneZeroCharacterHashesAlikeInBothForms) {
    for (uint32_t c = 1; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const char16_t wide[2] = {static_cast<char16_t>(c), 0};
        char narrow[KZSTRING_UTF8_MAX_BYTES + 1] = {};
        KZString_EncodeUtf8Char(narrow, c);
        ASSERT_EQ(KZString_CrcWide(wide, kWhole), KZString_CrcNarrow(narrow, kWhole)) << std::hex << c;
        const char16_t upper[2] = {static_cast<char16_t>(KZString_CodePointToUpper(c)), 0};
        const char16_t lower[2] = {static_cast<char16_t>(KZString_CodePointToLower(c)), 0};
        ASSERT_EQ(KZString_CrcWideUpper(wide, kWhole), KZString_CrcWide(upper, kWhole)) << std::hex << c;
        ASSERT_EQ(KZString_CrcNarrowUpper(narrow, kWhole), KZString_CrcWide(upper, kWhole)) << std::hex << c;
        ASSERT_EQ(KZString_CrcWideLower(wide, kWhole), KZString_CrcWide(lower, kWhole)) << std::hex << c;
        ASSERT_EQ(KZString_CrcNarrowLower(narrow, kWhole), KZString_CrcWide(lower, kWhole)) << std::hex << c;
    }
}

// Surrogates written one after the other in narrow text are joined by the
// folded forms, which re-encode what they decode.
TEST(KzCrc, NarrowFoldedHashJoinsEncodedSurrogates) {
    EXPECT_EQ(KZString_CrcNarrowUpper("\xED\xA0\xBD\xED\xB8\x80", kWhole), Narrow("\xF0\x9F\x98\x80"));
    EXPECT_EQ(KZString_CrcNarrow("\xED\xA0\xBD\xED\xB8\x80", kWhole), Narrow("\xED\xA0\xBD\xED\xB8\x80"));
}

TEST(KzCrc, NarrowFoldedHashTakesASequenceStraddlingTheMaximumWhole) {
    EXPECT_EQ(KZString_CrcNarrowUpper("a\xC3\xA9z", 2), Narrow("A\xC3\x89"));
    EXPECT_EQ(KZString_CrcNarrow("a\xC3\xA9z", 2), Narrow("a\xC3"));
}

TEST(KzCrc, TruncatedSequenceDoesNotCarryTheFoldedHashPastTheTerminator) {
    // The bytes after the terminator must not reach the hash.
    const char first[] = "a\xE2\0zz";
    const char second[] = "a\xE2\0yy";
    EXPECT_EQ(KZString_CrcNarrowUpper(first, kWhole), KZString_CrcNarrowUpper(second, kWhole));
}

TEST(KzCrc, LengthIsCappedAtEightMebicharacters) {
    std::string narrow(KZCRC_MAX_TEXT_LENGTH + 1, 'q');
    std::u16string wide(KZCRC_MAX_TEXT_LENGTH + 1, u'q');
    const string_crc capped = KZString_CrcNarrow(narrow.c_str(), KZCRC_MAX_TEXT_LENGTH);
    EXPECT_EQ(KZString_CrcNarrow(narrow.c_str(), kWhole), capped);
    EXPECT_EQ(KZString_CrcWide(wide.c_str(), kWhole), capped);
    EXPECT_EQ(KZString_CrcNarrowUpper(narrow.c_str(), kWhole),
              KZString_CrcNarrow(std::string(narrow.size() - 1, 'Q').c_str(), kWhole));
    EXPECT_NE(KZString_CrcNarrow(narrow.c_str(), KZCRC_MAX_TEXT_LENGTH - 1), capped);
}

TEST(KzCrc, ContinuedNameHashes) {
    const string_crc ab = Narrow("ab");
    EXPECT_EQ(KZString_CrcNarrowContinue(ab, "cd", kWhole), Narrow("abcd"));
    EXPECT_EQ(KZString_CrcWideContinue(ab, u"cd", kWhole), Narrow("abcd"));
    EXPECT_EQ(KZString_CrcWideLowerContinue(ab, u"CD", kWhole), Narrow("abcd"));
    EXPECT_EQ(KZString_CrcWideContinue(Narrow("shirt"), u"_color", kWhole), Narrow("shirt_color"));

    for (string_crc previous : {ab, 0x12345678u}) {
        EXPECT_EQ(KZString_CrcNarrowContinue(previous, "", kWhole), previous);
        EXPECT_EQ(KZString_CrcNarrowContinue(previous, nullptr, kWhole), previous);
        EXPECT_EQ(KZString_CrcNarrowContinue(previous, "x", 0), previous);
        EXPECT_EQ(KZString_CrcWideContinue(previous, u"", kWhole), previous);
        EXPECT_EQ(KZString_CrcWideLowerContinue(previous, nullptr, kWhole), previous);
    }
    EXPECT_EQ(KZString_CrcNarrowContinue(0, "x", kWhole), Narrow("x"));
    EXPECT_EQ(KZString_CrcWideContinue(0, u"x", kWhole), Narrow("x"));
    EXPECT_EQ(KZString_CrcWideLowerContinue(0, u"X", kWhole), Narrow("x"));
}

TEST(KzCrc, RegisterUpdatesTakeAndGiveTheRawRegister) {
    EXPECT_EQ(~KZCrc32_UpdateNarrow(0xFFFFFFFFu, "123456789", kWhole), 0xCBF43926u);
    EXPECT_EQ(~KZCrc32_UpdateWide(0xFFFFFFFFu, u"123456789", kWhole), 0xCBF43926u);
    // An empty text leaves the register as it is.
    EXPECT_EQ(KZCrc32_UpdateNarrow(0x1234u, "", kWhole), 0x1234u);
    EXPECT_EQ(KZCrc32_UpdateWideUpper(0x1234u, nullptr, kWhole), 0x1234u);
    uint32_t crc = 0xFFFFFFFFu;
    KZCrc32_Update(&crc, "1234", 4);
    crc = KZCrc32_UpdateNarrow(crc, "56789", kWhole);
    EXPECT_EQ(~crc, 0xCBF43926u);
}

TEST(KzCrc, ChecksumGoldenValues) {
    EXPECT_EQ(KZCrc32_Compute("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(KZCrc64_Compute("123456789", 9), 0x995DC9BBDF1939FAull);
    EXPECT_EQ(KZCrc16_Compute("123456789", 9), 0xB4C8u);
    EXPECT_EQ(KZCrc32_Compute("", 0), 0u);
    EXPECT_EQ(KZCrc64_Compute("", 0), 0u);
}

TEST(KzCrc, Crc32EqualsZlibOnRandomBuffersOfRandomLengths) {
    std::mt19937 random(1234);
    std::vector<uint8_t> storage = RandomBytes(random, 70000);
    for (int round = 0; round < 600; ++round) {
        // Random offsets make the block-wise middle start at every alignment;
        // every length up to 300 covers every way a tail can follow the blocks.
        size_t offset = random() % 16;
        size_t length = round < 300 ? static_cast<size_t>(round) : random() % (storage.size() - offset);
        std::vector<uint8_t> bytes(storage.begin() + offset, storage.begin() + offset + length);
        ASSERT_EQ(KZCrc32_Compute(storage.data() + offset, length), ZlibCrc(bytes)) << offset << " " << length;
    }
}

TEST(KzCrc, ContinueEqualsTheChecksumOfTheJoinedBuffers) {
    std::mt19937 random(99);
    for (int round = 0; round < 100; ++round) {
        std::vector<uint8_t> a = RandomBytes(random, random() % 3000);
        std::vector<uint8_t> b = RandomBytes(random, random() % 3000);
        std::vector<uint8_t> joined = a;
        joined.insert(joined.end(), b.begin(), b.end());
        ASSERT_EQ(KZCrc32_Continue(KZCrc32_Compute(a.data(), a.size()), b.data(), b.size()),
                  KZCrc32_Compute(joined.data(), joined.size()));
        ASSERT_EQ(KZCrc64_Continue(KZCrc64_Compute(a.data(), a.size()), b.data(), b.size()),
                  KZCrc64_Compute(joined.data(), joined.size()));
    }
    // A previous value of 0 starts afresh.
    EXPECT_EQ(KZCrc32_Continue(0, "123456789", 9), 0xCBF43926u);
    EXPECT_EQ(KZCrc64_Continue(0, "123456789", 9), 0x995DC9BBDF1939FAull);
}

TEST(KzCrc, Crc64UpdateKeepsTheRawRegister) {
    uint64_t crc = ~0ull;
    KZCrc64_Update(&crc, "12345", 5);
    KZCrc64_Update(&crc, "6789", 4);
    EXPECT_EQ(~crc, 0x995DC9BBDF1939FAull);
}

}  // namespace
