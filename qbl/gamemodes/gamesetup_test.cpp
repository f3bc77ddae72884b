#include "qbl/gamemodes/gamesetup.h"

#include <gtest/gtest.h>

#include <climits>

#include "common/datastore/settingscontainers.h"
#include "common/settings/settingsdata.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/uniforms.h"

namespace {

class GameSetup : public ::testing::Test {
protected:
    GameSetup() { GameMode_InitSetup(); }
    ~GameSetup() override { Roster_Bind(nullptr); }
};

TEST_F(GameSetup, StartUpDefaultsTakeTeams25And10) {
    RosterImageBuilder builder;
    Roster_Bind(RosterGen_BuildLeague(&builder, 3));
    GameMode_ApplyStartupDefaults();
    TEAMDATA* home = Roster_FindTeamById(25);
    TEAMDATA* away = Roster_FindTeamById(10);
    EXPECT_EQ(GameMode_GetHomeTeam(), home);
    EXPECT_EQ(GameMode_GetSavedHomeTeam(), home);
    EXPECT_EQ(GameMode_GetAwayTeam(), away);
    EXPECT_EQ(GameMode_GetArena(), home->Arena);
    EXPECT_EQ(GameMode_GetHomeUniform(), Team_GetHomeUniform(home, 0));
    EXPECT_EQ(GameMode_GetAwayUniform(), Team_GetAwayUniform(away, 0));
    for (int slot = 0; slot < GAMEMODE_USER_SLOTS; ++slot) {
        EXPECT_EQ(GameMode_GetUserSlotController(slot), -1);
        EXPECT_EQ(GameMode_GetUserSlot(slot)->PreviousController, -1);
    }
}

TEST_F(GameSetup, DefaultTeamsFallBackToRosterOrder) {
    RosterImageBuilder builder;
    Roster_Bind(RosterGen_BuildLeague(&builder, 3));
    Roster_FindTeamById(25)->TeamId = 90;
    Roster_FindTeamById(10)->TeamId = 91;
    Roster_BuildIdIndex();
    GameMode_SetDefaultTeams();
    EXPECT_EQ(GameMode_GetHomeTeam(), Roster_GetTeamByIndex(0));
    EXPECT_EQ(GameMode_GetAwayTeam(), Roster_GetTeamByIndex(1));
    EXPECT_EQ(GameMode_GetSavedAwayTeam(), Roster_GetTeamByIndex(1));
    EXPECT_EQ(GameMode_GetArena(), Roster_GetTeamByIndex(0)->Arena);
    EXPECT_EQ(Uniform_GetSide(GameMode_GetAwayUniform()), UNIFORM_SIDE_AWAY);
}

TEST_F(GameSetup, OneTeamPlaysBothSidesAndNoRosterLeavesAllNull) {
    RosterImageBuilder builder(128 * 1024);
    builder.Reserve(ROSTER_TABLE_TEAMS, 1);
    Roster_Bind(builder.Build());
    GameMode_SetDefaultTeams();
    EXPECT_EQ(GameMode_GetHomeTeam(), Roster_GetTeamByIndex(0));
    EXPECT_EQ(GameMode_GetAwayTeam(), Roster_GetTeamByIndex(0));
    EXPECT_EQ(GameMode_GetHomeUniform(), nullptr);

    Roster_Bind(nullptr);
    GameMode_SetDefaultTeams();
    EXPECT_EQ(GameMode_GetHomeTeam(), nullptr);
    EXPECT_EQ(GameMode_GetAwayTeam(), nullptr);
    EXPECT_EQ(GameMode_GetHomeUniform(), nullptr);
    EXPECT_EQ(GameMode_GetArena(), nullptr);
}

TEST_F(GameSetup, DefaultTeamsResetTheAlternateUniformsOnlyOffline) {
    GLOBAL_DATA_RECORD* settings = GameDataStore_GetSavedItems();
    settings->HomeAlternateUniforms = settings->AwayAlternateUniforms = 1;
    GameMode_SetOnlineRulesFlag(1);
    GameMode_SetDefaultTeams();
    EXPECT_EQ(settings->HomeAlternateUniforms, 1);
    GameMode_SetOnlineRulesFlag(0);
    GameMode_SetDefaultTeams();
    EXPECT_EQ(settings->HomeAlternateUniforms, 0);
    EXPECT_EQ(settings->AwayAlternateUniforms, 0);
}

TEST_F(GameSetup, GuestProfilesPerSide) {
    auto* guest = reinterpret_cast<USER_PROFILE*>(0x1000);
    EXPECT_EQ(GameMode_GetHomeGuestProfile(), nullptr);
    GameMode_SetAwayGuestProfile(guest);
    EXPECT_EQ(GameMode_GetAwayGuestProfile(), guest);
    EXPECT_EQ(GameMode_GetHomeGuestProfile(), nullptr);
}

TEST_F(GameSetup, UniformChoiceByFilter) {
    RosterImageBuilder builder(128 * 1024);
    builder.Reserve(ROSTER_TABLE_TEAMS, 1);
    builder.Reserve(ROSTER_TABLE_UNIFORMS, 4);
    Roster_Bind(builder.Build());
    TEAMDATA* team = Roster_GetTeamByIndex(0);
    team->TeamId = 3;
    const int sides[4] = {1, 0, 0, 0};
    const int kinds[4] = {0, 14, 1, 2};
    for (int u = 0; u < 4; ++u) {
        Roster_GetUniformByIndex(u)->OwnerTeamId = 3;
        Uniform_SetSideAndKind(Roster_GetUniformByIndex(u), sides[u], kinds[u]);
    }
    EXPECT_EQ(Team_FindUniform(0, team, 0), Roster_GetUniformByIndex(3));
    EXPECT_EQ(Team_FindUniform(0, team, 1), Roster_GetUniformByIndex(2));
    EXPECT_EQ(Team_FindUniform(0, team, 3), Roster_GetUniformByIndex(2));
    GameMode_SetOnlineRulesFlag(1);
    EXPECT_EQ(Team_FindUniform(0, team, 0), nullptr);
    GameMode_SetOnlineRulesFlag(0);
    // A team with only an away uniform of its own has no home uniform.
    Roster_GetUniformByIndex(1)->OwnerTeamId = 4;
    Roster_GetUniformByIndex(2)->OwnerTeamId = 4;
    Roster_GetUniformByIndex(3)->OwnerTeamId = 4;
    GameMode_SetHomeTeam(team);
    EXPECT_EQ(GameMode_GetHomeUniform(), nullptr);
    GameMode_SetAwayTeam(team);
    EXPECT_EQ(GameMode_GetAwayUniform(), Roster_GetUniformByIndex(0));
}

TEST_F(GameSetup, InitialSlotsAndPreferences) {
    const GAMEMODE_CONTROLLER_PREFERENCES& p = GameMode_GetUserSlot(9)->Block.Preferences;
    EXPECT_EQ(p.Preference1 + p.Preference2 + p.Preference3 + p.Preference4, 0);
    EXPECT_EQ(p.ControllerShotContest, 1);
    EXPECT_EQ(p.Preference6, 1);
    EXPECT_EQ(p.ControllerDefensiveAssist, 0.0f);
    EXPECT_EQ(p.Preference8, 0.5f);
    EXPECT_EQ(p.ControllerPassingIcons, 1);
    EXPECT_EQ(p.ControllerDefensiveIcons, 1);
    EXPECT_EQ(p.Preference11, 1);
    EXPECT_EQ(p.ControllerIconLeadPassing, 1);
    EXPECT_EQ(p.Preference13, 0);
    EXPECT_EQ(p.ControllerVibrate, 1);
    EXPECT_EQ(GameMode_GetSetup()->SavedSlots[3].Block.Preferences.Preference8, 0.5f);
    EXPECT_EQ(GameMode_GetUserSlotController(0), 0);
}

TEST_F(GameSetup, SlotCountsAndSides) {
    EXPECT_EQ(GameMode_GetFirstAssignedUserSlot(), INT_MAX);
    EXPECT_EQ(GameMode_CountAssignedUserSlots(), 0);
    EXPECT_EQ(GameMode_CountUserSlotsOnSide(0), 10);
    EXPECT_EQ(GameMode_HasUsersOnBothSides(), 0);
    GameMode_SetUserSlotSide(2, GAMEMODE_SIDE_HOME);
    GameMode_SetUserSlotSide(6, GAMEMODE_SIDE_HOME);
    EXPECT_EQ(GameMode_GetFirstAssignedUserSlot(), 2);
    EXPECT_EQ(GameMode_HasUsersOnBothSides(), 0);
    GameMode_SetUserSlotSide(8, GAMEMODE_SIDE_AWAY);
    EXPECT_EQ(GameMode_HasUsersOnBothSides(), 1);
    EXPECT_EQ(GameMode_CountAssignedUserSlots(), 3);
    EXPECT_EQ(GameMode_CountUserSlotsOnSide(GAMEMODE_SIDE_HOME), 2);
    GameMode_SaveUserSlots();
    GameMode_SwapUserSlots(2, 3);
    EXPECT_EQ(GameMode_GetUserSlotSide(3), GAMEMODE_SIDE_HOME);
    EXPECT_EQ(GameMode_GetUserSlotSide(2), GAMEMODE_SIDE_NONE);
    GameMode_RestoreUserSlots();
    EXPECT_EQ(GameMode_GetUserSlotSide(2), GAMEMODE_SIDE_HOME);
    GameMode_ClearUserSlotProfiles(false, true);
    EXPECT_EQ(GameMode_CountAssignedUserSlots(), 0);
}

TEST_F(GameSetup, SlotNumbersOutsideTheTenAreHarmless) {
    EXPECT_EQ(GameMode_GetUserSlotController(10), -1);
    EXPECT_EQ(GameMode_GetUserSlotController(-1), -1);
    EXPECT_EQ(GameMode_FindUserSlotForController(10), -1);
    EXPECT_EQ(GameMode_GetUserSlotPlayerId(10), -1);
    EXPECT_EQ(GameMode_GetUserSlot(10), nullptr);
    GameMode_SetUserSlotPlayerId(10, 5);
    GameMode_SetUserSlotSide(-3, 1);
    GameMode_SwapUserSlots(0, 12);
    EXPECT_EQ(GameMode_CountAssignedUserSlots(), 0);
    GameMode_SetUserSlotController(4, 2);
    EXPECT_EQ(GameMode_FindUserSlotForController(2), 4);
}

TEST(GameSetupColours, SlotAndStatusColourTables) {
    const uint32_t slots[16] = {0xFF731200, 0xFF02007D, 0xFF005009, 0xFF4B29C3, 0xFF005FD5, 0xFF7D005B,
                                0xFF9314FF, 0xFF695900, 0xFF007253, 0xFFE6E6E6, 0xFFE98F00, 0xFF9816E2,
                                0xFF00D528, 0xFF5151FF, 0xFFCDBC00, 0xFF13FFF7};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(GameMode_GetUserSlotColor(i), slots[i]) << i;
    const uint32_t status[] = {0xFF731200, 0xFF005009, 0xFF02007D, 0xFF9314FF, 0xFF7D005B, 0xFF000000};
    for (int code = 0; code < 6; ++code) EXPECT_EQ(UserSlot_GetStatusColor(code), status[code]) << code;
    EXPECT_EQ(UserSlot_GetStatusColor(7), 0xFF000000u);
    EXPECT_EQ(UserSlot_GetStatusColor(-1), 0xFF000000u);
}

TEST(GameSetupTeamIds, CycleSkipsTheUnselectableIds) {
    EXPECT_EQ(TeamId_Next(32), 35);
    EXPECT_EQ(TeamId_Previous(35), 32);
    EXPECT_EQ(TeamId_Next(70), 0);
    EXPECT_EQ(TeamId_Previous(0), 70);
    EXPECT_EQ(TeamId_Next(5), 6);
    int id = 0, steps = 0;
    do {
        id = TeamId_Next(id);
        ++steps;
    } while (id != 0 && steps < 100);
    EXPECT_EQ(steps, 69);
}

}  // namespace
