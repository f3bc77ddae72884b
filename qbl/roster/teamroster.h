// A team's roster slots: walking, searching, adding and removing players
// with their team references and lineups kept in step, the payroll, and
// ordering the roster by a value.
#pragma once

#include <cstdint>

#include "qbl/roster/rosterrecords.h"

PLAYERDATA* Team_GetFirstPlayer(const TEAMDATA* team);
PLAYERDATA* Team_GetLastPlayer(const TEAMDATA* team);
PLAYERDATA* TeamData_GetNextPlayer(const TEAMDATA* team, const PLAYERDATA* player);
PLAYERDATA* TeamData_GetPrevPlayer(const TEAMDATA* team, const PLAYERDATA* player);
PLAYERDATA* Team_GetSixthPlayer(const TEAMDATA* team);
PLAYERDATA* Team_GetLastBenchPlayer(const TEAMDATA* team);
// The first slot holding the player; for a player not on the roster the
// last used slot (0xFFFFFFFF for an empty roster).
uint32_t Team_GetRosterSlot(const TEAMDATA* team, const PLAYERDATA* player);
// The minutes a game the player is meant to play (0-127).
int Player_GetMinutesPerGame(const PLAYERDATA* player);
void Player_SetMinutesPerGame(PLAYERDATA* player, int minutes);
PLAYERDATA* Team_FindPlayerById(const TEAMDATA* team, uint32_t id);
int Team_GetAverageAge(const TEAMDATA* team);

void Team_AddPlayer(TEAMDATA* team, PLAYERDATA* player);
void Team_AppendPlayer(TEAMDATA* team, PLAYERDATA* player);
bool Team_AcquirePlayer(TEAMDATA* team, PLAYERDATA* player);
void Team_RemovePlayer(TEAMDATA* team, PLAYERDATA* player);
void Team_ClearRosterAndLineups(TEAMDATA* team);
void Player_RemoveFromLeague(PLAYERDATA* player);
void Team_UpdatePayroll(TEAMDATA* team);

using ROSTER_VALUE_FUNCTION = float (*)(const PLAYERDATA* player);
struct ROSTER_VALUE_ENTRY {
    PLAYERDATA* Player;
    float Value;
};
int RosterSort_CompareValues(const ROSTER_VALUE_ENTRY* a, const ROSTER_VALUE_ENTRY* b);
void Team_SortRosterByValue(const TEAMDATA* team, ROSTER_VALUE_ENTRY entries[TEAM_ROSTER_SLOTS], int n,
                            ROSTER_VALUE_FUNCTION value);
PLAYERDATA* Team_GetNthPlayerByValue(const TEAMDATA* team, int n, ROSTER_VALUE_FUNCTION value);
int Team_GetPlayerRankByValue(const TEAMDATA* team, const PLAYERDATA* player, ROSTER_VALUE_FUNCTION value);
