#include "common/main/main_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/audio/audio.h"
#include "common/datastore/gamedatastore.h"
#include "common/frontendscreens/menublur.h"
#include "common/kzui/kzui.h"
#include "common/media/kztimer.h"
#include "common/menus/menukitmenu.h"
#include "common/screen/screentransition.h"
#include "common/module/standin.h"
#include "common/overlay/overlaymanager.h"
#include "common/frontend/frontendstart.h"
#include "common/input/controllermanager.h"
#include "common/loadsavebug/loadsavebug.h"
#include "common/lockstep/lockstep.h"
#include "common/main/main_boot.h"
#include "common/main/main_steps_testing.h"
#include "common/presentation/presentation.h"
#include "kzlibrary/boot/kzboot.h"
#include "kzlibrary/system/kzframepacing.h"
#include "kzlibrary/text/kzglyphsets.h"
#include "kzlibrary/thread/kzticks.h"

TEST(MainStall, PollStatusMovesTheStallStateOnlyBetweenNormalAndStalled) {
    struct CASE {
        int32_t stall, status, next;
    } cases[] = {
        {0, 3, 2}, {2, 2, 2}, {2, 1, 0}, {0, 1, 0}, {0, 2, 0}, {2, 3, 2}, {1, 1, 1}, {1, 3, 1},
    };
    for (const CASE& c : cases) EXPECT_EQ(Main_NextStallState(c.stall, c.status), c.next) << c.stall << "/" << c.status;
}

TEST(MainDrawDecision, StalledPassesYoungerThanAFifteenthNeverAskForADisplayList) {
    constexpr uint64_t kPerSecond = 1000000000ull;
    // 1e9 x 0.06666667f as a float, cut to whole ticks.
    const uint64_t threshold = static_cast<uint64_t>(static_cast<float>(kPerSecond) * 0.06666667f);
    const uint64_t last = 5 * kPerSecond;
    struct CASE {
        uint64_t age;
        int32_t stall;
        bool fixed;
        int32_t skip;
        int32_t draws;
        bool no_wait;
    } cases[] = {
        {threshold - 1, 2, false, 1, 0, false},  // stalled and young: nothing
        {threshold, 2, false, 1, 1, false},      // stalled but old: draws, waits
        {threshold - 1, 0, false, 1, 1, false},  // not stalled: draws, waits
        {threshold - 1, 0, true, 1, 1, true},    // fixed rate and young: never waits
        {threshold - 1, 0, true, 0, 1, false},   // without the skip switch it waits
        {threshold, 0, true, 1, 1, false},       // old: waits
        {threshold - 1, 1, true, 1, 1, true},    // state 1 is not a stall
    };
    for (const CASE& c : cases) {
        MAIN_DRAW_DECISION d = Main_DecideDraw(last + c.age, last, kPerSecond, c.stall, c.fixed, c.skip);
        EXPECT_EQ(d.try_draw, c.draws) << c.age << " " << c.stall;
        if (c.no_wait)
            EXPECT_EQ(d.wait_limit, 0.0f);
        else
            EXPECT_EQ(d.wait_limit, MAIN_WAIT_UNLIMITED);
    }
}

namespace {
std::vector<int32_t> g_steps;
std::vector<float> g_scales;
bool GameRuns() { return true; }
void RecordScale(float factor) { g_scales.push_back(factor); }

// A pass that must not draw: stalled, the last draw just now.
class MainPass : public ::testing::Test {
protected:
    void SetUp() override {
        g_steps.clear();
        g_scales.clear();
        Main_InitFramePacing();
        Main_SetUpdateFrameObserver([](int32_t step) { g_steps.push_back(step); });
        Main_SetLastFrameTick(KZSystem_GetTicks());
    }
    void TearDown() override {
        Main_SetUpdateFrameObserver(nullptr);
        Main_SetGameHooks(nullptr);
        Main_InitFramePacing();
        KZBoot_GetGlobalModuleData()->quit.store(0);
    }
    // Stalls the loop and makes the last draw recent, so the pass skips its draw.
    static void StallWithARecentDraw() {
        Main_SetFramePacingMode(MAIN_PACING_CATCHING_UP);
        Main_MarkDrawnNow();
    }
};
}  // namespace

TEST_F(MainPass, RunsThirtySixStepsInOrderAndTheQuitPassStillReachesTheDraw) {
    StallWithARecentDraw();
    const int64_t drawn = Main_GetDrawnFrameCount();
    const int64_t presentation_frames = Presentation_GetFrameCounter();
    const int64_t controller_updates = ControllerManager_GetUpdateCount();
    EXPECT_EQ(Main_UpdateFrame(nullptr), 1);
    ASSERT_EQ(g_steps.size(), 36u);
    EXPECT_EQ(Presentation_GetFrameCounter(), presentation_frames + 1);
    EXPECT_EQ(ControllerManager_GetUpdateCount(), controller_updates + 1);
    for (int32_t i = 0; i < 36; ++i) EXPECT_EQ(g_steps[i], i + 1);

    g_steps.clear();
    StallWithARecentDraw();
    KZBoot_GetGlobalModuleData()->quit.store(1);
    EXPECT_EQ(Main_UpdateFrame(nullptr), 0);
    EXPECT_EQ(g_steps.size(), 36u);  // the quit pass runs in full, draw decision included
    EXPECT_EQ(Main_GetDrawnFrameCount(), drawn);  // stalled and young: no frame was begun
}

TEST_F(MainPass, ASkippedDrawDuringAGameScalesTheActorsOncePerPass) {
    static const MAIN_GAME_HOOKS hooks = {GameRuns, nullptr, nullptr, nullptr, nullptr,
                                          nullptr, RecordScale, nullptr, nullptr, nullptr, nullptr};
    Main_SetGameHooks(&hooks);
    Main_RequestPresentInterval(0, 2, 0);
    StallWithARecentDraw();
    Main_UpdateFrame(nullptr);
    ASSERT_EQ(g_scales.size(), 1u);
    EXPECT_FLOAT_EQ(g_scales[0], 0.375f);  // 0.75 / chosen interval 2

    Main_SetGameHooks(nullptr);
    StallWithARecentDraw();
    Main_UpdateFrame(nullptr);
    EXPECT_EQ(g_scales.size(), 1u);  // no game: nothing scaled
}

int32_t FranchiseKind() { return 1; }

TEST_F(MainPass, TheUsersIdleTimeCountsOnlyWhileAFranchiseRuns) {
    const double idle = GameDataStore_Get()->GetIdleTime();
    Main_SetLastFrameTick(KZSystem_GetTicks() - KZSystem_GetTicksPerSecond());  // clamped to a fifteenth
    StallWithARecentDraw();
    Main_UpdateFrame(nullptr);
    EXPECT_EQ(GameDataStore_Get()->GetIdleTime(), idle);  // no mode kind: not a franchise

    static const MAIN_GAME_HOOKS hooks = {nullptr, nullptr, nullptr, nullptr,
                                          nullptr, nullptr, nullptr, FranchiseKind, nullptr, nullptr, nullptr};
    Main_SetGameHooks(&hooks);
    Main_SetLastFrameTick(KZSystem_GetTicks() - KZSystem_GetTicksPerSecond());
    StallWithARecentDraw();
    Main_UpdateFrame(nullptr);
    EXPECT_NEAR(GameDataStore_Get()->GetIdleTime() - idle, 0.06666667, 1e-6);
}

TEST_F(MainPass, OfflineLockstepInputKeepsTheStallStateAndLeavesAStallWhenOnTime) {
    Main_UpdateLockstepInput(0.0f);
    EXPECT_EQ(Main_GetFramePacingMode(), MAIN_PACING_NORMAL);
    Main_SetFramePacingMode(MAIN_PACING_CATCHING_UP);
    Main_UpdateLockstepInput(0.016f);  // offline polls answer on time
    EXPECT_EQ(Main_GetFramePacingMode(), MAIN_PACING_NORMAL);
}

TEST_F(MainPass, FrameTimeFromTicksIsClampedToAFifteenthAndFollowsAFixedStep) {
    const uint64_t per_second = KZSystem_GetTicksPerSecond();
    Main_SetLastFrameTick(KZSystem_GetTicks() - per_second / 5);  // 0.2 s ago
    EXPECT_EQ(Main_GetFrameTime(), 0.06666667f);
    EXPECT_GE(Main_GetRawFrameTime(), 0.2f);

    // Fixed rate of 60 with a requester following the step and interval 2: 1/30 s whatever passed.
    ASSERT_EQ(Main_BeginFixedStep(60.0f), 1);
    Main_RequestPresentInterval(0, 2, 1);
    Main_SetLastFrameTick(KZSystem_GetTicks() - per_second);
    EXPECT_FLOAT_EQ(Main_GetFrameTime(), 1.0f / 30.0f);
    Main_RequestPresentInterval(0, 5, 1);
    EXPECT_EQ(Main_GetFrameTime(), 0.06666667f);
    Main_EndFixedStep();
}

TEST_F(MainPass, QueuedFrontEndReleasesRunInTheNextPass) {
    static int released = 0;
    released = 0;
    ASSERT_TRUE(FrontEnd_DeferRelease([](void*) { ++released; }, &released));
    StallWithARecentDraw();
    Main_UpdateFrame(nullptr);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(FrontEnd_GetDeferredReleaseCount(), 0);
}

// Each step of a pass, with what it leaves behind. The observer hears each
// step number before the step runs: it checks the step before and dirties
// the state of the coming one, so a step whose body is removed fails its row.
namespace {

int g_timer_fired = 0;
int g_release_ran = 0;
double g_mark = 0.0;
decltype(KZUI_SYSTEM::started) g_ui_was_started{};

// Rows for the steps that call a stand-in: the stand-in's call is their effect.
#define STANDIN_ROW(step, name) \
    {step, "calls the stand-in " name, [] { g_mark = double(StandIn_GetCallCount(name)); }, \
     [] { return double(StandIn_GetCallCount(name)) == g_mark + 1; }}

const MAIN_STEP_ROW kFrameStepRows[] = {
    {1, "runs the update list between the audio pass flags", [] { Audio_SetUpdatePassDone(0); },
     [] { return Audio_IsUpdatePassDone() == 1; }},
    {2, "measures the frame time", [] { Main_SetLastFrameTick(KZSystem_GetTicks() - KZSystem_GetTicksPerSecond()); },
     [] { return Main_GetRawFrameTime() >= 1.0f; }},
    STANDIN_ROW(3, "DataPlatform_RegisterTelemetryUpdate"),
    STANDIN_ROW(4, "ControllerManager_RequestEnumeration"),
    {5, "gathers the lockstep input and leaves a stall on time",
     [] { Main_SetFramePacingMode(MAIN_PACING_CATCHING_UP); },
     [] { return Main_GetFramePacingMode() == MAIN_PACING_NORMAL; }},
    {6, "updates the controller manager", [] { g_mark = double(ControllerManager_GetUpdateCount()); },
     [] { return double(ControllerManager_GetUpdateCount()) == g_mark + 1; }},
    {8, "remaps the glyph sets when the input class changes",
     [] {
         g_mark = GameText_GetGlyphRemapCount();
         GameText_SetInputClassSource([] { return GameText_GetGlyphClass() + 1; });
     },
     [] {
         GameText_SetInputClassSource(nullptr);
         return GameText_GetGlyphRemapCount() == g_mark + 1;
     }},
    STANDIN_ROW(9, "Audio_UpdateFade"),
    STANDIN_ROW(10, "Presentation_UpdateMoviePause"),
    {11, "updates the load/save indicator",
     [] {
         LoadSaveBug_Reset();
         LoadSaveBug_InitModule();
         LoadSaveBug_ShowBusy();
     },
     [] {
         const bool shown = LoadSaveBug_GetAlpha() > 0.0f;
         LoadSaveBug_Reset();
         return shown;
     }},
    STANDIN_ROW(12, "GAMEDATASTORE::UpdateLoader"),
    STANDIN_ROW(13, "Online_UpdateModule"),
    STANDIN_ROW(14, "MenuPlayers_UpdatePendingTextures"),
    {15, "runs the deferred front-end releases",
     [] { FrontEnd_DeferRelease([](void*) { ++g_release_ran; }, nullptr); },
     [] { return g_release_ran == 1 && FrontEnd_GetDeferredReleaseCount() == 0; }},
    {17, "eases the menu blur toward its target", [] { *MenuBlur_Get() = {0.0f, 1.0f, 1000.0f, 0}; },
     [] { return MenuBlur_Get()->level == 1.0f; }},
    {18, "advances the UI time",
     [] {
         g_ui_was_started = KZUI_GetSystem()->started;
         KZUI_GetSystem()->started = 1;
         g_mark = KZUI_GetSystem()->time;
     },
     [] {
         const bool advanced = KZUI_GetSystem()->time > g_mark;
         KZUI_GetSystem()->time = static_cast<float>(g_mark);
         KZUI_GetSystem()->started = g_ui_was_started;
         return advanced;
     }},
    {19, "runs the menu calls queued during the menu and UI updates",
     [] {
         g_mark = 0;
         Menu_QueueDeferredCall(Menu_GetInterface(), [](MENUKIT_MENU_STACK*, uint64_t) { g_mark = 1; }, 0, 0, 0);
     },
     [] { return g_mark == 1 && !Menu_HasDeferredCalls(Menu_GetInterface()); }},
    STANDIN_ROW(20, "KZUI_UpdatePointer"),
    STANDIN_ROW(21, "Notices_Update"),
    STANDIN_ROW(22, "NewContentOverlay_Update"),
    STANDIN_ROW(23, "Main_UpdateSignIns"),
    {25, "advances the overlay manager", [] { g_mark = OverlayManager_Get()->GetTime(); },
     [] { return OverlayManager_Get()->GetTime() > g_mark; }},
    {26, "advances the presentation's frame counter", [] { g_mark = double(Presentation_GetFrameCounter()); },
     [] { return double(Presentation_GetFrameCounter()) == g_mark + 1; }},
    {27, "counts the users' idle time in a franchise", [] { g_mark = GameDataStore_Get()->GetIdleTime(); },
     [] { return GameDataStore_Get()->GetIdleTime() > g_mark; }},
    {28, "runs the real-time timer queue",
     [] {
         KZTimer_ResetQueue(KZTIMER_QUEUE_REALTIME);
         KZTimer_Add(KZTIMER_QUEUE_REALTIME, 0.0f, [](void*) { ++g_timer_fired; }, nullptr);
     },
     [] { return g_timer_fired == 1; }},
    STANDIN_ROW(29, "FullScreenEffects_Update"),
    {30, "advances the screen transition",
     [] {
         ScreenTransition_Init();  // the boot's step, for a process that did not boot
         ScreenTransition_BeginFadeTo(0, SCREEN_TRANSITION_BLACK, 100.0f, nullptr, nullptr);
     },
     [] {
         const bool advanced = ScreenTransition_GetState()->elapsed > 0.0f;
         ScreenTransition_Cancel();
         return advanced;
     }},
    STANDIN_ROW(31, "Audio_UpdateLoops"),
    STANDIN_ROW(33, "GameLoader_Update"),
    STANDIN_ROW(34, "Presentation_UpdateStoryRequests"),
};

MAIN_STEP_CHECKER g_frame_steps;

}  // namespace

TEST_F(MainPass, EveryStepOfAPassLeavesItsEffect) {
    static const MAIN_GAME_HOOKS hooks = {nullptr, nullptr, nullptr, nullptr,
                                          nullptr, nullptr, nullptr, FranchiseKind, nullptr, nullptr, nullptr};
    Main_SetGameHooks(&hooks);
    Main_ForgetFirstPass();
    g_timer_fired = g_release_ran = 0;
    g_frame_steps.Begin(kFrameStepRows);
    Main_SetUpdateFrameObserver([](int32_t step) { g_frame_steps.Observe(step); });
    StallWithARecentDraw();
    const int answer = Main_UpdateFrame(nullptr);
    g_frame_steps.Finish();
    EXPECT_EQ(answer, 1);  // step 36: no quit, the loop goes on
    EXPECT_TRUE(g_frame_steps.failed.empty()) << ::testing::PrintToString(g_frame_steps.failed);

    // The telemetry update is registered by the first pass only.
    const int64_t telemetry = StandIn_GetCallCount("DataPlatform_RegisterTelemetryUpdate");
    StallWithARecentDraw();
    Main_UpdateFrame(nullptr);
    EXPECT_EQ(StandIn_GetCallCount("DataPlatform_RegisterTelemetryUpdate"), telemetry);
    MenuBlur_Reset();
}
