#include <cstring>

#include "basketball/gameflow/teamtipstats.h"

// Until the team AI builds them with its game start, each side's statistics
// and tally records are kept here, cleared by the game flow's reset.
namespace {
TEAM_TIP_STATS g_TipStats[2];
TEAM_TALLY_RECORD g_TallyRecords[2];
bool TipStatsIsSide(int32_t side) { return side == 0 || side == 1; }
}  // namespace

TEAM_TIP_STATS* GameStats_GetTipStats(int32_t side) { return TipStatsIsSide(side) ? &g_TipStats[side] : nullptr; }

TEAM_TALLY_RECORD* GameStats_GetTallyRecord(int32_t side) {
    return TipStatsIsSide(side) ? &g_TallyRecords[side] : nullptr;
}

void GameStats_ResetTipStats(int32_t active) {
    for (int side = 0; side < 2; ++side) {
        std::memset(static_cast<void*>(&g_TipStats[side]), 0, sizeof(TEAM_TIP_STATS));
        std::memset(static_cast<void*>(&g_TallyRecords[side]), 0, sizeof(TEAM_TALLY_RECORD));
        g_TipStats[side].active = active;
    }
}
