#include "common/stat/statbindings.h"

namespace {
// Per thread: the rank worker evaluates bound records while the main thread
// may do the same; one shared slot would let either read the other's record.
thread_local STAT_SCOPE_BINDINGS t_stat_bindings;
}  // namespace

STAT_SCOPE_BINDINGS& Stat_GetBindings() { return t_stat_bindings; }

void Stat_BindBoxScore(SEASON_GAME* game, SEASON_BOXSCORE_STORE* store, const SEASON_BOXSCORE_LINE* line) {
    t_stat_bindings.Game = game;
    t_stat_bindings.BoxScoreStore = store;
    t_stat_bindings.PlayerLine = line;
}
void Stat_BindPlayerScope16Record(const SEASON_PLAYER_TOTALS* record) { t_stat_bindings.PlayerTotals = record; }
void Stat_BindTeamScope16Record(const SEASON_TEAM_TOTALS* record) { t_stat_bindings.TeamTotals = record; }
void Stat_BindPlayerScope17Record(const PLAYER_SPLIT_SLOT* slot) { t_stat_bindings.PlayerSplit = slot; }
void Stat_BindTeamScope17Record(const TEAM_SPLIT_SLOT* slot) { t_stat_bindings.TeamSplit = slot; }
void Stat_BindContext(STAT_CONTEXT* context) { t_stat_bindings.Context = context; }
