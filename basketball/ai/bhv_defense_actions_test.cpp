#include "basketball/ai/bhv_defense_actions.h"

#include <gtest/gtest.h>

#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/bhv_defense_test_scene.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/mvs_shot_queries.h"
#include "basketball/ai/mvs_shot_readiness.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"

namespace {

class DefenseActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        basket_ = AI_GetTeamBasketPosition(shooter());
        for (int32_t attribute : {6, 8, 10, 74, 75, 76, 79}) shooter()->attribute_cache[attribute] = 0.8f;
        blocker()->attribute_cache[27] = 0.9f;
        blocker()->attribute_cache[129] = 0.1f;
    }
    void TearDown() override {
        MvsShotQueries_Clear();
        MvsShotReadiness_Clear();
    }
    AI_PLAYER* shooter() { return world_.Attacker(0); }
    AI_PLAYER* blocker() { return world_.Defender(0); }
    void ShotFrom(float distance) {
        shooter()->position = {basket_.x, 0, basket_.z - distance, 1};
        blocker()->position = {basket_.x, 0, basket_.z - distance + 100.0f, 1};
    }
    // How many of `tries` decisions are positive.
    int32_t Positives(int32_t attempt, int32_t tries) {
        int32_t yes = 0;
        for (int32_t i = 0; i < tries; ++i) yes += AI_DecideBlockAttempt(blocker(), shooter(), attempt);
        return yes;
    }

    BHV_DEFENSE_TEST_SCENE world_;
    BHV_LIVE_GAME game_;
    KZVECTOR4 basket_{};
};

TEST_F(DefenseActionsTest, AtTheBuzzerEveryBlockDecisionIsPositive) {
    ShotFrom(900.0f);  // beyond the range of any block otherwise
    EXPECT_EQ(Positives(0, 20), 0);
    GAMEFLOW_FACTS facts{4, 720.0f, 1.4f, 1, {0, 0}, 1.0f / 60.0f};
    GameFlow_SetFacts(facts);
    EXPECT_EQ(Positives(0, 20), 20);
    EXPECT_EQ(Positives(7, 20), 20) << "even a late attempt";
}

TEST_F(DefenseActionsTest, NoBlockBeyond838_2AndNoFifthAttempt) {
    ShotFrom(838.3f);
    EXPECT_EQ(Positives(0, 50), 0);
    ShotFrom(200.0f);
    EXPECT_GT(Positives(0, 200), 0);
    EXPECT_EQ(Positives(4, 200), 0);
    EXPECT_EQ(Positives(9, 50), 0);
}

TEST_F(DefenseActionsTest, LaterAttemptsOnTheSameShotAreRarer) {
    ShotFrom(300.0f);
    const int32_t first = Positives(0, 2000);
    const int32_t fourth = Positives(3, 2000);
    EXPECT_GT(first, fourth * 4);
}

TEST_F(DefenseActionsTest, ShooterSkillBlendsInsideTwiceOverOutside) {
    shooter()->attribute_cache[6] = 0.9f;
    shooter()->attribute_cache[74] = 0.3f;
    EXPECT_NEAR(AI_GetShooterSkillAtDistance(shooter(), 200.0f), (2.0f * 0.9f + 0.3f) / 3.0f, 1e-5f);
}

TEST_F(DefenseActionsTest, StealNotStartedAfterPointEightSecondsEnds) {
    world_.scene.ball->AttachPropToActor(shooter());
    shooter()->position = {0, 0, 0, 1};
    blocker()->position = {0, 0, 500, 1};  // far off: still approaching
    BHV_STEAL steal(shooter(), 0);
    EXPECT_EQ(steal.Update(blocker()), 0);
    world_.SetTime(100.79);
    EXPECT_EQ(steal.Update(blocker()), 0);
    world_.SetTime(100.81);
    EXPECT_EQ(steal.Update(blocker()), BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN);
    world_.scene.ball->DetachPropFromActor();
}

TEST_F(DefenseActionsTest, StealInReachIssuesOneRolledRequest) {
    world_.scene.ball->AttachPropToActor(shooter());
    shooter()->position = {0, 0, 0, 1};
    blocker()->position = {0, 0, 100, 1};
    blocker()->attribute_cache[23] = 0.25f;  // 30 % with the ball not exposed
    BHV_STEAL steal(shooter(), 0);
    EXPECT_EQ(steal.Update(blocker()), 0);
    EXPECT_EQ(blocker()->controller->input.request, 123);
    blocker()->controller->input.request = 0;
    EXPECT_EQ(steal.Update(blocker()), 0);
    EXPECT_EQ(blocker()->controller->input.request, 0) << "the request goes out once";
    world_.scene.ball->DetachPropFromActor();
    EXPECT_EQ(steal.Update(blocker()), BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN) << "the target lost the ball";
}

TEST_F(DefenseActionsTest, FoulBehaviourEndsAfterFiveSeconds) {
    world_.scene.ball->AttachPropToActor(shooter());
    shooter()->position = {0, 0, 0, 1};
    blocker()->position = {0, 0, 300, 1};
    BHV_INTENTIONALFOUL foul;
    EXPECT_EQ(foul.Update(blocker()), 0);
    EXPECT_TRUE(blocker()->controller->input.inputFlags & CON_COMMAND_SPRINT);
    world_.SetTime(105.0);
    EXPECT_EQ(foul.Update(blocker()), 0) << "exactly 5 s is not yet past";
    world_.SetTime(105.01);
    EXPECT_EQ(foul.Update(blocker()), BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN);
    world_.scene.ball->DetachPropFromActor();
}

TEST_F(DefenseActionsTest, FoulEndsAtOnceWhenEveryDefenderIsBehindAMovingHandler) {
    world_.scene.ball->AttachPropToActor(shooter());
    shooter()->position = {0, 0, 600, 1};
    shooter()->velocity = {0, 0, 500, 0};
    for (int32_t n = 0; n < 5; ++n) world_.Defender(n)->position = {100.0f * n, 0, 0, 1};
    BHV_INTENTIONALFOUL foul;
    EXPECT_EQ(foul.Update(blocker()), BHV_RESULT_FINISHED);
    world_.scene.ball->DetachPropFromActor();
}

TEST_F(DefenseActionsTest, BlockerJumpsAtTheReleaseAndBitesOnAFakeOnlyWhenHeDecidedTo) {
    world_.scene.ball->AttachPropToActor(shooter());
    ShotFrom(300.0f);
    const MVS_SHOT_DATA shot{1, 0};
    MvsShotQueries_SetShooting(shooter(), &shot);
    BHV_BLOCK block(blocker(), shooter(), 0, -1, 0);
    block.jump_delay = 0.0f;
    MvsShotReadiness_SetProgress(shooter(), 0.5f);
    blocker()->controller->input.request = 0;
    EXPECT_EQ(block.Update(blocker()), 0);
    EXPECT_NE(blocker()->controller->input.request, 125) << "not at the release yet";
    MvsShotReadiness_SetProgress(shooter(), 1.0f);
    EXPECT_EQ(block.Update(blocker()), 0);
    EXPECT_EQ(blocker()->controller->input.request, 125);
    EXPECT_EQ(block.jumped, 1);
    // In the air he keeps asking, and gives up a second later.
    for (int32_t i = 0; i < 70; ++i) block.Update(blocker());
    EXPECT_EQ(block.Update(blocker()), BHV_RESULT_FINISHED);
    // A pump fake: only a positive decision bites.
    MvsStateTypes_Set(shooter(), 45);
    BHV_BLOCK wary(blocker(), shooter(), 0, -1, 0);
    wary.bite = 0;
    EXPECT_EQ(wary.Update(blocker()), BHV_RESULT_FINISHED);
    BHV_BLOCK eager(blocker(), shooter(), 0, -1, 0);
    eager.bite = 1;
    EXPECT_EQ(eager.Update(blocker()), 0);
    EXPECT_EQ(eager.jumped, 1);
    MvsStateTypes_Set(shooter(), 0);
    world_.scene.ball->DetachPropFromActor();
}

TEST_F(DefenseActionsTest, ContestEndsWhenTheBallGoesLooseOrPlayStops) {
    world_.scene.ball->AttachPropToActor(shooter());
    BHV_BLOCK block(blocker(), shooter(), 0, -1, 0);
    GameType_SetGameState(14);
    EXPECT_EQ(block.Update(blocker()), BHV_RESULT_FINISHED);
    GameType_SetGameState(10);
    EXPECT_EQ(block.Update(blocker()), BHV_RESULT_FINISHED) << "a shooter who is not shooting";
    world_.scene.ball->DetachPropFromActor();
}

TEST_F(DefenseActionsTest, ChargeTakerPlantsOnTheDriveAndEndsOffTheLine) {
    world_.scene.ball->AttachPropToActor(shooter());
    ShotFrom(600.0f);
    blocker()->position = {basket_.x + 50.0f, 0, basket_.z - 300.0f, 1};
    BHV_TAKECHARGE charge(shooter(), 0);
    EXPECT_EQ(charge.Update(blocker()), 0);
    EXPECT_EQ(charge.spare_word, 1) << "50 cm off the drive counts as arrived";
    EXPECT_TRUE(blocker()->controller->input.inputFlags & 0x800u);
    // Behind the driver (more than 85 degrees off his line): no charge.
    blocker()->position = {basket_.x, 0, basket_.z - 800.0f, 1};
    EXPECT_EQ(charge.Update(blocker()), BHV_RESULT_FINISHED);
    world_.scene.ball->DetachPropFromActor();
    blocker()->position = {basket_.x + 50.0f, 0, basket_.z - 300.0f, 1};
    EXPECT_EQ(charge.Update(blocker()), BHV_RESULT_FINISHED) << "the driver lost the ball";
}

TEST_F(DefenseActionsTest, SafetyEndsWhenHisTeamGetsTheBall) {
    BHV_GUARDBREAK safety(KZVECTOR4{0, 0, 263, 1});
    world_.scene.ball->AttachPropToActor(world_.Defender(2));
    EXPECT_EQ(safety.Update(blocker()), BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN);
    world_.scene.ball->DetachPropFromActor();
    world_.scene.ball->AttachPropToActor(shooter());
    EXPECT_EQ(safety.Update(blocker()), 0);
    world_.scene.ball->DetachPropFromActor();
}


TEST_F(DefenseActionsTest, StealPassRunsThroughItsJumpAndEndsWithoutAPass) {
    BHV_STEALPASS jump(shooter(), KZVECTOR4{0, 0, 200, 1}, 0);
    // No pass in the air and the passer is not passing: nothing to jump.
    EXPECT_EQ(jump.Update(blocker()), BHV_RESULT_FINISHED);
    MvsStateTypes_Set(shooter(), 30);  // the passer is throwing
    EXPECT_EQ(jump.Update(blocker()), 0);
    MvsStateTypes_Set(blocker(), 39);  // in the steal-pass jump
    EXPECT_EQ(jump.Update(blocker()), 0);
    EXPECT_FLOAT_EQ(blocker()->controller->input.stickSpeed, 1.0f);
    MvsStateTypes_Set(blocker(), 0);
    EXPECT_EQ(jump.Update(blocker()), BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN) << "the jump is over";
    MvsStateTypes_Set(shooter(), 0);
}


TEST_F(DefenseActionsTest, StealThatReachedGivesWayToADefenseDelay) {
    world_.scene.ball->AttachPropToActor(shooter());
    Bhv_PushSteal(blocker(), shooter(), 0);
    BHV_STEAL steal(shooter(), 0);
    MvsStateTypes_Set(blocker(), 40);  // reaching
    EXPECT_EQ(steal.Update(blocker()), 0);
    EXPECT_EQ(steal.started, 1);
    MvsStateTypes_Set(blocker(), 0);
    EXPECT_EQ(steal.Update(blocker()), BHV_RESULT_RUN_AGAIN);
    EXPECT_TRUE(Bhv_FindActorBehaviour(blocker(), Bhv_IsClass<BHV_DEFENSEDELAY>));
    world_.scene.ball->DetachPropFromActor();
}

}  // namespace
