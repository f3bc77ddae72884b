#include <gtest/gtest.h>

#include <cstring>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/anim_graph.h"
#include "basketball/ai/mvs_anim_graph_state.h"
#include "common/ai/ai_calltrace.h"
#include "common/ai/anm_test_records.h"

namespace {

// A graph state with a three-id condition table: ids 0 and 1 always, id 2
// only for request bit 0x10.
class GraphStepTestState : public MVS_ANIM_GRAPH_BASE_STATE {
public:
    explicit GraphStepTestState(AI_ACTOR* actor) : MVS_ANIM_GRAPH_BASE_STATE(actor) {}
    uint32_t GetStateNameHash() const override { return 1; }
    int32_t GetStateType() const override { return 1; }
    const uint32_t* GetKindTable(int32_t* count) const override {
        *count = 3;
        return kMasks;
    }
    uint32_t GetKindMask(int32_t /*kind*/) const override { return 0x10; }
    void EnterNode(const ANIM_GRAPH_SLOT* entered, int32_t id, const ANIM_GRAPH_SLOT* previous) override {
        enteredNode = entered, enteredId = id, leftNode = previous;
    }
    const ANIM_GRAPH_SLOT* enteredNode = nullptr;
    const ANIM_GRAPH_SLOT* leftNode = nullptr;
    int32_t enteredId = -1;

private:
    static constexpr uint32_t kMasks[3] = {0xffffffffu, 0xffffffffu, 0x10u};
};

float GraphStepTest_DrawZero() { return 0.0f; }

class MvsGraphStep : public ::testing::Test {
protected:
    MvsGraphStep() : scene(1), state(scene.players[0]) {
        from = AnmTest_Build(AnmTest_RootClip(31, 0.0f));
        to = AnmTest_Build(AnmTest_RootClip(31, 0.0f));
        nodes[0].animation = reinterpret_cast<uintptr_t>(from.Get());
        nodes[1].animation = reinterpret_cast<uintptr_t>(to.Get());
        nodes[0].first_transition = reinterpret_cast<uintptr_t>(&transition);
        nodes[0].packed = 1u << 14;
        // Id 2 over the whole circle, one trigger at frame 30 (0.5 s)
        // entering the target at frame 6, always taken.
        transition.target = reinterpret_cast<uintptr_t>(&nodes[1]);
        transition.windows_or_key = reinterpret_cast<uintptr_t>(window);
        transition.condition = 2u | 360u << 22;
        transition.timing = 1u | 30u << 17;
        transition.state_flags = 127;
        situation.requested = 0x10;
        situation.second = 77;
        situation.stickToBasket = 1234;
        state.node = &nodes[0];
        state.draw = GraphStepTest_DrawZero;
        scene.players[0]->animator->SetAnimation(from.Get(), 0.0f, 1.0f);
        AiTrace_Clear();
    }
    int32_t StepFrom(float time, int32_t* id) {
        scene.players[0]->animator->primary.time = time;
        return state.StepGraph(1.0f / 60.0f, &situation, id);
    }
    int32_t TraceCount(const char* name) const {
        int32_t n = 0;
        for (int32_t i = 0; i < AiTrace_GetCount(); ++i) n += std::strcmp(AiTrace_GetEntry(i)->name, name) == 0;
        return n;
    }

    AI_TEST_SCENE scene;
    GraphStepTestState state;
    ANM_TEST_RECORD from, to;
    ANIM_GRAPH_SLOT nodes[2]{};
    ANIM_GRAPH_TRANSITION transition{};
    uint8_t window[2] = {6, 0};
    ANIM_GRAPH_SITUATION situation;
};

TEST_F(MvsGraphStep, ATransitionFiresOnlyInTheFrameThatReachesItsTrigger) {
    int32_t id = -1;
    EXPECT_EQ(StepFrom(0.3f, &id), ANIM_GRAPH_STEP_NONE);
    EXPECT_EQ(state.node, &nodes[0]);
    EXPECT_EQ(StepFrom(0.49f, &id), ANIM_GRAPH_STEP_TRANSITION);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(state.node, &nodes[1]);
    EXPECT_EQ(state.enteredNode, &nodes[1]);
    EXPECT_EQ(state.leftNode, &nodes[0]);
    EXPECT_EQ(state.enteredId, 2);
    const ANIMATION_ANIMATOR* animator = scene.players[0]->animator;
    EXPECT_EQ(animator->primary.animation, to.Get());
    EXPECT_NEAR(animator->primary.time, 0.1f, 1e-5f) << "entered at the window's frame 6";
    EXPECT_FLOAT_EQ(state.switchTime, 0.0f);
}

TEST_F(MvsGraphStep, TheConditionTableAndTheEndFlagShapeTheResult) {
    int32_t id = -1;
    situation.requested = 0x20;
    EXPECT_EQ(StepFrom(0.49f, &id), ANIM_GRAPH_STEP_NONE) << "id 2 needs request bit 0x10";
    situation.requested = 0x10;
    transition.flags = 1u << 20;
    EXPECT_EQ(StepFrom(0.49f, &id), ANIM_GRAPH_STEP_ENDS);
}

TEST_F(MvsGraphStep, AMoveKeepsTheWordThatAskedForItAndAStayRecordsTheRequest) {
    int32_t id = -1;
    ASSERT_EQ(StepFrom(0.49f, &id), ANIM_GRAPH_STEP_TRANSITION);
    EXPECT_EQ(state.savedSituation[0], 77u) << "a move (id 2) keeps the second word";
    EXPECT_EQ(state.savedSituation[2], 0u);
    state.node = &nodes[0];
    EXPECT_EQ(StepFrom(0.1f, &id), ANIM_GRAPH_STEP_NONE);
    EXPECT_EQ(state.savedSituation[0], 0x10u);
    EXPECT_EQ(state.savedSituation[1], 77u);
    EXPECT_EQ(state.savedSituation[2], 1234u);
}

TEST_F(MvsGraphStep, AnActionTransitionChangesOnlyTheMove) {
    transition.target = 0;
    transition.windows_or_key = 0;
    transition.condition |= 3u << 7;  // move code 3 starts move type 2
    state.moveCode = 1;               // move type 0 runs
    int32_t id = -1;
    EXPECT_EQ(StepFrom(0.49f, &id), ANIM_GRAPH_STEP_TRANSITION);
    EXPECT_EQ(state.node, &nodes[0]);
    EXPECT_EQ(state.moveCode, 3);
    ASSERT_EQ(TraceCount("Mvs_ReportMoveEnded"), 1);
    ASSERT_EQ(TraceCount("Mvs_ReportMoveStarted"), 1);
    EXPECT_EQ(scene.players[0]->animator->primary.animation, from.Get());
}

TEST_F(MvsGraphStep, PartnerAndSoloBitsAreReadFromTheOtherSide) {
    // The target answers to the partner bit (25); a situation asking for
    // the solo bit (26) reaches it once the bits are exchanged.
    nodes[1].flags = 1u << 25;
    situation.situationMask = 1u << 26;
    situation.requestedMask = 1u << 26;
    transition.flags = 1;  // the node mask decides
    int32_t id = -1;
    EXPECT_EQ(StepFrom(0.49f, &id), ANIM_GRAPH_STEP_TRANSITION);
    EXPECT_EQ(state.mirrored, 1) << "the toggle mirrors the entered node";
    state.node = &nodes[0];
    state.mirrored = 0;
    nodes[1].flags = 1u << 26;
    EXPECT_EQ(StepFrom(0.49f, &id), ANIM_GRAPH_STEP_NONE);
}

}  // namespace
