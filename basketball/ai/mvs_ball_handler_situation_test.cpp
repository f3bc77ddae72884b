// The situation words a dribbling player's input record carries, on the
// dribbler graph as the build writes it.
#include <gtest/gtest.h>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/anm_package_testing.h"
#include "basketball/ai/mvs_ball_handler.h"
#include "basketball/ai/mvs_qbl_state.h"

namespace {

TEST(BallHandlerSituation, TheInputRecordCarriesTheStickBitPressureAndRange) {
    ANM_TEST_PACKAGE package("BALLHANDLERSITUATION:");
    if (!package.Loaded()) GTEST_SKIP() << "qbl_animations.iff was not built";
    package.LinkToDirectory();
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    AI_BALL ball;
    ball.AttachPropToActor(player);
    player->controller->input.stickSpeed = 0.0f;
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(player);
    player->position = Vec(basket.x, 0, basket.z - 1300.0f, 1);
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(Mvs_CreateBallHandlerState(player)), 0);
    auto* state = static_cast<MVS_BALL_HANDLER_STATE*>(Mvs_GetCurrentState(player));
    ASSERT_NE(state->IsKindOf(MVS_BALL_HANDLER_STATE::ClassId), nullptr);
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(player);
    data->qbl_flags = 0;
    state->Update();
    EXPECT_EQ(state->situationFlags, 0x200000u | 0x10000u | 512u) << "far out, free, stick not busy";
    EXPECT_EQ(state->situationSecond, 0x80000u);

    // Inside the near band, with the stick busy.
    player->position = Vec(basket.x, 0, basket.z - 900.0f, 1);
    data->qbl_flags = 0x80;
    state->Update();
    EXPECT_EQ(state->nearBasket, 1);
    EXPECT_EQ(state->situationFlags, 0x400000u | 0x20000u | 1024u);
    EXPECT_EQ(state->situationSecond, 0x100000u);
    ball.DetachPropFromActor();
}

}  // namespace
