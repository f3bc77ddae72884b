#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/anim_graph.h"
#include "basketball/ai/anim_graph_writer.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/mvs_animgraph_motion.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_requests.h"
#include "common/ai/anm_test_records.h"
#include "kzlibrary/core/kzcrc.h"

namespace {

TEST(MvsAnimgraphMotion, TablesAnswerAsTheGraphsExpect) {
    EXPECT_EQ(Mvs_GetMotionGraphIndex(KZStringCrcConst("OFFBALL_FORWARD")), 2);
    EXPECT_EQ(Mvs_GetMotionGraphIndex(KZStringCrcConst("BRIDGE_FORWARD")), 3);
    EXPECT_EQ(Mvs_GetMotionGraphIndex(0x12345678u), 0) << "an unknown graph plays graph 0";
    uint32_t secondary = 0;
    EXPECT_EQ(Mvs_GetMotionGraphMoveBits(147, &secondary), 0x1000u);
    EXPECT_EQ(secondary, 0x40u);
    EXPECT_EQ(Mvs_GetMotionGraphMoveBits(161, &secondary), 0x4000u);
    EXPECT_EQ(secondary, 0x100000u);
    EXPECT_EQ(Mvs_GetMotionGraphMoveBits(145, &secondary), 0u);
    EXPECT_EQ(secondary, 0u);
    const uint32_t by_level[8] = {0x1, 0x1, 0x8, 0x8, 0x4, 0x2, 0x10, 0x1};
    for (int32_t level = 0; level < 8; ++level) EXPECT_EQ(Mvs_GetSpeedLevelRequestBits(level), by_level[level]) << level;
    EXPECT_EQ(Mvs_GetMotionLevelForRootSpeed(121.9f), 1);
    EXPECT_EQ(Mvs_GetMotionLevelForRootSpeed(121.92f), 4);
    EXPECT_EQ(Mvs_GetMotionLevelForRootSpeed(304.8f), 4);
    EXPECT_EQ(Mvs_GetMotionLevelForRootSpeed(305.0f), 5);

    AI_TEST_SCENE scene(1);
    MVS_ANIMGRAPH_MOTION_STATE state(scene.players[0], 0);
    int32_t count = 0;
    const uint32_t* conditions = state.GetKindTable(&count);
    ASSERT_EQ(count, 30);
    EXPECT_EQ(conditions[4], 0xffffffefu);
    EXPECT_EQ(conditions[15], 0x101000u);
    EXPECT_EQ(conditions[29], 0x4000u);
    for (int32_t kind : {1, 3, 7, 12, 40}) EXPECT_EQ(state.GetKindMask(kind), 0x1fffe0u) << kind;
    for (int32_t kind : {0, 2, 4, 11}) EXPECT_EQ(state.GetKindMask(kind), 0u) << kind;
    EXPECT_FLOAT_EQ(state.switchTime, 99.0f);
    EXPECT_FLOAT_EQ(state.wantedTime, 99.0f);
    EXPECT_FLOAT_EQ(state.levelTime, 99.0f);
}

TEST(MvsAnimgraphMotion, ALevelChangeWaitsWhileTheBodyStillTurns) {
    AI_TEST_SCENE scene(1);
    MVS_ANIMGRAPH_MOTION_STATE state(scene.players[0], 0);
    state.level = 3, state.wantedLevel = 3, state.levelTime = 0.1f;
    // Asking for 4 crosses the current level: the wait restarts.
    EXPECT_EQ(state.DecideSpeedLevel(4, 3, 0, 1000, true), 0x8u);
    EXPECT_EQ(state.level, 3);
    EXPECT_FLOAT_EQ(state.wantedTime, 0.0f);
    state.wantedTime = 0.05f;
    EXPECT_EQ(state.DecideSpeedLevel(4, 3, 0, 1000, true), 0x8u) << "not settled for 0.1 s yet";
    state.wantedTime = 0.12f;
    EXPECT_EQ(state.DecideSpeedLevel(4, 3, 0, 1000, true), 0x4u);
    EXPECT_EQ(state.level, 4);
    EXPECT_FLOAT_EQ(state.levelTime, 0.0f);
    EXPECT_EQ(state.targetHeading, 1000) << "below level 6 the motion's heading leads";
    // Not turning: the level follows at once.
    state.levelTime = 1.0f;
    EXPECT_EQ(state.DecideSpeedLevel(1, 3, 0, 1000, true), 0x1u);
    EXPECT_EQ(state.level, 1);
}

TEST(MvsAnimgraphMotion, TurboLedByTheStickTakesLevelSixAtOnceAndAimsAlongTheStick) {
    AI_TEST_SCENE scene(1);
    MVS_ANIMGRAPH_MOTION_STATE state(scene.players[0], 0);
    state.level = 4, state.wantedLevel = 4, state.levelTime = 0.1f, state.smoothedHeading = 0;
    // The stick points nearer the current heading than the motion does.
    EXPECT_EQ(state.DecideSpeedLevel(6, 3, 500, 9000, true), 0x10u);
    EXPECT_EQ(state.level, 6);
    EXPECT_EQ(state.targetHeading, 500);
    // Led by the motion's heading the change waits 0.075 s.
    state.level = 4, state.wantedLevel = 6, state.wantedTime = 0.05f;
    EXPECT_EQ(state.DecideSpeedLevel(6, 3, 9000, 500, false), 0x4u);
    state.wantedTime = 0.08f;
    EXPECT_EQ(state.DecideSpeedLevel(6, 3, 9000, 500, false), 0x10u);
}

class MvsAnimgraphMotionGraph : public ::testing::Test {
protected:
    MvsAnimgraphMotionGraph() : scene(1) {
        ANIM_GRAPH_SOURCE source;
        source.slots.resize(3);
        std::string error;
        EXPECT_TRUE(AnimGraph_Write(source, &bytes, &error)) << error;
        graph = reinterpret_cast<ANIM_GRAPH*>(bytes.data());
        EXPECT_TRUE(AnimGraph_Validate(graph, bytes.size()));
        AnimGraph_Relocate(graph);
        ANIM_GRAPH_SLOT* slots = reinterpret_cast<ANIM_GRAPH_SLOT*>(static_cast<uintptr_t>(graph->slots));
        for (int32_t i = 0; i < 3; ++i) {
            clips[i] = AnmTest_Build(AnmTest_RootClip(31, 0.0f));
            slots[i].animation = reinterpret_cast<uintptr_t>(clips[i].Get());
        }
        clips[0].Get()->flags2 |= 0x10u;  // a jog
        saved = Mvs_GetMotionGraphTable()[0].graph;
        Mvs_GetMotionGraphTable()[0].graph = graph;
        still = AnmTest_Build(AnmTest_RootClip(31, 0.0f));
        scene.players[0]->animator->SetAnimation(still.Get(), 0.0f, 1.0f);
    }
    ~MvsAnimgraphMotionGraph() override { Mvs_GetMotionGraphTable()[0].graph = saved; }
    const ANIM_GRAPH_SLOT* Slot(int32_t i) const {
        return reinterpret_cast<const ANIM_GRAPH_SLOT*>(static_cast<uintptr_t>(graph->slots)) + i;
    }

    AI_TEST_SCENE scene;
    std::vector<uint8_t> bytes;
    ANIM_GRAPH* graph = nullptr;
    const ANIM_GRAPH* saved = nullptr;
    ANM_TEST_RECORD clips[3], still;
};

TEST_F(MvsAnimgraphMotionGraph, AStandingStartTakesTheLastWalkingSlot) {
    MVS_ANIMGRAPH_MOTION_STATE state(scene.players[0], KZStringCrcConst("OFFBALL_DIRECTIONAL"));
    state.Start();
    EXPECT_EQ(state.profileFlags, 0x2000u) << "a player of body class 0";
    EXPECT_EQ(state.graphIndex, 0);
    EXPECT_EQ(state.node, Slot(2));
    EXPECT_EQ(state.level, 1);
    EXPECT_EQ(state.wantedLevel, 1);
    EXPECT_EQ(scene.players[0]->animator->primary.animation, clips[2].Get());
    const MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(scene.players[0]);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->motion_level, 1) << "the still clip's root speed";
}

TEST_F(MvsAnimgraphMotionGraph, AtACleanExitWithoutAMotionGraphTheActorIsHandedOn) {
    AI_PLAYER* player = scene.players[0];
    ASSERT_NE(Mvs_CreateAnimgraphMotionState(player, 0), nullptr);
    EXPECT_TRUE(Mvs_IsAnimgraphMotionState(player));
    Mvs_GetCurrentState(player)->Update();
    EXPECT_FALSE(Mvs_IsAnimgraphMotionState(player));
    EXPECT_NE(Mvs_GetCurrentState(player), nullptr);
}

}  // namespace
