#include "qbl/game/gameframe.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_world.h"
#include "basketball/ai/world_start.h"
#include "basketball/gametypes/gametype.h"
#include "common/ai/ai_clock.h"
#include "common/conversation/gamestate.h"
#include "common/frontend/attractdemo.h"
#include "common/lockstep/lockstep.h"
#include "common/menus/menustack.h"
#include "common/module/standin.h"
#include "qbl/game/game.h"
#include "qbl/game/gamemodulestate.h"
#include "qbl/game/gametrace.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"

namespace {

// A started game (without the settle waits) and a menu stack carrying a
// 1/60 s frame time.
class GameFrame : public testing::Test {
protected:
    GameFrame() {
        Roster_Bind(RosterGen_BuildLeague(&builder_, 7));
        GameMode_InitSetup();
        GameMode_ApplyStartupDefaults();
        GameMode_SetSetupMode(1);
        GameType_ResetFacts();
        Game_ResetModuleState();
        Lockstep_ResetSlots();
        Game_Setup(0);
        Game_Start(1);
        StandIn_ResetCounts();
        stack_.frame_time = 1.0f / 60.0f;
    }
    ~GameFrame() override {
        Game_End();
        Game_Unload();
        Lockstep_ResetSlots();
        Attract_SetDemoRunning(false);
        Game_ResetModuleState();
        GameTrace_Clear();
        GameMode_InitSetup();
        Roster_Bind(nullptr);
    }

    // The slot's buttons in this frame: newly pressed and held.
    static void Buttons(int32_t slot, uint32_t pressed, uint32_t held) {
        Lockstep_BindSlot(slot, true, slot);
        Lockstep_SetSlotFrame(slot, 0, true, pressed);
        Lockstep_SetSlotInput(slot, 1, held, nullptr, 0);
    }
    static void SetClock(double seconds) { AI_GetGameClock()->time = seconds; }
    static float Timer(int32_t slot) { return Game_GetModuleState()->pause_hold[slot]; }

    RosterImageBuilder builder_;
    MENUKIT_MENU_STACK stack_;
};

TEST_F(GameFrame, TheTimeoutPairAsksForOneTimeoutOnlyAfterASixthOfASecondOfGameClock) {
    SetClock(10.0);
    Buttons(0, 0, GAMEFRAME_TIMEOUT_PAIR);
    Game_UpdateFrame(&stack_);
    EXPECT_NEAR(Timer(0), AI_GetGameClock()->time + GAMEFRAME_TIMEOUT_HOLD, 1e-4);
    SetClock(10.1);
    Game_UpdateFrame(&stack_);
    EXPECT_EQ(StandIn_GetCallCount("Team_RequestTimeout"), 0) << "held under 1/6 s";
    SetClock(10.2);
    Game_UpdateFrame(&stack_);
    EXPECT_EQ(StandIn_GetCallCount("Team_RequestTimeout"), 1);
    EXPECT_EQ(Timer(0), -1.0f);
    SetClock(10.25);
    Game_UpdateFrame(&stack_);
    EXPECT_EQ(StandIn_GetCallCount("Team_RequestTimeout"), 1) << "the hold starts over";
    Buttons(0, 0, 0x80);
    Game_UpdateFrame(&stack_);
    EXPECT_EQ(Timer(0), -1.0f) << "a released button resets the hold";
}

class GameFrameIgnoringTimeouts : public GameFrame, public testing::WithParamInterface<int32_t> {};

TEST_P(GameFrameIgnoringTimeouts, LeaveTheTimeoutPairUnconsumed) {
    const int32_t mode = GetParam();
    if (mode == 0)
        Attract_SetDemoRunning(true);
    else
        GameMode_SetSetupMode(mode);
    SetClock(5.0);
    Buttons(1, GAMEFRAME_TIMEOUT_PAIR, GAMEFRAME_TIMEOUT_PAIR);
    Game_UpdateFrame(&stack_);
    EXPECT_EQ(Lockstep_GetSlotPressedButtons(1, 0), GAMEFRAME_TIMEOUT_PAIR);
    EXPECT_EQ(Timer(1), -1.0f);
    SetClock(6.0);
    Game_UpdateFrame(&stack_);
    EXPECT_EQ(StandIn_GetCallCount("Team_RequestTimeout"), 0);
}

// 0 stands for the attract (demo) loop.
INSTANTIATE_TEST_SUITE_P(SetupModes, GameFrameIgnoringTimeouts, testing::Values(4, 6, 12, 0));

TEST_F(GameFrame, APausePressBeatsAHeldTimeoutPair) {
    SetClock(3.0);
    Buttons(0, GAMEFRAME_BUTTON_PAUSE | GAMEFRAME_TIMEOUT_PAIR, GAMEFRAME_TIMEOUT_PAIR);
    Game_UpdateFrame(&stack_);
    EXPECT_EQ(StandIn_GetCallCount("PauseMenu_Open"), 1);
    EXPECT_EQ(Lockstep_GetSlotPressedButtons(0, 0), GAMEFRAME_TIMEOUT_PAIR) << "only the pause is consumed";
    EXPECT_EQ(Timer(0), -1.0f) << "no hold began";
}

TEST_F(GameFrame, APracticeMenuPressEndsTheSlotLoop) {
    Buttons(2, GAMEFRAME_BUTTON_PRACTICE_MENU, 0);
    Buttons(3, GAMEFRAME_BUTTON_PAUSE, 0);
    Game_UpdateFrame(&stack_);
    EXPECT_EQ(StandIn_GetCallCount("Online_IsSlotReady"), 3) << "slots 0, 1 and 2 only";
    EXPECT_EQ(StandIn_GetCallCount("PauseMenu_Open"), 0);
    EXPECT_EQ(StandIn_GetCallCount("PracticeMenu_Open"), 0) << "outside practice the press opens nothing";
}

TEST_F(GameFrame, AZeroStepSkipsOnlyTheReplayClockAndTheFrameClose) {
    stack_.frame_time = 0.0f;
    Game_UpdateFrame(&stack_);
    EXPECT_EQ(StandIn_GetCallCount("ReplayCapture_AdvanceClock"), 0);
    EXPECT_EQ(StandIn_GetCallCount("ReplayCapture_EndFrame"), 0);
    EXPECT_EQ(StandIn_GetCallCount("Camera_Update"), 1);
    EXPECT_EQ(StandIn_GetCallCount("CrowdAudio_Update"), 1);
    stack_.frame_time = 1.0f / 60.0f;
    Game_UpdateFrame(&stack_);
    EXPECT_EQ(StandIn_GetCallCount("ReplayCapture_AdvanceClock"), 1);
    EXPECT_EQ(StandIn_GetCallCount("ReplayCapture_EndFrame"), 1);
}

TEST_F(GameFrame, TheFrameDoesNothingOutsideAPlayedGame) {
    Game_SetContextKind(3);
    Buttons(0, GAMEFRAME_BUTTON_PAUSE, 0);
    Game_UpdateFrame(&stack_);
    EXPECT_EQ(StandIn_GetCallCount("PauseMenu_Open"), 0);
    EXPECT_EQ(StandIn_GetCallCount("Camera_Update"), 0);
}

TEST_F(GameFrame, AQueuedStorySceneFiresOnceAfterItsDelayAndSkippedKindsAreDropped) {
    StoryScene_QueueInGame(30, 0.02f, nullptr, nullptr);
    Game_UpdateFrame(&stack_);
    EXPECT_EQ(StoryScene_GetQueue()->kind, 30) << "still counting down";
    Game_UpdateFrame(&stack_);
    EXPECT_EQ(StoryScene_GetQueue()->kind, STORYSCENE_KIND_NONE);
    EXPECT_EQ(StandIn_GetCallCount("StoryEnvironment_CreateInGame"), 0) << "kind 30 is only recorded";
    StoryScene_QueueInGame(5, 0.0f, nullptr, nullptr);
    Game_UpdateFrame(&stack_);
    EXPECT_EQ(StandIn_GetCallCount("StoryEnvironment_CreateInGame"), 1);
    EXPECT_EQ(StandIn_GetCallCount("StoryEnvironment_RunFrame"), 0) << "no environment: nothing to wait for";
}

TEST_F(GameFrame, AQuitRequestLeavesThePlayedContextAndIsCleared) {
    Game_SetPendingRequest(1, 0);
    Game_UpdateFrame(&stack_);
    EXPECT_EQ(Game_GetContextKind(), 3);
    EXPECT_EQ(Game_GetPendingRequest(), 0);
}

}  // namespace
