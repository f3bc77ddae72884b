// Rating blends, the game tension of a team and the play-call upkeep.
#include <cstdint>

#include <gtest/gtest.h>

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/bhv_defense_test_scene.h"
#include "basketball/ai/bhv_screen.h"
#include "basketball/ai/bhv_services.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/rating_blends.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

TEST(RatingBlend, FallingTermTopsOutForWholeNumberInputs) {
    // k = 0 (every rating but a perfect one): the term is 0.99; k = 1: 0.
    struct CASE {
        int32_t k;
        float expected;
    };
    for (const CASE& c : {CASE{0, 0.495f}, CASE{1, 0.0f}, CASE{-3, 0.495f}}) {
        EXPECT_NEAR(Player_GetBlendedRating(nullptr, c.k), c.expected, 1e-5f) << c.k;
    }
}

class GameTensionTest : public ::testing::Test {
protected:
    GameTensionTest() {
        Team_ResetGameTension();
        GameType_StartNormalGame();
        GameType_SetGameState(10);
    }
    ~GameTensionTest() override {
        Team_ResetGameTension();
        GameType_DestroyCurrent();
        TeamAi_SetPhase(0);
    }
    BHV_DEFENSE_TEST_SCENE world;
};

TEST_F(GameTensionTest, LateGameRulesInOrder) {
    struct CASE {
        int32_t margin;
        float seconds;
        int32_t previous;
        int32_t level;
    };
    const CASE cases[] = {
        {-13, 300, 0, 0}, {-13, 300, 1, 1}, {-16, 300, 1, 1}, {-17, 300, 1, 0},
        {0, 100, 0, 3},   {7, 100, 0, 1},   {4, 80, 0, 2},    {4, 100, 3, 3},
        {5, 25, 0, 2},    {5, 25, 3, 3},    {7, 80, 2, 2},    {7, 80, 0, 1},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(Team_GetLateGameTension(c.margin, c.seconds, c.previous), c.level)
            << c.margin << " " << c.seconds << " " << c.previous;
}

TEST_F(GameTensionTest, BreakawayWhenEveryDefenderTrailsTheBall) {
    AI_TEAM* offense = AI_GetTeam(0);
    const float basket = CourtGeometry_Get()->BasketZ;
    for (int32_t n = 0; n < 5; ++n) world.Place(world.Defender(n), 0, -200.0f);
    // The ball handler is on his way: the breakaway is stamped.
    world.Place(world.Attacker(0), 0, basket - 600);
    world.scene.ball->AttachPropToActor(world.Attacker(0));
    AI_GetGameBall()->body.position = KZVECTOR4{0, 100, basket - 600, 1};
    TeamAi_SetPhase(1);
    EXPECT_EQ(Team_GetGameTension(offense), 3);
    // Within two seconds the margin is wider and the phase no longer matters.
    TeamAi_SetPhase(0);
    world.Place(world.Defender(0), 0, basket - 500);  // 500 + 152.4 >= 600
    EXPECT_EQ(Team_GetGameTension(offense), 3);
    world.SetTime(103.0);
    EXPECT_NE(Team_GetGameTension(offense), 3);
    // The defending team is never on a breakaway.
    EXPECT_NE(Team_GetGameTension(AI_GetTeam(1)), 3);
}

TEST(RatingCalls, BallScreenLetterOtherThanTheFourLeavesAFreshCall) {
    BHV_DEFENSE_TEST_SCENE world;
    Calls_Reset();
    // Nobody screens: nothing happens.
    Calls_ApplyBallScreenLetter('s');
    EXPECT_FALSE(Calls_GetBallScreenState()->active);
    AI_REF_PTR<BHV_BASE> screen(AI_New<BHV_BALLSCREEN>(nullptr, nullptr, 0, 0, 0, 0));
    ASSERT_TRUE(screen);
    Bhv_PushActorBehaviour(world.Attacker(2), screen);
    Calls_ApplyBallScreenLetter('x');
    EXPECT_TRUE(Calls_GetBallScreenState()->active);
    EXPECT_EQ(Calls_GetBallScreenState()->screener, world.Attacker(2));
    EXPECT_FLOAT_EQ(Calls_GetBallScreenState()->callTime, 100.0f);
    Calls_ApplyBallScreenLetter('t');
    EXPECT_FALSE(Calls_GetBallScreenState()->active);
    auto* top = Bhv_GetTopAs<BHV_BALLSCREEN>(world.Attacker(2));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->finish_kind, 3);
    EXPECT_EQ(top->type3_flag, 1);
    Calls_Reset();
}

TEST(RatingCalls, UserCallEndsWhenTheHandlerOrStateChanges) {
    BHV_DEFENSE_TEST_SCENE world;
    GameType_StartNormalGame();
    GameType_SetGameState(10);
    Calls_Reset();
    world.scene.ball->AttachPropToActor(world.Attacker(0));
    *Calls_GetUserRecord(0) = CALLS_USER_RECORD{world.Attacker(0), nullptr, AI_GetTeam(0), 10, 1, {0, 0}};
    Calls_Update();
    EXPECT_EQ(Calls_GetUserRecord(0)->kind, 1);
    GameType_SetGameState(8);
    Calls_Update();
    EXPECT_EQ(Calls_GetUserRecord(0)->kind, 0);
    *Calls_GetUserRecord(0) = CALLS_USER_RECORD{world.Attacker(1), nullptr, AI_GetTeam(0), 8, 2, {0, 0}};
    Calls_Update();
    EXPECT_EQ(Calls_GetUserRecord(0)->kind, 0);
    Calls_Reset();
    GameType_DestroyCurrent();
}

}  // namespace
