#include "basketball/ai/rhythm/rhythm.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_attribute_terms.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_test_scene.h"
#include "qbl/roster/ratings.h"
#include "qbl/roster/rosterrecords.h"

namespace {

// One court player whose record carries consistency (40), defensive
// consistency (24) and the hot attribute (41).
class PlayerRhythm : public testing::Test {
protected:
    PlayerRhythm() : scene_(1) {
        player()->roster_record = &record_;
        Rhythm_SetSwitch(1);
    }
    ~PlayerRhythm() override { Rhythm_SetSwitch(1); }
    AI_PLAYER* player() { return scene_.players[0]; }
    void SetRatings(int consistency, int hot) {
        Player_SetAttributeByIndex(&record_, 40, consistency);
        Player_SetAttributeByIndex(&record_, 41, hot);
    }

    AI_TEST_SCENE scene_;
    PLAYERDATA record_{};
};

TEST_F(PlayerRhythm, LevelsAndRatingsGiveTheCurveAdjustment) {
    struct CASE {
        int32_t level, consistency, hot;
        float adjustment;
    };
    const CASE cases[] = {
        {0, 99, 50, -4.0f}, {0, 33, 50, -8.0f}, {4, 50, 99, 10.0f}, {4, 50, 33, 6.0f},
        {1, 99, 50, -2.0f}, {3, 50, 99, 5.0f},  {2, 33, 33, 0.0f},
    };
    for (const CASE& c : cases) {
        SetRatings(c.consistency, c.hot);
        ASSERT_EQ(Player_GetAttribute40(&record_), c.consistency);
        player()->rhythm_levels[1] = c.level;
        EXPECT_FLOAT_EQ(Rhythm_GetAttributeAdjust(player(), 3), c.adjustment) << c.level << " " << c.consistency;
        EXPECT_FLOAT_EQ(AI_GetRhythmTerm(player(), 3, 50.0f), c.adjustment);
        EXPECT_EQ(Rhythm_GetAttributeAdjust(player(), 16), 0.0f) << "attribute 16 has no channel";
    }
}

TEST_F(PlayerRhythm, TheSwitchOffMakesEveryPlayerNeutral) {
    SetRatings(0, 99);
    player()->rhythm_levels[1] = 0;
    EXPECT_EQ(Rhythm_GetLevel(&record_, 1), 0);
    Rhythm_SetSwitch(0);
    EXPECT_EQ(Rhythm_GetAttributeAdjust(player(), 3), 0.0f);
    EXPECT_EQ(Rhythm_GetLevel(&record_, 1), 2);
    Rhythm_SetSwitch(1);
    EXPECT_EQ(Rhythm_GetLevel(&record_, 3), 2) << "no channel 3";
    EXPECT_EQ(Rhythm_GetLevel(nullptr, 1), 2);
    EXPECT_EQ(Rhythm_GetValue(nullptr, 1), 0.0f);
}

TEST(RhythmTables, LevelCurvesRunBetweenTheirEnds) {
    EXPECT_FLOAT_EQ(Rhythm_GetLevelCurveValue(0, 99.0f), -4.0f);
    EXPECT_FLOAT_EQ(Rhythm_GetLevelCurveValue(0, 0.0f), -10.0f);
    EXPECT_FLOAT_EQ(Rhythm_GetLevelCurveValue(4, 99.0f), 10.0f);
    EXPECT_FLOAT_EQ(Rhythm_GetLevelCurveValue(4, 150.0f), 10.0f) << "clamped";
    EXPECT_FLOAT_EQ(Rhythm_GetLevelCurveValue(1, -5.0f), -5.0f) << "clamped";
}

TEST(RhythmTables, ZoneBoundsChannelsAndCoefficients) {
    EXPECT_EQ(Rhythm_GetZoneBound(4, 3), 70.0f);
    EXPECT_EQ(Rhythm_GetZoneBound(0, 1), -70.0f);
    EXPECT_EQ(Rhythm_GetZoneBound(3, 3), 45.0f);
    EXPECT_EQ(Rhythm_GetZoneBound(3, 4), 65.0f);
    EXPECT_EQ(Rhythm_GetAttributeChannel(86), 1);
    EXPECT_EQ(Rhythm_GetAttributeChannel(24), 2);
    EXPECT_EQ(Rhythm_GetAttributeChannel(19), 0);
    EXPECT_EQ(Rhythm_GetEventCoefficient(52, 2), 50.0f);
    EXPECT_EQ(Rhythm_GetEventCoefficient(83, 1), 5.0f);
    EXPECT_EQ(Rhythm_GetEventCoefficient(52, 0), 0.0f);
    EXPECT_EQ(Rhythm_GetEventCoefficient(84, 1), 0.0f);
}

}  // namespace
