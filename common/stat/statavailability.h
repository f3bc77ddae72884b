// Whether a stat can be reported for a scope. The query answers 0 for a stat
// that is not available; callers that must tell a missing value from a real 0
// ask here first.
#pragma once

#include <cstdint>

#include "common/stat/statids.h"

int Stat_IsPlayerStatAvailable(STAT_ID stat, STAT_SCOPE scope);
int Stat_IsTeamStatAvailable(STAT_ID stat, STAT_SCOPE scope);
inline int Stat_IsAvailableForPlayer(STAT_ID stat, STAT_SCOPE scope) { return Stat_IsPlayerStatAvailable(stat, scope); }
// The gate asked for scopes 12 and above; open.
int Stat_IsScopeGateOpen();

// The stats that each record-bound store answers (ids taken as unsigned).
int Stat_IsBoxScoreStat(uint32_t stat);
int Stat_IsPlayerScope16Stat(uint32_t stat);
int Stat_IsTeamScope16Stat(uint32_t stat);
int Stat_IsPlayerScope17Stat(uint32_t stat);
int Stat_IsTeamScope17Stat(uint32_t stat);

struct PLAYERDATA;
struct TEAMDATA;
// Whether the player's value counts for a listing (leaders, player pages).
int Stat_IsPlayerQualified(const PLAYERDATA* player, const TEAMDATA* team, STAT_ID stat, STAT_SCOPE scope);
