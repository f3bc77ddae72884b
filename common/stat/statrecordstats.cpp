#include "common/stat/statrecordstats.h"

#include "common/season/season.h"
#include "common/season/seasongame.h"
#include "common/season/seasonsplits.h"
#include "common/season/seasontotals.h"
#include "common/stat/statbindings.h"
#include "common/stat/statquery.h"

namespace {

// Binds for the length of one query and puts back what was bound before, so
// a read made inside another bound evaluation leaves that one intact.
class STAT_RECORD_BINDING {
public:
    STAT_RECORD_BINDING() : m_Saved(Stat_GetBindings()) {}
    ~STAT_RECORD_BINDING() { Stat_GetBindings() = m_Saved; }
    STAT_RECORD_BINDING(const STAT_RECORD_BINDING&) = delete;
    STAT_RECORD_BINDING& operator=(const STAT_RECORD_BINDING&) = delete;

private:
    STAT_SCOPE_BINDINGS m_Saved;
};

}  // namespace

float Stat_ReadLineStat(const SEASON_BOXSCORE_LINE* line, STAT_ID stat) {
    if (!line) return 0.0f;
    if (!Stat_IsComputed(stat)) return StatRecord_GetValue(line, stat);
    STAT_RECORD_BINDING binding;
    Stat_BindBoxScore(nullptr, nullptr, line);
    return Stat_GetPlayerStat(BoxScore_GetPlayer(line), stat, STAT_SCOPE_BOXSCORE, 0);
}

float Stat_ReadGameTeamStat(SEASON_GAME* game, SEASON_BOXSCORE_STORE* store, int side, STAT_ID stat) {
    if (!game) return 0.0f;
    const TEAMDATA* team = side == 0 ? SeasonGame_GetHomeTeam(game) : SeasonGame_GetAwayTeam(game);
    if (!Stat_IsComputed(stat))
        return store ? game->GetTeamStat(store, team, stat) : SeasonGame_GetTeamStat(game, team, stat);
    STAT_RECORD_BINDING binding;
    Stat_BindBoxScore(game, store, nullptr);
    return Stat_GetTeamStat(team, stat, STAT_SCOPE_BOXSCORE, 0);
}

float Stat_ReadPlayerTotalsStat(const SEASON_PLAYER_TOTALS* record, STAT_ID stat) {
    if (!record) return 0.0f;
    if (!Stat_IsComputed(stat)) return record->GetValue(stat);
    STAT_RECORD_BINDING binding;
    Stat_BindPlayerScope16Record(record);
    return Stat_GetPlayerStat(nullptr, stat, STAT_SCOPE_SEASONSTAT, 0);
}

float Stat_ReadTeamTotalsStat(const SEASON_TEAM_TOTALS* record, STAT_ID stat) {
    if (!record) return 0.0f;
    if (!Stat_IsComputed(stat)) return record->GetValue(stat);
    STAT_RECORD_BINDING binding;
    Stat_BindTeamScope16Record(record);
    return Stat_GetTeamStat(nullptr, stat, STAT_SCOPE_SEASONSTAT, 0);
}

float Stat_ReadPlayerSplitStat(const PLAYER_SPLIT_SLOT* slot, STAT_ID stat) {
    if (!slot) return 0.0f;
    if (!Stat_IsComputed(stat)) return slot->GetValue(stat);
    STAT_RECORD_BINDING binding;
    Stat_BindPlayerScope17Record(slot);
    return Stat_GetPlayerStat(nullptr, stat, STAT_SCOPE_SEASONSPLIT, 0);
}

float Stat_ReadTeamSplitStat(const TEAM_SPLIT_SLOT* slot, STAT_ID stat) {
    if (!slot) return 0.0f;
    if (!Stat_IsComputed(stat)) return slot->GetValue(stat);
    STAT_RECORD_BINDING binding;
    Stat_BindTeamScope17Record(slot);
    return Stat_GetTeamStat(nullptr, stat, STAT_SCOPE_SEASONSPLIT, 0);
}
