// The stat query: one statistic of one player or team over one scope.
//
// Stat questions never fail: an unknown id, an unavailable stat, a missing
// subject or an unbound record all read 0.
#pragma once

#include <cstdint>

#include "common/stat/statids.h"

struct PLAYERDATA;
struct TEAMDATA;

constexpr int STAT_SCOPE_SEASON = 19;
constexpr int STAT_TEAM_WINS = 79;
constexpr int STAT_TEAM_LOSSES = 80;

// A non-zero argument (a count of games or a date, by scope) never uses the
// stat cache, whose key has no argument.
float Stat_GetPlayerStat(const PLAYERDATA* player, STAT_ID stat, STAT_SCOPE scope, int32_t argument);
float Stat_GetTeamStat(const TEAMDATA* team, STAT_ID stat, STAT_SCOPE scope, int32_t argument);
float Stat_GetTeamStatPlain(const TEAMDATA* team, STAT_ID stat, STAT_SCOPE scope);
int32_t Stat_GetTeamStatInteger(const TEAMDATA* team, STAT_ID stat, STAT_SCOPE scope);
// A per-game stat turned into a value per `minutes` played (36, 40, 48).
float Stat_GetPlayerStatPerMinutes(const PLAYERDATA* player, STAT_ID stat, STAT_SCOPE scope, int32_t argument,
                                   uint32_t minutes);

// Tests: answer every query from these functions instead (null: the query).
using STAT_TEAM_SOURCE = float (*)(const TEAMDATA* team, int stat_id, int scope);
using STAT_PLAYER_SOURCE = float (*)(const PLAYERDATA* player, int stat_id, int scope);
void Stat_SetSources(STAT_TEAM_SOURCE team_source, STAT_PLAYER_SOURCE player_source);
