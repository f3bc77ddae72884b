#include <gtest/gtest.h>

#include <cstring>

#include "basketball/ai/injurytypes.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/injuries.h"
#include "qbl/roster/roster_testing.h"

namespace {

GAMEMODE_DATA g_InjuriesModeRecord;

struct CalendarScope {
    CalendarScope() {
        GameMode_BindData(&g_InjuriesModeRecord);
        GameMode_Reset();
        GameMode_SetKind(GAMEMODE_FRANCHISE);
        GameMode_SetToday(Date_Make(2015, 3, 1, 12, 0));
    }
    ~CalendarScope() { GameMode_Reset(); }
};

TEST(Injuries, ThresholdTables) {
    const float first[5] = {0.95f, 0.85f, 0.75f, 0.65f, 0.0f};
    for (int state = 0; state < 5; ++state) EXPECT_EQ(AI_GetInjuryGradeThresholds(0)[state], first[state]);
    EXPECT_EQ(Injury_GetStateThreshold(0, 1), 0.7f);  // healthy players read the second table
}

TEST(Injuries, CalendarAvailabilityFollowsRecovery) {
    CalendarScope scope;
    PLAYERDATA player = BlankPlayer();
    Player_SetInjuryType(&player, 0, 1);  // an illness: neither playable nor out
    Player_SetInjuryDate(&player, 0, Date_AddDays(GameMode_GetToday(), -90));
    Player_SetInjuryDuration(&player, 0, 10);
    EXPECT_EQ(Player_GetAvailability(&player, 0), 1);
    Player_SetInjuryDate(&player, 0, Date_AddDays(GameMode_GetToday(), -96));
    Player_SetInjuryDuration(&player, 0, 4);
    EXPECT_EQ(Player_GetAvailability(&player, 0), 0);
    EXPECT_TRUE(Player_IsPlayingThroughInjury(&player));

    Player_SetInjuryType(&player, 0, 112);  // cannot play until healed
    EXPECT_EQ(Player_GetAvailability(&player, 0), 4);
    EXPECT_FALSE(Player_IsAvailable(&player));
}

TEST(Injuries, OutsideTheCalendarTheStoredStateCounts) {
    GameMode_Reset();
    PLAYERDATA player = BlankPlayer();
    EXPECT_TRUE(Player_IsAvailable(&player));
    EXPECT_TRUE(Player_IsAvailableToPlay(&player));
    EXPECT_FALSE(Player_IsPlayingThroughInjury(&player));
    EXPECT_EQ(Player_GetInjuryFactor(&player, 3), 1.0f);
    Player_SetInjuryType(&player, 0, 1);  // strict table: the out state reads 0 recovered
    Player_SetInjuryState(&player, 0, 0);
    EXPECT_TRUE(Player_IsAvailableToPlay(&player));
    EXPECT_TRUE(Player_IsPlayingThroughInjury(&player));
    Player_SetInjuryState(&player, 0, 4);
    EXPECT_FALSE(Player_IsAvailable(&player));
    EXPECT_FALSE(Player_IsAvailableToPlay(&player));
    EXPECT_FLOAT_EQ(Player_GetRecoveryFraction(&player, 0), 0.0f);
}

TEST(Injuries, OnlySlotZeroExists) {
    PLAYERDATA player = BlankPlayer();
    Player_SetInjurySideBit(&player, 0, 5);
    EXPECT_EQ(Player_GetInjurySide(&player, 0), 1);
    EXPECT_EQ(Player_GetInjurySide(&player, 1), 2);
    Player_SetInjuryType(&player, 1, 9);
    EXPECT_EQ(Player_GetInjuryType(&player, 0), 0);
    Player_SetInjuryAccessoryStyle(&player, 0, 20);
    EXPECT_EQ(Player_GetInjuryAccessoryStyle(&player, 0), 15);
}

TEST(Injuries, FieldsKeepTheirNeighbours) {
    PLAYERDATA player = BlankPlayer();
    player.PositionWord = 0xFFFFFFFFu;
    Player_SetInjuryType(&player, 0, 0);
    EXPECT_EQ(player.PositionWord, ~(0xFFu << 3));
    player.InjuryHalfword = 0x000F;  // two shot zones below the fields
    Player_SetLastInjuryType(&player, 0, 0x1AB);
    Player_SetInjuryAccessory(&player, 0, 0x13);
    EXPECT_EQ(player.InjuryHalfword, (0xAB << 4) | (0x3 << 12) | 0xF);
    Player_SetInjuryAccessoryColourA(&player, 0, 2);
    Player_SetInjuryAccessoryColourB(&player, 0, 3);
    EXPECT_EQ(Player_GetInjuryAccessoryColourA(&player, 0), 2);
    EXPECT_EQ(Player_GetInjuryAccessoryColourB(&player, 0), 3);
    EXPECT_EQ(player.AccessoryWords[0], 3u << 30);
}

TEST(Injuries, ReportCarriesTheRecovery) {
    CalendarScope scope;
    PLAYERDATA player = BlankPlayer();
    Player_SetInjuryType(&player, 0, 3);
    player.RecoveryPercent = 87;
    INJURY_REPORT report = {};
    Player_FillInjuryReport(&player, &report);
    EXPECT_EQ(report.RecoveryPercent, 87);
    EXPECT_FLOAT_EQ(InjuryReport_GetRecoveryFraction(&report), 0.87f);
    EXPECT_EQ(Player_GetInjuryReturnDate(nullptr, 0), 0u);
}

TEST(Injuries, TeamQueriesWalkTheRoster) {
    GameMode_Reset();
    PLAYERDATA players[6];
    TEAMDATA team;
    memset(&team, 0, sizeof team);
    for (int i = 0; i < 6; ++i) {
        players[i] = BlankPlayer();
        team.Roster[i] = &players[i];
    }
    for (int i = 0; i < 5; ++i) team.Lineups[0][i] = &players[i];
    team.RosterCount = 6;
    Player_SetInjuryType(&players[1], 0, 4);
    Player_SetInjuryState(&players[1], 0, 4);
    Player_SetInjuryType(&players[3], 0, 4);
    EXPECT_EQ(Team_CountInjuredPlayers(&team), 2);
    EXPECT_EQ(Team_CountAvailablePlayers(&team), 5);
    EXPECT_EQ(Team_GetNthAvailablePlayer(&team, 1), &players[2]);
    EXPECT_EQ(Team_GetNthAvailablePlayer(&team, 5), nullptr);
    EXPECT_FALSE(Team_AreStartersAvailable(&team));
    Player_SetInjuryState(&players[1], 0, 0);
    EXPECT_TRUE(Team_AreStartersAvailable(&team));
}

}  // namespace
