#include "kzlibrary/graphics/kzscreenframe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "kzlibrary/graphics/kzdisplaylist_test_helpers.h"
#include "kzlibrary/graphics/kzdrawprim.h"
#include "kzlibrary/graphics/kzscreenhooks.h"
#include "kzlibrary/graphics/kzscreentimingbars.h"
#include "kzlibrary/graphics/kztexture.h"

namespace {

constexpr float kFrameForever = 3.4028235e38f;

std::atomic<int> g_presents{0};
std::atomic<int> g_executed{0};
std::atomic<uint32_t> g_executing_thread{0};
std::string g_hook_calls;

void CountPresent(KZDISPLAYLIST*) { ++g_presents; }
void CountExecute(KZDISPLAYLIST* list) {
    ++g_executed;
    g_executing_thread = KZThread_GetCurrentId();
    (void)list;
}

class ScreenFrames : public ::testing::Test {
protected:
    void SetUp() override {
        g_presents = 0;
        g_executed = 0;
        g_hook_calls.clear();
        KZSCREEN_SEAMS seams{};
        seams.execute = CountExecute;
        seams.present = CountPresent;
        KZScreen_SetSeams(&seams);
        // The targets here are stand-ins, not textures: the recorder must not look inside.
        static const KZDISPLAYLIST_TEXTURE_LINK no_textures{};
        KZDisplayList_SetTextureLink(&no_textures);
        KZScreen_SetDisplayListCounts(3, 2);
        KZScreen_SetDisplayListSize(64 * 1024);
        KZScreen_StartRenderThread();
    }
    void TearDown() override {
        KZScreen_StopRenderThread();
        KZScreen_SetSeams(nullptr);
        KZScreen_SetSynchronousSubmit(0);
        KZScreen_SetTargets(nullptr, nullptr);
        KZDisplayList_SetTextureLink(nullptr);
    }
    static KZDISPLAYLIST* Current() { return KZDisplayListPool_GetActive()->current_list.load(); }
};

TEST_F(ScreenFrames, AFrameIsExecutedAndPresentedOnTheRenderThread) {
    ASSERT_EQ(KZScreen_BeginFrame(1, 1, kFrameForever), 1);
    KZDISPLAYLIST* list = Current();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->present, 1);
    EXPECT_EQ(list->row, 0);
    const int32_t stamp = list->stamp;
    KZScreen_EndFrame(1);
    EXPECT_EQ(Current(), nullptr);
    EXPECT_TRUE(KZDisplayListPool_WaitForFence(stamp, kFrameForever));
    EXPECT_EQ(g_executed.load(), 1);
    EXPECT_NE(g_executing_thread.load(), KZThread_GetCurrentId());

    // An off-screen frame is executed but not presented.
    ASSERT_EQ(KZScreen_BeginFrame(0, 1, kFrameForever), 1);
    EXPECT_EQ(Current()->row, 1);
    KZScreen_SetSynchronousSubmit(1);
    KZScreen_EndFrame(1);
    EXPECT_EQ(g_executed.load(), 2);
    // Waiters are released before the present: stopping the thread orders it.
    KZScreen_StopRenderThread();
    EXPECT_EQ(g_presents.load(), 1);
}

TEST_F(ScreenFrames, EndFrameLeavesTheColourTargetAsTheOnlyTarget) {
    int colour, depth;  // only their addresses are used
    KZScreen_SetTargets(reinterpret_cast<KZTEXTURE*>(&colour), reinterpret_cast<KZTEXTURE*>(&depth));
    ASSERT_EQ(KZScreen_BeginFrame(1, 0, kFrameForever), 1);
    KZDISPLAYLIST* list = Current();
    EXPECT_EQ(list->GetTexture(8, nullptr, nullptr, nullptr), reinterpret_cast<KZTEXTURE*>(&depth));
    KZScreen_SetSynchronousSubmit(1);
    KZScreen_EndFrame(1);
    EXPECT_EQ(list->GetTexture(0, nullptr, nullptr, nullptr), reinterpret_cast<KZTEXTURE*>(&colour));
    EXPECT_EQ(list->GetTexture(8, nullptr, nullptr, nullptr), nullptr);
}

void StartHook() { g_hook_calls += 's'; }
void EndHook() { g_hook_calls += 'e'; }

TEST_F(ScreenFrames, HooksRunAtTheStartAndEndOfPresentingFramesOnly) {
    ASSERT_EQ(KZScreen_AddFrameCallback(StartHook, 1), 1);
    ASSERT_EQ(KZScreen_AddSecondaryFrameCallback(EndHook, 1), 1);
    KZScreen_SetSynchronousSubmit(1);
    ASSERT_EQ(KZScreen_BeginFrame(1, 1, kFrameForever), 1);
    KZScreen_EndFrame(1);
    ASSERT_EQ(KZScreen_BeginFrame(1, 0, kFrameForever), 1);  // no start hooks asked
    KZScreen_EndFrame(0);                              // no end-of-frame work
    ASSERT_EQ(KZScreen_BeginFrame(0, 1, kFrameForever), 1);  // not presenting
    KZScreen_EndFrame(1);
    EXPECT_EQ(g_hook_calls, "se");
    KZScreen_RemoveFrameCallback(StartHook);
    KZScreen_RemoveSecondaryFrameCallback(EndHook);
}

// Draws a frame of its own in the middle of the caller's, as a splash screen does.
void NestedFrameHook() {
    g_hook_calls += 'n';
    KZDISPLAYLIST* outer = KZDisplayList_TakeCurrent();
    if (KZScreen_BeginFrame(1, 1, kFrameForever)) KZScreen_EndFrame(0);
    KZDisplayList_SetCurrent(outer);
}

TEST_F(ScreenFrames, AHookThatDrawsANestedFrameIsNotCalledAgainInsideIt) {
    ASSERT_EQ(KZScreen_AddFrameCallback(NestedFrameHook, 1), 1);
    ASSERT_EQ(KZScreen_AddFrameCallback(StartHook, 1), 1);
    ASSERT_EQ(KZScreen_BeginFrame(1, 1, kFrameForever), 1);
    KZDISPLAYLIST* outer = Current();
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(g_hook_calls, "nss");  // the nested frame ran only the other hook
    KZScreen_EndFrame(1);            // waits: the outer list was set current again
    EXPECT_EQ(outer->state.load(), KZDISPLAYLIST_STATE_IDLE);
    KZScreen_StopRenderThread();
    EXPECT_EQ(g_presents.load(), 2);
    KZScreen_RemoveFrameCallback(NestedFrameHook);
    KZScreen_RemoveFrameCallback(StartHook);
}

void FrameNoteThread(void* thread) { *static_cast<uint32_t*>(thread) = KZThread_GetCurrentId(); }

TEST_F(ScreenFrames, WorkPostedOutsideAFrameRunsOnTheRenderThreadInsideItsLock) {
    KZSCREEN_SEAMS seams{};  // no executor: the Call commands still run
    KZScreen_SetSeams(&seams);
    uint32_t thread = 0;
    const int32_t stamp = KZDisplayListPool_RunOnRenderThread(FrameNoteThread, &thread);
    EXPECT_TRUE(KZDisplayListPool_WaitForFence(stamp, kFrameForever));
    EXPECT_NE(thread, 0u);
    EXPECT_NE(thread, KZThread_GetCurrentId());
    EXPECT_EQ(KZDisplayListPool_GetActive()->render_thread.load(), thread);
}

TEST(ScreenPresentInterval, KeepsTheIntervalItIsGivenAndNeverANegativeOne) {
    EXPECT_EQ(KZScreen_GetPresentInterval(), 1);
    KZScreen_SetPresentInterval(2);
    EXPECT_EQ(KZScreen_GetPresentInterval(), 2);
    KZScreen_SetPresentInterval(0);
    EXPECT_EQ(KZScreen_GetPresentInterval(), 0);
    KZScreen_SetPresentInterval(-3);
    EXPECT_EQ(KZScreen_GetPresentInterval(), 0);
    KZScreen_SetPresentInterval(1);
}

// Quads drawn in the list when it is finished, just before it is submitted.
std::atomic<int> g_finished_quads{-1};
void CountFinishedQuads(KZDISPLAYLIST* list) {
    int quads = 0;
    for (const kztest::RecordedCommand& c : kztest::ReadCommands(list))
        if (c.opcode == KZDL_OP_DRAW_INDEXED) quads += int(KZDisplayList_Get<uint32_t>(c.bytes, 4) / 6);
    g_finished_quads = quads;
}

TEST_F(ScreenFrames, WithTheTimingBarsOnAPresentedFrameEndsWithThem) {
    DrawPrim_Init();
    KZDisplayList_SetSharedIndexBuffers(0x1F1, 0x2F2);
    KZTEXTURE colour;
    ASSERT_EQ(KZTexture_Create(&colour, 28, 1280, 720, 1, 1, 1, nullptr, 5, KZTEXTURE_ROLE_GPU_WRITTEN_SAMPLED,
                               nullptr, 1, 0, __LINE__),
              1);
    KZScreen_SetTargets(&colour, nullptr);
    KZSCREEN_SEAMS seams{};
    seams.execute = CountExecute;
    seams.present = CountPresent;
    seams.finish_frame = CountFinishedQuads;
    KZScreen_SetSeams(&seams);
    KZScreen_SetSynchronousSubmit(1);

    KZTIMINGBAR_GRAPH* graph = KZScreen_GetTimingBars();
    const float placed[3] = {graph->x, graph->y, graph->scale};
    graph->x = 48.0f;  // as the screen's start-up places it
    graph->y = 32.0f;
    graph->scale = 15.0f;
    KZScreen_SetTimingBarsOn(true);
    ASSERT_EQ(KZScreen_BeginFrame(1, 0, kFrameForever), 1);
    KZScreen_EndFrame(1);
    EXPECT_GT(g_finished_quads.load(), 0) << "at least the main thread's bar";

    KZScreen_SetTimingBarsOn(false);
    ASSERT_EQ(KZScreen_BeginFrame(1, 0, kFrameForever), 1);
    KZScreen_EndFrame(1);
    EXPECT_EQ(g_finished_quads.load(), 0);

    graph->x = placed[0];
    graph->y = placed[1];
    graph->scale = placed[2];
    KZScreen_SetTargets(nullptr, nullptr);
    KZDisplayList_SetSharedIndexBuffers(0, 0);
    colour.Destroy();
}

}  // namespace
