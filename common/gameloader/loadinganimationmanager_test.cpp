#include "common/gameloader/loadinganimationmanager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/gameloader/loadinganimation.h"
#include "common/menus/menustack.h"
#include "qbl/gameloader/loader.h"

namespace {

class LoadingManager : public testing::Test {
protected:
    LoadingManager() {
        LoadingAnimationManager_Reset();
        LoadingAnimationManager_InitModule(1);
        stack_.frame_time = 1.0f / 60.0f;
    }
    ~LoadingManager() override {
        LoadingAnimationManager_SetStateObserver(nullptr);
        LoadingAnimationManager_Reset();
        GameLoader_GetInstance()->Reset();
    }
    MENUKIT_MENU_STACK stack_;
};

TEST_F(LoadingManager, ContextsZeroAndElevenShowTheLeagueScreenAndOneTheTestScreen) {
    EXPECT_EQ(LoadingAnimationManager_RemapContext(0), 2);
    EXPECT_EQ(LoadingAnimationManager_RemapContext(11), 2);
    EXPECT_EQ(LoadingAnimationManager_RemapContext(1), 10);
    EXPECT_EQ(LoadingAnimationManager_RemapContext(15), 10);
    EXPECT_EQ(LoadingAnimationManager_RemapContext(5), 5);
    LoadingAnimationManager_SelectContext(1);
    LOADING_ANIMATION* screen = LoadingAnimationManager_GetCurrent(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(LoadingAnimationManager_GetCurrentContext(), 10);
    LoadingAnimationManager_SelectContext(10);
    EXPECT_EQ(LoadingAnimationManager_GetCurrent(nullptr), screen) << "the current kind changes nothing";
}

TEST_F(LoadingManager, WithoutAScreenTheLoadAnswersAtOnceThatTheGameMayNotStart) {
    EXPECT_EQ(LoadingAnimationManager_Process(&stack_), 0);
    EXPECT_FALSE(LoadingAnimationManager_IsProcessing());
}

std::vector<std::string> g_states;
std::vector<float> g_entered_at;

TEST_F(LoadingManager, TheTestScreenRunsItsQueueAndGivesTheGameContextsFourSeconds) {
    g_states.clear();
    g_entered_at.clear();
    LoadingAnimationManager_SetStateObserver([](const char* name) {
        g_states.push_back(name);
        g_entered_at.push_back(LoadingAnimationManager_GetLoadTime());
    });
    LoadingAnimationManager_SelectContext(10);
    EXPECT_EQ(LoadingAnimationManager_Process(&stack_), 1);
    EXPECT_EQ(g_states, (std::vector<std::string>{"LOADING_TEAM_LOGOS", "LOADING_RESOURCES", "PRELOADING_GAME",
                                                  "SYNCHRONIZE", "CREATING_GAME_CONTEXTS", "WAIT_FOR_CHARACTERS",
                                                  "WAIT_FOR_OK_TO_START", "BUILDING_BANK_INDEXES", "SYNCHRONIZE"}));
    ASSERT_EQ(g_entered_at.size(), 9u);
    EXPECT_GT(g_entered_at[5], LOADINGANIMATION_MIN_CONTEXT_TIME) << "the characters wait only after 4 s";
    EXPECT_EQ(LoadingAnimationManager_IsLoadFinished(), 1);
    EXPECT_EQ(LoadingAnimationManager_IsOkToStart(), 1) << "the test screen allows the start from its entry";
}

int32_t g_pending_script[] = {0, 4, 6, 3, 8, 1, 0};
int g_pending_index = 0;

TEST_F(LoadingManager, ProgressNeverFallsAndStopsShortOfFull) {
    g_pending_index = 0;
    LoadingAnimationManager_SetPendingSource([] { return g_pending_script[g_pending_index]; });
    LoadingAnimationManager_SelectContext(10);
    // Progress moves only while a load runs.
    LoadingAnimationManager_UpdateProgress(&stack_);
    EXPECT_EQ(LoadingAnimationManager_GetProgress(), 0.0f);
    LoadingAnimationManager_SetStateObserver([](const char*) {
        float before = LoadingAnimationManager_GetProgress();
        for (g_pending_index = 0; g_pending_index < 7; ++g_pending_index) {
            LoadingAnimationManager_UpdateProgressMeter();
            EXPECT_GE(LoadingAnimationManager_GetProgress(), before);
            EXPECT_LE(LoadingAnimationManager_GetProgress(), LOADINGANIMATION_MAX_PROGRESS);
            before = LoadingAnimationManager_GetProgress();
        }
        g_pending_index = 6;
    });
    LoadingAnimationManager_Process(&stack_);
    EXPECT_FLOAT_EQ(LoadingAnimationManager_GetProgress(), LOADINGANIMATION_MAX_PROGRESS);
}

TEST_F(LoadingManager, TheWaitPromptIsDueOnlyFourSecondsAfterTheCharactersLoaded) {
    LoadingAnimationManager_SelectContext(2);
    LOADING_ANIMATION* screen = LoadingAnimationManager_GetCurrent(nullptr);
    ASSERT_NE(screen, nullptr);
    screen->Enter(&stack_);
    for (int frame = 0; frame < 300; ++frame) LoadingAnimationManager_UpdateLoad(1.0f / 60.0f);
    EXPECT_FALSE(LoadingAnimationManager_IsWaitPromptShown()) << "characters not loaded yet";
    LoadingAnimationManager_SetCharactersLoaded(1);
    for (int frame = 0; frame < 240; ++frame) LoadingAnimationManager_UpdateLoad(1.0f / 60.0f);
    EXPECT_FALSE(LoadingAnimationManager_IsWaitPromptShown()) << "4 s, not more";
    LoadingAnimationManager_UpdateLoad(1.0f / 60.0f);
    EXPECT_TRUE(LoadingAnimationManager_IsWaitPromptShown());
}

TEST_F(LoadingManager, TheBackButtonIsConsumedOnEveryLoadingScreen) {
    LoadingAnimationManager_SelectContext(2);
    LOADING_ANIMATION* screen = LoadingAnimationManager_GetCurrent(nullptr);
    ASSERT_NE(screen, nullptr);
    stack_.input_handled = 0;
    screen->OnBack(&stack_);
    EXPECT_EQ(stack_.input_handled, 1);
    EXPECT_EQ(screen->GetSetup().next_kind, 3) << "next kind 0 means the lineup screen";
}

TEST_F(LoadingManager, AStateFinishingOnItsFirstStepStillEntersAndExitsOnce) {
    struct COUNTING_STATE : LOADING_ANIMATION_STATE {
        COUNTING_STATE() : LOADING_ANIMATION_STATE("COUNTING") {}
        void Enter(MENUKIT_MENU_STACK*) override { ++enters; }
        void Exit(MENUKIT_MENU_STACK*) override { ++exits; }
        int32_t IsDone(MENUKIT_MENU_STACK*) override { return 1; }
        int enters = 0, exits = 0;
    } state;
    LOADING_ANIMATION screen({0, 0, 0, nullptr, 0, 0, -1});
    screen.AppendState(&state);
    EXPECT_EQ(screen.StepStates(&stack_), 0);
    EXPECT_EQ(state.enters, 1);
    EXPECT_EQ(state.exits, 1);
    EXPECT_TRUE(screen.IsStateQueueEmpty());
    EXPECT_EQ(screen.StepStates(&stack_), 1);
}

}  // namespace
