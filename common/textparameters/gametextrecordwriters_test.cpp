#include "common/textparameters/gametextrecordwriters.h"

#include <gtest/gtest.h>

#include <string>

#include "common/kzui/kzuitextdescription.h"
#include "common/lockstep/lockstep.h"
#include "common/settings/gamesettings.h"
#include "common/textparameters/gametext_testing.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/text/kzlocalize_testing.h"
#include "kzlibrary/text/kzstringbuffer.h"
#include "kzlibrary/text/kztext.h"
#include "qbl/roster/recordkinds.h"

namespace {

using gametext_testing::WRITER;

class RecordWriters : public ::testing::Test {
protected:
    RecordWriters()
        : texts({{KZStringCrcConst("DATE_NUMERIC_MDY"), u"{0}/{1}/{2}"},
                 {KZStringCrcConst("DATE_NUMERIC_DMY"), u"{1}.{0}.{2}"},
                 {KZStringCrcConst("DATE_LONG_MDY"), u"{0} {1}, {2}"},
                 {KZStringCrcConst("DATE_ORDINAL_DM"), u"{1}{3} {0}"},
                 {KZStringCrcConst("MONTH_NAME_3"), u"March"},
                 {KZStringCrcConst("ORDINAL_SUFFIX_1"), u"st"},
                 {KZStringCrcConst("TIME_AM"), u"{0}:{1:D2} AM"},
                 {KZStringCrcConst("TIME_PM"), u"{0}:{1:D2} PM"},
                 {KZStringCrcConst("TIME_24_HOUR"), u"{0:D2}:{1:D2}"},
                 {GAMETEXT_TEXT::ClockMinutesTwoDigits, u"{0}:{1}"},
                 {GAMETEXT_TEXT::ClockMinutesOneDigit, u"{0}:0{1}"},
                 {GAMETEXT_TEXT::ClockTenthsTwoDigits, u"{0}.{1}"},
                 {GAMETEXT_TEXT::ClockTenthsOneDigit, u" {0}.{1}"},
                 {GAMETEXT_TEXT::StatInteger, u"i{0}"},
                 {GAMETEXT_TEXT::StatDecimal, u"d{0:.1}"},
                 {GAMETEXT_TEXT::StatPercentage, u"p{0:.1}"},
                 {GAMETEXT_TEXT::StatRate, u"r{0:.1}"},
                 {GAMETEXT_TEXT::StatRecord, u"{0}-{1}"},
                 {GAMETEXT_TEXT::StatOtherBlock, u"n/a"},
                 {GAMETEXT_TEXT::MemberStat, u"m{0}"},
                 {GAMETEXT_TEXT::MemberFieldGoals, u"{0}/{1}"},
                 {GAMETEXT_TEXT::TreeNumber, u"#{0}"},
                 {GAMETEXT_TEXT::TreeRecord, u"{0}-{1}"},
                 {GAMETEXT_TEXT::TreeWinner, u"W"},
                 {GAMETEXT_TEXT::TreeEliminated, u"X"},
                 {GAMETEXT_TEXT::TextEditCursor, u"_"},
                 {GAMETEXT_TEXT::RecordFlagOn, u"on"},
                 {GAMETEXT_TEXT::RecordFlagOff, u"off"},
                 {GAMETEXT_TEXT::LevelName, u"<{0}>"},
                 {GAMETEXT_TEXT::LevelBoth, u"{0} L{1}"},
                 {GAMETEXT_TEXT::TableText, u"[{0}]"},
                 {KZStringCrcConst("RECORD_KIND_NAME_4"), u"Rebounds"},
                 {KZStringCrcConst("RECORD_KIND_SHORT_NAME_4"), u"REB"},
                 {0x1111u, u"first"},
                 {0x2222u, u"second"}}) {
        *GameSettings_GetDisplay() = {};
        *GameSettings_GetOnlineRulesDisplay() = {};
    }
    ~RecordWriters() override {
        *GameSettings_GetDisplay() = {};
        *GameSettings_GetOnlineRulesDisplay() = {};
        Lockstep_SetOnline(false);
        GameText_SetTextTable(nullptr, 0);
    }
    static std::u16string Write(WRITER writer, const void* value, const kzwchar* cursor = u"}") {
        return gametext_testing::Write(writer, value, cursor);
    }
    kzlocalize_testing::LOCALIZED_TEXTS texts;
};

TEST_F(RecordWriters, DatesFollowTheDateAndTimeSettings) {
    const GAMETEXT_DATE date{5, 21, 1, 2, 2024};  // 1 March 2024, 21:05
    EXPECT_EQ(Write(GameText_WriteDate, &date, u"DATE}"), u"3/1/2024");
    EXPECT_EQ(Write(GameText_WriteDate, &date, u"DATE_LONG}"), u"March 1, 2024");
    EXPECT_EQ(Write(GameText_WriteDate, &date, u"TIME}"), u"9:05 PM");
    GameSettings_GetDisplay()->date_format = 1;
    GameSettings_GetDisplay()->time_format = 1;
    EXPECT_EQ(Write(GameText_WriteDate, &date, u"DATE}"), u"1.3.2024");
    EXPECT_EQ(Write(GameText_WriteDate, &date, u"DATE_ORDINAL}"), u"1st March");
    EXPECT_EQ(Write(GameText_WriteDate, &date, u"TIME}"), u"21:05");
    GameSettings_GetDisplay()->date_format = 2;
    EXPECT_EQ(Write(GameText_WriteDate, &date, u"DATE}"), u"") << "an unknown order writes nothing";
    Lockstep_SetOnline(true);  // the online rules: month first, 12-hour clock
    EXPECT_EQ(Write(GameText_WriteDate, &date, u"DATE}"), u"3/1/2024");
    const GAMETEXT_DATE midnight{0, 0, 1, 2, 2024};
    EXPECT_EQ(Write(GameText_WriteDate, &midnight, u"TIME}"), u"12:00 AM");
}

TEST_F(RecordWriters, TheGameClockRoundsTheLastShownDigitUp) {
    struct CASE {
        float seconds;
        const char16_t* words;
        const char16_t* text;
    };
    const CASE cases[] = {
        {59.2f, u"MINUTES_SECONDS}", u"1:00"},
        {65.0f, u"MINUTES_SECONDS}", u"1:05"},
        {125.5f, u"MINUTES_SECONDS}", u"2:06"},
        {12.3f, u"SECONDS_TENTHS}", u"12.3"},
        {12.31f, u"SECONDS_TENTHS}", u"12.4"},
        {4.0f, u"}", u" 4.0"},
        {59.95f, u"}", u"1:00"},  // rounds into a whole minute: the minute form
        {720.0f, u"}", u"12:00"},
        {-3.0f, u"}", u" 0.0"},
    };
    for (const CASE& c : cases) EXPECT_EQ(Write(GameText_WriteGameClock, &c.seconds, c.words), c.text) << c.seconds;
}

TEST_F(RecordWriters, StatLinesWriteStoredDerivedAndRecordForms) {
    GAMETEXT_STAT_BLOCK block{};
    block.values[GAMETEXT_STAT_GAMES] = 4;
    block.values[GAMETEXT_STAT_WINS] = 3;
    block.values[GAMETEXT_STAT_LOSSES] = 1;
    block.values[GAMETEXT_STAT_POINTS] = 90;
    block.values[GAMETEXT_STAT_FGM] = 30;
    block.values[GAMETEXT_STAT_FGA] = 60;
    EXPECT_EQ(Write(GameText_WriteStatLine, &block, u"PTS}"), u"i90");
    EXPECT_EQ(Write(GameText_WriteStatLine, &block, u"PPG}"), u"d22.5");
    EXPECT_EQ(Write(GameText_WriteStatLine, &block, u"FGP}"), u"p50.0");
    EXPECT_EQ(Write(GameText_WriteStatLine, &block, u"RECORD}"), u"3-1");
    EXPECT_EQ(Write(GameText_WriteStatLine, &block, u"QUIT_RATE}"), u"d0.0") << "no quits: the plain form";
    block.values[GAMETEXT_STAT_QUITS] = 1;
    EXPECT_EQ(Write(GameText_WriteStatLine, &block, u"QUIT_RATE}"), u"r25.0");
    block.layout = 1;  // the short layout carries no points
    EXPECT_EQ(Write(GameText_WriteStatLine, &block, u"PTS}"), u"i0");
    block.layout = 7;
    EXPECT_EQ(Write(GameText_WriteStatLine, &block, u"PTS}"), u"n/a");
    block = {};
    EXPECT_EQ(Write(GameText_WriteStatLine, &block, u"PPG}"), u"d0.0") << "no games divides by nothing";
}

TEST_F(RecordWriters, UserStatsPickANameOrABlock) {
    GAMETEXT_ONLINE_USER user{};
    user.name = "Ja|ne";
    user.blocks[1].values[GAMETEXT_STAT_WINS] = 7;
    EXPECT_EQ(Write(GameText_WriteUserStats, &user, u"NAME}"), u"|MIXED_CASE|Jane|RESTORE_CASE|");
    EXPECT_EQ(Write(GameText_WriteUserStats, &user, u"VERSUS:WINS}"), u"i7");
    EXPECT_EQ(Write(GameText_WriteUserStats, &user, u"TOTAL:WINS}"), u"i0");
}

TEST_F(RecordWriters, OnlineMembersWriteIconsNamesAndStatistics) {
    GAMETEXT_ONLINE_MEMBER member{};
    member.name = "Kim";
    member.voice_chat_active = 1;
    member.stats[24] = 6;
    member.stats[25] = 8;
    member.stats[22] = 15;
    EXPECT_EQ(Write(GameText_WriteOnlineMember, &member, u"BUTTON_ICONS}"), u"") << "offline: no icons";
    Lockstep_SetOnline(true);
    EXPECT_EQ(Write(GameText_WriteOnlineMember, &member, u"BUTTON_ICONS}"),
              u"|IG_PRIMARY||IG_SECONDARY||IG_ONLINE||IG_BACK|");
    EXPECT_EQ(Write(GameText_WriteOnlineMember, &member, u"NAME:WITH_VOICE}"),
              u"|MIXED_CASE|Kim|RESTORE_CASE||VOICE_CHAT_ACTIVE|");
    EXPECT_EQ(Write(GameText_WriteOnlineMember, &member, u"STAT:POINTS}"), u"m15");
    EXPECT_EQ(Write(GameText_WriteOnlineMember, &member, u"STAT:FIELD_GOALS}"), u"6/8");
    EXPECT_EQ(Write(GameText_WriteOnlineMember, &member, nullptr), u"");
}

TEST_F(RecordWriters, StandingsEntries) {
    const GAMETEXT_TREE_ENTRY tree{3, 4, 2, 1, 0, 1};
    EXPECT_EQ(Write(GameText_WriteTreeEntry, &tree, u"SEED}"), u"#3");
    EXPECT_EQ(Write(GameText_WriteTreeEntry, &tree, u"RECORD}"), u"4-2");
    EXPECT_EQ(Write(GameText_WriteTreeEntry, &tree, u"WINNER}"), u"X");
    const GAMETEXT_GROUP_ENTRY group{5, 1, 10, 6, 500, 450, u"Harbor City", u"HBC"};
    EXPECT_EQ(Write(GameText_WriteGroupEntry, &group, u"POINTS}"), u"#10");
    EXPECT_EQ(Write(GameText_WriteGroupEntry, &group, u"LOSSES}"), u"#1");
    EXPECT_EQ(Write(GameText_WriteGroupEntry, &group, u"SHORT}"), u"") << "the short name only after the team word";
}

TEST_F(RecordWriters, TextEntryShowsTheCursorAndHidesPasswords) {
    GAMETEXT_TEXT_ENTRY entry{};
    entry.text = u"ab|c";
    entry.cursor = 2;
    EXPECT_EQ(Write(GameText_WriteTextEdit, &entry, u"TEXT}"), u"ab_c") << "the user's bar opens no tag";
    entry.password = 1;
    EXPECT_EQ(Write(GameText_WriteTextEdit, &entry, u"TEXT}"), u"**_**");
    entry.cursor = 99;
    EXPECT_EQ(Write(GameText_WriteTextEdit, &entry, u"TEXT}"), u"****_");
    EXPECT_EQ(GameText_GetKeyboardKeyLabel(10, false, false, false), u'q');
    EXPECT_EQ(GameText_GetKeyboardKeyLabel(10, true, false, false), u'Q');
    EXPECT_EQ(GameText_GetKeyboardKeyLabel(10, true, true, false), u'q') << "shift undoes caps";
    EXPECT_EQ(GameText_GetKeyboardKeyLabel(0, false, false, true), u'!');
    EXPECT_EQ(GameText_GetKeyboardKeyLabel(57, false, false, false), 0);
}

TEST_F(RecordWriters, RecordsWithTextIds) {
    const GAMETEXT_NAMED_RECORD named{0x1111u, 0x2222u, 1};
    EXPECT_EQ(Write(GameText_WriteRecordName, &named, u"NAME}"), u"first");
    const GAMETEXT_KIND_RECORD kind{4};
    EXPECT_EQ(Write(GameText_WriteKindName, &kind, u"NAME}"), u"Rebounds");
    const GAMETEXT_LEVEL_RECORD level{u"Ace", 0x0300u};
    EXPECT_EQ(Write(GameText_WriteLevel, &level, u"NAME}"), u"<Ace>");
    const uint32_t table[2] = {0x1111u, 0x2222u};
    GameText_SetTextTable(table, 2);
    const int32_t index = 1, outside = 2;
    EXPECT_EQ(Write(GameText_WriteTableText, &index), u"[second]");
    EXPECT_EQ(Write(GameText_WriteTableText, &outside), u"");
    EXPECT_EQ(GameText_SelectTable(0, 1), KZStringCrcConst("POSITION_NAME_0"));
    EXPECT_EQ(GameText_SelectTable(2, 2), KZStringCrcConst("MONTH_NAME_3"));
    EXPECT_EQ(GameText_SelectTable(7, 3), 0u);
}

TEST(TextSetup, AnElementDescriptionSetsBoxAlignmentAndShadow) {
    KZUITEXT text;
    KZUI_TEXT_DESCRIPTION description{};
    description.left = -10000.0f;
    description.top = 5.0f;
    description.right = 9000.0f;
    description.bottom = 40.0f;
    description.transform[0] = description.transform[5] = description.transform[10] = description.transform[15] = 1.0f;
    description.colour = 0xFF00FF00u;
    description.alignment = 3;
    description.shadow_kind = 2;
    description.shadow[0] = 2.0f;
    description.shadow[1] = 3.0f;
    description.shadow[2] = -1.0f;
    description.shadow_colour = 0xFF000000u;
    GameText_SetupFromElement(&text, &description);
    EXPECT_EQ(text.rect_left, -8192.0f);
    EXPECT_EQ(text.rect_right, 8191.0f);
    EXPECT_EQ(text.rect_top, 5.0f);
    EXPECT_EQ(text.horizontal_alignment, 2u) << "alignment 3 centres";
    EXPECT_EQ(text.shadow_on, 1u);
    EXPECT_EQ(text.shadow_values[0], -1.0f);
    EXPECT_EQ(text.shadow_colour, 0xFF000000u);
    EXPECT_EQ(text.tag_delimiter, u'|');
    EXPECT_EQ(text.colour, 0xFF00FF00u);
    description.shadow_kind = 3;
    GameText_SetupFromElement(&text, &description);
    EXPECT_EQ(text.shadow_on, 0u);
}

}  // namespace
