// The ball against the players' bodies within one physics step: who is
// tested, what a touch does, and the game states in which nothing is.
#include <gtest/gtest.h>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/ai_trace_testing.h"
#include "basketball/ai/ball_actor_contact.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/physics_body.h"

namespace {

constexpr float kContactStep = 1.0f / 60.0f;

class BallContactTest : public ::testing::Test {
protected:
    BallContactTest() : scene_(4) {
        scene_.StartLivePlay();
        for (AI_PLAYER* player : scene_.players) {
            Col_CreateActorCollisionData(player);
            player->position = KZVECTOR4{1000.0f, 0, static_cast<float>(player->actor_id) * 300.0f, 1};
        }
        toucher_ = scene_.players[1];  // the defence's
        toucher_->position = KZVECTOR4{0, 0, 0, 1};
        toucher_->direction = 0;
        Ball_SetPassReceiver(nullptr);
        AiTrace_Clear();
    }
    ~BallContactTest() override {
        Ball_SetPassReceiver(nullptr);
        scene_.EndLivePlay();
    }

    // The ball's course in one step from `from` to `to`.
    float Step(const KZVECTOR4& from, const KZVECTOR4& to) {
        const KZVECTOR4 velocity{(to.x - from.x) / kContactStep, (to.y - from.y) / kContactStep,
                                 (to.z - from.z) / kContactStep, 0};
        PhysicsBody_SetState(&scene_.ball->body, PHYSICS_BODY_STATE{from, {0, 0, 0, 1}, velocity, {}});
        start_ = scene_.ball->body;
        end_ = scene_.ball->body;
        PhysicsBody_SetState(&end_, PHYSICS_BODY_STATE{to, {0, 0, 0, 1}, velocity, {}});
        return scene_.ball->CheckStep(kContactStep, &end_, &start_);
    }
    // Toward the toucher's chest from in front of him.
    float StepIntoChest() { return Step({0, 135, 40, 1}, {0, 135, 25, 1}); }

    AI_TEST_SCENE scene_;
    AI_PLAYER* toucher_ = nullptr;
    PHYSICS_BODY start_;
    PHYSICS_BODY end_;
};

TEST_F(BallContactTest, ALooseBallGlancesOffTheChestAtTheMomentOfTheTouch) {
    scene_.ball->state = AIBALL_STATE_LOOSE;
    const float time = StepIntoChest();
    // The chest (20 cm) plus the ball's radius is met 31.9 cm out: 8.1 of 15 cm.
    EXPECT_NEAR(time, kContactStep * (40.0f - 31.93f) / 15.0f, 1e-4f);
    EXPECT_EQ(scene_.ball->handled_contact, 1);
    EXPECT_EQ(scene_.ball->state, AIBALL_STATE_LOOSE);
    EXPECT_GT(end_.linear_velocity.z, 0.0f) << "the ball comes back off the body";
    EXPECT_EQ(scene_.ball->last_player, toucher_);
    // The touch is handled once per step.
    EXPECT_EQ(scene_.ball->CheckStep(kContactStep, &end_, &start_), kContactStep);
}

TEST_F(BallContactTest, APathPastTheBodyOrAnActorWithoutRecordKeepsTheWholeStep) {
    scene_.ball->state = AIBALL_STATE_LOOSE;
    EXPECT_EQ(Step({0, 260, 40, 1}, {0, 260, 25, 1}), kContactStep) << "over his head";
    delete toucher_->collision;
    toucher_->collision = nullptr;
    EXPECT_EQ(StepIntoChest(), kContactStep) << "nobody may touch without a record";
    EXPECT_EQ(scene_.ball->handled_contact, 0);
}

TEST_F(BallContactTest, BodiesMeetTheBallOnlyInThePlayingStates) {
    struct CASE {
        int32_t game_state;
        int32_t ball_state;
        bool touched;
    };
    const CASE cases[] = {
        {10, AIBALL_STATE_LOOSE, true},       {8, AIBALL_STATE_LOOSE, true},
        {14, AIBALL_STATE_LOOSE, true},       {9, AIBALL_STATE_LOOSE, false},
        {7, AIBALL_STATE_LOOSE, false},       {7, AIBALL_STATE_JUMP_TOSS, true},
        {16, AIBALL_STATE_LOOSE, false},
    };
    for (const CASE& c : cases) {
        GameType_SetGameState(c.game_state);
        scene_.ball->handled_contact = 0;
        scene_.ball->state = c.ball_state;
        EXPECT_EQ(StepIntoChest() < kContactStep, c.touched) << c.game_state << " " << c.ball_state;
    }
}

TEST_F(BallContactTest, APassIsTouchedByItsReceiverAnywhereAndByOthersOnlyWithAHand) {
    scene_.ball->state = AIBALL_STATE_PASS;
    EXPECT_EQ(StepIntoChest(), kContactStep) << "a chest in the way is not an interception";
    // The right hand hangs 24 cm to his right, 16 cm ahead, 95 cm up.
    scene_.ball->handled_contact = 0;
    EXPECT_LT(Step({24, 95, 40, 1}, {24, 95, 20, 1}), kContactStep);
    scene_.ball->state = AIBALL_STATE_PASS;
    scene_.ball->handled_contact = 0;
    Ball_SetPassReceiver(toucher_);
    EXPECT_LT(StepIntoChest(), kContactStep);
}

TEST_F(BallContactTest, ARestrictionIgnoresItsPartsUntilItEnds) {
    scene_.ball->state = AIBALL_STATE_LOOSE;
    AI_BALL_CONTACT_RECORD* record = AI_GetBallContactRecord(toucher_);
    record->restriction_count = 1;
    record->restricted_ignored_parts = 0xFFFFFFFFu;
    EXPECT_EQ(StepIntoChest(), kContactStep);
    record->restriction_count = 0;
    record->restriction_end_time = Bhv_GetGameTime() + 1.0f;
    EXPECT_EQ(StepIntoChest(), kContactStep) << "a restriction time still in the future";
    record->restriction_end_time = 0.0f;
    EXPECT_LT(StepIntoChest(), kContactStep);
}

TEST_F(BallContactTest, AGiveOnContactCallbackTakesTheBallIntoTheHands) {
    scene_.ball->state = AIBALL_STATE_LOOSE;
    AI_InstallGiveOnContact(AI_GetBallContactRecord(toucher_), 0xFFFFFFFFu);
    EXPECT_LT(StepIntoChest(), kContactStep);
    EXPECT_EQ(scene_.ball->holder, toucher_);
    EXPECT_EQ(scene_.ball->state, AIBALL_STATE_HELD);
}

TEST_F(BallContactTest, AFootTouchInLivePlayIsAKickedBall) {
    scene_.ball->state = AIBALL_STATE_LOOSE;
    // Rolling along the floor into his left foot (12 cm to his left, 6 ahead).
    EXPECT_LT(Step({12, 12, 40, 1}, {12, 12, 24, 1}), kContactStep);
    EXPECT_TRUE(AiTrace_HasCall("EVT_KickedBallViolation"));
    AiTrace_Clear();
    scene_.ball->handled_contact = 0;
    scene_.ball->state = AIBALL_STATE_LOOSE;
    EXPECT_LT(StepIntoChest(), kContactStep);
    EXPECT_FALSE(AiTrace_HasCall("EVT_KickedBallViolation")) << "a chest is no foot";
}

TEST_F(BallContactTest, TheReleaserDoesNotMeetTheBallHeJustLetGo) {
    scene_.ball->AttachToPlayer(toucher_);
    scene_.ball->SetState(AIBALL_STATE_LOOSE);
    EXPECT_EQ(StepIntoChest(), kContactStep);
}

TEST_F(BallContactTest, AnExposedCarriedBallIsKnockedLooseByAKnockLoosePart) {
    AI_PLAYER* carrier = scene_.players[0];
    carrier->position = KZVECTOR4{0, 0, 200, 1};
    scene_.ball->AttachToPlayer(carrier);
    ASSERT_EQ(scene_.ball->holder, carrier);
    scene_.ball->flags |= AIBALL_FLAG_EXPOSED;
    scene_.ball->knock_loose_mask = 0;
    EXPECT_EQ(StepIntoChest(), kContactStep) << "no part of his may knock it";
    EXPECT_EQ(scene_.ball->holder, carrier);
    scene_.ball->knock_loose_mask = 1 << BALL_CONTACT_PART_TORSO;
    EXPECT_LT(StepIntoChest(), kContactStep);
    EXPECT_EQ(scene_.ball->holder, nullptr);
    EXPECT_EQ(scene_.ball->state, AIBALL_STATE_LOOSE);
}

}  // namespace
