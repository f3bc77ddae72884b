#include "basketball/ai/mvs_qbl_state.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/mvs_motion_record.h"
#include "basketball/ai/mvs_motion_state.h"
#include "basketball/ai/mvs_requests.h"

namespace {

TEST(MvsQblState, EveryActorCarriesTheGameDataWithAZeroedMotionRecord) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(player);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->motion_level, 1);
    ASSERT_NE(data->motion_record, nullptr);
    EXPECT_EQ(Mvs_GetMotionRecord(player), data->motion_record);
    EXPECT_EQ(data->motion_record->current.candidate, nullptr);
    EXPECT_EQ(data->motion_record->mismatchTime, 0.0f);
    EXPECT_NE(KZ_Cast<MVS_QBL_STATE>(Mvs_GetCurrentState(player)), nullptr) << "the null state is a game state";
}

TEST(MvsQblState, AnimOverForgetsThePendingAnimationAndEndsInTheAskedState) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(player);
    MVS_STATE* motion = new MVS_MOTION_STATE(player);
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(motion), 0);
    data->pending_animation = 77;
    player->controller->input.request = 0;
    Mvs_GetCurrentState(player)->AnimOver(nullptr, 0);
    EXPECT_EQ(data->pending_animation, 0u);
    // Request 0 asks for nothing: a court player settles in a fresh
    // locomotion, and the empty state in between is not the previous state.
    EXPECT_EQ(Mvs_GetCurrentState(player)->GetStateNameHash(), KZStringCrcConst("Motion State"));
    EXPECT_NE(Mvs_GetCurrentState(player), motion);
    EXPECT_EQ(data->previous_state.Get(), motion);
}

TEST(MvsQblState, MotionStateAndModeIdentifyThemselves) {
    AI_TEST_SCENE scene(1);
    AI_REF_PTR<MVS_STATE> state(Mvs_CreateMotionState(scene.players[0]));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->ClassIdOf(), 0xb07a887cu);
    EXPECT_EQ(state->GetStateNameHash(), 0x68c98ae9u);
    EXPECT_EQ(state->GetStateType(), 1);
    EXPECT_NE(state->IsKindOf(MVS_QBL_STATE::ClassId), nullptr);
    EXPECT_EQ(state->GetCreateFunction(), &Mvs_CreateMotionState);
    MVS_MOTION_MODE mode(MVS_MODE_CUT, nullptr);
    EXPECT_EQ(mode.GetModeNumber(), MVS_MODE_CUT);
}

}  // namespace
