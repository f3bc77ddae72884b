// The motion graphs as the build writes them: a standing player entering
// the off-ball directional graph plays one of its walking slots.
#include <gtest/gtest.h>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/anim_graph.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/anm_package_testing.h"
#include "basketball/ai/mvs_animgraph_motion.h"
#include "kzlibrary/core/kzstringcrc_const.h"

namespace {

TEST(AnimgraphMotionContent, AStandingPlayerStartsTheBuiltDirectionalGraph) {
    ANM_TEST_PACKAGE package("ANIMGRAPHMOTIONCONTENT:");
    if (!package.Loaded()) GTEST_SKIP() << "qbl_animations.iff was not built";
    package.LinkToDirectory();
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    MVS_STATE* created = Mvs_CreateAnimgraphMotionState(player, KZStringCrcConst("OFFBALL_DIRECTIONAL"));
    ASSERT_NE(created, nullptr);
    ASSERT_TRUE(Mvs_IsAnimgraphMotionState(player));
    auto* state = static_cast<MVS_ANIMGRAPH_MOTION_STATE*>(created);
    ASSERT_NE(state->node, nullptr);
    EXPECT_EQ(player->animator->primary.animation,
              reinterpret_cast<const ANM_ANIMATION*>(static_cast<uintptr_t>(state->node->animation)));
    EXPECT_EQ(state->level, 1);
    EXPECT_EQ(Mvs_GetMotionGraphTable()[0].graph, nullptr) << "nothing kept past the package";
}

}  // namespace
