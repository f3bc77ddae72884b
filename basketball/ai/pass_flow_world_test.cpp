// A pass played through the started game world with the built clips: the
// passer picks his receiver and the chest pass, the release token puts the
// ball into flight and the receiver's catch state takes it at the planned
// catch point.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/anm_package_testing.h"
#include "basketball/ai/bhv_catch.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/pass_launch.h"
#include "basketball/ai/pass_start.h"
#include "basketball/ai/contact_anim.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/mvs_catch_states.h"
#include "basketball/ai/mvs_pass_states.h"
#include "basketball/ai/pass_anim_table.h"
#include "basketball/ai/pass_clip_testing.h"
#include "basketball/ai/mvs_requests.h"
#include "basketball/ai/pass_start_services.h"
#include "basketball/ai/world_start.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "common/lockstep/lockstep.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr float kPassFlowFrame = 1.0f / 60.0f;

class PassFlowWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // The online rule: a fixed number of tries, no clock.
        Lockstep_SetOnline(true);
        KZRandom_Seed(AI_GetRandom(), 39u);
        if (!package_.Loaded()) GTEST_SKIP() << "qbl_animations.iff was not built";
        // The rows take their clips straight from the package, which stays
        // out of the resource directory: a world that ran with the package
        // in the directory leaves the next world of the process different.
        ASSERT_TRUE(PassClips_Prepare(package_));
        AI_SetGameBall(scene_.ball);
        for (int32_t i = 0; i < 10; ++i)
            scene_.players[i]->position = {-700.0f + 150.0f * i, 0.0f, i % 2 ? -900.0f : -1300.0f, 1.0f};
        pg_ = scene_.players[0];
        sg_ = scene_.players[2];
        pg_->position = {0.0f, 0.0f, 0.0f, 1.0f};
        sg_->position = {0.0f, 0.0f, 600.0f, 1.0f};
        Mvs_SetActorDirection(pg_, 0);
        Mvs_SetActorDirection(sg_, 0x8000);
        scene_.DropBall(0.0f, 130.0f, 0.0f);
        scene_.ball->AttachPropToActor(pg_);
        scene_.ball->holder = pg_;
        scene_.ball->state = AIBALL_STATE_HELD;
    }
    void TearDown() override {
        if (scene_.ball->owner) scene_.ball->DetachPropFromActor();
        AI_SetGameBall(nullptr);
        Ball_SetPassReceiver(nullptr);
        Pass_ResetChain();
        PassStart_ResetAnswers();
        Lockstep_SetOnline(false);
        PassClips_Release();
        // A walk-the-dog pass completes an inbound, which hands the ball to
        // the other end: the next tests start with the offense toward +z.
        GameFlow_ResetFacts();
    }

    ANM_TEST_PACKAGE package_{"PASSFLOW:"};
    AI_TEST_SCENE scene_{10};
    // The point guard's controller asks for a pass with the selector.
    void RequestPass(int32_t selector) {
        ASSERT_NE(pg_->controller, nullptr);
        pg_->controller->input.request = selector;
        pg_->controller->input.requestArgument = 0;
        Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(MVS_PASS_STATE::Create(pg_)), 0);
    }

    AI_ACTOR* pg_ = nullptr;
    AI_ACTOR* sg_ = nullptr;
};

TEST_F(PassFlowWorld, ChestPassLeavesAtItsTokenAndIsCaughtAtThePlannedPoint) {
    AI_CLOCK* clock = AI_GetGameClock();
    const double start = clock->time;
    // The passer's controller asks for a pass; the pass state's start
    // chooses the receiver and the animation.
    RequestPass(1);
    PassData* data = Mvs_GetPassData(pg_);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->receiver, sg_);
    const KZVECTOR4 catch_point = data->target;
    const double release = data->release_time;
    const double arrival = data->arrival_time;
    EXPECT_NEAR(release - start, 0.25, 1e-4);  // the chest pass's token
    EXPECT_GE(arrival - release, 0.1);
    ASSERT_NE(Mvs_GetCatchPlan(sg_), nullptr);

    double released_at = -1.0, caught_at = -1.0;
    KZVECTOR4 ball_at_catch{};
    for (int frame = 0; frame < 180 && caught_at < 0.0; ++frame) {
        scene_.world->Update(kPassFlowFrame);
        if (released_at < 0.0 && scene_.ball->state == AIBALL_STATE_PASS) {
            released_at = clock->time;
            EXPECT_EQ(scene_.ball->owner, nullptr);
            EXPECT_EQ(GameFlow_GetState()->last_passer, pg_) << "the release ran the pass fan-out";
        }
        if (scene_.ball->holder == sg_) {
            caught_at = clock->time;
            ball_at_catch = scene_.ball->body.GetState().position;
        }
    }
    ASSERT_GT(released_at, 0.0) << "the ball never left the passer's hands";
    EXPECT_NEAR(released_at, release, kPassFlowFrame + 1e-4);
    ASSERT_GT(caught_at, 0.0) << "the receiver never held the ball";
    EXPECT_NEAR(caught_at, arrival, 2.0 * kPassFlowFrame);
    EXPECT_GE(caught_at - released_at, 0.4);
    const float dx = ball_at_catch.x - catch_point.x, dy = ball_at_catch.y - catch_point.y,
                dz = ball_at_catch.z - catch_point.z;
    EXPECT_LT(std::sqrt(dx * dx + dy * dy + dz * dz), 45.72f);
    EXPECT_EQ(AI_GetActorBall(sg_), scene_.ball);
}

TEST_F(PassFlowWorld, APassArrivingWithinAFrameIsInTheReceiversHandsAtTheReleaseToken) {
    RequestPass(1);
    PassData* data = Mvs_GetPassData(pg_);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->receiver, sg_);
    data->arrival_time = data->release_time;
    const double release = data->release_time;
    AI_CLOCK* clock = AI_GetGameClock();
    for (int frame = 0; frame < 120 && scene_.ball->holder == pg_; ++frame) scene_.world->Update(kPassFlowFrame);
    EXPECT_NEAR(clock->time, release, kPassFlowFrame + 1e-4);
    EXPECT_EQ(scene_.ball->holder, sg_);
    EXPECT_EQ(AI_GetActorBall(sg_), scene_.ball);
}

TEST_F(PassFlowWorld, APassWhoseSearchesAllFailIsDroppedAndTheBallStaysWithThePasser) {
    PassStart_GetAnswers()->failing_searches = PASS_SEARCH_MAIN | PASS_SEARCH_RETRY | PASS_SEARCH_FALLBACK;
    RequestPass(1);
    // The null state settles him in his default state at once: no pass
    // state is left.
    MVS_STATE* state = Mvs_GetCurrentState(pg_);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->IsKindOf(MVS_PASS_BASE_STATE::ClassId), nullptr);
    EXPECT_EQ(Mvs_GetPassData(pg_), nullptr);
    bool dropped = false;
    for (int32_t i = 0; i < AiTrace_GetCount(); ++i)
        dropped |= std::string(AiTrace_GetEntry(i)->name) == "MVS_InitiatePass: no pass animation";
    EXPECT_TRUE(dropped);
    EXPECT_EQ(pg_->motion_data->flags & MVS_FLAG_REQUEST_LOCK, 0u);
    for (int frame = 0; frame < 60; ++frame) scene_.world->Update(kPassFlowFrame);
    EXPECT_EQ(scene_.ball->holder, pg_);
    EXPECT_NE(scene_.ball->state, AIBALL_STATE_PASS);
}

TEST_F(PassFlowWorld, WhenTheFirstSearchFailsTheRetryPassesAsAChestPass) {
    PassStart_GetAnswers()->failing_searches = PASS_SEARCH_MAIN;
    RequestPass(2);  // a bounce pass asked for
    PassData* data = Mvs_GetPassData(pg_);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->valid, 1);
    EXPECT_EQ(data->style, 2);
    EXPECT_EQ(data->selector, 2);
}

TEST_F(PassFlowWorld, SelectorEightOnlyFakes) {
    RequestPass(PASS_SELECTOR_FAKE);
    MVS_STATE* state = Mvs_GetCurrentState(pg_);
    ASSERT_NE(state, nullptr);
    EXPECT_NE(state->IsKindOf(MVS_FAKE_PASS_STATE::ClassId), nullptr);
    for (int frame = 0; frame < 90; ++frame) scene_.world->Update(kPassFlowFrame);
    EXPECT_EQ(scene_.ball->holder, pg_);
    EXPECT_NE(scene_.ball->state, AIBALL_STATE_PASS);
}

TEST_F(PassFlowWorld, APassDuringAMoveThatMustFinishWaitsAndStartsWhenItEnds) {
    PassStart_GetAnswers()->must_finish_move = 1;
    const float rate = pg_->animator->primary.rate;
    RequestPass(1);
    MVS_STATE* state = Mvs_GetCurrentState(pg_);
    ASSERT_NE(state, nullptr);
    ASSERT_NE(state->IsKindOf(MVS_PASS_WAIT_STATE::ClassId), nullptr);
    EXPECT_FLOAT_EQ(pg_->animator->primary.rate, rate * 1.2f);
    EXPECT_NE(pg_->motion_data->flags & MVS_FLAG_REQUEST_LOCK, 0u);
    AI_QBL_ACTOR* receiver = sg_->AsQblActor();
    EXPECT_TRUE(Bhv_IsTopBehaviour(Bhv_GetStack(receiver), Bhv_IsCatchWait));
    scene_.world->Update(kPassFlowFrame);  // still inside the move
    EXPECT_NE(Mvs_GetCurrentState(pg_)->IsKindOf(MVS_PASS_WAIT_STATE::ClassId), nullptr);

    PassStart_GetAnswers()->must_finish_move = 0;
    scene_.world->Update(kPassFlowFrame);
    PassData* data = Mvs_GetPassData(pg_);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->receiver, sg_);
    EXPECT_EQ(data->valid, 1);
    EXPECT_FALSE(Bhv_IsTopBehaviour(Bhv_GetStack(receiver), Bhv_IsCatchWait));
}

TEST_F(PassFlowWorld, AWalkTheDogPassHandsTheBallOverAtTheRelease) {
    MVS_StartWalkTheDogPass(pg_, sg_);
    ASSERT_NE(Mvs_GetCurrentState(pg_)->IsKindOf(MVS_WALK_THE_DOG_PASS_STATE::ClassId), nullptr);
    PassData* data = Mvs_GetPassData(pg_);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->style, 1);
    EXPECT_NEAR(data->arrival_time - data->release_time, 5.0, 1e-4);
    ASSERT_TRUE(MVS_LaunchPass(pg_));
    EXPECT_EQ(scene_.ball->holder, sg_);
    EXPECT_NE(scene_.ball->state, AIBALL_STATE_PASS);
}

}  // namespace
