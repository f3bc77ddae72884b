#include "common/textparameters/gametextwriters.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "common/lockstep/lockstep.h"
#include "common/settings/gamesettings.h"
#include "common/textparameters/gametext_testing.h"
#include "kzlibrary/text/kzlocalize_testing.h"
#include "kzlibrary/text/kzstringbuffer.h"

namespace {

using gametext_testing::WRITER;

// Every text the writers print, as "<id>:" and its parameters, so a result
// shows which text was chosen and with what.
class Writers : public ::testing::Test {
protected:
    Writers()
        : texts({{GAMETEXT_TEXT::FeetInches, u"{0}'{1}\""},
                 {GAMETEXT_TEXT::Inches, u"{0}in"},
                 {GAMETEXT_TEXT::Metres, u"{0:.2}m"},
                 {GAMETEXT_TEXT::Centimetres, u"{0}cm"},
                 {GAMETEXT_TEXT::Pounds, u"{0}lb"},
                 {GAMETEXT_TEXT::Kilograms, u"{0}kg"},
                 {GAMETEXT_TEXT::Stones, u"{0}st {1}lb"},
                 {GAMETEXT_TEXT::Amount, u"A{0}"},
                 {GAMETEXT_TEXT::Thousands, u"K{0}"},
                 {GAMETEXT_TEXT::NegativeThousands, u"-K{0}"},
                 {GAMETEXT_TEXT::Millions, u"M{0:.6}"},
                 {GAMETEXT_TEXT::Billions, u"B{0:.9}"},
                 {GAMETEXT_TEXT::NegativeBillions, u"-B{0:.9}"},
                 {GAMETEXT_TEXT::PossessiveAfterS, u"'"},
                 {GAMETEXT_TEXT::Possessive, u"'s"},
                 {GAMETEXT_TEXT::WeeksRange, u"{0}-{1} weeks"},
                 {GAMETEXT_TEXT::MonthsRange, u"{0}-{1} months"},
                 {GAMETEXT_TEXT::Days, u"{0} days"},
                 {GAMETEXT_TEXT::NoDays, u"fit"},
                 {GAMETEXT_TEXT::OutForSeason, u"season"},
                 {GAMETEXT_TEXT::DayToDay, u"day to day"},
                 {GAMETEXT_TEXT::Minutes, u"{0} min"}}) {
        *GameSettings_GetDisplay() = {};
        *GameSettings_GetOnlineRulesDisplay() = {};
    }
    ~Writers() override {
        *GameSettings_GetDisplay() = {};
        *GameSettings_GetOnlineRulesDisplay() = {};
        Lockstep_SetOnline(false);
    }
    static std::u16string Write(WRITER writer, const void* value, const kzwchar* cursor = u"}") {
        return gametext_testing::Write(writer, value, cursor);
    }
    kzlocalize_testing::LOCALIZED_TEXTS texts;
};

TEST_F(Writers, HeightsFollowTheUnitSettingAndTheOnlineRules) {
    const float height = 198.0f;
    // 198.1 cm is 77.99 inches: 77 whole inches, six feet five.
    EXPECT_EQ(Write(GameText_WriteHeight, &height), u"6'5\"");
    GameSettings_GetDisplay()->height_unit = 1;
    EXPECT_EQ(Write(GameText_WriteHeight, &height), u"77in");
    GameSettings_GetDisplay()->height_unit = 3;
    EXPECT_EQ(Write(GameText_WriteHeight, &height), u"198cm");
    GameSettings_GetDisplay()->height_unit = 4;
    EXPECT_EQ(Write(GameText_WriteHeight, &height), u"");
    Lockstep_SetOnline(true);  // the online rules say feet and inches
    EXPECT_EQ(Write(GameText_WriteHeight, &height), u"6'5\"");
}

TEST_F(Writers, WeightsConvertByUnit) {
    const int32_t pounds = 220;
    EXPECT_EQ(Write(GameText_WriteWeight, &pounds), u"220lb");
    GameSettings_GetDisplay()->weight_unit = 1;
    EXPECT_EQ(Write(GameText_WriteWeight, &pounds), u"100kg");
    GameSettings_GetDisplay()->weight_unit = 2;
    EXPECT_EQ(Write(GameText_WriteWeight, &pounds), u"15st 10lb");
}

TEST_F(Writers, AmountsKeepEveryDigitOfAThirtyTwoBitValue) {
    struct CASE {
        int32_t amount;
        const char16_t* text;
    };
    const CASE cases[] = {
        {999, u"A999"},
        {-999, u"A999"},  // the plain form shows the magnitude
        {1000, u"K1"},
        {-25999, u"-K-25"},
        {16777217, u"M16.777217"},  // beyond 2^24: a float would drop the last digit
        {2147483647, u"B2.147483647"},
        {INT_MIN, u"-B-2.147483648"},
    };
    for (const CASE& c : cases) EXPECT_EQ(Write(GameText_WriteAmount, &c.amount), c.text) << c.amount;
}

TEST_F(Writers, ThePossessiveFollowsTheLastLetterOfTheName) {
    const kzwchar* names[] = {u"James", u"JONAS", u"Ann"};
    EXPECT_EQ(Write(GameText_WritePossessive, &names[0], u"POSSESSIVE}"), u"'");
    EXPECT_EQ(Write(GameText_WritePossessive, &names[1], u"POSSESSIVE}"), u"'");
    EXPECT_EQ(Write(GameText_WritePossessive, &names[2], u"POSSESSIVE}"), u"'s");
    EXPECT_EQ(Write(GameText_WritePossessive, &names[2], u"NAME}"), u"");
}

TEST_F(Writers, PlayerNamesTakeTheChosenForm) {
    GAMETEXT_PLAYER_NAME name{0, 0, 0, u"James", u"Moss", u"Jim", 0, 0};
    struct CASE {
        const char16_t* words;
        const char16_t* text;
    };
    const CASE cases[] = {
        {u"FIRST}", u"James"},
        {u"}", u"Moss"},
        {u"FL}", u"JMoss"},
        {u"F_L}", u"J M"},
        {u"F_LAST}", u"J. Moss"},
        {u"FIRST_LAST}", u"James Moss"},
        {u"LAST_FIRST}", u"Moss, James"},
        {u"NICKNAME}", u"Jim"},
        {u"NICKNAME_ONLY:QUOTED}", u"\"Jim\""},
        {u"LAST:POSSESSIVE}", u"Moss'"},
        {u"NICKNAME:POSSESSIVE}", u"Jim's"},
    };
    for (const CASE& c : cases) EXPECT_EQ(Write(GameText_WritePlayerName, &name, c.words), c.text);
    name.family_name_first = 1;
    EXPECT_EQ(Write(GameText_WritePlayerName, &name, u"FIRST_LAST}"), u"Moss James");
    name.first = u"J.R.";
    EXPECT_EQ(Write(GameText_WritePlayerName, &name, u"F_LAST}"), u"J.R. Moss");
    name.nickname = u"Moss";
    EXPECT_EQ(Write(GameText_WritePlayerName, &name, u"NICKNAME_ONLY}"), u"") << "the same as a name";
}

TEST_F(Writers, InjuryDurationsReadAsRanges) {
    struct CASE {
        GAMETEXT_INJURY_DURATION duration;
        const char16_t* text;
    };
    const CASE cases[] = {
        {{0, 0, 0}, u"fit"},
        {{3, 0, 0}, u"3 days"},
        {{3, 0, 1}, u"day to day"},
        {{200, 1, 0}, u"season"},
        {{8, 0, 0}, u"1-2 weeks"},
        {{21, 0, 0}, u"2-4 weeks"},   // three weeks: odd, around it
        {{28, 0, 0}, u"4-6 weeks"},   // four weeks: even, from it
        {{90, 0, 0}, u"2-4 months"},  // nine weeks and more count in months
    };
    for (const CASE& c : cases)
        EXPECT_EQ(Write(GameText_WriteInjuryDuration, &c.duration), c.text) << c.duration.days;
    const int32_t minutes = 90;
    EXPECT_EQ(Write(GameText_WriteMinutesDuration, &minutes), u"90 min");
}

TEST(WriterHelpers, InitialsAreLettersSeparatedByDotsOrSpaces) {
    EXPECT_TRUE(GameText_IsInitials(u"J."));
    EXPECT_TRUE(GameText_IsInitials(u"J.R."));
    EXPECT_TRUE(GameText_IsInitials(u"A B"));
    EXPECT_FALSE(GameText_IsInitials(u"J"));
    EXPECT_FALSE(GameText_IsInitials(u"Jo"));
    EXPECT_FALSE(GameText_IsInitials(u"1."));
    EXPECT_FALSE(GameText_IsInitials(nullptr));
}

}  // namespace
