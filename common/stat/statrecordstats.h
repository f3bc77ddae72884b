// Any stat of one stored record: a box-score line, a season game's team box,
// a season-totals record or a split slot. Stored ids come from the record;
// computed ids are worked out by their calculator with the record bound to
// its scope (15, 16 or 17), so one formula serves every store.
#pragma once

#include "common/stat/statids.h"

struct SEASON_GAME;
struct SEASON_BOXSCORE_STORE;
struct SEASON_BOXSCORE_LINE;
struct SEASON_PLAYER_TOTALS;
struct SEASON_TEAM_TOTALS;
struct PLAYER_SPLIT_SLOT;
struct TEAM_SPLIT_SLOT;
struct PLAYERDATA;
struct TEAMDATA;

float Stat_ReadLineStat(const SEASON_BOXSCORE_LINE* line, STAT_ID stat);
// Side 0 the home team, 1 the away team; a null store reads the season's.
float Stat_ReadGameTeamStat(SEASON_GAME* game, SEASON_BOXSCORE_STORE* store, int side, STAT_ID stat);
float Stat_ReadPlayerTotalsStat(const SEASON_PLAYER_TOTALS* record, STAT_ID stat);
float Stat_ReadTeamTotalsStat(const SEASON_TEAM_TOTALS* record, STAT_ID stat);
float Stat_ReadPlayerSplitStat(const PLAYER_SPLIT_SLOT* slot, STAT_ID stat);
float Stat_ReadTeamSplitStat(const TEAM_SPLIT_SLOT* slot, STAT_ID stat);
