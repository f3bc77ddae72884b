#include "common/textparameters/texttokens.h"

#include <gtest/gtest.h>

#include <string>

#include "kzlibrary/text/kzstringbuffer.h"

namespace {

std::u16string ProcessToken(const TEXT_STRING_PARAMETER& parameter, const char16_t* token) {
    kzwchar storage[2048] = {};
    KZSTRINGBUFFER buffer(storage, 2048, 0);
    Text_ProcessStringToken(&buffer, &parameter, token);
    return std::u16string(storage, buffer.GetLength());
}

TEST(TextStringToken, AppendsWideTextOrConvertedNarrowTextForStringOnly) {
    EXPECT_EQ(ProcessToken({u"wide", "narrow"}, u"STRING"), u"wide");
    EXPECT_EQ(ProcessToken({nullptr, "caf\xC3\xA9"}, u"string"), u"caf\u00E9");
    EXPECT_EQ(ProcessToken({u"wide", nullptr}, u"NAME"), u"");
    EXPECT_EQ(ProcessToken({nullptr, nullptr}, u"STRING"), u"");
    EXPECT_EQ(ProcessToken({u"wide", nullptr}, nullptr), u"");
}

TEST(TextStringToken, LongNarrowTextIsCutToTheConversionBuffer) {
    const std::string long_text(3000, 'a');
    EXPECT_EQ(ProcessToken({nullptr, long_text.c_str()}, u"STRING").size(), 1023u);
}

TEST(Utf8ToWideFixed, NeverWritesPastItsCapacity) {
    kzwchar buffer[5];
    for (kzwchar& c : buffer) c = u'#';
    KZString_Utf8ToWideFixed(buffer, 4, "abcdef");
    EXPECT_EQ(std::u16string(buffer), u"abc");
    EXPECT_EQ(buffer[4], u'#');
}

TEST(ArenaMusicParameters, TheSecondWordPicksOneOfTwentySlots) {
    ARENAMUSIC_PARAMETER_HANDLER handler(0x1234);
    handler.slots[0] = u"Opening Tune";
    handler.slots[19] = u"Closing Tune";
    EXPECT_EQ(ArenaMusic_FindSlot(0x78C5135F), 0);
    EXPECT_EQ(ArenaMusic_FindSlot(0x18029ABA), 19);
    EXPECT_EQ(ArenaMusic_FindSlot(0x12345678), -1);

    kzwchar storage[64] = {};
    KZSTRINGBUFFER buffer(storage, 64, 0);
    // The names behind the table's hashes are not known; the mapping is
    // checked through FindSlot, and an unknown word prints nothing.
    const kzwchar* cursor = u"UNKNOWN}";
    handler.ProcessParameter(nullptr, &buffer, &cursor);
    EXPECT_EQ(buffer.GetLength(), 0);
}

}  // namespace
