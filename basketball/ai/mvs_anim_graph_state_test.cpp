#include "basketball/ai/mvs_anim_graph_state.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/anim_graph.h"
#include "basketball/ai/anim_graph_writer.h"
#include "basketball/ai/mvs_ball_handler.h"
#include "common/ai/anm_test_records.h"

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

float AnimGraphTest_DrawHigh() {
    ++g_anim_graph_draws;
    return 0.99f;
}

class MvsTransitionFilter : public ::testing::Test {
protected:
    MvsTransitionFilter() {
        target.flags = 0x5;
        transition.target = reinterpret_cast<uintptr_t>(&target);
        transition.condition = 2;      // id 2, the whole circle by default below
        transition.state_flags = 127;  // always
        situation.requested = 0x10;
        situation.situationMask = 0x5;
        situation.requestedMask = 0x5;
        SetArc(0, 360);
    }
    void SetArc(uint32_t start_degrees, uint32_t width_degrees) {
        transition.condition = (transition.condition & 0x1fffu) | start_degrees << 13 | width_degrees << 22;
    }
    int32_t Passes(int32_t mirrored = 0) {
        return AnimGraph_TransitionPasses(&specials, masks, 3, &transition, &situation, 0, 0, mirrored,
                                          AnimGraphTest_DrawHigh);
    }
    ANIM_GRAPH_SLOT target{};
    ANIM_GRAPH_TRANSITION transition{};
    ANIM_GRAPH_SITUATION situation;
    ANIM_GRAPH_SPECIAL_NODES specials;
    const uint32_t masks[3] = {0, 0, 0x30};
};

TEST_F(MvsTransitionFilter, PassesOnlyWhatTheSituationAllows) {
    EXPECT_EQ(Passes(), 1);
    situation.excludedFlags = transition.flags = 0x100;
    EXPECT_EQ(Passes(), 0) << "an excluded flag";
    situation.excludedFlags = 0;
    situation.requestedMask = 0x4;
    EXPECT_EQ(Passes(), 0) << "the target's flags do not give the requested mask";
    situation.requestedMask = 0x5;
    situation.requested = 0x1;
    EXPECT_EQ(Passes(), 0) << "the request shares no bit with the id's mask";
    transition.condition = (transition.condition & ~0x7fu) | 1u;
    EXPECT_EQ(Passes(), 1) << "id 1 is unconditional";
    situation.block = 1;
    EXPECT_EQ(Passes(), 1);
    transition.condition = (transition.condition & ~0x7fu) | 2u;
    situation.requested = 0x10;
    EXPECT_EQ(Passes(), 0) << "a blocked situation";
    situation.block = 0;
    transition.condition = (transition.condition & ~0x7fu) | 5u;
    EXPECT_EQ(Passes(), 0) << "an id beyond the mask table";
}

TEST_F(MvsTransitionFilter, AnArcOfWidthZeroPassesOnlyAtItsStart) {
    SetArc(90, 0);
    situation.stickToReference = 16384;
    EXPECT_EQ(Passes(), 1);
    situation.stickToReference = 16385;
    EXPECT_EQ(Passes(), 0);
    situation.stickToReference = -16384;
    EXPECT_EQ(Passes(1), 1) << "mirrored: the angle is negated";
    EXPECT_EQ(AnimGraph_GetTransitionArcStart(&transition), 16384);
    SetArc(1, 0);
    EXPECT_EQ(AnimGraph_GetTransitionArcStart(&transition), 182) << "182.04 rounds to 182";
}

TEST_F(MvsTransitionFilter, SpecialTargetsMustBeTheStatesOwnAndChanceDecidesLast) {
    target.packed = 3u << 7;  // special type 3
    EXPECT_EQ(Passes(), 0);
    specials.byType[3] = &target;
    EXPECT_EQ(Passes(), 1);
    ANIM_GRAPH_SLOT other{};
    specials.byType[3] = &other;
    EXPECT_EQ(Passes(), 0);
    transition.flags = 0x4000;  // no special-node test
    EXPECT_EQ(Passes(), 1);
    g_anim_graph_draws = 0;
    transition.state_flags = 64;
    EXPECT_EQ(Passes(), 0) << "64/127 does not beat a draw of 0.99";
    EXPECT_EQ(g_anim_graph_draws, 1);
}

TEST(MvsAnimGraph, TransitionsAreFoundByIdAndByKindMask) {
    ANIM_GRAPH_SOURCE source;
    source.slots.resize(2);
    for (uint32_t id : {2u, 6u}) {
        ANIM_GRAPH_SOURCE_TRANSITION transition;
        transition.target = 1;
        transition.idWord = id;
        source.slots[0].transitions.push_back(transition);
    }
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(AnimGraph_Write(source, &bytes, &error)) << error;
    auto* graph = reinterpret_cast<ANIM_GRAPH*>(bytes.data());
    ASSERT_TRUE(AnimGraph_Validate(graph, bytes.size()));
    AnimGraph_Relocate(graph);
    const auto* slots = reinterpret_cast<const ANIM_GRAPH_SLOT*>(static_cast<uintptr_t>(graph->slots));
    const auto* transitions = reinterpret_cast<const ANIM_GRAPH_TRANSITION*>(static_cast<uintptr_t>(graph->transitions));
    EXPECT_EQ(AnimGraph_FindTransitionById(&slots[0], 6), &transitions[1]);
    EXPECT_EQ(AnimGraph_FindTransitionById(&slots[0], 3), nullptr);
    EXPECT_EQ(AnimGraph_FindTransitionById(&slots[1], 2), nullptr) << "no transitions";
    const uint32_t kinds[7] = {0, 0, 0x1, 0, 0, 0, 0xfe};
    EXPECT_EQ(AnimGraph_FindTransitionByMask(&slots[0], kinds, 7, 0x4), &transitions[1]);
    EXPECT_EQ(AnimGraph_FindTransitionByMask(&slots[0], kinds, 7, 0x100), nullptr);
    EXPECT_EQ(AnimGraph_FindTransitionByMask(&slots[0], kinds, 6, 0x4), nullptr) << "id 6 beyond the table";
    EXPECT_EQ(AnimGraph_CanUseNode(&slots[0], 0x3, 0, 0x1, kinds, 7), 1);
    EXPECT_EQ(AnimGraph_CanUseNode(&slots[0], 0x3, 0x2, 0x1, kinds, 7), 0) << "the situation excludes it";
    EXPECT_EQ(AnimGraph_CanUseNode(&slots[0], 0x3, 0, 0x4, kinds, 7), 0) << "not asked for";
}

TEST(MvsAnimGraph, ANodeLetsGoAtItsMoveOnThenItsExitTrigger) {
    ANIM_GRAPH_SOURCE source;
    source.slots.resize(2);
    ANIM_GRAPH_SOURCE_TRANSITION move_on;
    move_on.target = 1;
    move_on.idWord = 1;
    move_on.triggerWord = 1u | (30u << 17);  // one trigger at frame 30
    move_on.windows = {0, 0};
    ANIM_GRAPH_SOURCE_TRANSITION exit;
    exit.target = 1;
    exit.idWord = 0;
    exit.triggerWord = 1u | (12u << 17);
    exit.windows = {0, 0};
    source.slots[0].transitions = {move_on, exit};
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(AnimGraph_Write(source, &bytes, &error)) << error;
    auto* graph = reinterpret_cast<ANIM_GRAPH*>(bytes.data());
    ASSERT_TRUE(AnimGraph_Validate(graph, bytes.size()));
    AnimGraph_Relocate(graph);
    const auto* slots = reinterpret_cast<const ANIM_GRAPH_SLOT*>(static_cast<uintptr_t>(graph->slots));
    const ANM_TEST_RECORD clip = AnmTest_Build(AnmTest_RootClip(31, 0.0f));
    ASSERT_NE(clip.Get(), nullptr);
    EXPECT_NEAR(AnimGraph_GetNodeExitTime(&slots[0], clip.Get(), 0.3f), 0.5f, 1e-5f);
    EXPECT_NEAR(AnimGraph_GetNodeExitTime(&slots[0], clip.Get(), 0.6f), 0.2f, 1e-5f) << "past it: the exit's";
    EXPECT_FLOAT_EQ(AnimGraph_GetNodeExitTime(&slots[1], clip.Get(), 0.3f), clip.Get()->duration) << "no transitions";
}

TEST(MvsAnimGraph, PhaseMatchingMapsCyclesBothWays) {
    ANM_CLIP_SOURCE two_cycles = AnmTest_RootClip(31, 0.0f);  // 1 s
    two_cycles.cycles = 2;
    ANM_CLIP_SOURCE one_cycle = AnmTest_RootClip(16, 0.0f);  // 0.5 s
    ANM_TEST_RECORD current = AnmTest_Build(two_cycles);
    ANM_TEST_RECORD target = AnmTest_Build(one_cycle);
    ASSERT_NE(current.Get(), nullptr);
    ASSERT_NE(target.Get(), nullptr);
    // 0.75 s into cycles of 0.5 s is phase 1.5: 0.25 s into the 0.5 s target.
    EXPECT_NEAR(AnimGraph_MatchPhaseForward(current.Get(), target.Get(), 0.75f, 0.0f), 0.25f, 1e-4f);
    EXPECT_NEAR(AnimGraph_MatchPhaseForward(current.Get(), target.Get(), 0.25f, 0.5f), 0.5f, 1e-4f);
    EXPECT_NEAR(AnimGraph_MatchPhaseBackward(current.Get(), target.Get(), 0.25f, 0.0f), 0.25f, 1e-4f);
    EXPECT_EQ(AnimGraph_GetMoveStartType(0), -1);
    EXPECT_EQ(AnimGraph_GetMoveStartType(8), 12);
    EXPECT_EQ(AnimGraph_GetMoveStartType(24), -1);
    EXPECT_EQ(AnimGraph_GetMoveStartType(25), -1);
}

}  // namespace
