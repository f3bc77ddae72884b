#include "qbl/gamemodes/gamemode.h"

#include <gtest/gtest.h>

#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/team.h"
#include "qbl/textparams/handlersets.h"

#include <string>

namespace {

class GameModeLeague : public ::testing::Test {
protected:
    GameModeLeague() {
        Roster_Bind(RosterGen_BuildLeague(&builder, 7));
        GameMode_BindData(&record);
        GameMode_Reset();
        GameMode_ClearGameExitRequest();
        GameMode_ClearDisplayTeam();
    }
    ~GameModeLeague() override {
        GameMode_BindData(nullptr);
        GameMode_ClearDisplayTeam();
        Roster_Bind(nullptr);
    }
    void StartFranchise(int teams) {
        record.Mode = GAMEMODE_FRANCHISE;
        for (int i = 0; i < teams; ++i) GameMode_SetTeamAt(i, Roster_GetTeamByIndex(i));
    }
    RosterImageBuilder builder;
    GAMEMODE_DATA record = {};
};

TEST(GameModeRecord, MissingRecordReadsAsNoGame) {
    GameMode_BindData(nullptr);
    EXPECT_EQ(GameMode_GetKind(), GAMEMODE_NOGAME);
    EXPECT_FALSE(GameMode_IsActive());
    EXPECT_EQ(GameMode_GetSaveKind(), 0);
    EXPECT_EQ(GameMode_GetToday(), 0u);
    EXPECT_EQ(GameMode_GetUserTeam(), nullptr);
    GameMode_SetTeamAt(0, nullptr);
    GameMode_SetKind(GAMEMODE_FRANCHISE);
    EXPECT_EQ(GameMode_GetKind(), GAMEMODE_NOGAME);
}

TEST(GameModeRecord, KindOneExitRequestIsNeverOverwritten) {
    GameMode_ClearGameExitRequest();
    GameMode_RequestGameExit(2, 5);
    EXPECT_EQ(GameMode_GetGameExitKind(), 2);
    GameMode_RequestGameExit(1, 0);
    GameMode_RequestGameExit(2, 9);
    EXPECT_EQ(GameMode_GetGameExitKind(), 1);
    EXPECT_TRUE(GameMode_IsGameExitRequested());
    GameMode_ClearGameExitRequest();
    EXPECT_FALSE(GameMode_IsGameExitRequested());
}

TEST_F(GameModeLeague, NoGameIndexesTheWholeRoster) {
    EXPECT_EQ(GameMode_GetTeamCount(), static_cast<int>(Roster_GetTeamCount()));
    EXPECT_EQ(GameMode_GetNumTeams(), 30);  // custom slots are empty
    EXPECT_EQ(GameMode_GetTeam(31), Roster_GetTeamByIndex(31));
    EXPECT_EQ(GameMode_GetTeam(32767), nullptr);
    EXPECT_EQ(GameMode_GetTeam(-1), nullptr);
    EXPECT_EQ(GameMode_GetTeamIndex(Roster_GetTeamByIndex(12)), 12);
    EXPECT_EQ(GameMode_GetTeamIndex(nullptr), GAMEMODE_NO_INDEX);
    // A copy outside the image is found through its team id.
    TEAMDATA copy = *Roster_GetTeamByIndex(12);
    EXPECT_EQ(GameMode_GetTeamIndex(&copy), 12);
    EXPECT_EQ(Team_GetNextTeam(Roster_GetTeamByIndex(29)), Roster_GetTeamByIndex(0));
    EXPECT_EQ(Team_GetPreviousTeam(Roster_GetTeamByIndex(0)), Roster_GetTeamByIndex(29));
    EXPECT_EQ(GameMode_GetDisplayTeam(), Roster_GetTeamByIndex(0));
}

TEST_F(GameModeLeague, FranchiseTableAnswersByModeIndex) {
    StartFranchise(10);
    EXPECT_EQ(record.NumTeams, 10);
    EXPECT_EQ(GameMode_GetTeamCount(), 10);
    EXPECT_EQ(GameMode_GetTeam(3), Roster_GetTeamByIndex(3));
    EXPECT_EQ(Roster_GetTeamByIndex(3)->ModeIndex, 3);
    EXPECT_EQ(GameMode_GetTeam(66), nullptr);
    EXPECT_EQ(GameMode_GetTeam(12), nullptr);
    EXPECT_EQ(GameMode_GetTeamIndex(Roster_GetTeamByIndex(4)), 4);
    EXPECT_TRUE(GameMode_ContainsTeam(Roster_GetTeamByIndex(4), true));
    EXPECT_FALSE(GameMode_ContainsTeam(Roster_GetTeamByIndex(20), false));
    GameMode_SetTeamAt(5, nullptr);
    EXPECT_EQ(record.NumTeams, 5);
    EXPECT_EQ(record.TeamRosterIndex[5], GAMEMODE_EMPTY_ENTRY);
    GameMode_SetTeamAt(66, Roster_GetTeamByIndex(6));  // outside the table: refused
    EXPECT_EQ(record.NumTeams, 5);
    EXPECT_EQ(Roster_GetTeamByIndex(6)->ModeIndex, 6);
    GameMode_SetTeamAt(-1, Roster_GetTeamByIndex(6));
    EXPECT_EQ(record.NumTeams, 5);
}

TEST_F(GameModeLeague, UserTeamIsRepairedFromTheControlledTeams) {
    StartFranchise(30);
    EXPECT_EQ(GameMode_GetUserTeam(), nullptr);
    EXPECT_EQ(record.SelectedTeamIndex, GAMEMODE_NO_INDEX);
    Team_SetUserControlled(Roster_GetTeamByIndex(7), 1);
    EXPECT_EQ(GameMode_CountUserTeams(), 1);
    EXPECT_EQ(GameMode_CountComputerTeams(), 29);
    EXPECT_EQ(GameMode_GetUserTeam(), Roster_GetTeamByIndex(7));
    EXPECT_EQ(record.SelectedTeamIndex, 7);
    EXPECT_EQ(Team_GetNextUserTeam(Roster_GetTeamByIndex(7)), Roster_GetTeamByIndex(7));
    Team_SetUserControlled(Roster_GetTeamByIndex(20), 1);
    EXPECT_EQ(Team_GetNextUserTeam(Roster_GetTeamByIndex(7)), Roster_GetTeamByIndex(20));
    EXPECT_EQ(Team_GetNextUserTeam(Roster_GetTeamByIndex(20)), Roster_GetTeamByIndex(7));
    EXPECT_EQ(Team_GetPreviousUserTeam(Roster_GetTeamByIndex(7)), Roster_GetTeamByIndex(20));
    EXPECT_EQ(GameMode_GetNthUserTeam(1), Roster_GetTeamByIndex(20));
    GameMode_SetUserTeam(Roster_GetTeamByIndex(20));
    EXPECT_EQ(GameMode_GetUserTeam(), Roster_GetTeamByIndex(20));
}

TEST_F(GameModeLeague, DivisionsConferencesAndSeeds) {
    EXPECT_EQ(GameMode_CountTeamsInConference(1), 15);
    EXPECT_EQ(GameMode_CountTeamsInConference(0), 15);
    EXPECT_EQ(GameMode_CountTeamsInDivision(4), 5);
    EXPECT_EQ(GameMode_GetNthTeamOfDivision(4, 2), Roster_GetTeamByIndex(22));
    EXPECT_EQ(GameMode_GetNthTeamOfDivision(4, 5), nullptr);
    Team_SetPlayoffSeed(Roster_GetTeamByIndex(17), 3);
    EXPECT_EQ(GameMode_FindTeamBySeed(0, 3), Roster_GetTeamByIndex(17));
    EXPECT_EQ(GameMode_FindTeamBySeed(1, 3), nullptr);
    GameMode_ClearPlayoffSeeds();
    EXPECT_EQ(Team_GetPlayoffSeed(Roster_GetTeamByIndex(17)), TEAM_NO_PLAYOFF_SEED);
    EXPECT_EQ(Team_GetPlayoffSeed(nullptr), TEAM_NO_PLAYOFF_SEED);
}

TEST_F(GameModeLeague, RebuildTakesTheLeagueTeamsInRosterOrder) {
    Roster_GetTeamByIndex(31)->RosterCount = 1;  // a filled custom team joins the league
    record.CurrentYear = 4;
    record.SubMode = GAMEMODE_SUBMODE_PLAYOFFS;
    GameMode_SetKind(GAMEMODE_NOGAME);
    EXPECT_EQ(record.CurrentYear, 0);
    EXPECT_EQ(record.SubMode, 0u);
    EXPECT_EQ(record.NumTeams, 31);
    EXPECT_EQ(record.TeamRosterIndex[30], 30);  // roster team 30, not the filled custom team 31
    EXPECT_EQ(GameMode_GetNumTeams(), 31);
    Roster_GetTeamByIndex(31)->RosterCount = 0;
}

TEST_F(GameModeLeague, PlayoffsAndSaveKindFollowTheKind) {
    record.Mode = GAMEMODE_CAREERMODE;
    record.SubMode = GAMEMODE_SUBMODE_PLAYOFFS;
    EXPECT_TRUE(GameMode_IsInPlayoffs());
    EXPECT_TRUE(GameMode_IsCareerMode());
    EXPECT_EQ(GameMode_GetSaveKind(), 2);
    record.Mode = GAMEMODE_FRANCHISE;
    EXPECT_EQ(GameMode_GetSaveKind(), 4);
    record.Mode = GAMEMODE_CARDSQUADMODE;
    EXPECT_FALSE(GameMode_IsInPlayoffs());
    EXPECT_EQ(GameMode_GetSaveKind(), 0);
    record.Mode = 7;
    EXPECT_EQ(GameMode_GetTeamCount(), 0);
    EXPECT_EQ(GameMode_GetTeam(0), nullptr);
    EXPECT_EQ(GameMode_GetMaxLeagueTeams(), 0);
}

TEST_F(GameModeLeague, CareerWithAnEmptyTableHasNoDisplayTeam) {
    record.Mode = GAMEMODE_CAREERMODE;
    EXPECT_EQ(GameMode_GetDisplayTeam(), nullptr);
    EXPECT_EQ(GameMode_GetDefaultDisplayTeam(), nullptr);
    EXPECT_EQ(GameMode_GetNumberOfDisplayTeams(), 0u);
    GameMode_SetTeamAt(0, Roster_GetTeamByIndex(9));
    EXPECT_EQ(GameMode_GetDefaultDisplayTeam(), Roster_GetTeamByIndex(9));
}

TEST_F(GameModeLeague, DefaultDisplayTeamByKind) {
    EXPECT_EQ(GameMode_GetDefaultDisplayTeam(), Roster_GetTeamByIndex(0));
    StartFranchise(30);
    Team_SetUserControlled(Roster_GetTeamByIndex(12), 1);
    GameMode_SetDefaultDisplayTeam();
    EXPECT_EQ(GameMode_PeekDisplayTeam(), Roster_GetTeamByIndex(12));
    EXPECT_EQ(GameMode_GetDisplayTeamIndex(), 12);
    record.Mode = GAMEMODE_NOGAME;
    GameMode_SetDisplayTeam(Roster_GetTeamByIndex(31));  // an empty custom slot is no league team
    EXPECT_EQ(GameMode_GetDisplayTeamIndex(), GAMEMODE_NO_INDEX);
}

}  // namespace

namespace {

std::string g_KindLog;

void LogShutDown(uint32_t kind) { g_KindLog += "shutdown" + std::to_string(kind) + " "; }
void LogStart(uint32_t kind, int argument) {
    g_KindLog += "start" + std::to_string(kind) + "(" + std::to_string(argument) + ") ";
}
void LogResetStats() { g_KindLog += "stats "; }
void LogReleaseRankings() { g_KindLog += "rankings "; }
void LogAudio(uint32_t kind) { g_KindLog += "audio" + std::to_string(kind) + " "; }
void LogReport(uint32_t kind) { g_KindLog += "report" + std::to_string(kind); }
bool g_TabletBusy = false;
bool TabletBusy() { return g_TabletBusy; }

std::string HookedSets() {
    std::string sets;
    if (TextParams_IsHandlerSetHooked(TEXTPARAM_HANDLERS_GAMEMODE)) sets += "G";
    if (TextParams_IsHandlerSetHooked(TEXTPARAM_HANDLERS_CAREER)) sets += "C";
    if (TextParams_IsHandlerSetHooked(TEXTPARAM_HANDLERS_FRANCHISE)) sets += "F";
    return sets;
}

class GameModeKindChange : public GameModeLeague {
protected:
    GameModeKindChange() {
        const GAMEMODE_KIND_HOOKS hooks = {LogShutDown, LogStart, LogResetStats, LogReleaseRankings,
                                           TabletBusy, LogAudio, LogReport};
        GameMode_SetKindHooks(&hooks);
        g_KindLog.clear();
        g_TabletBusy = false;
    }
    ~GameModeKindChange() override {
        GameMode_SetKindHooks(nullptr);
        for (int set = 0; set < TEXTPARAM_HANDLER_SET_COUNT; ++set)
            TextParams_UnhookHandlerSet(static_cast<TEXTPARAM_HANDLER_SET>(set));
    }
};

}  // namespace

TEST_F(GameModeKindChange, EachKindRunsItsStepsInOrder) {
    struct CASE {
        uint32_t from, to;
        const char* log;
        const char* hooked;
    } cases[] = {
        {GAMEMODE_NOGAME, GAMEMODE_FRANCHISE, "audio1 stats start1(1) report1", "GF"},
        {GAMEMODE_NOGAME, GAMEMODE_CAREERMODE, "audio2 stats start2(0) report2", "GC"},
        {GAMEMODE_FRANCHISE, GAMEMODE_NOGAME, "shutdown1 rankings audio0 shutdown0 report0", ""},
        {GAMEMODE_NOGAME, GAMEMODE_CARDSQUADMODE, "audio3 shutdown3 report3", ""},
    };
    for (const CASE& c : cases) {
        record.Mode = c.from;
        TextParams_HookHandlerSet(TEXTPARAM_HANDLERS_FRANCHISE);
        g_KindLog.clear();
        GameMode_SetKind(c.to);
        EXPECT_EQ(g_KindLog, c.log) << c.from << " -> " << c.to;
        EXPECT_EQ(HookedSets(), c.hooked) << c.from << " -> " << c.to;
        EXPECT_EQ(GameMode_GetKind(), c.to);
    }
}

TEST_F(GameModeKindChange, BusyCareerTabletKeepsTheAudioModeAndLeavingRebuildsTheTable) {
    g_TabletBusy = true;
    StartFranchise(3);
    record.CurrentYear = 4;
    GameMode_SetKind(GAMEMODE_NOGAME);
    EXPECT_EQ(g_KindLog.find("audio"), std::string::npos);
    EXPECT_EQ(record.CurrentYear, 0);
    EXPECT_EQ(record.TeamRosterIndex[5], 5);  // the roster's league teams again
}

TEST_F(GameModeKindChange, MissingHooksAreSkipped) {
    GameMode_SetKindHooks(nullptr);
    GameMode_SetKind(GAMEMODE_CAREERMODE);
    EXPECT_EQ(GameMode_GetKind(), GAMEMODE_CAREERMODE);
    EXPECT_EQ(HookedSets(), "GC");
    EXPECT_TRUE(g_KindLog.empty());
}
