#include "common/director/directorstats.h"

// The director does not pick a stat or sort stats yet: both answer 0 (the
// empty stat) unless a test sets them.
namespace {
int32_t g_director_current_stat = 0;
int32_t g_director_sort_stats[5] = {};
}  // namespace

int32_t GameState_GetCurrentStat() { return g_director_current_stat; }
int32_t StatSort_GetStat(int32_t slot) { return slot >= 0 && slot < 5 ? g_director_sort_stats[slot] : 0; }
void GameState_SetCurrentStat(int32_t stat) { g_director_current_stat = stat; }
void StatSort_SetStat(int32_t slot, int32_t stat) {
    if (slot >= 0 && slot < 5) g_director_sort_stats[slot] = stat;
}
