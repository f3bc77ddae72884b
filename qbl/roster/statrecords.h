// Season statistics records of players, teams and coaches: three pools of
// small records in the roster, the 16-bit indices that owners keep (one per
// season, -1 for none), the records' packed fields, and the free lists that
// hand records out and take them back.
//
// Players: slots 0-20 are seasons back (0 the current season), slot 22 the
// current playoff record. Teams: slot 2 x season + part (part 1 playoffs).
// Coaches: 39 seasons back.
#pragma once

#include <cstdint>

#include "qbl/roster/rosterrecords.h"

constexpr int PLAYER_PLAYOFF_STAT_SLOT = 22;
constexpr int PLAYER_HISTORY_SEASONS = 21;
constexpr int TEAM_STAT_SLOTS = 4;
constexpr int COACH_STAT_SLOTS = 39;
constexpr int STAT_STEAL_START = 20;
constexpr int STAT_BASE_SEASON_YEAR = 114;

// Player stat record fields 0-34.
uint32_t PlayerStat_GetField(const PLAYERSTATDATA* record, int field);
uint32_t PlayerStat_GetFieldAlt(const PLAYERSTATDATA* record, int field);
int PlayerStat_SetField(PLAYERSTATDATA* record, int field, uint32_t value);
int PlayerStat_AddToField(PLAYERSTATDATA* record, int field, int amount);
int PlayerStat_GetSeasonYear(const PLAYERSTATDATA* record);
void PlayerStat_SetSeasonYear(PLAYERSTATDATA* record, int year);
bool Roster_IsValidPlayerStatIndex(int index);

// Team stat record fields 0-28 (26-28 computed).
int TeamStat_GetField(const TEAMSTATDATA* record, int field);
int Team_GetStatSlot(int season, int part);
int Team_GetStatRecordField(const TEAMDATA* team, int field, int slot);
int Team_GetSeasonStatField(const TEAMDATA* team, int field, int season, int part);
int Team_GetCurrentStatField(const TEAMDATA* team, int field);
bool Team_SetSeasonStatField(TEAMDATA* team, int field, int value, int season, int part);
bool Team_AddCurrentStat(TEAMDATA* team, int field, int amount);
void Team_ReleaseSeasonStatRecord(TEAMDATA* team, int season, int part);
void Team_ReleaseStatRecord(TEAMDATA* team, int slot);

// Player records.
int Player_GetHistoryOffset(const PLAYERDATA* player);
uint32_t Player_GetSeasonStat(const PLAYERDATA* player, int field, int seasons_back);
uint32_t Player_GetCurrentStat(const PLAYERDATA* player, int field);
uint32_t Player_GetStatSlotField(const PLAYERDATA* player, int field, int slot);
uint32_t Player_GetCareerStatTotal(const PLAYERDATA* player, int field);
// False when the write was dropped (no record could be had).
bool Player_SetCurrentStat(PLAYERDATA* player, TEAMDATA* team, int field, uint32_t value);
bool Player_AddCurrentStat(PLAYERDATA* player, TEAMDATA* team, int field, int amount);
// The names the season's result writers use for the two adders above.
inline bool Player_AddSeasonStat(PLAYERDATA* player, TEAMDATA* team, int field, int amount) {
    return Player_AddCurrentStat(player, team, field, amount);
}
inline bool Team_AddStatField(TEAMDATA* team, int field, int amount) { return Team_AddCurrentStat(team, field, amount); }
TEAMDATA* Player_GetSeasonTeam(const PLAYERDATA* player, int which, int scope, int seasons_back);
void Player_ReleaseStatSlot(PLAYERDATA* player, int slot);
void Player_ReleasePlayoffStats(PLAYERDATA* player);
void Player_ResetSeasonStats(PLAYERDATA* player);

// Coach records.
int Coach_GetStatIndex(const COACHDATA* coach, int slot);
void Coach_SetStatIndex(COACHDATA* coach, int slot, int index);
uint32_t Coach_GetSeasonStatField(const COACHDATA* coach, int field, int seasons_back);
uint32_t Coach_GetSeasonStatFieldAlt(const COACHDATA* coach, int field, int seasons_back);
uint32_t Coach_GetCareerStatTotal(const COACHDATA* coach, int field);
void Coach_ReleaseStatRecords(COACHDATA* coach);
// A season-history record: 39 coach stat record indexes, newest season
// first (0xFFFF none). Slots 0-5 are the record's values and flags.
constexpr int SEASON_HISTORY_ENTRIES = COACH_STAT_SLOTS;
uint32_t SeasonHistory_GetValue(const uint16_t* history, int slot, int seasons_back);
uint32_t SeasonHistory_GetTotal(const uint16_t* history, int slot);

// Pools: an index, or -1 when none can be had.
int Roster_AllocTeamStatRecord();
int Roster_AllocPlayerStatRecord();
int Roster_AllocCoachStatRecord();
void Roster_RebuildTeamStatFreeList();
void Roster_RebuildPlayerStatFreeList();
void Roster_RebuildCoachStatFreeList();
void Roster_RollOverTeamStats();
void Roster_RollOverPlayerStats();
