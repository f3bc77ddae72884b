#include "basketball/ai/mvs_anim_graph_state.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/mvs_ball_handler.h"

namespace {

int g_anim_graph_draws = 0;
float AnimGraphTest_DrawHalf() {
    ++g_anim_graph_draws;
    return 0.5f;
}

TEST(MvsAnimGraph, TriggersEveryFrameFireInEachStepThatCrossesOne) {
    // Spacing 1 frame, first frame 0: a trigger at every i/60 s.
    for (int32_t i = 0; i < 10; ++i) {
        EXPECT_FLOAT_EQ(AnimGraph_GetTriggerTime(1, 0, 1.0f, i), static_cast<float>(i) / 60.0f);
    }
    const float step = 1.0f / 60.0f;
    for (int32_t frame = 1; frame < 9; ++frame) {
        const float a = (static_cast<float>(frame) - 0.5f) * step;
        EXPECT_EQ(AnimGraph_FindTrigger(1, 0, 10, 1.0f, 0, 1.0f, a, a + step), frame) << frame;
    }
    // A step that ends before the next trigger finds none.
    EXPECT_EQ(AnimGraph_FindTrigger(4, 0, 10, 1.0f, 0, 1.0f, 0.01f, 0.02f), -1);
    // Past the last trigger of a clip that does not loop: none.
    EXPECT_EQ(AnimGraph_FindTrigger(1, 0, 3, 1.0f, 0, 1.0f, 0.1f, 0.2f), -1);
    // A loop wraps back to its first trigger.
    EXPECT_EQ(AnimGraph_FindTrigger(1, 0, 3, 1.0f, 1, 0.5f, 0.49f, 0.51f), 0);
    // Slower playback spreads the triggers.
    EXPECT_FLOAT_EQ(AnimGraph_GetTriggerTime(2, 6, 0.5f, 1), 8.0f / 60.0f / 0.5f);
}

TEST(MvsAnimGraph, ChanceOf127PassesWithoutADrawAndZeroNever) {
    g_anim_graph_draws = 0;
    EXPECT_TRUE(AnimGraph_PassesChance(127, AnimGraphTest_DrawHalf));
    EXPECT_FALSE(AnimGraph_PassesChance(0, AnimGraphTest_DrawHalf));
    EXPECT_EQ(g_anim_graph_draws, 0);
    EXPECT_TRUE(AnimGraph_PassesChance(64, AnimGraphTest_DrawHalf));
    EXPECT_FALSE(AnimGraph_PassesChance(63, AnimGraphTest_DrawHalf));
    EXPECT_EQ(g_anim_graph_draws, 2);
}

TEST(MvsAnimGraph, OnlyMoveRequestsFireRightAfterATransition) {
    AI_TEST_SCENE scene(1);
    MVS_BALL_HANDLER_STATE state(scene.players[0]);
    state.NoteTransition();
    MVS_ANIM_GRAPH_INPUT idle{0x1, 0, 0, 0};
    state.AdvanceSwitchTime(0.033f, &idle);
    EXPECT_EQ(idle.hold, 1);
    MVS_ANIM_GRAPH_INPUT move{0x100, 0, 0, 0};
    state.AdvanceSwitchTime(0.0f, &move);
    EXPECT_EQ(move.hold, 0);
    MVS_ANIM_GRAPH_INPUT later{0x1, 0, 0, 0};
    state.AdvanceSwitchTime(0.034f, &later);
    EXPECT_EQ(later.hold, 0) << "0.067 s after the transition";
}

}  // namespace
