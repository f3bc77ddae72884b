#include "common/main/main_frame.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/datastore/gamedatastore.h"
#include "common/frontend/frontendstart.h"
#include "common/input/controllermanager.h"
#include "common/lockstep/lockstep.h"
#include "common/main/main_boot.h"
#include "common/presentation/presentation.h"
#include "kzlibrary/boot/kzboot.h"
#include "kzlibrary/system/kzframepacing.h"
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
    static const MAIN_GAME_HOOKS hooks = {GameRuns, nullptr, nullptr, nullptr, nullptr, nullptr, RecordScale, nullptr};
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

    static const MAIN_GAME_HOOKS hooks = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, FranchiseKind};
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
