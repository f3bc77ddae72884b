#include "common/stat/statrank_storage.h"

#include <cstring>

namespace {

STAT_RANK_CATEGORY g_stat_rank_categories[STAT_RANK_CATEGORIES];
STAT_RANK_CONTROL g_stat_rank_control;

constexpr int kStatRankPlayerListOffset[STAT_RANK_SCOPES] = {0, 20, 40, 60, 80, 100, 120, 140, 180};
constexpr int kStatRankTeamListOffset[STAT_RANK_SCOPES] = {0, 30, -1, 60, 90, 120, 150, 180, 240};

}  // namespace

STAT_RANK_CATEGORY& StatRankStorage_Category(int category) { return g_stat_rank_categories[category]; }

STAT_RANK_CONTROL& StatRankStorage_Control() { return g_stat_rank_control; }

void StatRankStorage_Clear() {
    std::memset(g_stat_rank_categories, 0, sizeof(g_stat_rank_categories));
    g_stat_rank_control = {};
}

uint32_t* StatRankStorage_PlayerList(STAT_RANK_CATEGORY& record, int slot, int rank_scope, int group) {
    return &record.PlayerSlots[slot].Groups[group][kStatRankPlayerListOffset[rank_scope]];
}

uint32_t* StatRankStorage_TeamList(STAT_RANK_CATEGORY& record, int slot, int rank_scope) {
    const int offset = kStatRankTeamListOffset[rank_scope];
    return offset < 0 ? nullptr : &record.TeamSlots[slot].Lists[offset];
}
