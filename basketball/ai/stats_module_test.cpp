#include "basketball/ai/stats_module.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_snapshot_stream.h"
#include "basketball/ai/ai_test_scene.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "qbl/roster/rosterrecords.h"

namespace {

class StatsModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameFlow_ResetFacts();
        GameType_ResetFacts();
        GAME_FLOW_STATE* flow = GameFlow_GetState();
        flow->shot_value = 2;
        flow->long_shot_value = 3;
        flow->free_throw_value = 1;
        Stats_StartGame();
    }
    void TearDown() override {
        Stats_EndGame();
        GameFlow_ResetFacts();
        GameType_ResetFacts();
    }
    STATS_PLAYER_BLOCK* Block(int32_t index) { return Stats_GetBoxScoreBlock(scene_.players[index]); }

    AI_TEST_SCENE scene_{10};
};

TEST_F(StatsModuleTest, EveryPlayerHasABoxScoreBlock) {
    for (AI_PLAYER* p : scene_.players) ASSERT_NE(Stats_GetBoxScoreBlock(p), nullptr);
    EXPECT_EQ(Stats_GetBoxScoreBlock(nullptr), nullptr);
    EXPECT_EQ(Stats_GetTeamRecord(0)->top_points[0], -1);
}

TEST_F(StatsModuleTest, ClockStoppedBelowZeroTakesTheOvershootFromEveryPlayerInPlay) {
    for (AI_PLAYER* p : scene_.players) Stats_GetBoxScoreBlock(p)->seconds_played = 100.0;
    Stats_SetClockAdjustment(-0.05f);
    Stats_UpdateShotContext(1.0f / 60.0f);
    for (AI_PLAYER* p : scene_.players) EXPECT_NEAR(Stats_GetBoxScoreBlock(p)->seconds_played, 99.95, 1e-6);
    EXPECT_EQ(Stats_GetClockAdjustment(), 0.0f);
    // Charged once only.
    Stats_UpdateShotContext(1.0f / 60.0f);
    EXPECT_NEAR(Block(0)->seconds_played, 99.95, 1e-6);
}

TEST_F(StatsModuleTest, ScoreAdjustmentNeverTakesTheScoreBelowZero) {
    // Player 0 (home) made four twos: 8 points.
    Block(0)->two_point_makes = 4;
    Stats_GetTeamRecord(0)->score_adjustment = -10;
    Stats_AggregateTeam(true);
    EXPECT_EQ(Stats_GetTeamRecord(0)->score, 0);
    EXPECT_EQ(Stats_GetTeamRecord(0)->top_points[0], 8);
    EXPECT_EQ(Stats_GetTeamRecord(0)->top_scorers[0], scene_.players[0]);
    Stats_GetTeamRecord(0)->score_adjustment = 3;
    Block(2)->three_point_makes = 1;
    Block(4)->free_throw_makes = 2;
    Stats_AggregateBothTeams();
    EXPECT_EQ(Stats_GetTeamRecord(0)->score, 8 + 3 + 2 + 3);
    // Best first: 8, 3, 2.
    EXPECT_EQ(Stats_GetTeamRecord(0)->top_points[1], 3);
    EXPECT_EQ(Stats_GetTeamRecord(0)->top_points[2], 2);
    EXPECT_EQ(Stats_GetTeamRecord(1)->score, 0);
}

TEST_F(StatsModuleTest, PlusMinusOnGameAndPeriodRows) {
    GameFlow_SetFacts({2, 720.0f, 400.0f, 1, {0, 0}, 1.0f / 60.0f});
    Stats_UpdatePlusMinus(0, 3);
    for (int32_t i = 0; i < 10; ++i) {
        const int32_t expected = i % 2 == 0 ? 3 : -3;
        EXPECT_EQ(Stats_GetWord(Block(i), 0, STATS_WORD_PLUS_MINUS), expected) << i;
        EXPECT_EQ(Stats_GetWord(Block(i), 2, STATS_WORD_PLUS_MINUS), expected) << i;
        EXPECT_EQ(Stats_GetWord(Block(i), 1, STATS_WORD_PLUS_MINUS), 0) << i;
    }
}

TEST_F(StatsModuleTest, PossessionTimeWithoutTheShotClockRuleIsThePeriodClock) {
    GameFlow_SetFacts({1, 720.0f, 300.0f, 1, {0, 0}, 1.0f / 60.0f});
    GameFlow_GetState()->shot_clock.time = 10.0;
    GameType_SetRuleFlag(0, 0);
    Stats_CaptureShotContext(scene_.players[0], 0, 0.5f);
    EXPECT_FLOAT_EQ(Stats_GetShotContext()->possession_time_left, 300.0f);
    GameType_SetRuleFlag(0, 1);
    Stats_CaptureShotContext(scene_.players[0], 0, 0.5f);
    EXPECT_FLOAT_EQ(Stats_GetShotContext()->possession_time_left, 10.0f);
    // The shot value follows the long flag.
    EXPECT_EQ(Stats_GetShotContext()->shot_value, 2);
    Stats_CaptureShotContext(scene_.players[0], 0x40, 0.5f);
    EXPECT_EQ(Stats_GetShotContext()->shot_value, 3);
    EXPECT_EQ(Stats_GetShotContext()->high_quality, 0);
    Stats_CaptureShotContext(scene_.players[0], 0, 0.7f);
    EXPECT_EQ(Stats_GetShotContext()->high_quality, 1);
}

TEST_F(StatsModuleTest, ReleasedShotCountsOnlyCountedShotsAndAnswersUsers) {
    GameFlow_SetFacts({1, 720.0f, 300.0f, 1, {0, 0}, 1.0f / 60.0f});
    AI_PLAYER* shooter = scene_.players[0];
    EXPECT_EQ(Stats_OnShotReleased(shooter, 0, 0.5f), 0.0f);
    EXPECT_EQ(Stats_GetShotContext()->stretch_shots, 0);
    // A counted shot by the computer: counted, nothing answered.
    EXPECT_EQ(Stats_OnShotReleased(shooter, 0x20, 0.5f), 0.0f);
    EXPECT_EQ(Stats_GetShotContext()->stretch_shots, 1);
    // A user's shooter hears the possession time left.
    const uint32_t kept = shooter->controller->aiOverride;
    shooter->controller->aiOverride |= 0x800u;
    EXPECT_FLOAT_EQ(Stats_OnShotReleased(shooter, 0x20, 0.5f), 300.0f);
    EXPECT_EQ(Stats_GetShotContext()->player_controlled, 1);
    shooter->controller->aiOverride = kept;
}

TEST_F(StatsModuleTest, ValueTimersRunOnlyWhileFlaggedAndTheClockRuns) {
    AI_CLOCK* period = &GameFlow_GetState()->period_clock;
    const bool was_running = AiClock_IsRunning(period);
    AiClock_Pause(period);
    Stats_SetValueTimerFlag(3, true);
    Stats_UpdateFrame(0.5f);
    EXPECT_FLOAT_EQ(Stats_GetValueTimer(3), 0.0f);
    AiClock_Resume(period);
    Stats_UpdateFrame(0.5f);
    Stats_UpdateFrame(0.25f);
    EXPECT_FLOAT_EQ(Stats_GetValueTimer(3), 0.75f);
    Stats_SetValueTimerFlag(3, false);
    Stats_UpdateFrame(0.5f);
    EXPECT_FLOAT_EQ(Stats_GetValueTimer(3), 0.0f);
    if (!was_running) AiClock_Pause(period);
}

TEST_F(StatsModuleTest, ShotStartsCountOnlyInLivePlay) {
    GameType_StartNormalGame();
    GameType_SetGameState(8);
    Stats_CountShotStart(scene_.players[0]);
    EXPECT_EQ(Stats_GetWord(Block(0), 0, STATS_WORD_SHOT_START), 0);
    GameType_SetGameState(10);
    Stats_CountShotStart(scene_.players[0]);
    EXPECT_EQ(Stats_GetWord(Block(0), 0, STATS_WORD_SHOT_START), 1);
    GameType_DestroyCurrent();
}

TEST_F(StatsModuleTest, UncountingTakesBackOnlyWhatWasCounted) {
    Stats_UncountEvent11(scene_.players[0]);
    EXPECT_EQ(Stats_GetWord(Block(0), 0, STATS_WORD_EVENT11), 0);
    Stats_CountEvent11(scene_.players[0]);
    EXPECT_EQ(Stats_GetWord(Block(0), 0, STATS_WORD_EVENT11), 1);
    Stats_UncountEvent11(scene_.players[0]);
    EXPECT_EQ(Stats_GetWord(Block(0), 0, STATS_WORD_EVENT11), 0);
}

TEST_F(StatsModuleTest, PluginsRunInTheLifecycle) {
    static int32_t updates = 0;
    static int32_t clears = 0;
    updates = clears = 0;
    STATS_PLUGIN plugin{};
    plugin.update = [](float, int32_t) { ++updates; };
    plugin.clear = [](int32_t) { ++clears; };
    Stats_RegisterPlugin(2, plugin);
    Stats_UpdateFrame(0.1f);
    Stats_Clear();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(clears, 1);
    Stats_RegisterPlugin(2, STATS_PLUGIN{});
}

TEST_F(StatsModuleTest, PositionCodes) {
    EXPECT_EQ(Stats_GetPositionCode(0, 0), 9);
    EXPECT_EQ(Stats_GetPositionCode(0, 6), 1);
    EXPECT_EQ(Stats_GetPositionCode(2, 2), 20);
    EXPECT_EQ(Stats_GetPositionCode(4, 8), 41);
}

TEST_F(StatsModuleTest, PositionTableGivesEachComputerSlotItsCategory) {
    PLAYERDATA records[2] = {};
    // Home slot 2 (grade slot 11): position 2, type 3; away slot 1 (grade
    // slot 15): position 0, type 6.
    records[0].PositionWord = 2u << 11;
    records[0].TypeWord = 3u << 5;
    records[1].TypeWord = 6u << 5;
    scene_.players[2]->position_slot = 2;
    scene_.players[2]->roster_record = &records[0];
    scene_.players[1]->position_slot = 1;
    scene_.players[1]->roster_record = &records[1];
    Stats_FillPositionTable();
    EXPECT_EQ(Stats_GetSlotCategory(11), 18 + 3);
    EXPECT_EQ(Stats_GetSlotCategory(15), 1);
    scene_.players[2]->roster_record = nullptr;
    scene_.players[1]->roster_record = nullptr;
}

TEST_F(StatsModuleTest, SnapshotRoundTrip) {
    Stats_GetTeamRecord(1)->score = 42;
    Stats_SetClockAdjustment(-0.25f);
    AI_SNAPSHOT_STREAM stream(AI_SNAPSHOT_STREAM::WRITE);
    Stats_WriteSnapshot(&stream);
    Stats_GetTeamRecord(1)->score = 0;
    Stats_SetClockAdjustment(0.0f);
    stream.Rewind(AI_SNAPSHOT_STREAM::READ);
    Stats_WriteSnapshot(&stream);
    EXPECT_EQ(Stats_GetTeamRecord(1)->score, 42);
    EXPECT_EQ(Stats_GetClockAdjustment(), -0.25f);
}

}  // namespace
