#include "qbl/gamemodes/displayteams.h"

#include <gtest/gtest.h>

#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/team.h"
#include "qbl/roster/uniforms.h"

namespace {

class DisplayTeams : public ::testing::Test {
protected:
    DisplayTeams() {
        Roster_Bind(RosterGen_BuildLeague(&builder, 11));
        GameMode_BindData(&record);
        GameMode_Reset();
        GameMode_ClearDisplayTeam();
        GameMode_SetOnlineRulesFlag(0);
    }
    ~DisplayTeams() override {
        GameMode_ClearDisplayTeam();
        GameMode_SetOnlineRulesFlag(0);
        GameMode_ClearTeams();
        GameMode_BindData(nullptr);
        Roster_Bind(nullptr);
    }
    void StartFranchise(int teams) {
        record.Mode = GAMEMODE_FRANCHISE;
        for (int i = 0; i < teams; ++i) GameMode_SetTeamAt(i, Roster_GetTeamByIndex(i));
    }
    RosterImageBuilder builder;
    GAMEMODE_DATA record = {};
};

TEST_F(DisplayTeams, AdvanceFromNoneGivesTheFirstAndWrapsAfterTheLast) {
    ASSERT_EQ(GameMode_GetDisplayTeamCount(), Roster_GetLeagueTeamCount());
    EXPECT_EQ(GameMode_AdvanceDisplayTeam(), Roster_GetLeagueTeam(0));
    EXPECT_EQ(GameMode_AdvanceDisplayTeam(), Roster_GetLeagueTeam(1));
    GameMode_SetDisplayTeam(Roster_GetLeagueTeam(Roster_GetLeagueTeamCount() - 1));
    EXPECT_EQ(GameMode_AdvanceDisplayTeam(), Roster_GetLeagueTeam(0));
    EXPECT_EQ(GameMode_PeekDisplayTeam(), Roster_GetLeagueTeam(0));
}

TEST_F(DisplayTeams, RetreatFromNoneGivesTheLastAndFromTheFirstWrapsToTheLast) {
    const int last = Roster_GetLeagueTeamCount() - 1;
    EXPECT_EQ(GameMode_RetreatDisplayTeam(), Roster_GetLeagueTeam(last));
    EXPECT_EQ(GameMode_RetreatDisplayTeam(), Roster_GetLeagueTeam(last - 1));
    GameMode_SetDisplayTeam(Roster_GetLeagueTeam(0));
    EXPECT_EQ(GameMode_RetreatDisplayTeam(), Roster_GetLeagueTeam(last));
}

TEST_F(DisplayTeams, AModeShowsItsOwnTeamsCappedAtThirty) {
    StartFranchise(4);
    EXPECT_EQ(GameMode_GetDisplayTeamCount(), 4);
    EXPECT_EQ(GameMode_RetreatDisplayTeam(), Roster_GetTeamByIndex(3));
    EXPECT_EQ(GameMode_AdvanceDisplayTeam(), Roster_GetTeamByIndex(0));
    StartFranchise(32);
    EXPECT_EQ(GameMode_GetDisplayTeamCount(), 30);
}

TEST_F(DisplayTeams, UserTeamsStepAmongTheUserControlledOnesAndWrap) {
    StartFranchise(6);
    for (int i : {1, 3, 4}) Team_SetUserControlled(Roster_GetTeamByIndex(i), 1);
    record.SelectedTeamIndex = GAMEMODE_NO_INDEX;  // names no team: the first user team is taken
    GameMode_NextUserTeam();
    EXPECT_EQ(GameMode_GetUserTeam(), Roster_GetTeamByIndex(3));
    GameMode_NextUserTeam();
    GameMode_NextUserTeam();
    EXPECT_EQ(GameMode_GetUserTeam(), Roster_GetTeamByIndex(1));
    GameMode_PrevUserTeam();
    EXPECT_EQ(GameMode_GetUserTeam(), Roster_GetTeamByIndex(4));
    for (int i : {1, 3, 4}) Team_SetUserControlled(Roster_GetTeamByIndex(i), 0);
}

TEST_F(DisplayTeams, UniformKindsPassTheFilterByTheirRules) {
    TEAMDATA* team = Roster_GetTeamByIndex(0);
    UNIFORMDATA* uniform = Team_GetNthUniform(team, 0);
    ASSERT_NE(uniform, nullptr);
    const int side = Uniform_GetSide(uniform);
    struct CASE {
        int kind;
        int filter;
        uint32_t online_rules;
        bool passes;
    };
    const CASE cases[] = {
        {0, 0, 0, true},   {7, 0, 1, true},   {13, 0, 1, true},  {1, 0, 0, false}, {1, 1, 0, true},
        {1, 2, 0, false},  {2, 0, 0, true},   {6, 0, 0, true},   {2, 0, 1, false}, {6, 1, 1, false},
        {14, 1, 0, false}, {15, 1, 0, false}, {16, 1, 0, false}, {17, 1, 0, false},
    };
    for (const CASE& c : cases) {
        Uniform_SetSideAndKind(uniform, side, c.kind);
        GameMode_SetOnlineRulesFlag(c.online_rules);
        EXPECT_EQ(Uniform_PassesFilter(uniform, c.filter), c.passes) << "kind " << c.kind << " filter " << c.filter;
    }
}

TEST_F(DisplayTeams, SelectableUniformsCountOnlyThosePassing) {
    TEAMDATA* team = Roster_GetTeamByIndex(0);
    const int count = Team_GetUniformCount(team);
    ASSERT_GE(count, 2);
    for (int n = 0; n < count; ++n) {
        UNIFORMDATA* uniform = Team_GetNthUniform(team, n);
        Uniform_SetSideAndKind(uniform, Uniform_GetSide(uniform), 0);
    }
    EXPECT_EQ(Team_CountSelectableUniforms(team, 0), count);
    UNIFORMDATA* second = Team_GetNthUniform(team, 1);
    Uniform_SetSideAndKind(second, Uniform_GetSide(second), 15);
    EXPECT_EQ(Team_CountSelectableUniforms(team, 1), count - 1);
    EXPECT_EQ(Team_CountSelectableUniforms(nullptr, 1), 0);
}

TEST_F(DisplayTeams, UniformSteppingSkipsFilteredOnesWrapsAndReportsAChange) {
    TEAMDATA* team = Roster_GetTeamByIndex(0);
    const int count = Team_GetUniformCount(team);
    ASSERT_GE(count, 2);
    for (int n = 0; n < count; ++n) {
        UNIFORMDATA* uniform = Team_GetNthUniform(team, n);
        Uniform_SetSideAndKind(uniform, Uniform_GetSide(uniform), n == 1 ? 15 : 0);
    }
    GameMode_SetHomeTeam(team);
    GameMode_SetHomeUniform(Team_GetNthUniform(team, 0));
    EXPECT_TRUE(GameMode_NextHomeUniform(0));
    EXPECT_EQ(GameMode_GetHomeUniform(), Team_GetNthUniform(team, count > 2 ? 2 : 0));
    GameMode_SetHomeUniform(Team_GetNthUniform(team, 0));
    EXPECT_EQ(GameMode_PrevHomeUniform(0), count > 2);
    EXPECT_EQ(GameMode_GetHomeUniform(), Team_GetNthUniform(team, count > 2 ? count - 1 : 0));
    // Only the current one passes: nothing changes.
    for (int n = 1; n < count; ++n) {
        UNIFORMDATA* uniform = Team_GetNthUniform(team, n);
        Uniform_SetSideAndKind(uniform, Uniform_GetSide(uniform), 16);
    }
    GameMode_SetHomeUniform(Team_GetNthUniform(team, 0));
    EXPECT_FALSE(GameMode_NextHomeUniform(1));
    EXPECT_EQ(GameMode_GetHomeUniform(), Team_GetNthUniform(team, 0));
}

}  // namespace
