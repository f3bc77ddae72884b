#include "qbl/career/careercomputedstats.h"

#include "common/stat/statquery.h"
#include "qbl/gamemodes/careermode.h"
#include "qbl/gamemodes/gamemode.h"

namespace {

// The created player in a running career; every other player and mode has
// none of these stats.
const PLAYERDATA* CareerStatsCreatedPlayer() {
    return GameMode_GetKind() == GAMEMODE_CAREERMODE ? CareerMode_GetPlayerData() : nullptr;
}

float CareerStatsGameStat(const PLAYERDATA* player, int32_t stat) { return Stat_GetPlayerStat(player, stat, 0, 0); }

// The season and career counters of the career record: the career does not
// keep them yet, so they read 0 (see docs/stand-ins.md).
float CareerStatsRecordCounter(int) { return 0.0f; }

enum CAREER_STATS_COUNTER : int {
    CAREER_COUNTER_SEASON_DOUBLE_DOUBLES,
    CAREER_COUNTER_CAREER_DOUBLE_DOUBLES,
    CAREER_COUNTER_SEASON_TRIPLE_DOUBLES,
    CAREER_COUNTER_CAREER_TRIPLE_DOUBLES,
    CAREER_COUNTER_SEASON_TEN_POINT_GAMES,
    CAREER_COUNTER_GENERAL,
    CAREER_COUNTER_CAREER_STAT_58_GAMES,
};

}  // namespace

float CareerMode_ComputedStat209(const PLAYERDATA*, int32_t scope, uint32_t) {
    const PLAYERDATA* player = CareerStatsCreatedPlayer();
    if (!player) return 0.0f;
    switch (scope) {
        case 0: return CareerStatsGameStat(player, 83);
        case 19: case 20: return CareerStatsRecordCounter(CAREER_COUNTER_SEASON_DOUBLE_DOUBLES);
        case 24: case 25: return CareerStatsRecordCounter(CAREER_COUNTER_CAREER_DOUBLE_DOUBLES);
        default: return 0.0f;
    }
}

float CareerMode_ComputedStat210(const PLAYERDATA*, int32_t scope, uint32_t) {
    const PLAYERDATA* player = CareerStatsCreatedPlayer();
    if (!player) return 0.0f;
    switch (scope) {
        case 0: return CareerStatsGameStat(player, 84);
        case 20: return CareerStatsRecordCounter(CAREER_COUNTER_SEASON_TRIPLE_DOUBLES);
        case 25: return CareerStatsRecordCounter(CAREER_COUNTER_CAREER_TRIPLE_DOUBLES);
        default: return 0.0f;
    }
}

float CareerMode_ComputedStat211(const PLAYERDATA*, int32_t scope, uint32_t) {
    const PLAYERDATA* player = CareerStatsCreatedPlayer();
    if (!player) return 0.0f;
    switch (scope) {
        case 0: return CareerStatsGameStat(player, 60) >= 10.0f ? 1.0f : 0.0f;
        case 19: case 20: return CareerStatsRecordCounter(CAREER_COUNTER_SEASON_TEN_POINT_GAMES);
        default: return 0.0f;
    }
}

// The rhythm of the first user slot with a side: no user slot carries a
// rhythm yet, so the value is 0 (see docs/stand-ins.md).
float CareerMode_ComputedStat212(const PLAYERDATA*, int32_t, uint32_t) { return 0.0f; }

float CareerMode_ComputedStat213(const PLAYERDATA*, int32_t, uint32_t) {
    return CareerStatsRecordCounter(CAREER_COUNTER_GENERAL);
}

float CareerMode_ComputedStat214(const PLAYERDATA*, int32_t scope, uint32_t) {
    const PLAYERDATA* player = CareerStatsCreatedPlayer();
    if (!player) return 0.0f;
    switch (scope) {
        case 0: return CareerStatsGameStat(player, 58) > 0.0f ? 1.0f : 0.0f;
        case 25: return CareerStatsRecordCounter(CAREER_COUNTER_CAREER_STAT_58_GAMES);
        default: return 0.0f;
    }
}

// No league tables are ranked yet (see docs/stand-ins.md).
float CareerStats_GetLeagueTableValue(const PLAYERDATA*, int32_t, int) { return 0.0f; }
