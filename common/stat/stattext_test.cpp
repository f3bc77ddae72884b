#include "common/stat/stattext.h"

#include <gtest/gtest.h>

#include <string>

#include "common/stat/stat_test_readers.h"
#include "kzlibrary/text/kzlocalize_testing.h"
#include "kzlibrary/text/kzstringbuffer.h"
#include "qbl/roster/rosterrecords.h"

namespace {

// Every text shows which form was chosen and with what.
class StatTextTest : public testing::Test {
protected:
    StatTextTest()
        : m_Texts({{STAT_TEXT::Count, u"C{0:.0}"},
                   {STAT_TEXT::Decimal, u"D{0:.2}"},
                   {STAT_TEXT::Percentage, u"P{0:.1}"},
                   {STAT_TEXT::Integer, u"I{0}"},
                   {STAT_TEXT::Float, u"F{0:.2}"},
                   {STAT_TEXT::WholeNumber, u"W{0:.0}"},
                   {STAT_TEXT::OneDecimal, u"O{0:.1}"},
                   {STAT_TEXT::TwoDecimals, u"T{0:.2}"},
                   {STAT_TEXT::TwoDigits, u"{0:D2}"},
                   {STAT_TEXT::MinutesSeconds, u"{0} min {1} s"},
                   {STAT_TEXT::MadeAttempted, u"{0:.0}-{1:.0}"},
                   {STAT_TEXT::NotQualified, u"NQ"},
                   {STAT_TEXT::ThousandthsBelowOne, u".{0:D3}"},
                   {KZStringCrcConst("STAT_NAME_POINTSPERGAME"), u"Points Per Game"},
                   {KZStringCrcConst("STAT_ABBR_POINTSPERGAME"), u"PPG"},
                   {KZStringCrcConst("SCOPE_NAME_LAST_10_GAMES"), u"Last 10 Games"},
                   {KZStringCrcConst("SCOPE_ABBR_LAST_10_GAMES"), u"L10"}}) {}

    std::u16string Value(STAT_ID stat, float value, const kzwchar* token) {
        kzwchar out[128] = {};
        KZSTRINGBUFFER buffer(out, 128, 0);
        const STAT_VALUE_PAIR pair{stat, value};
        const kzwchar* cursor = token;
        StatText_FormatValue(&buffer, &pair, &cursor);
        return std::u16string(out, buffer.GetLength());
    }
    std::u16string PlayerToken(const kzwchar* token) {
        kzwchar out[128] = {};
        KZSTRINGBUFFER buffer(out, 128, 0);
        const kzwchar* cursor = token;
        StatText_FormatPlayerStatToken(&buffer, &m_Player, &cursor, 0.0f);
        return std::u16string(out, buffer.GetLength());
    }

    kzlocalize_testing::LOCALIZED_TEXTS m_Texts;
    StatTestReaders m_Readers;
    TEAMDATA m_Team{};
    PLAYERDATA m_Player{};
};

TEST_F(StatTextTest, FormatKeywordsChooseTheNumberForm) {
    struct CASE {
        STAT_ID Stat;
        float Value;
        const kzwchar* Token;
        std::u16string Expected;
    } const cases[] = {
        {59, 754.0f, u"TIME}", u"12 min 34 s"},
        {59, 59.9f, u"TIME}", u"0 min 59 s"},
        {60, 7.9f, u"INT}", u"C7"},
        {115, 0.456f, u"PCT}", u"I45"},
        {115, 0.456f, u"PCT1}", u"O45.6"},
        {115, 0.456f, u"PCT3}", u".456"},
        {60, 7.0f, u"D2}", u"07"},
        {123, 7.0f, u"DF1}", u"W7"},
        {123, 7.25f, u"DF1}", u"F7.25"},
        {123, 7.25f, u"F2}", u"T7.25"},
        {115, 0.456f, u"}", u"P45.6"},     // a percentage of class 3 by default
        {123, 12.5f, u"UNKNOWN}", u"D12.50"},
        {60, 31.0f, u"}", u"C31"},
    };
    for (const CASE& c : cases) EXPECT_EQ(Value(c.Stat, c.Value, c.Token), c.Expected) << c.Stat << " " << c.Value;
}

TEST_F(StatTextTest, TokensNameAStatAndAScopeInEitherOrder) {
    m_Readers.Set(&m_Player, 60, 19, 96.0f);
    m_Readers.Set(&m_Player, 60, 20, 80.0f);
    m_Readers.Set(&m_Player, 75, 20, 4.0f);
    EXPECT_EQ(PlayerToken(u"TOTALPOINTS:VALUE}"), u"C96");  // the season outside a game
    EXPECT_EQ(PlayerToken(u"totalpoints:this_season_only:VALUE}"), u"C80");
    EXPECT_EQ(PlayerToken(u"THIS_SEASON_ONLY:POINTSPERGAME:VALUE:F2}"), u"T20.00");
    EXPECT_EQ(PlayerToken(u"NOT_A_KEYWORD:VALUE}"), u"");
}

TEST_F(StatTextTest, PerMinutesMadeAttemptedAndRestOfTeam) {
    m_Player.Team = &m_Team;
    m_Readers.Set(&m_Player, 60, 20, 120.0f);
    m_Readers.Set(&m_Player, 75, 20, 10.0f);
    m_Readers.Set(&m_Player, 77, 20, 240.0f);
    m_Readers.Set(&m_Player, 3, 20, 7.0f);
    m_Readers.Set(&m_Player, 4, 20, 15.0f);
    m_Readers.Set(&m_Team, 60, 20, 500.0f);
    EXPECT_EQ(PlayerToken(u"POINTSPERGAME:THIS_SEASON_ONLY:VALUE:PER:48:F1}"), u"O24.0");
    EXPECT_EQ(PlayerToken(u"POINTSPERGAME:THIS_SEASON_ONLY:VALUE:PER}"), u"D18.00");  // 36 minutes
    EXPECT_EQ(PlayerToken(u"FIELDGOALSMADEATTEMPTED:THIS_SEASON_ONLY:VALUE}"), u"7-15");
    EXPECT_EQ(PlayerToken(u"TOTALPOINTS:THIS_SEASON_ONLY:REST_OF_TEAM}"), u"C380");
}

TEST_F(StatTextTest, StatAndScopeNamesByVariant) {
    EXPECT_EQ(PlayerToken(u"POINTSPERGAME:LAST_10_GAMES:NAME}"), u"Points Per Game");
    EXPECT_EQ(PlayerToken(u"POINTSPERGAME:LAST_10_GAMES:NAME:ABBR}"), u"PPG");
    EXPECT_EQ(PlayerToken(u"POINTSPERGAME:LAST_10_GAMES:TIME}"), u"Last 10 Games");
    EXPECT_EQ(PlayerToken(u"LAST_10_GAMES:POINTSPERGAME:TIME:NAME_ABBR}"), u"L10");
    EXPECT_EQ(PlayerToken(u"TOTALPOINTS:LAST_10_GAMES:NAME:PLURAL}"), u"");  // written by the formatter itself
    EXPECT_EQ(StatText_GetEntry(113), nullptr);
    EXPECT_EQ(StatText_GetScopeEntry(22), nullptr);
    ASSERT_NE(StatText_GetEntry(235), nullptr);
}

}  // namespace
