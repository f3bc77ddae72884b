// Read helpers that turn a team's game statistics into ratios, levels and
// shares (shot zones, event kinds, pace, quality, plays, possessions), and
// the updaters of the per-team tally records.
#pragma once

#include <cstdint>

class AI_ACTOR;
struct PLAY_RECORD;
struct TEAM_TIP_STATS;
struct TEAM_TALLY_LIST_ENTRY;

// 0 cold, 1 neutral, 2 hot; neutral below the zone's fewest attempts.
int GameStats_GetZoneTemperature(const TEAM_TIP_STATS* record, int zone);
void GameStats_GetZoneTotals(const TEAM_TIP_STATS* record, int zone, uint32_t* first, uint32_t* second);
// Group 22 overwrites the caller's totals with zone 1's; 23-25 add their
// zones to them. Answers first / max(first + second, 1).
float GameStats_GetZoneGroupShare(const TEAM_TIP_STATS* record, int group, uint32_t* first, uint32_t* second);
int GameStats_CopyShotSpots(const TEAM_TIP_STATS* record, int16_t (*out)[3], int capacity);
float GameStats_CountShotsOfSubKind(const TEAM_TIP_STATS* record, int sub_kind);
float GameStats_CountShots(const TEAM_TIP_STATS* record);
float GameStats_GetEventKindShare(const TEAM_TIP_STATS* record, int type);
float GameStats_GetPaceLevel(const TEAM_TIP_STATS* record);
float GameStats_GetQualityLevel(const TEAM_TIP_STATS* record);
float GameStats_GetZoneCColumnShare(const TEAM_TIP_STATS* record, int column);
float GameStats_GetZoneFColumnShare(const TEAM_TIP_STATS* record, int column);
int32_t GameStats_GetRunPlayRef(const TEAM_TIP_STATS* record, int index);
// The play of a run-play entry (by its packed reference) and of a
// called-play entry (by its play id); null for an empty entry or an index
// outside the list.
const PLAY_RECORD* GameStats_GetRunPlay(const TEAM_TIP_STATS* record, int index);
const PLAY_RECORD* GameStats_GetCalledPlay(const TEAM_TIP_STATS* record, int index);
float GameStats_GetCalledPlayShare(const TEAM_TIP_STATS* record, int index);
float GameStats_GetRunPlayShare(const TEAM_TIP_STATS* record, int index);
float GameStats_GetTimeRatio(const TEAM_TIP_STATS* record);
float GameStats_GetPeriodRate(const TEAM_TIP_STATS* record);
void GameStats_GetPeriodShares(const TEAM_TIP_STATS* record, float* third_share, float* second_share);
int GameStats_GetPossessionCount(const TEAM_TIP_STATS* record);
float GameStats_GetPerPossessionWeight(const TEAM_TIP_STATS* record, int cap);
float GameStats_GetTallyPerPossession(const TEAM_TIP_STATS* record, int kind);
float GameStats_GetMeasure0PerPossession(const TEAM_TIP_STATS* record);
float GameStats_GetMeasure1PerPossession(const TEAM_TIP_STATS* record);
float GameStats_GetSevenCountPerPossession(const TEAM_TIP_STATS* record);
float GameStats_GetPossessionUseShare(const TEAM_TIP_STATS* record);
float GameStats_GetSlotKindShare(const TEAM_TIP_STATS* record);
float GameStats_GetPairRatio(const TEAM_TIP_STATS* record);
void GameStats_GetPairFractions(const TEAM_TIP_STATS* record, float limit, float* a, float* b);
float GameStats_GetMissShare(const TEAM_TIP_STATS* record);
void GameStats_GetLineupShares(const TEAM_TIP_STATS* record, int type, float* out, float* out_a, float* out_b);
float GameStats_SumZoneERow(const TEAM_TIP_STATS* record, int index);
float GameStats_GetZoneERowTotal(const TEAM_TIP_STATS* record, int index);

// Rebuilds the record's shot chart from the shot results of the side's
// players in the game history, newest first.
void GameStats_BuildShotChart(int side, TEAM_TIP_STATS* record);
// One packed chart entry (the upper 16 bits kept from `previous`).
uint32_t GameStats_PackShotChartEntry(uint32_t previous, float depth_cm, float lateral_cm, bool made);

// Updaters of side 0 (home) or 1 (away); each does nothing while the side's
// record is not active.
void GameStats_AddTeamTally(int side, int kind, float amount);
// E0, E2 or E5 of the tally record by member 0, 1 or 2, for a player the
// statistics do not skip.
void GameStats_CountTeamTally(const AI_ACTOR* player, int side, int member);
// Member 0: E7 +1; 1: E3 +1; 2: E4 +1; 3: E4 -1.
void GameStats_CountTeamEvent(int side, int member);
void GameStats_CountInList(int32_t value, TEAM_TALLY_LIST_ENTRY* list, int count);
void GameStats_RecordRecentPlay(int side, int32_t play);
void GameStats_RecordRecentPlayB(int side, int32_t play);

// Event-list entry fields (entries are 12 bytes).
int TipStatsEvent_GetTimeValue(const uint8_t* entry);
int TipStatsEvent_GetKind(const uint8_t* entry);
int TipStatsEvent_GetSubKind(const uint8_t* entry);
// Writes one entry: time value 1-31 marks it in use.
void TipStatsEvent_Set(uint8_t* entry, int time_value, int kind, int sub_kind, int quality_hundredths);
