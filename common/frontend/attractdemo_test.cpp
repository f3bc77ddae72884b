#include "common/frontend/attractdemo.h"

#include <gtest/gtest.h>

#include "kzlibrary/graphics/kzscreenhooks.h"

#include <vector>

#include "common/lockstep/lockstep.h"
#include "common/conversation/gamestate.h"
#include "common/menus/menukitmenu.h"
#include "common/menus/menuaudio.h"
#include "common/menus/menustack.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/storyenvironment/storyscenes.h"

namespace {

class AttractIdle : public ::testing::Test {
protected:
    void SetUp() override {
        AttractDemo_InitState();
        Lockstep_ResetSlots();
    }
    void TearDown() override {
        Lockstep_ResetSlots();
        OverlayList_SetOpenEntry(ATTRACTDEMO_PASSIVE_OVERLAY, false);
        Game_SetFullyInstalled(true);
        Menu_RunDeferredCalls(Menu_GetInterface(), nullptr);
    }
    MENUKIT_MENU_STACK stack;
};

TEST_F(AttractIdle, AnyButtonOnAnySlotKeepsTheCountdownFull) {
    for (int32_t slot = 0; slot < LOCKSTEP_SLOT_COUNT; ++slot) {
        Lockstep_ResetSlots();
        Lockstep_SetSlotFrame(slot, 0, true, 1u << (slot % 30));
        EXPECT_EQ(AttractDemo_IdleTimer(&stack, 10.0f, nullptr), 0);
        EXPECT_EQ(AttractDemo_GetCountdown(), ATTRACTDEMO_IDLE_SECONDS) << slot;
        EXPECT_EQ(stack.active_controller, slot) << "the pressing slot drives the menus";
    }
}

TEST_F(AttractIdle, OverlaysHoldTheCountdownSaveThePassiveOne) {
    AttractDemo_IdleTimer(&stack, 10.0f, nullptr);
    EXPECT_EQ(AttractDemo_GetCountdown(), 80.0f);
    stack.overlay[stack.top] = 1;  // an overlay on top
    AttractDemo_IdleTimer(&stack, 10.0f, nullptr);
    EXPECT_EQ(AttractDemo_GetCountdown(), 90.0f);
    OverlayList_SetOpenEntry(ATTRACTDEMO_PASSIVE_OVERLAY, true);
    AttractDemo_IdleTimer(&stack, 10.0f, nullptr);
    EXPECT_EQ(AttractDemo_GetCountdown(), 80.0f);
    Game_SetFullyInstalled(false);
    AttractDemo_IdleTimer(&stack, 10.0f, nullptr);
    EXPECT_EQ(AttractDemo_GetCountdown(), 90.0f);
}

MENUKIT_MENU_STACK* g_launched = nullptr;

TEST_F(AttractIdle, TheDemoLaunchesThroughADeferredCall) {
    g_launched = nullptr;
    EXPECT_EQ(AttractDemo_IdleTimer(&stack, 89.0f, [](MENUKIT_MENU_STACK* s) { g_launched = s; }), 0);
    EXPECT_EQ(AttractDemo_IdleTimer(&stack, 2.0f, [](MENUKIT_MENU_STACK* s) { g_launched = s; }), 1);
    EXPECT_EQ(AttractDemo_GetCountdown(), 90.0f);
    EXPECT_EQ(g_launched, nullptr) << "not before the main loop runs the queued call";
    Menu_RunDeferredCalls(Menu_GetInterface(), nullptr);
    EXPECT_EQ(g_launched, &stack);
    EXPECT_EQ(Game_GetReturnMenu(), ATTRACTDEMO_GAME_MENU) << "the game returns to the demo's menu";
}

std::vector<TEAMDATA*> g_teams;
TEAMDATA* TeamAt(int32_t i) { return g_teams[static_cast<size_t>(i)]; }

TEST(AttractTeams, TheAwayTeamIsNeverTheHomeTeamAndOneTeamLeavesItEmpty) {
    g_teams = {reinterpret_cast<TEAMDATA*>(0x10)};
    TEAMDATA *home = nullptr, *away = reinterpret_cast<TEAMDATA*>(1);
    AttractDemo_PickFrom(1, TeamAt, &home, &away);
    EXPECT_EQ(home, g_teams[0]);
    EXPECT_EQ(away, nullptr);
    g_teams = {reinterpret_cast<TEAMDATA*>(0x10), reinterpret_cast<TEAMDATA*>(0x20), reinterpret_cast<TEAMDATA*>(0x30)};
    KZRandom_Seed(1234);
    int homes[3] = {};
    for (int draw = 0; draw < 300; ++draw) {
        AttractDemo_PickFrom(3, TeamAt, &home, &away);
        ASSERT_NE(home, nullptr);
        ASSERT_NE(away, nullptr);
        ASSERT_NE(home, away);
        ++homes[(reinterpret_cast<uintptr_t>(home) >> 4) - 1];
    }
    for (int count : homes) EXPECT_GT(count, 50) << "every team gets home games";
}

TEST(TransitionFade, TheCaptureIsTakenByTheScreensStartOfFrameHook) {
    TransitionFade_Reset();
    TransitionFade_Init();
    TransitionFade_Start(0.5f);
    ASSERT_EQ(TransitionFade_Get()->running, 1);
    KZScreen_RunFrameCallbacks();
    EXPECT_EQ(TransitionFade_Get()->running, 0) << "the pending capture was taken";
    EXPECT_EQ(KZScreen_AddFrameCallback(TransitionFade_FrameCallback, 1), 0) << "registered once";
    TransitionFade_Reset();
    EXPECT_EQ(KZScreen_AddFrameCallback(TransitionFade_FrameCallback, 1), 1) << "a reset fade left the hooks";
    KZScreen_RemoveFrameCallback(TransitionFade_FrameCallback);
}

TEST(TransitionFade, AFadeStartedWhileAnotherRunsIsIgnored) {
    TransitionFade_Reset();
    TransitionFade_Start(1.0f);
    EXPECT_EQ(TransitionFade_Get()->duration, 0.0f) << "not active before its set-up";
    TransitionFade_Init();
    TransitionFade_Start(1.0f);
    EXPECT_EQ(TransitionFade_Get()->running, 1);
    TransitionFade_FrameCallback();  // captured
    TransitionFade_AddTime(0.25f);
    EXPECT_FLOAT_EQ(TransitionFade_GetDrawAlpha(), 0.75f);
    TransitionFade_Start(3.0f);
    EXPECT_EQ(TransitionFade_Get()->duration, 1.0f);
    TransitionFade_AddTime(1.0f);
    EXPECT_EQ(TransitionFade_GetDrawAlpha(), -1.0f) << "over";
    TransitionFade_Start(0.0f);
    EXPECT_EQ(TransitionFade_Get()->running, 0);
    TransitionFade_Start(2.0f);
    EXPECT_EQ(TransitionFade_Get()->duration, 2.0f);
    TransitionFade_Reset();
}

TEST(ScreenWatch, ListenersHearOnlyRealChanges) {
    ScreenWatch_Reset();
    int heard = 0;
    ScreenWatch_Init({1280, 720, 1, 28});
    ScreenWatch_AddListener([](void* context) { ++*static_cast<int*>(context); }, &heard);
    ScreenWatch_Check({1280, 720, 1, 28});
    EXPECT_EQ(heard, 0);
    ScreenWatch_Check({1280, 720, 4, 28});
    EXPECT_EQ(heard, 1);
    ScreenWatch_Check({1280, 720, 4, 28});
    EXPECT_EQ(heard, 1);
    ScreenWatch_Reset();
}

}  // namespace
