#include "kzlibrary/text/kzcrcformat.h"

#include <gtest/gtest.h>

#include <string>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"

namespace {

string_crc HashOf(const std::u16string& text) { return KZString_CrcWide(text.c_str(), KZSTRING_WHOLE_TEXT); }

TEST(CrcFormat, HashesLikeTheFormattedText) {
    EXPECT_EQ(KZString_CrcFormatted(u"Header%d", 3), HashOf(u"Header3"));
    EXPECT_EQ(KZString_CrcFormatted(u"shoe_%04d_default", 12), HashOf(u"shoe_0012_default"));
    EXPECT_EQ(KZString_CrcFormat(u"hihead_{0}", 2), HashOf(u"hihead_2"));
    EXPECT_EQ(KZString_CrcFormat(u"caf\u00e9 {0}", u"\U0001F600"), HashOf(u"caf\u00e9 \U0001F600"));
    EXPECT_EQ(KZString_CrcFormat(u""), 0u);
    EXPECT_EQ(KZString_CrcFormatted(u"%s", ""), 0u);
}

TEST(CrcFormat, ContinuedHashes) {
    string_crc first = HashOf(u"ab");
    EXPECT_EQ(KZString_CrcFormatContinue(first, u"{0}d", u"c"), HashOf(u"abcd"));
    EXPECT_EQ(KZString_CrcPrintfContinue(first, u"%s", "cd"), HashOf(u"abcd"));
    EXPECT_EQ(KZString_CrcPrintfContinue(0, u"x"), HashOf(u"x"));
    EXPECT_EQ(KZString_CrcFormatContinue(first, u""), first);
}

TEST(CrcFormat, LongTextPassesThroughTheWindow) {
    std::u16string text;
    for (int i = 0; i < 600; ++i) text += static_cast<char16_t>(u'a' + i % 26);
    const kzwchar* p = text.c_str();
    EXPECT_EQ(KZString_CrcFormat(u"{0}", p), HashOf(text));
    // A surrogate pair across a window boundary still hashes as one character.
    for (int offset = 250; offset < 260; ++offset) {
        std::u16string split = std::u16string(offset, u'x') + u"\U0001F600" + std::u16string(300, u'y');
        const kzwchar* q = split.c_str();
        EXPECT_EQ(KZString_CrcFormat(u"{0}", q), HashOf(split)) << offset;
    }
}

TEST(CrcFormat, PipeFoldsOnDestruction) {
    uint32_t crc_register = 0xFFFFFFFFu;
    {
        KZCHECKSUM_PIPE pipe(&crc_register);
        pipe.AppendNarrowString("name");
        EXPECT_NE(pipe.IsKindOf(KZSTRINGBUFFER::ClassId), nullptr);
    }
    EXPECT_EQ(~crc_register, HashOf(u"name"));
}

TEST(CrcFormat, FormattedFromContinuesANameWithItsIndex) {
    // A vertex element's name: its semantic continued with the index's digits.
    EXPECT_EQ(KZString_CrcFormattedFrom(HashOf(u"TEXCOORD"), u"%d", 1), HashOf(u"TEXCOORD1"));
    EXPECT_EQ(KZString_CrcFormattedFrom(0u, u"%d", 12), HashOf(u"12"));
}

}  // namespace
