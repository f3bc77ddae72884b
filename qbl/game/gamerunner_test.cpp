#include "qbl/game/gamerunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "basketball/ai/ai_world.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "common/conversation/gamestate.h"
#include "common/gameloader/loadinganimationmanager.h"
#include "common/menus/menustack.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/game/gamemodulestate.h"
#include "qbl/game/gamerunner_boxscore.h"
#include "qbl/game/gametrace.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"

namespace {

// Where a line first appears in the trace; the trace's size when absent.
size_t PositionOf(const std::vector<std::string>& trace, const std::string& line) {
    return static_cast<size_t>(std::find(trace.begin(), trace.end(), line) - trace.begin());
}

// The generated league of seed 7 with its default match, as the boot binds it.
class HeadlessGame : public testing::Test {
protected:
    HeadlessGame() { Prepare(); }
    ~HeadlessGame() override {
        GameTrace_Clear();
        LoadingAnimationManager_Reset();
        Game_ResetModuleState();
        GameRules_SetQuarterMinutes(12);
        GameMode_InitSetup();
        Roster_Bind(nullptr);
    }
    void Prepare() {
        Roster_Bind(RosterGen_BuildLeague(&builder_, 7));
        GameMode_InitSetup();
        GameMode_ApplyStartupDefaults();
        GameType_ResetFacts();
        Game_ResetModuleState();
        GameTrace_Clear();
        LoadingAnimationManager_Reset();
    }
    RosterImageBuilder builder_;
    MENUKIT_MENU_STACK stack_;
};

TEST_F(HeadlessGame, AOneMinuteGameRunsFromTheMenuPushThroughFourPeriodsToItsEnd) {
    const GAMERUNNER_RESULT result = GameRunner_PlayGame(&stack_, 1);
    const std::vector<std::string>& trace = GameTrace_Get();
    EXPECT_EQ(result.set_up, 1);
    EXPECT_EQ(result.ended, 1);
    EXPECT_EQ(result.home_team_id, 25);
    EXPECT_EQ(result.away_team_id, 10);
    EXPECT_EQ(result.home_score, 2) << "the credited two decides the tie";
    EXPECT_EQ(result.away_score, 0);

    EXPECT_EQ(GameTrace_StepsOf("GameMenu_OnEnter"), GameTrace_AllSteps(4));
    EXPECT_EQ(GameTrace_StepsOf("Game_Load"), GameTrace_AllSteps(12));
    EXPECT_EQ(GameTrace_StepsOf("Game_Start"), GameTrace_AllSteps(40));
    EXPECT_EQ(GameTrace_StepsOf("Game_End"), GameTrace_AllSteps(21));
    EXPECT_EQ(GameTrace_StepsOf("QuarterEnded"), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(GameTrace_StepsOf("GameEnded"), (std::vector<int32_t>{4}));

    // The load runs inside step 10 of the load, after the set-up at step 5.
    std::vector<std::string> states;
    for (const std::string& line : trace)
        if (line.rfind("LoadingState ", 0) == 0) states.push_back(line.substr(13));
    EXPECT_EQ(states, (std::vector<std::string>{"LOADING_TEAM_LOGOS", "LOADING_RESOURCES", "PRELOADING_GAME",
                                                "SYNCHRONIZE", "CREATING_GAME_CONTEXTS", "WAIT_FOR_CHARACTERS",
                                                "WAIT_FOR_OK_TO_START", "BUILDING_BANK_INDEXES", "SYNCHRONIZE"}));
    EXPECT_LT(PositionOf(trace, "Game_Load 10"), PositionOf(trace, "LoadingState LOADING_TEAM_LOGOS"));
    EXPECT_LT(PositionOf(trace, "LoadingState SYNCHRONIZE"), PositionOf(trace, "Game_Load 11"));
    EXPECT_LT(PositionOf(trace, "Game_Start 40"), PositionOf(trace, "tip-off"));
    EXPECT_LT(PositionOf(trace, "tip-off"), PositionOf(trace, "QuarterEnded 1"));
    EXPECT_LT(PositionOf(trace, "made two by home slot 0"), PositionOf(trace, "GameEnded 4"));
    EXPECT_LT(PositionOf(trace, "GameEnded 4"), PositionOf(trace, "Game_End 1"));
    EXPECT_LT(PositionOf(trace, "Game_End 21"), PositionOf(trace, "Game_Unload"));

    // Afterwards no game, no world, and the started loader items went last first.
    EXPECT_FALSE(Game_IsActive());
    EXPECT_EQ(AI_GetGameWorld(), nullptr);
    const std::vector<int32_t> unloaded = GameTrace_StepsOf("GameLoader_Unload");
    ASSERT_FALSE(unloaded.empty());
    EXPECT_TRUE(std::is_sorted(unloaded.rbegin(), unloaded.rend()));
    EXPECT_LT(PositionOf(trace, "Game_Unload"), PositionOf(trace, "GameLoader_Unload " + std::to_string(unloaded[0])));

    // The same seed gives the same game.
    const std::vector<std::string> first = trace;
    Roster_Bind(nullptr);
    Prepare();
    const GAMERUNNER_RESULT again = GameRunner_PlayGame(&stack_, 1);
    EXPECT_EQ(again.frames, result.frames);
    EXPECT_EQ(GameTrace_Get(), first);
}

TEST_F(HeadlessGame, TheBoxScoreKeepsItsIdentitiesAndRepeatsWithTheSeed) {
    const GAMERUNNER_RESULT result = GameRunner_PlayGame(&stack_, 1);
    ASSERT_EQ(result.ended, 1);
    const GAMERUNNER_BOX_SCORE box = *GameRunner_GetLastBoxScore();
    EXPECT_EQ(GameRunner_CheckBoxScore(box), "");
    EXPECT_EQ(box.final_score[0], result.home_score);
    EXPECT_EQ(box.final_score[1], result.away_score);
    for (int32_t side = 0; side < 2; ++side) {
        int32_t players = 0;
        for (const GAMERUNNER_BOX_LINE& line : box.players) players += line.side == side ? 1 : 0;
        EXPECT_GE(players, 5) << "side " << side;
    }
    std::vector<std::string> printed;
    static std::vector<std::string>* sink = nullptr;
    sink = &printed;
    GameRunner_WriteBoxScore(box, [](const char* text) { sink->emplace_back(text); });
    ASSERT_FALSE(printed.empty());
    EXPECT_NE(printed[0].find("MIN PTS   FGM-A   3PM-A   FTM-A REB AST STL BLK TOV  PF"), std::string::npos);
    EXPECT_EQ(printed.size(), box.players.size() + 4);

    Roster_Bind(nullptr);
    Prepare();
    GameRunner_PlayGame(&stack_, 1);
    const GAMERUNNER_BOX_SCORE again = *GameRunner_GetLastBoxScore();
    std::vector<std::string> reprinted;
    sink = &reprinted;
    GameRunner_WriteBoxScore(again, [](const char* text) { sink->emplace_back(text); });
    EXPECT_EQ(reprinted, printed);
}

TEST(GameRunnerBoxScore, ABrokenIdentityIsNamed) {
    GAMERUNNER_BOX_SCORE box{};
    box.game_seconds = 60.0;
    for (int32_t side = 0; side < 2; ++side) {
        box.teams[side].side = side;
        box.teams[side].seconds = 300.0;
        for (int32_t n = 0; n < 5; ++n) {
            GAMERUNNER_BOX_LINE line{};
            line.side = side;
            line.seconds = 60.0;
            box.players.push_back(line);
        }
    }
    box.players[0].points = 2;
    box.teams[0].points = 2;
    box.teams[0].twos_made = 1;
    box.final_score[0] = 2;
    EXPECT_EQ(GameRunner_CheckBoxScore(box), "");
    box.final_score[0] = 3;
    EXPECT_NE(GameRunner_CheckBoxScore(box).find("home: points 2 final 3"), std::string::npos);
    box.final_score[0] = 2;
    box.teams[1].seconds = 299.0;
    EXPECT_NE(GameRunner_CheckBoxScore(box).find("away: seconds"), std::string::npos);
    box.teams[1].seconds = 300.0;
    box.teams[0].threes_made = 1;
    EXPECT_NE(GameRunner_CheckBoxScore(box).find("home: points 2 by shots 5"), std::string::npos);
}

TEST(GameRunnerLine, ReportsTheTeamsTheSetUpAndTheScore) {
    GAMERUNNER_RESULT result{};
    result.set_up = result.ended = 1;
    result.home_team_id = 25;
    result.away_team_id = 10;
    result.home_score = 2;
    char text[128];
    GameRunner_Describe(result, 1, text, sizeof text);
    EXPECT_STREQ(text, "game 1: 25 v 10 set up and ended 2-0");
}

}  // namespace
