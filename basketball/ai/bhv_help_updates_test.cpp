#include "basketball/ai/bhv_help_updates.h"

#include <gtest/gtest.h>

#include "basketball/ai/bhv_defense_test_scene.h"
#include "basketball/ai/bhv_doubleteam.h"
#include "basketball/ai/bhv_help.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/defense_guard.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/teamai_defense.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"

namespace {

// Live play; team 0 attacks +z and attacker 0 holds the ball.
class HelpUpdatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        world_.scene.ball->AttachPropToActor(handler());
    }
    void TearDown() override {
        if (world_.scene.ball->owner) world_.scene.ball->DetachPropFromActor();
        for (int32_t n = 0; n < 5; ++n) AI_SetGuardThreatAnswer(world_.Attacker(n), -1.0f);
    }
    AI_PLAYER* handler() { return world_.Attacker(0); }
    AI_PLAYER* helper() { return world_.Defender(1); }
    bool Turbo(AI_QBL_ACTOR* actor) { return (actor->controller->input.inputFlags & CON_COMMAND_SPRINT) != 0; }

    BHV_DEFENSE_TEST_SCENE world_;
    BHV_LIVE_GAME game_;
};

TEST_F(HelpUpdatesTest, HelpCommitRunsWithTurboUntilItHasOnceComeNear) {
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(handler());
    handler()->position = {basket.x, 0, basket.z - 400.0f, 1};
    // The spot is 91.44 toward the basket from the handler; the helper
    // starts 200 cm from it, inside the commit range.
    helper()->position = {basket.x + 120.0f, 0, basket.z - 308.56f - 160.0f, 1};
    BHV_HELPCOMMIT commit(helper(), handler());
    EXPECT_EQ(commit.Update(helper()), 0);
    EXPECT_TRUE(Turbo(helper())) << "first approach beyond 152.4";
    EXPECT_EQ(commit.near_flag, 1);
    // Within 152.4 once: the far flag drops and 274.32 is the threshold.
    helper()->position = {basket.x + 100.0f, 0, basket.z - 308.56f, 1};
    EXPECT_EQ(commit.Update(helper()), 0);
    EXPECT_FALSE(Turbo(helper()));
    EXPECT_EQ(commit.near_flag, 0);
    helper()->position = {basket.x + 150.0f, 0, basket.z - 308.56f - 150.0f, 1};
    EXPECT_EQ(commit.Update(helper()), 0);
    EXPECT_FALSE(Turbo(helper())) << "212 cm is no longer far";
}

TEST_F(HelpUpdatesTest, HelpCommitEndsWhenATrapRunsOrPlayStops) {
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(handler());
    handler()->position = {basket.x, 0, basket.z - 400.0f, 1};
    helper()->position = {basket.x + 100.0f, 0, basket.z - 300.0f, 1};
    BHV_HELPCOMMIT commit(helper(), handler());
    TeamAi_SetDoubleTeam(helper()->team, TEAMAI_DOUBLE_TEAM_RUNNING, nullptr);
    EXPECT_EQ(commit.Update(helper()), BHV_RESULT_FINISHED);
    TeamAi_SetDoubleTeam(helper()->team, 0, nullptr);
    GameType_SetGameState(18);
    EXPECT_EQ(commit.Update(helper()), BHV_RESULT_FINISHED);
}

TEST_F(HelpUpdatesTest, StopBallNeverStepsAwayFromTheBasket) {
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(handler());
    helper()->position = {basket.x, 0, basket.z - 300.0f, 1};
    // The handler far out: the line spot would be farther from the basket
    // than the helper along his line to it.
    KZVECTOR4 spot{basket.x + 50.0f, 0, basket.z - 700.0f, 1};
    Help_KeepSpotFromBasketSide(helper(), &spot, basket);
    EXPECT_FLOAT_EQ(spot.z, basket.z - 300.0f);
    EXPECT_FLOAT_EQ(spot.x, basket.x + 50.0f);
    // A spot nearer the basket stays.
    KZVECTOR4 inside{basket.x, 0, basket.z - 200.0f, 1};
    Help_KeepSpotFromBasketSide(helper(), &inside, basket);
    EXPECT_FLOAT_EQ(inside.z, basket.z - 200.0f);
}

TEST_F(HelpUpdatesTest, StopBallEndsWhenTheHandlerPasses) {
    BHV_STOPBALL stop(helper(), handler());
    EXPECT_EQ(stop.Update(helper()), 0);
    MvsStateTypes_Set(handler(), 30);
    EXPECT_EQ(stop.Update(helper()), BHV_RESULT_FINISHED);
}

TEST_F(HelpUpdatesTest, RotationRatiosFloorBothRadiiAtOneCentimetre) {
    const KZVECTOR4 basket{0, 0, 1272.54f, 1};
    const KZVECTOR4 rotator{0, 0, 1000.0f, 1};
    const KZVECTOR4 own_man{0, 0, 900.0f, 1};
    // Helper and target both on the basket: no division by zero.
    const HELP_ROTATION_RATIOS ratios = Help_ComputeRotationRatios(rotator, &own_man, basket, basket, basket);
    EXPECT_FLOAT_EQ(ratios.rotator_to_helper, 272.54f);
    EXPECT_FLOAT_EQ(ratios.target_to_helper, 1.0f);
    EXPECT_FLOAT_EQ(ratios.own_man_to_target, 372.54f);
    EXPECT_TRUE(std::isfinite(ratios.own_man_to_target));
    const HELP_ROTATION_RATIOS no_man = Help_ComputeRotationRatios(rotator, nullptr, basket, basket, basket);
    EXPECT_FLOAT_EQ(no_man.own_man_to_target, 1000.0f);
}

struct RotationEndCase {
    int32_t mode;
    float d;
    float c;
    int32_t ends;
};

TEST_F(HelpUpdatesTest, RotationEndsByModeAndRatios) {
    const RotationEndCase cases[] = {
        {0, 0.1f, 5.0f, 1},  {4, 0.95f, 1.2f, 0}, {4, 0.1f, 1.1f, 1},
        {3, 0.1f, 1.1f, 1},  {3, 1.0f, 1.2f, 0},  {3, 1.08f, 1.2f, 1},
    };
    for (const RotationEndCase& c : cases) {
        HELP_ROTATION_RATIOS ratios;
        ratios.rotator_to_helper = c.d;
        ratios.own_man_to_target = c.c;
        EXPECT_EQ(Help_RotationShouldEnd(c.mode, ratios), c.ends) << c.mode << " " << c.d << " " << c.c;
    }
}

TEST_F(HelpUpdatesTest, DoubleTeamEndsOutsideLivePlay) {
    world_.MatchUp(0);
    BHV_DOUBLETEAM trap(handler(), 0);
    GameType_SetGameState(18);
    EXPECT_EQ(trap.Update(helper()), BHV_RESULT_FINISHED);
    GameType_SetGameState(8);
    EXPECT_EQ(trap.Update(helper()), BHV_RESULT_FINISHED);
}

TEST_F(HelpUpdatesTest, DoubleTeamEndsOnceAskedToStop) {
    world_.MatchUp(0);
    BHV_DOUBLETEAM trap(handler(), 0);
    trap.stop = 1;
    EXPECT_EQ(trap.Update(helper()), BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN);
}

TEST_F(HelpUpdatesTest, HedgeShareSplitsByThreatOrByVariant) {
    AI_SetGuardThreatAnswer(world_.Attacker(0), 0.6f);
    AI_SetGuardThreatAnswer(world_.Attacker(1), 0.2f);
    EXPECT_FLOAT_EQ(AI_GetHedgeShare(helper(), world_.Attacker(1), world_.Attacker(0), 0, 0), 0.75f);
    EXPECT_FLOAT_EQ(AI_GetHedgeShare(helper(), world_.Attacker(1), world_.Attacker(0), 4, 0), -1.0f);
    EXPECT_FLOAT_EQ(AI_GetHedgeShare(helper(), world_.Attacker(1), world_.Attacker(0), 0, 1), -1.0f);
    EXPECT_FLOAT_EQ(AI_GetHedgeShare(helper(), world_.Attacker(1), world_.Attacker(0), 0, 2), 0.0f);
    EXPECT_FLOAT_EQ(AI_GetHedgeShare(helper(), world_.Attacker(1), world_.Attacker(0), 0, 3), 1.0f);
    EXPECT_FLOAT_EQ(AI_GetHedgeShare(helper(), world_.Attacker(1), world_.Attacker(0), 0, 7), 0.5f);
    AI_SetGuardThreatAnswer(world_.Attacker(1), 0.6f);
    EXPECT_FLOAT_EQ(AI_GetHedgeShare(helper(), world_.Attacker(1), world_.Attacker(0), 0, 0), 0.5f);
    EXPECT_FLOAT_EQ(AI_GetCurrentHedgeShare(helper()), 0.0f) << "no hedge on the stack";
}


class HedgeUpdateTest : public HelpUpdatesTest {
protected:
    void TearDown() override {
        TeamAi_SetGuardMode(helper()->team, 0);
        TeamAi_SetDoubleTeam(helper()->team, 0, nullptr);
        MvsStateTypes_Set(screener(), 0);
        HelpUpdatesTest::TearDown();
    }
    AI_PLAYER* screener() { return world_.Attacker(1); }
};

TEST_F(HedgeUpdateTest, HedgeEndsWhenTheBallHandlerLosesTheBall) {
    world_.MatchUp(0);
    BHV_HELPHEDGE hedge(helper(), handler(), screener(), 1);
    world_.scene.ball->DetachPropFromActor();
    EXPECT_EQ(hedge.Update(helper()), BHV_RESULT_FINISHED);
}

TEST_F(HedgeUpdateTest, ASwitchedScreenHandsTheScreenerToTheOnBallDefender) {
    world_.MatchUp(0);
    world_.MatchUp(1);
    BHV_HELPHEDGE hedge(helper(), handler(), screener(), 1);
    TeamAi_SetGuardMode(helper()->team, 3);
    MvsStateTypes_Set(screener(), 42);  // the on-ball defender ran into the pick
    EXPECT_EQ(hedge.Update(helper()), BHV_RESULT_FINISHED);
    EXPECT_EQ(AI_GetMatchupOpponent(world_.Defender(0)), screener());
}

TEST_F(HedgeUpdateTest, TrapOnHedgeTurnsTheRecoverIntoADoubleTeam) {
    world_.MatchUp(0);
    BHV_HELPHEDGE hedge(helper(), handler(), screener(), 1);
    hedge.mode = 2;
    hedge.team_word = 1;
    EXPECT_EQ(hedge.Update(helper()), 0);
    EXPECT_EQ(hedge.mode, 6);
    EXPECT_EQ(TeamAi_GetDoubleTeamState(helper()->team), TEAMAI_DOUBLE_TEAM_RUNNING);
    EXPECT_TRUE(Bhv_HasDoubleTeam(helper(), 0));
    EXPECT_EQ(hedge.Update(helper()), BHV_RESULT_FINISHED) << "phase 6 is over";
}

TEST_F(HedgeUpdateTest, RecoverEndsAtItsPhaseEndWithoutATrap) {
    world_.MatchUp(0);
    BHV_HELPHEDGE hedge(helper(), handler(), screener(), 1);
    hedge.mode = 2;
    hedge.team_word = 0;
    hedge.deadline = 100.5f;
    helper()->position = screener()->position;
    EXPECT_EQ(hedge.Update(helper()), 0);
    world_.SetTime(100.6);
    EXPECT_EQ(hedge.Update(helper()), BHV_RESULT_FINISHED);
}

}  // namespace
