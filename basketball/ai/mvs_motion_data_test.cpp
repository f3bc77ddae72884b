#include "basketball/ai/mvs_motion_data.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/mvs_free_throw.h"
#include "basketball/ai/mvs_requests.h"
#include "basketball/ai/mvs_state_catalogue.h"
#include "basketball/ai/world_queries.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/gameflow/gameclock.h"
#include "common/ai/anm_test_records.h"

namespace {

class MvsMotionData : public ::testing::Test {
protected:
    MvsMotionData() : scene(1), player(scene.players[0]) { GameFlow_ResetFacts(); }
    ~MvsMotionData() override { GameFlow_ResetFacts(); }
    AI_TEST_SCENE scene;
    AI_PLAYER* player;
};

TEST_F(MvsMotionData, AReachTargetFadesInOverATenthOfASecond) {
    const KZVECTOR4 target{10, 120, 30, 0};
    int32_t frames = 0;
    while (Mvs_GetReachTarget(player, 0, nullptr, nullptr) < 1.0f && frames < 20) {
        Mvs_SetReachTarget(player, 0, target, 1.0f, 7, 0);
        ++frames;
    }
    EXPECT_EQ(frames, 6) << "1/60 s frames";
    KZVECTOR4 shown{};
    int32_t owner = 0;
    EXPECT_FLOAT_EQ(Mvs_GetReachTarget(player, 0, &shown, &owner), 1.0f);
    EXPECT_EQ(owner, 7);
    EXPECT_FLOAT_EQ(shown.x, 10.0f);

    // A new target while visible fades the old one out first, then starts at 0.01.
    const KZVECTOR4 moved{80, 120, 30, 0};
    Mvs_SetReachTarget(player, 0, moved, 1.0f, 8, 0);
    float weight = Mvs_GetReachTarget(player, 0, &shown, &owner);
    EXPECT_NEAR(weight, 1.0f - 1.0f / 6.0f, 1e-4f);
    EXPECT_FLOAT_EQ(shown.x, 10.0f);
    EXPECT_EQ(owner, 7);
    for (int32_t i = 0; i < 5; ++i) Mvs_SetReachTarget(player, 0, moved, 1.0f, 8, 0);
    weight = Mvs_GetReachTarget(player, 0, &shown, &owner);
    EXPECT_FLOAT_EQ(weight, 0.01f);
    EXPECT_FLOAT_EQ(shown.x, 80.0f);
    EXPECT_EQ(owner, 8);
    Mvs_SetReachTarget(player, 0, moved, 1.0f, 8, 0);
    EXPECT_NEAR(Mvs_GetReachTarget(player, 0, nullptr, nullptr), 0.01f + 1.0f / 6.0f, 1e-4f);
}

TEST_F(MvsMotionData, ReachTargetsTurnOffAndClear) {
    const KZVECTOR4 target{0, 100, 0, 0};
    Mvs_SetReachTarget(player, 2, target, 0.5f, 3, 1);
    EXPECT_FLOAT_EQ(Mvs_GetReachTarget(player, 2, nullptr, nullptr), 0.5f);
    for (int32_t i = 0; i < 4; ++i) Mvs_SetReachTarget(player, 2, target, 0.0f, 3, 0);
    int32_t owner = 0;
    EXPECT_FLOAT_EQ(Mvs_GetReachTarget(player, 2, nullptr, &owner), 0.0f);
    EXPECT_EQ(owner, 1) << "a slot that faded out is owned by nobody";
    Mvs_SetReachTarget(player, 4, target, 1.0f, 3, 1);
    Mvs_SetReachTarget(player, 5, target, 1.0f, 3, 1);
    EXPECT_EQ(Mvs_ClearReachTargets(player, 0x10, 9), 0x30u);
    EXPECT_EQ(player->motion_data->reach_targets[5].state, 0);
    EXPECT_EQ(player->motion_data->reach_targets[4].state, 3);
    EXPECT_FLOAT_EQ(Mvs_GetReachTarget(player, 4, nullptr, nullptr), 0.0f) << "written again at its next set";
    // Out-of-range slots are ignored.
    Mvs_SetReachTarget(player, 6, target, 1.0f, 3, 1);
    Mvs_SetReachTarget(player, -1, target, 1.0f, 3, 1);
    EXPECT_FLOAT_EQ(Mvs_GetReachTarget(player, 6, nullptr, nullptr), 0.0f);
}

TEST_F(MvsMotionData, StillAndMovingTimersFollowTheRequestedSpeed) {
    MVS_ACTOR_DATA* data = player->motion_data;
    data->desired_speed = 0.0f;
    Mvs_UpdateStillTimers(player);
    Mvs_UpdateStillTimers(player);
    EXPECT_NEAR(data->still_time, 2.0f / 60.0f, 1e-6f);
    EXPECT_EQ(data->ball_still_time, 0.0f) << "no ball";
    data->desired_speed = 0.5f;
    Mvs_UpdateStillTimers(player);
    EXPECT_EQ(data->still_time, 0.0f);
    EXPECT_NEAR(data->moving_time, 1.0f / 60.0f, 1e-6f);
}

TEST_F(MvsMotionData, OffCourtSteeringCountsOnlyWhileAimingOut) {
    MVS_ACTOR_DATA* data = player->motion_data;
    const COURT_GEOMETRY& court = *CourtGeometry_Get();
    player->position = Vec(court.HalfWidth - 50.0f, 0, 0, 1);
    data->desired_speed = 1.0f;
    data->desired_direction = 16384;  // toward +x, out of bounds 4 ft ahead
    Mvs_UpdateOffCourtSteerTime(player);
    Mvs_UpdateOffCourtSteerTime(player);
    EXPECT_NEAR(data->off_court_steer_time, 2.0f / 60.0f, 1e-6f);
    data->desired_direction = 49152;  // back into the court
    Mvs_UpdateOffCourtSteerTime(player);
    EXPECT_EQ(data->off_court_steer_time, 0.0f);
    data->desired_direction = 16384;
    Mvs_UpdateOffCourtSteerTime(player);
    data->desired_speed = 0.0f;
    Mvs_UpdateOffCourtSteerTime(player);
    EXPECT_EQ(data->off_court_steer_time, 0.0f);

    EXPECT_EQ(Mvs_IsOffCourt(player, 0), 0);
    player->position.x = court.HalfWidth + 10.0f;
    EXPECT_EQ(Mvs_IsOffCourt(player, 0), 1);
    EXPECT_EQ(Mvs_IsOffCourt(player, 20), 0);
    player->position = Vec(0, 0, -(court.HalfLength + 5.0f), 1);
    EXPECT_EQ(Mvs_IsOffCourt(player, 0), 1) << "behind the offense's baseline";
    player->position.z = court.HalfLength + 5.0f;
    EXPECT_EQ(Mvs_IsOffCourt(player, 0), 0);
}

TEST_F(MvsMotionData, HandOverNeitherEndsNorStarts) {
    MVS_ACTOR_DATA* data = player->motion_data;
    AI_REF_PTR<MVS_STATE> pass = Mvs_CreateStateById(player, 7);  // a state that stays: no pass without the ball
    Mvs_ChangeState(pass, 0);
    data->flags |= MVS_FLAG_REQUEST_LOCK;  // End would clear it
    AI_REF_PTR<MVS_STATE> empty(AI_New<MVS_QBL_NULL_STATE>(player));
    Mvs_HandOverState(data, empty);
    EXPECT_EQ(Mvs_GetCurrentState(player), empty.Get()) << "Start would have moved on to the locomotion";
    EXPECT_EQ(data->previous_state.Get(), pass.Get());
    EXPECT_NE(data->flags & MVS_FLAG_REQUEST_LOCK, 0u);
    EXPECT_EQ(data->last_request_id, -1);
    EXPECT_EQ(empty->registered, 1);
    EXPECT_EQ(pass->registered, 0);

    Mvs_SwitchToEmptyState(player);
    EXPECT_EQ(data->flags & MVS_FLAG_REQUEST_LOCK, 0u);
    EXPECT_TRUE(Mvs_IsMotionState(Mvs_GetCurrentState(player)));
}

TEST_F(MvsMotionData, SlidesMoveByTheProgressGained) {
    MVS_TIMED_SLIDE slide;
    Mvs_InitTimedSlide(&slide, 60, -30, 0, 0.5f);
    player->position = Vec(0, 0, 0, 1);
    for (int32_t i = 0; i < 40; ++i) Mvs_StepSlideByClock(player, &slide, 1);
    EXPECT_NEAR(player->position.x, 60.0f, 1e-3f);
    EXPECT_NEAR(player->position.z, -30.0f, 1e-3f);
    MVS_TIMED_SLIDE none;
    Mvs_InitTimedSlide(&none, 60, 0, 0, 0);
    Mvs_StepSlideByClock(player, &none, 0);
    EXPECT_NEAR(player->position.x, 60.0f, 1e-3f) << "a slide without a duration stays put";
}

TEST_F(MvsMotionData, ADribbleMayBeCutShortRightAfterTheCatch) {
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(player);
    data->qbl_flags = 0x40;
    EXPECT_EQ(BallHandler_CanBeInterrupted(player), 0) << "the hand is not checked yet";
    data->qbl_flags = 0x48;
    EXPECT_EQ(BallHandler_CanBeInterrupted(player), 1);
    // Awaiting a beat: only in the first quarter from the catch to the next hand token.
    ANM_CLIP_SOURCE clip = AnmTest_RootClip(31, 0.0f);
    clip.tokens = {{47, 0.2f, {}}, {18, 0.6f, {}}};
    ANM_TEST_RECORD record = AnmTest_Build(clip);
    ASSERT_NE(record.Get(), nullptr);
    player->animator->SetAnimation(record.Get(), 0.25f, 1.0f);
    data->qbl_flags = 0x248;
    EXPECT_EQ(BallHandler_CanBeInterrupted(player), 1);
    player->animator->SetAnimation(record.Get(), 0.35f, 1.0f);
    EXPECT_EQ(BallHandler_CanBeInterrupted(player), 0);
    player->animator->SetAnimation(record.Get(), 0.1f, 1.0f);
    EXPECT_EQ(BallHandler_CanBeInterrupted(player), 0) << "before the catch";
}

TEST_F(MvsMotionData, SmallQueries) {
    EXPECT_EQ(Mvs_GetBandThreshold(1), 0);
    EXPECT_EQ(Mvs_GetBandThreshold(2), 60);
    EXPECT_EQ(Mvs_GetBandThreshold(3), 80);
    EXPECT_EQ(Mvs_HasFlag7(0x80), 1);
    EXPECT_EQ(Mvs_HasFlag7(0x7f), 0);
    EXPECT_EQ(Mvs_AnimRefTimeMatchesLength(300u << 16, 1.04f), 1);
    EXPECT_EQ(Mvs_AnimRefTimeMatchesLength(300u << 16, 1.06f), 0);
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(AI_New<MVS_FREE_THROW_SET_STATE>(player)), 0);
    player->motion_data->flags |= MVS_FLAG_REQUEST_LOCK;
    EXPECT_EQ(Mvs_UnlockInFreeThrowState(player), 1);
    EXPECT_EQ(player->motion_data->flags & MVS_FLAG_REQUEST_LOCK, 0u);
    EXPECT_FALSE(Mvs_IsInLayupState(player));
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(AI_New<MVS_LAYUP_STATE>(player)), 0);
    EXPECT_TRUE(Mvs_IsInLayupState(player));
    EXPECT_EQ(Mvs_UnlockInFreeThrowState(player), 0);
}

}  // namespace
