#include "basketball/ai/mvs_scoring_counter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "basketball/ai/animation_animator.h"
#include "basketball/ai/mvs_motion_data.h"
#include "basketball/gameflow/gameflow_test_world.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"

namespace {

TEST(SlowDownRateTest, EasesFromTheStartRateToNormalOverTheDuration) {
    struct CASE {
        float start_rate, duration, time, rate;
    };
    const CASE cases[] = {
        {0.4f, 0.5f, 0.0f, 0.4f},  {0.4f, 0.5f, 0.25f, 0.7f}, {0.4f, 0.5f, 0.5f, 1.0f},
        {0.4f, 0.5f, 0.9f, 1.0f},  {1.6f, 1.0f, 0.5f, 1.3f},  {0.4f, 0.0f, 0.0f, 1.0f},
    };
    for (const CASE& c : cases)
        EXPECT_NEAR(Mvs_SlowDownRate(c.start_rate, c.duration, c.time), c.rate, 1e-5f)
            << "start " << c.start_rate << " duration " << c.duration << " time " << c.time;
    EXPECT_EQ(Mvs_SlowDownRate(std::numeric_limits<float>::quiet_NaN(), 0.5f, 0.1f), 1.0f);
}

TEST(SlowDownRateTest, LivePlayContactAndARestartEndIt) {
    struct CASE {
        int32_t game_state;
        bool contact;
        int32_t phase;
        bool ends;
    };
    const CASE cases[] = {
        {GAME_STATE_LIVE, false, 0, true},
        {GAME_STATE_DEAD_BALL, true, 0, true},
        {GAME_STATE_DEAD_BALL, false, 3, false},
        {GAME_STATE_NEW_POSSESSION, false, 0, false},
        {GAME_STATE_NEW_POSSESSION, false, 1, true},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(Mvs_SlowDownShouldEnd(c.game_state, c.contact, c.phase), c.ends)
            << "state " << c.game_state << " contact " << c.contact << " phase " << c.phase;
}

class SlowDownStateTest : public ::testing::Test, public GAMEFLOW_TEST_WORLD {
protected:
    AI_PLAYER* StartSlowDown() {
        AI_PLAYER* player = players[0][0];
        MVS_SLOW_DOWN_STATE* state = AI_New<MVS_SLOW_DOWN_STATE>(player);
        state->duration = 0.5f;
        state->start_rate = 0.4f;
        Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(state), 0);
        return player;
    }
};

TEST_F(SlowDownStateTest, SetsTheEasedRateWhileTheBallIsDead) {
    GameType_SetGameState(GAME_STATE_DEAD_BALL);
    AI_PLAYER* player = StartSlowDown();
    ASSERT_NE(player->animator, nullptr);
    player->animator->primary.time = 0.25f;
    Mvs_GetCurrentState(player)->Update();
    EXPECT_NEAR(player->animator->primary.rate, 0.7f, 1e-5f);
    EXPECT_TRUE(Mvs_GetCurrentState(player)->IsKindOf(MVS_SLOW_DOWN_STATE::ClassId));
}

TEST_F(SlowDownStateTest, LivePlayLeavesItAtOnce) {
    GameType_SetGameState(GAME_STATE_LIVE);
    AI_PLAYER* player = StartSlowDown();
    Mvs_GetCurrentState(player)->Update();
    EXPECT_FALSE(Mvs_GetCurrentState(player)->IsKindOf(MVS_SLOW_DOWN_STATE::ClassId));
}

TEST(ScoringCounterTablesTest, RowsCarryTheirMirrorFlagsHeadingsAndRanges) {
    EXPECT_EQ(Mvs_GetScoringCounterRowCount(0), 14);
    EXPECT_EQ(Mvs_GetScoringCounterRowCount(1), 6);
    EXPECT_EQ(Mvs_GetScoringCounterRowCount(2), 1);
    EXPECT_EQ(Mvs_GetScoringCounterRowCount(3), 0);
    EXPECT_EQ(Mvs_GetScoringCounterRow(1, 6), nullptr);
    struct CASE {
        int32_t table, row, mirror;
        float heading, min_ft;
    };
    const CASE cases[] = {
        {0, 3, 1, 0, 0},     {0, 4, 0, 180, 0}, {0, 6, 0, -90, 0}, {0, 9, 1, 180, 8},
        {0, 10, 1, 0, 6},    {0, 13, 1, -90, 10}, {1, 2, 1, 0, 0},  {1, 3, 0, 180, 0},
        {1, 5, 0, 90, 0},    {2, 0, 1, 0, 1},
    };
    for (const CASE& c : cases) {
        const MVS_SCORING_COUNTER_ROW* row = Mvs_GetScoringCounterRow(c.table, c.row);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->mirror, c.mirror) << c.table << "/" << c.row;
        EXPECT_EQ(row->heading_offset, c.heading) << c.table << "/" << c.row;
        EXPECT_EQ(row->min_distance_ft, c.min_ft) << c.table << "/" << c.row;
    }
    EXPECT_EQ(Mvs_GetScoringCounterRow(2, 0)->facing_offset, -40.0f);
    EXPECT_EQ(Mvs_GetScoringCounterRow(2, 0)->max_angle, 0.0f);
}

TEST(ScoringCounterTablesTest, AFastShooterWithoutTheHandlingBitUsesTheFastTable) {
    EXPECT_EQ(Mvs_ChooseScoringCounterTable(400.0f, 0), 1);
    EXPECT_EQ(Mvs_ChooseScoringCounterTable(400.0f, MVS_SCORING_COUNTER_HANDLING_BIT), 0);
    EXPECT_EQ(Mvs_ChooseScoringCounterTable(304.8f, 0), 0);
}

// A right-handed shooter running away from his facing: of the fast table
// only the row that turns him round (heading offset 180) fits.
TEST(ScoringCounterTablesTest, RunningAwayPicksTheTurnAroundRowOfTheFastTable) {
    const int32_t facing = 0x1000;
    const int32_t travel = facing + 0x8000;
    for (int32_t i = 0; i < Mvs_GetScoringCounterRowCount(1); ++i)
        EXPECT_EQ(Mvs_ScoringCounterHeadingFits(*Mvs_GetScoringCounterRow(1, i), travel, facing, 1), i == 3)
            << "row " << i;
}

TEST(ScoringCounterTablesTest, RowFitsOnlyInsideItsDistanceAndAngleBands) {
    const MVS_SCORING_COUNTER_ROW& far_row = *Mvs_GetScoringCounterRow(0, 9);  // 8..40 ft
    const MVS_SCORING_COUNTER_ROW& close_row = *Mvs_GetScoringCounterRow(2, 0);  // 1..5 ft, -180..0
    struct CASE {
        const MVS_SCORING_COUNTER_ROW* row;
        float distance;
        int32_t basket_heading;
        int32_t mirror;
        bool fits;
    };
    const CASE cases[] = {
        {&far_row, 243.84f, 0, 0, true},    {&far_row, 243.8f, 0, 0, false},   {&far_row, 1219.1f, 0, 0, true},
        {&far_row, 1219.3f, 0, 0, false},   {&close_row, 100.0f, -0x2000, 0, true},
        {&close_row, 100.0f, 0x2000, 0, false}, {&close_row, 100.0f, 0x2000, 1, true},
        {&close_row, 160.0f, -0x2000, 0, false},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(Mvs_ScoringCounterRowFits(*c.row, c.distance, c.basket_heading, 0, 0, c.mirror), c.fits)
            << "distance " << c.distance << " heading " << c.basket_heading << " mirror " << c.mirror;
    // Facing: the actor must face within 8192 of the heading turned by the
    // row's facing offset (-40 degrees is -7282).
    EXPECT_TRUE(Mvs_ScoringCounterRowFits(close_row, 100.0f, -0x2000, 0, 0, 0));
    EXPECT_FALSE(Mvs_ScoringCounterRowFits(close_row, 100.0f, -0x2000, 0, 0x4000, 0));
}

MVS_SIDELINE_STOP_FACTS SidelineFacts(float outside, bool corner, float stick, int32_t stick_gap) {
    MVS_SIDELINE_STOP_FACTS facts;
    facts.outside_arc = outside;
    facts.corner = corner;
    facts.speed = 200.0f;
    facts.travel_gap = 0x7000;
    facts.stick = stick;
    facts.stick_gap = stick_gap;
    return facts;
}

TEST(SidelineStopStateTest, AHandlerJustInsideTheLineStopsUnlessHeSteersOn) {
    struct CASE {
        MVS_SIDELINE_STOP_FACTS facts;
        bool stops;
    };
    MVS_SIDELINE_STOP_FACTS slow = SidelineFacts(-30.0f, false, 0.0f, 0);
    slow.speed = 60.96f;
    MVS_SIDELINE_STOP_FACTS toward = SidelineFacts(-30.0f, false, 0.0f, 0);
    toward.travel_gap = 0x6000;
    const CASE cases[] = {
        {SidelineFacts(-30.0f, true, 0.95f, 0), false},      // corner, pushing toward the basket
        {SidelineFacts(-30.0f, true, 0.95f, 24577), true},   // corner, pushing away
        {SidelineFacts(-30.0f, true, 0.95f, 24576), false},
        {SidelineFacts(-30.0f, true, 0.5f, 30000), false},   // corner, a weak push
        {SidelineFacts(-30.0f, false, 0.29f, 0), true},
        {SidelineFacts(-30.0f, false, 0.3f, 30000), false},  // steering on
        {SidelineFacts(-45.72f, false, 0.0f, 0), false},     // too far inside
        {SidelineFacts(0.0f, false, 0.0f, 0), false},        // on the line
        {slow, false},
        {toward, false},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
        EXPECT_EQ(Mvs_SidelineStopAllowed(cases[i].facts), cases[i].stops) << "case " << i;
    // 30 cm inside the line at 700 cm from the basket: he ends 50.8 cm outside.
    EXPECT_NEAR(Mvs_SidelineStopEndDistance(700.0f, -30.0f), 780.8f, 1e-3f);
}

TEST(SidelineStopStateTest, OnlyAStandRequestTakesOver) {
    MVS_SIDELINE_STOP_STATE state(nullptr);
    EXPECT_EQ(state.HandleRequest(1, 0), 3);
    EXPECT_EQ(state.HandleRequest(0, 0), 0);
    EXPECT_EQ(state.HandleRequest(2, 1), 0);
}

}  // namespace
