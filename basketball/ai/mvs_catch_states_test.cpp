#include "basketball/ai/mvs_catch_states.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/ball_reach.h"
#include "basketball/ai/bhv_catch.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/contact_anim.h"
#include "basketball/ai/pass_setup.h"
#include "basketball/gametypes/gametype.h"
#include "common/ai/ai_calltrace.h"
#include "common/ai/anm_rootmotion.h"
#include "common/ai/anm_test_records.h"

namespace {

TEST(CatchChoices, WaitingAnimationByTheBallsSide) {
    struct Case {
        int32_t angle;
        bool live;
        string_crc expected;
    } cases[] = {{7282, true, CATCH_WAIT_MIDDLE_LIVE},  {7283, true, CATCH_WAIT_POSITIVE},
                 {-7282, true, CATCH_WAIT_MIDDLE_LIVE}, {-7283, true, CATCH_WAIT_NEGATIVE},
                 {0, false, CATCH_WAIT_MIDDLE_DEAD},    {20000, false, CATCH_WAIT_POSITIVE}};
    for (const Case& c : cases) EXPECT_EQ(Catch_ChooseWaitingAnimation(c.angle, c.live), c.expected) << c.angle;
}

TEST(CatchChoices, NeededRateIsClampedAndTheBlendCapped) {
    struct Case {
        float contact, left, rate;
    } cases[] = {{0.3f, 0.6f, 0.85f}, {0.85f, 1.0f, 0.85f}, {0.3f, 0.3f, 1.0f}, {1.2f, 1.0f, 1.2f},
                 {0.3f, 0.1f, 1.2f},  {0.3f, 0.0f, 1.2f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Catch_GetCatchRate(c.contact, c.left), c.rate) << c.left;
    EXPECT_FLOAT_EQ(Catch_GetCatchBlend(1.0f, 1.0f, false), 0.2f);
    EXPECT_FLOAT_EQ(Catch_GetCatchBlend(1.0f, 1.0f, true), 0.3f);
    EXPECT_FLOAT_EQ(Catch_GetCatchBlend(0.12f, 1.2f, false), 0.1f);
}

TEST(CatchChoices, RequestsOutsideTheCatchRangesAreRefused) {
    for (int32_t request = 63; request <= 69; ++request) EXPECT_EQ(Mvs_CatchRequestFilter(request, 0, 2), 0);
    EXPECT_EQ(Mvs_CatchRequestFilter(70, 0, 2), 1);
    EXPECT_EQ(Mvs_CatchRequestFilter(70, 1, 2), 2);
    EXPECT_EQ(Mvs_CatchRequestFilter(50, 0, 2), 2);
    EXPECT_EQ(Mvs_CatchRequestFilter(84, 0, 2), 0);
}

TEST(CatchTechnique, SideAndBackCatchesByTheVelocitysHeading) {
    struct Case {
        uint32_t velocity_heading;
        int32_t side;
        uint64_t bits;
    } cases[] = {{8192, 0, 0},
                 {8193, 1, 0x4000001000ull},
                 {static_cast<uint32_t>(-8193) & 0xffffu, 1, 0x8000001000ull},
                 {27307, 1, 0x4000001000ull},
                 {27308, 1, 0x10000001000ull}};
    for (const Case& c : cases) {
        const float angle = static_cast<float>(c.velocity_heading) * (6.28318531f / 65536.0f);
        const KZVECTOR4 velocity{300.0f * std::sin(angle), 0.0f, 300.0f * std::cos(angle), 0.0f};
        uint64_t bits = 0;
        EXPECT_EQ(Mvs_GetCatchSideBits(0, velocity, &bits), c.side) << c.velocity_heading;
        if (c.side) {
            EXPECT_EQ(bits, c.bits) << c.velocity_heading;
        }
    }
}

TEST(CatchTechnique, TurnLimitFallsWithTheTimeToTheCatch) {
    EXPECT_EQ(Mvs_GetCatchTurnLimit(0.4f, 0, 0, 1, 0), 10923);  // 60 degrees
    EXPECT_EQ(Mvs_GetCatchTurnLimit(0.2f, 0, 0, 1, 0), 12743);  // 70
    EXPECT_EQ(Mvs_GetCatchTurnLimit(2.0f, 0, 0, 1, 0), 3641);   // 20
    EXPECT_EQ(Mvs_GetCatchTurnLimit(0.4f, 0, 0, 0, 0), 0x8000);
    EXPECT_EQ(Mvs_GetCatchTurnLimit(0.4f, 0, 0, 0, 1), 0x4000);
    EXPECT_EQ(Mvs_GetCatchTurnLimit(0.4f, 21846, 0, 1, 0), 0x4000);
}

TEST(CatchTechnique, LateCatchMasksKeepOnlyOneApproach) {
    uint64_t care = 0x60000000ull | 0x1000 | 0x2000 | (1ull << 47) | 0x200000;
    uint64_t required = 0xe0000000ull | 0x1000 | 0x200000 | (1ull << 48);
    Mvs_RelaxCatchMasks(&care, &required);
    EXPECT_EQ(required, 0u);
    EXPECT_EQ(care, 0x80000000ull | 0x2000 | (1ull << 47));
}

TEST(CatchTechnique, BallTimeToAPointAlongItsFlight) {
    EXPECT_FLOAT_EQ(Mvs_GetBallTimeToPoint({0, 100, 0, 1}, {0, 0, 500, 0}, 0.1f, {0, 0, 250, 1}), 0.6f);
    EXPECT_FLOAT_EQ(Mvs_GetBallTimeToPoint({0, 100, 0, 1}, {0, 0, 500, 0}, 0.0f, {0, 0, -250, 1}), 0.0f);
    EXPECT_FLOAT_EQ(Mvs_GetBallTimeToPoint({0, 100, 0, 1}, {0, 50, 0, 0}, 0.0f, {0, 0, 250, 1}), 10.0f);
}

TEST(CatchRequestFlags, PassDistanceBands) {
    AI_TEST_SCENE scene(1);
    AI_ACTOR* receiver = scene.players[0];
    struct Case {
        float distance;
        uint64_t bits;
    } cases[] = {{100.0f, 0x1a0000000000ull},
                 {300.0f, 0x180000000000ull},
                 {609.6f, 0x100000000000ull},
                 {609.7f, 0x140000000000ull},
                 {1100.0f, 0x040000000000ull}};
    for (const Case& c : cases) {
        CatchRequestInputs inputs;
        inputs.pass_distance = c.distance;
        uint64_t required = 0, optional = 0;
        Catch_BuildRequestFlags(receiver, inputs, &required, &optional);
        EXPECT_EQ(required & 0x1e0000000000ull, c.bits) << c.distance;
    }
}

TEST(CatchRequestFlags, SearchLimitsFollowTheRequest) {
    struct Case {
        int32_t kind, index;
        uint64_t required, optional;
        float tolerance;
        int32_t turn;
        float rate;
    } cases[] = {
        {3, 0, 0, 0, 60.96f, 4551, 1.05f},
        {0, 3, 1ull << 11, 0, 137.16f, 4551, 1.25f},
        {1, 3, 0, 0, 129.54f, 4551, 1.25f},
        {0, 0, 1ull << 40, 0, 152.4f, 910, 1.25f},
        {0, 0, 1ull << 13, 0, 152.4f, 3641, 1.15f},
        {0, 0, 0, 1ull << 11, 152.4f, 4551, 1.15f},
    };
    for (const Case& c : cases) {
        CatchRowRequest request;
        request.kind = c.kind;
        request.index = c.index;
        request.required = c.required;
        request.optional = c.optional;
        ContactSearchLimits limits;
        Catch_SetUpSearchLimits(&limits, request);
        EXPECT_FLOAT_EQ(limits.reach_tolerance, c.tolerance);
        EXPECT_EQ(limits.turn_limit, c.turn);
        EXPECT_FLOAT_EQ(limits.rate_factor, c.rate);
    }
    CatchRowRequest special;
    special.kind = 3;
    special.index = 1;
    ContactSearchLimits kept;
    kept.offset = {1, 2, 3, 1};
    Catch_SetUpSearchLimits(&kept, special);
    EXPECT_EQ(kept.offset.y, 2.0f);
}

// A forced pass: the receiver waits, then plays the row timed to the ball,
// takes it on contact, or gives up after the arrival when it went elsewhere.
class ForcedCatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ANM_CLIP_SOURCE clip = AnmTest_RootClip(25, 30.0f);
        clip.tokens.push_back({CONTACT_TOKEN_CATCH, 0.3f, {}});
        clip_ = AnmTest_Build(clip);
        ASSERT_NE(clip_.Get(), nullptr);
        row_.contact_height = 120.0f;
        row_.contact_reach = 40.0f;
        ASSERT_TRUE(ContactAnim_PrepareEntry(&row_, clip_.Get(), nullptr, CONTACT_TOKEN_CATCH));
        receiver_ = scene_.players[1];
        receiver_->position = {0.0f, 0.0f, 300.0f, 1.0f};
        setup_.catch_point = {0.0f, 120.0f, 350.0f, 1.0f};
        setup_.catch_floor_point = {0.0f, 0.0f, 340.0f, 1.0f};
        setup_.release_point = {0.0f, 120.0f, -300.0f, 1.0f};
        setup_.catch_heading = 0x8000;  // facing the passer
        setup_.arrival_time = 0.8f;
        choice_.row = &row_;
        scene_.DropBall(0.0f, 120.0f, -300.0f);
    }

    CatchPlan* Plan() { return Mvs_GetCatchPlan(receiver_); }

    AI_TEST_SCENE scene_{2};
    ANM_TEST_RECORD clip_;
    ContactAnimEntry row_;
    AI_ACTOR* receiver_ = nullptr;
    PassSetup setup_;
    ContactSearchResult choice_;
};

TEST_F(ForcedCatchTest, WaitsThenPlaysTheRowWhenItMustStart) {
    AI_CLOCK* clock = AI_GetGameClock();
    clock->time = 10.0;
    KZVECTOR4 target{};
    Mvs_StartPassCatch(receiver_, scene_.ball, setup_, choice_, &target, 1);
    EXPECT_EQ(target.z, 350.0f);
    ASSERT_TRUE(receiver_->motion_data->current_state->IsKindOf(MVS_RECEIVER_WAIT_STATE::ClassId));
    ASSERT_NE(Plan(), nullptr);
    EXPECT_NEAR(Plan()->arrival_time, 10.8, 1e-6);
    EXPECT_NEAR(Plan()->catch_start_time, 10.5, 1e-6);
    EXPECT_TRUE(receiver_->motion_data->flags & MVS_FLAG_REQUEST_LOCK);

    clock->time = 10.49;
    receiver_->motion_data->current_state->Update();
    EXPECT_TRUE(receiver_->motion_data->current_state->IsKindOf(MVS_RECEIVER_WAIT_STATE::ClassId));
    clock->time = 10.5;
    receiver_->motion_data->current_state->Update();
    ASSERT_TRUE(receiver_->motion_data->current_state->IsKindOf(MVS_RECEIVER_CATCH_STATE::ClassId));
    EXPECT_EQ(Plan()->started, 1);
    EXPECT_EQ(receiver_->animator->primary.animation, clip_.Get());

    // The placement brings the root onto the catch floor point by the contact.
    clock->last_step = 0.1f;
    for (int i = 0; i < 4; ++i) {
        clock->time += 0.1;
        receiver_->motion_data->current_state->Update();
    }
    ANM_ROOT_SAMPLE travel;
    Anm_GetRootSample(clip_.Get(), 0.3f, &travel);
    EXPECT_NEAR(receiver_->position.z - travel.z, 340.0f, 0.5f);  // the clip's travel turned to face -z
}

TEST_F(ForcedCatchTest, ContactTakesThePassedBallOnly) {
    AI_GetGameClock()->time = 10.0;
    KZVECTOR4 target{};
    Mvs_StartPassCatch(receiver_, scene_.ball, setup_, choice_, &target, 1);
    scene_.ball->state = AIBALL_STATE_ROLLING;
    EXPECT_EQ(Mvs_CatchBallContact(receiver_, scene_.ball, 0), 1);  // loose, no hand contact flags
    EXPECT_EQ(scene_.ball->holder, nullptr);
    row_.flags |= 0x80000000ull;  // a row that lets the ball bounce off
    scene_.ball->state = AIBALL_STATE_PASS;
    EXPECT_EQ(Mvs_CatchBallContact(receiver_, scene_.ball, 0), 1);
    row_.flags &= ~0x80000000ull;
    EXPECT_EQ(Mvs_CatchBallContact(receiver_, scene_.ball, 0), 0);
    EXPECT_EQ(scene_.ball->holder, receiver_);
    EXPECT_EQ(AI_GetActorBall(receiver_), scene_.ball);
    EXPECT_EQ(Plan()->ball_taken, 1);
    scene_.ball->DetachPropFromActor();
    scene_.ball->holder = nullptr;
}

TEST_F(ForcedCatchTest, QueriesReadTheRowAndTheBallInHand) {
    AI_GetGameClock()->time = 10.0;
    KZVECTOR4 target{};
    EXPECT_FALSE(Mvs_IsCatchEntryPlain(receiver_));  // no catch yet
    row_.flags |= 0x800 | 0x40000000ull;
    Mvs_StartPassCatch(receiver_, scene_.ball, setup_, choice_, &target, 1);
    EXPECT_TRUE(Mvs_IsCatchFlag800(receiver_));
    EXPECT_TRUE(Mvs_IsCatchFlag40000000(receiver_));
    EXPECT_FALSE(Mvs_IsCatchFlag20000000(receiver_));
    EXPECT_FALSE(Mvs_IsCatchEntryPlain(receiver_));
    EXPECT_FALSE(Mvs_CanCatchBeInterrupted(receiver_, 30));  // the ball is not in his hands
    scene_.ball->state = AIBALL_STATE_PASS;
    ASSERT_EQ(Mvs_CatchBallContact(receiver_, scene_.ball, 0), 0);
    // A shot cuts a two-handed hold catch short only after the exit token,
    // which this row's clip does not have.
    EXPECT_FALSE(Mvs_CanCatchBeInterrupted(receiver_, 30));
    row_.flags &= ~0x40000000ull;
    EXPECT_TRUE(Mvs_CanCatchBeInterrupted(receiver_, 30));
    EXPECT_FALSE(Mvs_CanCatchBeInterrupted(receiver_, 1));
    scene_.ball->DetachPropFromActor();
    scene_.ball->holder = nullptr;
}

TEST_F(ForcedCatchTest, MissedBallEndsTheCatchAfterItsArrival) {
    AI_CLOCK* clock = AI_GetGameClock();
    clock->time = 10.0;
    KZVECTOR4 target{};
    Mvs_StartPassCatch(receiver_, scene_.ball, setup_, choice_, &target, 1);
    clock->time = 10.5;
    receiver_->motion_data->current_state->Update();
    scene_.ball->state = AIBALL_STATE_ROLLING;
    clock->time = 10.89;
    receiver_->motion_data->current_state->Update();
    EXPECT_TRUE(receiver_->motion_data->current_state->IsKindOf(MVS_RECEIVER_CATCH_STATE::ClassId));
    clock->time = 10.91;
    receiver_->motion_data->current_state->Update();
    EXPECT_FALSE(receiver_->motion_data->current_state->IsKindOf(MVS_CATCH_BASE_STATE::ClassId));
    EXPECT_FALSE(receiver_->motion_data->flags & MVS_FLAG_REQUEST_LOCK);
}

TEST_F(ForcedCatchTest, ReceiverHoldingABallGetsNoCatch) {
    scene_.ball->AttachPropToActor(receiver_);
    KZVECTOR4 target{};
    Mvs_StartPassCatch(receiver_, scene_.ball, setup_, choice_, &target, 1);
    EXPECT_EQ(Plan(), nullptr);
    scene_.ball->DetachPropFromActor();
}

TEST_F(ForcedCatchTest, UnforcedPassHandsTheCatchToTheBehaviour) {
    AiTrace_Clear();
    KZVECTOR4 target{};
    Mvs_StartPassCatch(receiver_, scene_.ball, setup_, choice_, &target, 0);
    EXPECT_EQ(Plan(), nullptr);
    EXPECT_TRUE(Bhv_IsActorTopBehaviour(receiver_->AsQblActor(), Bhv_IsCatch));
}

}  // namespace
