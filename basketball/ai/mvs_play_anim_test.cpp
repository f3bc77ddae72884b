#include "basketball/ai/mvs_play_anim.h"

#include <gtest/gtest.h>

#include "basketball/ai/con_controller.h"
#include "basketball/gameflow/gameflow_test_world.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"

namespace {

TEST(PlayAnimTest, OnlyAPushAboveAQuarterWithoutTheIgnoreFlagInterrupts) {
    EXPECT_FALSE(Mvs_PlayAnimPushEnds(0.25f, 0));
    EXPECT_TRUE(Mvs_PlayAnimPushEnds(0.26f, 0));
    EXPECT_FALSE(Mvs_PlayAnimPushEnds(0.9f, MVS_PLAY_ANIM_PUSH_IGNORED_FLAG));
}

TEST(PlayAnimTest, TheSlideLastsTheClipLessATrimWithinItsFloors) {
    struct CASE {
        float requested, length, duration;
    };
    const CASE cases[] = {{0.0f, 1.0f, 0.7f}, {-1.0f, 0.3f, 0.2f}, {0.005f, 1.0f, 0.01f}, {0.5f, 2.0f, 0.5f}};
    for (const CASE& c : cases)
        EXPECT_NEAR(Mvs_AugmentedSlideDuration(c.requested, c.length), c.duration, 1e-6f)
            << "requested " << c.requested << " length " << c.length;
}

class PlayAnimStateTest : public ::testing::Test, public GAMEFLOW_TEST_WORLD {
protected:
    AI_PLAYER* Playing(int32_t kind, int32_t interruptible) {
        AI_PLAYER* player = players[0][1];
        player->kind = kind;
        MVS_PLAY_ANIM_STATE* state = AI_New<MVS_PLAY_ANIM_STATE>(player);
        state->interruptible = interruptible;
        Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(state), 0);
        return player;
    }
    static void Frame(AI_PLAYER* player) { Mvs_GetCurrentState(player)->Update(); }
};

TEST_F(PlayAnimStateTest, NoAnimationChangesNothing) {
    AI_PLAYER* player = players[0][0];
    MVS_STATE* before = Mvs_GetCurrentState(player);
    EXPECT_EQ(Mvs_PlayAnimationState(player, nullptr, 1.0f, 0, 0.0f), 0);
    EXPECT_EQ(Mvs_GetCurrentState(player), before);
}

TEST_F(PlayAnimStateTest, ABenchPlayerLeavesHisOneShotWhenPlayGoesLive) {
    GameType_SetGameState(GAME_STATE_DEAD_BALL);
    AI_PLAYER* player = Playing(AI_KIND_BENCH_PLAYER, 0);
    ASSERT_TRUE(Mvs_IsInPlayAnimState(player));
    Frame(player);
    EXPECT_TRUE(Mvs_IsInPlayAnimState(player));
    GameType_SetGameState(GAME_STATE_LIVE);
    Frame(player);
    EXPECT_FALSE(Mvs_IsInPlayAnimState(player));
    EXPECT_EQ(Mvs_GetQblData(player)->qbl_flags & MVS_QBL_ONE_ANIMATION, 0u);
}

TEST_F(PlayAnimStateTest, AStickPushEndsOnlyAnInterruptibleAnimation) {
    GameType_SetGameState(GAME_STATE_LIVE);
    AI_PLAYER* steady = Playing(AI_KIND_COURT_PLAYER, 0);
    steady->controller->input.stickSpeed = 1.0f;
    Frame(steady);
    EXPECT_TRUE(Mvs_IsInPlayAnimState(steady));
    AI_PLAYER* player = Playing(AI_KIND_COURT_PLAYER, 1);
    player->controller->input.stickSpeed = 0.25f;
    Frame(player);
    EXPECT_TRUE(Mvs_IsInPlayAnimState(player));
    player->controller->input.stickSpeed = 0.5f;
    Frame(player);
    EXPECT_FALSE(Mvs_IsInPlayAnimState(player));
}

TEST_F(PlayAnimStateTest, APlayerWaitingForTheJumpBallKeepsHisAnimation) {
    GameType_SetGameState(GAME_STATE_JUMP_BALL);
    AI_PLAYER* player = Playing(AI_KIND_COURT_PLAYER, 1);
    player->controller->input.stickSpeed = 1.0f;
    Frame(player);
    EXPECT_TRUE(Mvs_IsInPlayAnimState(player));
}

}  // namespace
