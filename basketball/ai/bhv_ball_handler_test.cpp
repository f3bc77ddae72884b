#include "basketball/ai/bhv_ball_handler.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_offense_decision.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/bhv_utility.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

// A behaviour that counts its Ends, to tell a replace from a pop.
class BALL_HANDLER_TEST_MARKER : public BHV_BASE {
    KZ_CLASS("BALL_HANDLER_TEST_MARKER", BHV_BASE)

    int32_t Update(AI_QBL_ACTOR* actor) override { return (void)actor, 0; }
    void End(AI_QBL_ACTOR* actor) override { (void)actor, ++ends; }
    int32_t ends = 0;
};

class BallHandlerBehaviours : public ::testing::Test {
protected:
    void SetUp() override {
        CourtGeometry_Set(CourtGeometry_Get(), COURT_KIND_STANDARD);
        GameType_StartNormalGame();
        GameType_SetGameState(10);
        AI_SetNewPlayerKind(AI_KIND_COURT_PLAYER);
        player_ = new AI_PLAYER(nullptr);
        receiver_ = new AI_PLAYER(nullptr);
        receiver_->position = {0, 0, 500, 1};
    }
    void TearDown() override {
        if (ball_.owner) ball_.DetachPropFromActor();
        delete receiver_;
        delete player_;
        GameType_DestroyCurrent();
    }
    BHV_STACK* Stack() { return player_->behaviour_data; }

    AI_PLAYER* player_ = nullptr;
    AI_PLAYER* receiver_ = nullptr;
    AI_BALL ball_;
};

TEST_F(BallHandlerBehaviours, KeepPassingIsPushedOnceAndOnlyWithTheBall) {
    EXPECT_EQ(Bhv_PushKeepPassing(player_, receiver_), 0) << "no ball";
    EXPECT_EQ(Stack()->depth, 0);
    ball_.AttachPropToActor(player_);
    EXPECT_EQ(Bhv_PushKeepPassingCommand(player_, receiver_), 1);
    auto* passing = static_cast<BHV_KEEPPASSING*>(Bhv_GetTopBehaviour(Stack()).Get());
    EXPECT_EQ(passing->pass_option, 1);
    EXPECT_EQ(passing->command_pass_flag, 1);
    EXPECT_EQ(passing->alley_oop_flag, 0);
    // A second request while one lies anywhere on the stack does nothing.
    Bhv_PushActorBehaviour(player_, AI_New<BALL_HANDLER_TEST_MARKER>());
    EXPECT_EQ(Bhv_PushKeepPassingOption(player_, receiver_, 2), 0);
    EXPECT_EQ(Stack()->depth, 2);
    EXPECT_TRUE(Bhv_IsKeepPassing(Stack()->stack[0]));
    EXPECT_FALSE(Bhv_IsTopKeepPassing(player_));
}

TEST_F(BallHandlerBehaviours, AWaitForTheBallIsReplacedInPlaceBelowTheTop) {
    Bhv_PushWaitForBall(player_, 0);
    AI_REF_PTR<BALL_HANDLER_TEST_MARKER> middle(AI_New<BALL_HANDLER_TEST_MARKER>());
    AI_REF_PTR<BALL_HANDLER_TEST_MARKER> top(AI_New<BALL_HANDLER_TEST_MARKER>());
    Bhv_PushActorBehaviour(player_, middle);
    Bhv_PushActorBehaviour(player_, top);
    Bhv_PushWaitForBall(player_, BHV_WAITFORBALL_STAY);
    ASSERT_EQ(Stack()->depth, 3);
    ASSERT_TRUE(Bhv_IsWaitForBall(Stack()->stack[0]));
    EXPECT_EQ(static_cast<BHV_WAITFORBALL*>(Stack()->stack[0].Get())->options, BHV_WAITFORBALL_STAY);
    EXPECT_EQ(Bhv_GetTopBehaviour(Stack()).Get(), top.Get());
    EXPECT_EQ(top->ends + middle->ends, 0);
}

TEST_F(BallHandlerBehaviours, ASecondWaitTimeLeavesTheControllerAlone) {
    Bhv_PushWaitTime(player_, 5.0f);
    player_->controller->input.stickSpeed = 0.7f;
    Bhv_PushWaitTime(player_, 5.0f);
    EXPECT_EQ(player_->controller->input.stickSpeed, 0.7f);
    EXPECT_EQ(Stack()->depth, 1);
    EXPECT_TRUE(Bhv_IsWaitingOrBusy(player_));
}

TEST_F(BallHandlerBehaviours, WaitWithBallFinishesOnceTheBallHasGone) {
    ball_.AttachPropToActor(player_);
    player_->controller->input.request = 9;
    player_->controller->input.stickSpeed = 0.5f;
    EXPECT_EQ(Bhv_PushWaitWithBall(player_), 1);
    EXPECT_EQ(player_->controller->input.request, 0);
    EXPECT_EQ(player_->controller->input.stickSpeed, 0.0f);
    EXPECT_TRUE(Bhv_IsTopWaitWithBall(player_));
    Bhv_HandleFrameUpdate(player_, Stack());
    EXPECT_EQ(Stack()->depth, 1);
    ball_.DetachPropFromActor();
    Bhv_HandleFrameUpdate(player_, Stack());
    EXPECT_EQ(Stack()->depth, 0);
}

TEST_F(BallHandlerBehaviours, SittingEndsThreeToFiveSecondsLater) {
    KZRandom_Seed(KZRandom_GetGlobal(), 3);
    for (int32_t i = 0; i < 50; ++i) {
        const BHV_SITTING sitting(100.0f);
        EXPECT_GE(sitting.end_time, 103.0f);
        EXPECT_LT(sitting.end_time, 105.0f);
    }
}

TEST_F(BallHandlerBehaviours, ShotFakeCountsAndStampsTheTime) {
    KZRandom_Seed(KZRandom_GetGlobal(), 5);
    bool saw_two = false;
    for (int32_t i = 0; i < 20; ++i) {
        const BHV_SHOTFAKE fake(player_, 0);
        EXPECT_TRUE(fake.fake_count == 1 || fake.fake_count == 2);
        saw_two = saw_two || fake.fake_count == 2;
    }
    EXPECT_TRUE(saw_two);
    EXPECT_EQ(BHV_SHOTFAKE(player_, 1).fake_count, 1) << "a forced fake fakes once";
    EXPECT_EQ(Bhv_PushShotFake(player_, 1), 1);
    Bhv_CountShotFake(player_);
    Bhv_CountShotFake(player_);
    EXPECT_EQ(static_cast<BHV_SHOTFAKE*>(Bhv_GetTopBehaviour(Stack()).Get())->fake_counter, 2);
}

TEST_F(BallHandlerBehaviours, BallSupportSpotsFollowTheBallsSide) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    AI_SetGameBall(&ball_);
    PhysicsBody_SetState(&ball_.body, PHYSICS_BODY_STATE{{-300, 100, 0, 1}, {0, 0, 0, 1}, {}, {}});
    player_->position = {0, 0, -300, 1};
    const int32_t d = AI_GetActorAttackDirection(player_);
    const KZVECTOR4 spot = Offense_ComputeBallSupportSpot(player_, 3);
    EXPECT_FLOAT_EQ(spot.x, -(court->HalfWidth - 213.36f));
    EXPECT_FLOAT_EQ(spot.z, 426.72f * static_cast<float>(d));
    // Kind 0 stands 182.88 cm from the ball toward the player.
    const KZVECTOR4 near = Offense_ComputeBallSupportSpot(player_, 0);
    EXPECT_NEAR(std::sqrt((near.x + 300) * (near.x + 300) + near.z * near.z), 182.88f, 0.01f);
    // The push computes the spot from the position's support kind, once.
    player_->position_slot = 2;
    Offense_SetBallSupportKind(2, 3);
    Bhv_PushBallSupport(player_);
    Bhv_PushBallSupport(player_);
    ASSERT_EQ(Stack()->depth, 1);
    EXPECT_FLOAT_EQ(static_cast<BHV_BALLSUPPORT*>(Stack()->stack[0].Get())->support_spot.x, spot.x);
    Offense_SetBallSupportKind(2, 0);
    AI_SetGameBall(nullptr);
}

TEST_F(BallHandlerBehaviours, TheCornerThreeBeginsJustBeyondItsLine) {
    struct CASE {
        float x;
        bool corner;
    };
    for (const CASE& c : {CASE{670.56f, false}, CASE{670.6f, true}, CASE{-700.0f, true}, CASE{600.0f, false}}) {
        EXPECT_EQ(Offense_IsCornerThreeSpot({c.x, 0, 1200, 1}, 1), c.corner) << c.x;
        EXPECT_FALSE(Offense_IsCornerThreeSpot({c.x, 0, 1200, 1}, -1)) << "the other end " << c.x;
    }
}

TEST_F(BallHandlerBehaviours, PushesKeepDuplicatesOffTheStack) {
    struct CASE {
        const char* name;
        void (*push)(AI_QBL_ACTOR*);
        BHV_PREDICATE predicate;
    };
    const CASE cases[] = {
        {"get out of key", Bhv_PushGetOutOfKey, Bhv_IsGetOutOfKey},
        {"come get ball", Bhv_PushComeGetBall, Bhv_IsComeGetBall},
        {"sitting support", Bhv_PushSittingSupport, Bhv_IsSittingSupport},
        {"finish scoring move", Bhv_PushFinishScoringMove, Bhv_IsFinishScoringMove},
    };
    for (const CASE& c : cases) {
        Bhv_PopBehavioursTo(player_, 0);
        c.push(player_);
        c.push(player_);
        EXPECT_EQ(Stack()->depth, 1) << c.name;
        EXPECT_TRUE(Bhv_IsActorTopBehaviour(player_, c.predicate)) << c.name;
    }
    // Leaving the key counts for an AI-driven player only while on his stack.
    Bhv_PopBehavioursTo(player_, 0);
    EXPECT_FALSE(Bhv_IsAiLeavingKey(player_));
    Bhv_PushGetOutOfKey(player_);
    EXPECT_TRUE(Bhv_IsAiLeavingKey(player_));
    EXPECT_TRUE(Bhv_HasOffBallMove(player_));
    EXPECT_TRUE(Bhv_IsTopUnflagged20(player_));
}

TEST_F(BallHandlerBehaviours, FinishingAScoringMoveReleasesTheMoveLock) {
    player_->motion_data->flags |= MVS_FLAG_REQUEST_LOCK;
    Bhv_PushFinishScoringMove(player_);
    // Outside a shot it is done at once, and its End frees the motion.
    Bhv_HandleFrameUpdate(player_, Stack());
    EXPECT_EQ(Stack()->depth, 0);
    EXPECT_EQ(player_->motion_data->flags & MVS_FLAG_REQUEST_LOCK, 0u);
}

TEST_F(BallHandlerBehaviours, EndingAWalkStopsTheSprintAndKeepsTheCommand) {
    Bhv_PushMoveToPoint(player_, {0, 0, 900, 1}, 0, 1, 0, 0, 0.0f);
    ASSERT_TRUE(Bhv_IsTopMoveToPoint(player_));
    KZVECTOR4 target{};
    ASSERT_TRUE(Bhv_GetMoveToPointTarget(player_, &target));
    EXPECT_FLOAT_EQ(target.z, 900.0f);
    CON_COMMAND& command = player_->controller->input;
    command.inputFlags |= CON_COMMAND_SPRINT;
    command.stickSpeed = 0.6f;
    player_->controller->aiOverride |= 0x2u;
    Bhv_PopTopBehaviour(player_);
    EXPECT_EQ(command.inputFlags & CON_COMMAND_SPRINT, 0u);
    EXPECT_EQ(player_->controller->aiOverride & 0x2u, 0u);
    EXPECT_EQ(Stack()->saved_command.stickSpeed, 0.6f);
    EXPECT_EQ(Stack()->saved_command.inputFlags & CON_COMMAND_SPRINT, 0u);
}

}  // namespace
