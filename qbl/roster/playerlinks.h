// The player's record links and history: his boost and modifier lists, the
// teams he played for, his games with the current team, and the constant
// look-ups (role and group texts, the index map) and franchise scratch values
// that the modes and menus read beside them.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"
#include "qbl/roster/rosterrecords.h"

PLAYERACCESSORYDATA* Player_FindBoost(const PLAYERDATA* player, uint32_t key);
void Player_AddBoost(PLAYERDATA* player, PLAYERACCESSORYDATA* entry);
bool Player_RemoveBoost(PLAYERDATA* player, PLAYERACCESSORYDATA* entry);
// Returns the roster's own entries to the boost pool; others are left alone.
void Player_ReleaseBoosts(PLAYERDATA* player);
PLAYERBOOSTDATA* Player_FindModifier(const PLAYERDATA* player, uint32_t key);
bool Player_AddModifier(PLAYERDATA* player, PLAYERBOOSTDATA* record);
bool Player_RemoveModifier(PLAYERDATA* player, PLAYERBOOSTDATA* record);
// Resets every record; only the roster's own go back to the modifier pool.
void Player_ReleaseModifiers(PLAYERDATA* player);

TEAMDATA* Player_GetPreviousTeam(const PLAYERDATA* player, int include_current);
// The team with the most seasons over the last 21; seasons through the out
// value (both may be null).
TEAMDATA* Player_GetMainCareerTeam(const PLAYERDATA* player, TEAMDATA** team, float* seasons);
int Player_GetGamesWithTeam(const PLAYERDATA* player);
uint32_t Player_GetCareerStat32(const PLAYERDATA* player);
TEAMDATA* Player_GetLinkedTeam(const PLAYERDATA* player);
int Player_GetSpecialGameFlag(const PLAYERDATA* player);
int Player_GetShoeResult(const PLAYERDATA* player);

string_crc Injury_GetTypeTextId(int type);
string_crc Role_GetLongTextId(int role);
string_crc Role_GetShortTextId(int role);
string_crc Rating_GetGroupTextId(int index);
int Roster_MapIndex(int index);

// Franchise scratch values, twelve per franchise team index.
constexpr int FRANCHISE_TEAM_VALUE_COUNT = 12;
int Team_GetFranchiseTeamValue(const TEAMDATA* team, int value);
// Value 10 takes the value; the sticky flag (value 11) is set when it is not 0.
void Franchise_SetTeamValueFlag(const TEAMDATA* team, int value);
void Franchise_SetTeamValueSticky(const TEAMDATA* team);
void Franchise_ResetSelection();
int Franchise_GetSelectionIndex(int which);
float Franchise_GetSelectionValue(int which);
