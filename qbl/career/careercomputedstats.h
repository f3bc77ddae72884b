// The computed stats the career mode answers for its created player (double-
// doubles, triple-doubles, games of ten points and more, the rhythm value,
// career counters) and the league tables behind the efficiency rating and
// the wins added.
#pragma once

#include <cstdint>

struct PLAYERDATA;

// The career mode's stats 209-214 of a player over a scope; 0 outside the
// career mode (212 and 213 answer in any mode).
float CareerMode_ComputedStat209(const PLAYERDATA* player, int32_t scope, uint32_t argument);
float CareerMode_ComputedStat210(const PLAYERDATA* player, int32_t scope, uint32_t argument);
float CareerMode_ComputedStat211(const PLAYERDATA* player, int32_t scope, uint32_t argument);
float CareerMode_ComputedStat212(const PLAYERDATA* player, int32_t scope, uint32_t argument);
float CareerMode_ComputedStat213(const PLAYERDATA* player, int32_t scope, uint32_t argument);
float CareerMode_ComputedStat214(const PLAYERDATA* player, int32_t scope, uint32_t argument);

// The player's value in league table 0 (efficiency rating) or 1 (wins added).
float CareerStats_GetLeagueTableValue(const PLAYERDATA* player, int32_t scope, int table);
