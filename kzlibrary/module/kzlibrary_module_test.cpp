#include "kzlibrary/module/kzlibrary_module.h"

#include <gtest/gtest.h>

#include "kzlibrary/graphics/kzdrawprim.h"
#include "kzlibrary/scene/kzsceneview.h"

#include <utility>
#include <vector>

#include "kzlibrary/boot/kzboot.h"
#include "kzlibrary/core/kzlibrary_lists.h"
#include "kzlibrary/jobgraph/kzjobgraph.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

std::vector<int32_t> g_trace;

template <int32_t Step>
void TraceStartup() {
    g_trace.push_back(Step);
}

template <int32_t... Steps>
void TraceEveryStep(std::integer_sequence<int32_t, Steps...>) {
    (KZLibrary_SetStartupFunction(static_cast<KZLIBRARY_STARTUP_STEP>(Steps), &TraceStartup<Steps>), ...);
}

class LibraryStartup : public ::testing::Test {
protected:
    void SetUp() override {
        KZLibrary_ResetStartup();
        g_trace.clear();
    }
    void TearDown() override { KZLibrary_ResetStartup(); }
};

TEST_F(LibraryStartup, StartsTheCoreModulesInOrderOnlyOnTheFirstCall) {
    TraceEveryStep(std::make_integer_sequence<int32_t, KZLIBRARY_STARTUP_STEP_COUNT>{});
    EXPECT_EQ(KZLibrary_Init(), 1);
    const std::vector<int32_t> order = {KZLIBRARY_STARTUP_RANDOM,    KZLIBRARY_STARTUP_CONTROLLERS,
                                        KZLIBRARY_STARTUP_SCREEN,    KZLIBRARY_STARTUP_TEXTURES,
                                        KZLIBRARY_STARTUP_DRAWING,   KZLIBRARY_STARTUP_SCENE_VIEWS,
                                        KZLIBRARY_STARTUP_JOB_GRAPH, KZLIBRARY_STARTUP_REPORTS};
    EXPECT_EQ(g_trace, order);
    EXPECT_EQ(KZLibrary_Init(), 0);
    EXPECT_EQ(KZLibrary_Init(), 0);
    EXPECT_EQ(g_trace, order);
}

TEST_F(LibraryStartup, SeedsTheRandomGeneratorWithOneAndCountsTheJobGraph) {
    for (int32_t step = KZLIBRARY_STARTUP_CONTROLLERS; step < KZLIBRARY_STARTUP_STEP_COUNT; ++step)
        if (step != KZLIBRARY_STARTUP_JOB_GRAPH)
            KZLibrary_SetStartupFunction(static_cast<KZLIBRARY_STARTUP_STEP>(step), nullptr);
    KZRandom_Seed(12345u);
    const int32_t job_graph_starts = KZJobGraph_GetModuleStartCount();
    ASSERT_EQ(KZLibrary_Init(), 1);
    KZRANDOM expected;
    KZRandom_Seed(&expected, 1u);
    EXPECT_EQ(KZRandom_Next(KZRandom_GetGlobal()), KZRandom_Next(&expected));
    EXPECT_EQ(KZJobGraph_GetModuleStartCount(), job_graph_starts + 1);
}

TEST_F(LibraryStartup, EveryStepHasTheEngineStartUpByDefault) {
    EXPECT_EQ(KZLibrary_GetDefaultStartupFunction(KZLIBRARY_STARTUP_SCENE_VIEWS), &KZSceneView_InitModule);
    EXPECT_EQ(KZLibrary_GetDefaultStartupFunction(KZLIBRARY_STARTUP_DRAWING), &DrawPrim_Init);
    for (int32_t step = 0; step < KZLIBRARY_STARTUP_STEP_COUNT; ++step)
        EXPECT_NE(KZLibrary_GetDefaultStartupFunction(static_cast<KZLIBRARY_STARTUP_STEP>(step)), nullptr) << step;
    EXPECT_EQ(KZLibrary_SetStartupFunction(KZLIBRARY_STARTUP_STEP_COUNT, &TraceStartup<0>), 0);
    EXPECT_EQ(KZLibrary_SetStartupFunction(static_cast<KZLIBRARY_STARTUP_STEP>(-1), &TraceStartup<0>), 0);
    EXPECT_EQ(KZLibrary_GetDefaultStartupFunction(KZLIBRARY_STARTUP_STEP_COUNT), nullptr);
}

// Sets the quit flag on its second pass.
class QuitOnSecondPass : public KZLIBRARY::UPDATE_FUNCTION {
public:
    void Update() override {
        if (++passes == 2) KZBoot_GetGlobalModuleData()->quit.store(1);
    }
    int32_t passes = 0;
};

TEST(LibraryUpdate, AnswersQuitInThePassThatSetTheFlag) {
    QuitOnSecondPass node;
    KZBoot_GetGlobalModuleData()->quit.store(0);  // a window closed by an earlier case may have set it
    KZLibrary_RegisterUpdateFunction(KZLibrary_GetRecord(), &node, 0);
    EXPECT_EQ(KZLibrary_Update(), 0);
    EXPECT_EQ(KZLibrary_Update(), 1);
    EXPECT_EQ(node.passes, 2);
    KZLibrary_RemoveUpdateFunction(KZLibrary_GetRecord(), &node);
    KZBoot_GetGlobalModuleData()->quit.store(0);
    EXPECT_EQ(KZLibrary_Update(), 0);
}

}  // namespace
