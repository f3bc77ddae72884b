#include "qbl/game/game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basketball/ai/ai_world.h"
#include "basketball/ai/world_start.h"
#include "basketball/gametypes/gametype.h"
#include "common/conversation/gamestate.h"
#include "common/gameloader/loadinganimationmanager.h"
#include "common/module/standin.h"
#include "qbl/game/game_internal.h"
#include "qbl/game/gamedata.h"
#include "qbl/game/gamemodulestate.h"
#include "qbl/game/gametrace.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"

namespace {

// A generated league with the default match set up, and no game yet.
class GameLifeCycle : public testing::Test {
protected:
    GameLifeCycle() {
        Roster_Bind(RosterGen_BuildLeague(&builder_, 7));
        GameMode_InitSetup();
        GameMode_ApplyStartupDefaults();
        GameMode_SetSetupMode(1);
        GameType_ResetFacts();
        Game_ResetModuleState();
        GameTrace_Clear();
        StandIn_ResetCounts();
    }
    ~GameLifeCycle() override {
        Game_End();
        AI_EndGameWorld();
        Game_Unload();
        Game_ResetModuleState();
        GameTrace_Clear();
        LoadingAnimationManager_Reset();
        GameMode_InitSetup();
        Roster_Bind(nullptr);
    }

    RosterImageBuilder builder_;
};

TEST_F(GameLifeCycle, StartRunsItsFortyStepsInOrderAndLeavesTheGameActiveAndLoaded) {
    Game_Setup(0);
    Game_Start(0);
    EXPECT_EQ(GameTrace_StepsOf("Game_Start"), GameTrace_AllSteps(40));
    const GAME_MODULE_STATE* state = Game_GetModuleState();
    EXPECT_EQ(state->context_kind, GAME_CONTEXT_PLAYING);
    EXPECT_EQ(state->starting, 0);
    EXPECT_EQ(state->active, 1);
    EXPECT_EQ(state->loaded, 1);
    EXPECT_TRUE(Game_IsActive());
    EXPECT_NE(AI_GetGameWorld(), nullptr);
    for (float timer : state->pause_hold) EXPECT_EQ(timer, -1.0f);
    EXPECT_EQ(StandIn_GetCallCount("ReplayCapture_AllocateGameBuffer"), 1);
}

TEST_F(GameLifeCycle, EndRunsItsTwentyOneStepsAndKeepsTheLoadedFlagUntilTheLastOne) {
    Game_Setup(0);
    Game_Start(0);
    Game_Suspend();
    GameTrace_Clear();
    Game_End();
    EXPECT_EQ(GameTrace_StepsOf("Game_End"), GameTrace_AllSteps(21));
    const GAME_MODULE_STATE* state = Game_GetModuleState();
    EXPECT_EQ(state->active, 0);
    EXPECT_EQ(state->loaded, 0);
    EXPECT_EQ(state->suspend_count, 0);
    EXPECT_EQ(AI_GetGameWorld(), nullptr);
}

// The context kind and the starting, active and loaded flags at one step.
std::string g_sampled_at;
std::vector<int32_t> g_sampled;
void SampleStateAt(const std::string& line) {
    if (line != g_sampled_at) return;
    const GAME_MODULE_STATE* state = Game_GetModuleState();
    g_sampled = {state->context_kind, state->starting, state->active, state->loaded};
}

TEST_F(GameLifeCycle, TheStateFlagsFollowTheStartThePlayAndTheEnd) {
    GameTrace_SetObserver(&SampleStateAt);
    g_sampled_at = "Game_Start 20";
    Game_Setup(0);
    Game_Start(0);
    EXPECT_EQ(g_sampled, (std::vector<int32_t>{5, 1, 0, 0})) << "while starting";
    g_sampled_at = "never";
    SampleStateAt("never");
    EXPECT_EQ(g_sampled, (std::vector<int32_t>{5, 0, 1, 1})) << "while playing";
    g_sampled_at = "Game_End 10";
    Game_End();
    GameTrace_SetObserver(nullptr);
    EXPECT_EQ((std::vector<int32_t>(g_sampled.begin() + 1, g_sampled.end())), (std::vector<int32_t>{0, 0, 1}))
        << "while ending";
}

TEST_F(GameLifeCycle, EndWithoutAGameDoesNothing) {
    Game_End();
    EXPECT_TRUE(GameTrace_Get().empty());
    EXPECT_EQ(StandIn_GetCallCount("Presentation_StopGameScore"), 0);
}

TEST_F(GameLifeCycle, ReplayStartSettlesWithoutWaitingAndItsEndSkipsTheReplaySteps) {
    Game_Setup(1);
    Game_Start(1);
    EXPECT_EQ(StandIn_GetCallCount("ReplayCapture_AllocateGameBuffer"), 0);
    Game_End();
    EXPECT_EQ(StandIn_GetCallCount("ReplayClip_Close"), 0);
    EXPECT_EQ(StandIn_GetCallCount("ReplayCapture_ReleaseBuffers"), 0);
    for (const std::string& line : GameTrace_Get()) EXPECT_EQ(line.find("post-game"), std::string::npos) << line;
}

TEST_F(GameLifeCycle, TheThreePointShootoutGetsTheLargePropListAndOtherGamesTheSmallOne) {
    Game_Setup(0);
    Game_Start(0);
    EXPECT_EQ(Game_GetPropInstanceCount(), 20);
    Game_End();
    GAMETYPE_FACTS facts{5, false, true, 6};
    GameType_SetFacts(facts);
    Game_Start(0);
    EXPECT_EQ(Game_GetPropInstanceCount(), 115);
}

TEST_F(GameLifeCycle, SuspensionNestsAndAnUnmatchedResumeStaysUnsuspended) {
    EXPECT_EQ(Game_Suspend(), 1);
    EXPECT_EQ(Game_Suspend(), 2);
    EXPECT_EQ(StandIn_GetCallCount("Game_PauseWorld"), 1);
    EXPECT_EQ(Game_Resume(), 1);
    EXPECT_TRUE(Game_IsSuspended());
    EXPECT_EQ(Game_Resume(), 0);
    EXPECT_EQ(StandIn_GetCallCount("Game_ResumeWorld"), 1);
    EXPECT_EQ(Game_Resume(), -1);
    EXPECT_FALSE(Game_IsSuspended());
    EXPECT_EQ(StandIn_GetCallCount("Game_ResumeWorld"), 1);
}

TEST_F(GameLifeCycle, TeamPlayerQueriesRefuseOtherSidesAndSlotsPastTheRoster) {
    Game_Setup(0);
    EXPECT_EQ(Game_GetTeamPlayer(2, 0), nullptr);
    EXPECT_EQ(Game_GetTeamPlayer(0, 20), nullptr);
    EXPECT_EQ(Game_GetTeamPlayer(0, -1), nullptr);
    ASSERT_NE(Game_GetTeamPlayer(0, 0), nullptr);
    EXPECT_LE(Game_GetHomeTeam()->RosterCount, GAMEDATA_DRESSED_PLAYERS);
    EXPECT_EQ(Game_GetHomeTeam()->TeamId, 25);
    EXPECT_EQ(Game_GetAwayTeam()->TeamId, 10);
    EXPECT_NE(Game_GetHomeTeam(), GameMode_GetHomeTeam()) << "the game plays on its own copy";
}

TEST_F(GameLifeCycle, TheSaveBlockIsItsFixedSizeWithTheTwelveWordArraysFirst) {
    EXPECT_EQ(GameSave_GetGameBlockSize(), 4620u);
    EXPECT_EQ(GameSave_GetGameBlockKind(), 0xFAA8C56Eu);
    Game_Setup(0);
    GameData_Get()->sides[0].words12[0] = 0x11223344;
    GameData_Get()->sides[0].words8[0] = 0x55667788;
    std::vector<uint8_t> block(GAMESAVE_GAME_BLOCK_SIZE + 4, 0xEE);
    GameSave_WriteGameBlock(block.data());
    EXPECT_EQ(block[3476], 25);
    EXPECT_EQ(block[3480], 10);
    EXPECT_EQ(block[4460], 0x44);
    EXPECT_EQ(block[4556], 0x88);
    EXPECT_EQ(block[GAMESAVE_GAME_BLOCK_SIZE], 0xEE) << "nothing written past the block";
}

TEST_F(GameLifeCycle, TheGameFlowFlagReadsOneWithoutAGame) {
    EXPECT_EQ(Game_GetGameFlowFlag(), 1);
}

TEST_F(GameLifeCycle, PushingTheGameMenuLoadsAndStartsAndPoppingItEndsAndUnloads) {
    MENUKIT_MENU_STACK* stack = nullptr;
    LoadingAnimationManager_SelectContext(10);
    ASSERT_EQ(GameMenu_OnEnter(stack), 1);
    EXPECT_EQ(GameTrace_StepsOf("GameMenu_OnEnter"), GameTrace_AllSteps(4));
    EXPECT_EQ(GameTrace_StepsOf("Game_Load"), GameTrace_AllSteps(12));
    EXPECT_EQ(GameTrace_StepsOf("Game_Start"), GameTrace_AllSteps(40));
    EXPECT_TRUE(Game_IsActive());
    GameMenu_OnLeave(stack);
    EXPECT_EQ(GameTrace_StepsOf("Game_End"), GameTrace_AllSteps(21));
    const std::vector<int32_t> unloaded = GameTrace_StepsOf("GameLoader_Unload");
    ASSERT_FALSE(unloaded.empty());
    for (size_t i = 1; i < unloaded.size(); ++i) EXPECT_LT(unloaded[i], unloaded[i - 1]) << "last started first";
    EXPECT_FALSE(Game_IsActive());
    EXPECT_EQ(Game_GetHomeTeam(), nullptr);
    EXPECT_EQ(AI_GetGameWorld(), nullptr);
}

}  // namespace
