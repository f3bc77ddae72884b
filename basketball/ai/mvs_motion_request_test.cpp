#include "basketball/ai/mvs_motion_request.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/ai_foot_planting.h"
#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_root_motion.h"
#include "basketball/specialevents/ease.h"
#include "common/ai/anm_animation.h"

namespace {

class MotionRequest : public ::testing::Test {
protected:
    AI_TEST_SCENE scene{1};
    AI_PLAYER* player = scene.players[0];
    MVS_ACTOR_DATA* data = player->motion_data;
    CON_CONTROLLER* controller = player->controller;
};

TEST_F(MotionRequest, StopFlagDropsTheSpeedAtOnceAndLeavesNoRate) {
    Mvs_SetDesiredMotion(data, 0.8f, 0);
    data->velocity_spring.rate = Vec(0.5f, 0, 0.5f);
    controller->input.stickSpeed = 1.0f;
    controller->input.stickDirection = 16384;
    controller->input.inputFlags = MVS_INPUT_STOP_NOW;
    Mvs_UpdateMotionRequest(player, 1.0f / 60.0f);
    EXPECT_EQ(data->desired_speed, 0.0f);
    EXPECT_EQ(data->desired_direction, 16384u) << "the direction follows the stick";
    EXPECT_EQ(Length3(data->velocity_spring.rate), 0.0f);
}

TEST_F(MotionRequest, LongFramesAreSteppedAsAThirtiethOfASecond) {
    controller->input.stickSpeed = 1.0f;
    controller->input.stickDirection = 0;
    Mvs_UpdateMotionRequest(player, 0.1f);
    const float after_long_frame = data->desired_speed;
    Mvs_SetDesiredMotionNoRate(data, 0.0f, 0);
    Mvs_UpdateMotionRequest(player, 1.0f / 30.0f);
    EXPECT_GT(after_long_frame, 0.0f);
    EXPECT_FLOAT_EQ(after_long_frame, data->desired_speed);
}

TEST_F(MotionRequest, StickPulledBackWhileMovingAsksForAFullReversal) {
    Mvs_SetDesiredMotionNoRate(data, 0.5f, 0);
    controller->input.stickSpeed = 0.3f;
    controller->input.stickDirection = 32768;
    Mvs_UpdateMotionRequest(player, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(data->velocity_spring.target.z, -1.0f) << "unit velocity opposite the heading";
    EXPECT_NEAR(data->velocity_spring.target.x, 0.0f, 1e-6f);
}

TEST_F(MotionRequest, OnlyAChangeAboveAHundredthStartsALean) {
    Mvs_SetLocomotionFlags(player, 1);
    Mvs_StartLeanForSpeedChange(player, 0.01f, 0);
    Mvs_StartLeanForSpeedChange(player, -0.01f, 0);
    EXPECT_EQ(data->motion_flags & (MVS_MOTION_SPEED_UP_LEAN | MVS_MOTION_SLOW_DOWN_LEAN), 0u);
    Mvs_StartLeanForSpeedChange(player, 0.0101f, 0);
    EXPECT_NE(data->motion_flags & MVS_MOTION_SPEED_UP_LEAN, 0u);
}

TEST_F(MotionRequest, ALeanWithoutAnotherSpeedChangeEndsAtTheNextPosePass) {
    Mvs_SetLocomotionFlags(player, 1);
    Mvs_StartSpeedUpLean(player, 0);
    Mvs_ApplyLean(player, 1.0f / 60.0f);  // the lean was asked for since the last pass
    EXPECT_NE(data->motion_flags & MVS_MOTION_SPEED_UP_LEAN, 0u);
    Mvs_ApplyLean(player, 1.0f / 60.0f);
    EXPECT_EQ(data->motion_flags & MVS_MOTION_SPEED_UP_LEAN, 0u);
    EXPECT_EQ(data->lean_timer, 0.0f);
    EXPECT_EQ(data->lean_height.value, 0.0f);
}

TEST_F(MotionRequest, ReversingASpeedUpLeanKeepsItsPhase) {
    Mvs_SetLocomotionFlags(player, 1);
    data->motion_flags |= MVS_MOTION_SPEED_UP_LEAN;
    data->lean_timer = 0.3f;
    Mvs_StartSlowDownLean(player, 0);
    EXPECT_NEAR(data->lean_timer, 0.6f, 1e-5f);
    EXPECT_EQ(data->motion_flags & (MVS_MOTION_SPEED_UP_LEAN | MVS_MOTION_SLOW_DOWN_LEAN), MVS_MOTION_SLOW_DOWN_LEAN);
    EXPECT_LT(data->lean_height.target, 0.0f) << "a slowing body dips";
}

TEST_F(MotionRequest, NoLeanStartsWhileLocomotionIsNotRunning) {
    Mvs_ClearPendingFlags(player);
    Mvs_StartSpeedUpLean(player, 0);
    EXPECT_EQ(data->motion_flags & MVS_MOTION_SPEED_UP_LEAN, 0u);
}

TEST_F(MotionRequest, HandOverFollowsTheRealVelocityWhenAsked) {
    MVS_QBL_ACTOR_DATA* qbl = Mvs_GetQblData(player);
    qbl->qbl_flags |= MVS_QBL_HAND_OVER_REAL_VELOCITY | MVS_QBL_NO_GAIT_CLAMP;
    data->flags |= MVS_FLAG_REQUEST_LOCK;
    controller->input.stickSpeed = 0.7f;
    controller->input.stickDirection = 0;
    player->velocity = Vec(0, 0, 250.0f);
    float speed = 0.0f;
    uint32_t direction = 1;
    Mvs_GetHandOverMotion(player, &speed, &direction);
    EXPECT_FLOAT_EQ(speed, 0.7f);
    EXPECT_EQ(direction, 0u);
    controller->input.stickSpeed = 0.0f;
    Mvs_GetHandOverMotion(player, &speed, &direction);
    EXPECT_EQ(speed, 0.0f) << "a released stick hands over a stand";
}

TEST_F(MotionRequest, TurningTowardTheDesiredDirectionIsRateLimited) {
    AI_GetGameClock()->last_step = 0.1f;
    Mvs_SetDesiredMotionNoRate(data, 0.5f, 16384);
    data->steering_direction = 0;
    const int32_t before = player->direction;
    Mvs_TurnTowardDesired(player, 10000.0f);
    EXPECT_EQ(data->last_turn, 1000);
    EXPECT_EQ(data->steering_direction, 1000u);
    EXPECT_EQ(player->direction - before, 1000);
}

TEST(MotionEasing, SmoothstepAndSquareRootMeetHalfway) {
    EXPECT_FLOAT_EQ(Mvs_EaseFraction(0.5f, 1.0f, 3), 0.5f);
    EXPECT_FLOAT_EQ(Mvs_EaseFraction(0.25f, 1.0f, 2), 0.5f);
}

// A bare cyclic record: the cycle method reads only the flag word and the
// duration.
ANM_ANIMATION CycleRecord(uint32_t steps, uint32_t threshold, float duration) {
    ANM_ANIMATION record{};
    record.flags = ANM_FLAG_LOOPING | (steps << 2) | (threshold << 6);
    record.duration = duration;
    return record;
}

TEST(MotionPhaseSync, CycleMethodPlacesTheNewCycleInTheStridePhase) {
    AI_ACTOR actor;
    actor.stride_spread = 40.0f, actor.stride_spread_change = 2.0f, actor.stride_scale = 1.0f;
    const ANM_ANIMATION four_steps = CycleRecord(4, 20, 1.2f);
    EXPECT_NEAR(Mvs_CycleSyncTime(&actor, nullptr, &four_steps, 0.0f), 0.0625f * 1.2f + 1.0f / 15.0f, 1e-6f);
    const ANM_ANIMATION twelve = CycleRecord(12, 20, 1.2f);
    actor.stride_spread = -5.0f;
    EXPECT_NEAR(Mvs_CycleSyncTime(&actor, nullptr, &twelve, 0.0f), 1.0f / 15.0f, 1e-6f);
    EXPECT_EQ(Mvs_CycleSyncTime(&actor, &twelve, &twelve, 0.4f), 0.4f) << "the playing animation keeps its time";
}

TEST(MotionPhaseSync, AZeroStrideThresholdCountsTheSpreadInFull) {
    AI_ACTOR actor;
    actor.stride_spread = 0.0f, actor.stride_spread_change = 1.0f;
    const ANM_ANIMATION record = CycleRecord(2, 0, 1.0f);
    const float answer = Mvs_CycleSyncTime(&actor, nullptr, &record, 0.0f);
    EXPECT_TRUE(std::isfinite(answer));
    EXPECT_NEAR(answer, (-0.25f + 1.0f) / 2.0f + 1.0f / 15.0f, 1e-6f);
}

TEST(FootPlanting, TargetWeightFollowsTheFootHeight) {
    EXPECT_FLOAT_EQ(FootPlanting_TargetWeight(2.0f, 0.0f), 1.0f);
    EXPECT_NEAR(FootPlanting_TargetWeight(6.6675f, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(FootPlanting_TargetWeight(4.445f, 0.0f), 0.5f, 1e-6f);
    EXPECT_NEAR(FootPlanting_TargetWeight(0.0f, 91.44f), 0.0f, 1e-6f) << "a foot far from its plant counts for nothing";
}

TEST(FootPlanting, CorrectionSpeedIsCapped) {
    const KZVECTOR4 fast = Vec(200.0f, 0, 0);
    EXPECT_FLOAT_EQ(FootPlanting_CapCorrection(fast, 0).x, 121.92f);
    EXPECT_FLOAT_EQ(FootPlanting_CapCorrection(fast, 27).x, 200.0f);
    EXPECT_FLOAT_EQ(FootPlanting_CapCorrection(Vec(500.0f, 0, 0), 27).x, 365.76f);
}

TEST(FootPlanting, WeightsMoveAtMostTheirRatePerFrame) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    AI_CreateFootPlanting(player);
    AI_FOOT_PLANTING* planting = player->foot_planting;
    ASSERT_NE(planting, nullptr);
    planting->weightB = 1.0f;
    planting->offsetB = Vec(200.0f, 0, 0);  // far off: target 0
    planting->weightA = 0.0f;
    planting->Update(1.0f / 60.0f);
    EXPECT_GE(planting->weightB, 0.875f - 1e-6f);
    EXPECT_LE(planting->weightA, 0.05f + 1e-6f);
}

TEST(FootPlanting, ALongStepIsCut) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    AI_CreateFootPlanting(player);
    KZVECTOR4 step{};
    float fraction = 1.0f;
    const KZVECTOR4 target = player->position + Vec(40.0f, 0, 0);
    player->foot_planting->LimitStep(&step, &fraction, target, MVS_FOOT_NODE_A, MVS_FOOT_NODE_B);
    EXPECT_NEAR(std::sqrt(step.x * step.x + step.z * step.z), 15.24f, 1e-4f);
    EXPECT_NEAR(fraction, 15.24f / 40.0f, 1e-6f);
}

}  // namespace
