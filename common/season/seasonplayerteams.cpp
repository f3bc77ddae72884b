// Searches that follow a player through his recorded team changes, and the
// small queries the stat readers ask of the season.
#include "common/conversation/gamestate.h"
#include "common/director/directorstats.h"
#include "common/season/season.h"
#include "common/season/seasonawards.h"
#include "common/season/seasonschedule.h"
#include "common/stat/statbindings.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/player.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterrecords.h"

namespace {

constexpr int kPlayerTeamChanges = 3;
constexpr int kStatScopeBoxScore = 15;

TEAMDATA* TeamOfChange(const PLAYERDATA* player, int change) {
    const uint16_t id = player->PreviousTeamId[change];
    return id == PLAYER_NO_TEAM_ID ? nullptr : Roster_FindTeamById(id);
}

GAMEDATE DateOfChange(const PLAYERDATA* player, int change) {
    return change >= 0 && change < kPlayerTeamChanges ? player->PreviousTeamUntil[change] : 0;
}

// The first game of the team from the date on: strictly after it, or also
// at it when the player joined the team at that moment.
SEASON_GAME* FirstTeamGameFrom(SEASON_SCHEDULE* schedule, GAMEDATE date, const TEAMDATA* team, bool including) {
    return Schedule_GetNextGameForTeamAfter(schedule, including && date > 0 ? date - 1 : date, team);
}

}  // namespace

SEASON_GAME* Season_GetLastTeamGameForPlayerBefore(GAMEDATE date, const PLAYERDATA* player) {
    SEASON* season = Season_Get();
    if (!season || date == 0 || !player) return nullptr;
    SEASON_SCHEDULE* schedule = &season->schedule;
    // The team at the date: walk back over the changes made after it.
    const TEAMDATA* team = player->Team;
    int k = 0;
    while (k < kPlayerTeamChanges && DateOfChange(player, k) != 0 && date < DateOfChange(player, k))
        team = TeamOfChange(player, k++);
    if (k >= kPlayerTeamChanges) return nullptr;
    bool teamless = team == nullptr;
    GAMEDATE joined = DateOfChange(player, k);
    GAMEDATE until = date;
    SEASON_GAME* found = nullptr;
    for (;;) {
        if (team) {
            SEASON_GAME* game = Schedule_GetLastGameForTeamBefore(schedule, until, team);
            if (game && (joined == 0 || game->date >= joined)) {
                found = game;
                break;
            }
        }
        if (joined == 0 || k >= kPlayerTeamChanges) return nullptr;
        team = TeamOfChange(player, k);
        teamless = teamless || team == nullptr;
        until = joined;
        ++k;
        joined = DateOfChange(player, k);
    }
    // Across a stretch without a team, only the team's own last game before the date counts.
    if (teamless && found != Schedule_GetLastGameForTeamBefore(schedule, date, team)) return nullptr;
    return found;
}

SEASON_GAME* Season_GetNextTeamGameForPlayerAfter(GAMEDATE date, const PLAYERDATA* player) {
    SEASON* season = Season_Get();
    if (!season || date == 0 || !player) return nullptr;
    SEASON_SCHEDULE* schedule = &season->schedule;
    // The newest change not after the date; the one just newer than it names
    // the team the player had then and when he left it.
    int j = 0;
    while (j < kPlayerTeamChanges && DateOfChange(player, j) != 0 && DateOfChange(player, j) > date) ++j;
    const TEAMDATA* team = j == 0 ? player->Team : TeamOfChange(player, j - 1);
    GAMEDATE left = j == 0 ? 0 : DateOfChange(player, j - 1);
    bool teamless = team == nullptr;
    bool at_change = false;
    GAMEDATE from = date;
    SEASON_GAME* found = nullptr;
    for (;;) {
        if (team) {
            SEASON_GAME* game = FirstTeamGameFrom(schedule, from, team, at_change);
            if (game && (left == 0 || game->date < left)) {
                found = game;
                break;
            }
        }
        if (left == 0) return nullptr;
        --j;
        team = j == 0 ? player->Team : TeamOfChange(player, j - 1);
        teamless = teamless || team == nullptr;
        from = left;
        left = j == 0 ? 0 : DateOfChange(player, j - 1);
        at_change = true;
    }
    // Across a stretch without a team, only the team's own first game after the date counts.
    if (teamless && found != Schedule_GetNextGameForTeamAfter(schedule, date, team)) return nullptr;
    return found;
}

int Season_CountRankedPlayers(int list_set, int list) { return Season_CountVoteListEntries(Season_Get(), list_set, list); }
PLAYERDATA* Season_GetRankedPlayer(int list_set, int list, int place) {
    return Season_GetVoteListPlayer(Season_Get(), list_set, list, place);
}
PLAYERDATA* Season_GetRankedPlayerAt(int list_set, int list, int position) {
    return Season_GetVoteListPlayer(Season_Get(), list_set, list, position + 1);
}
int Season_GetPlayerVoteRank(const PLAYERDATA* player) { return Season_GetVoteRank(Season_Get(), player, 0); }

TEAMDATA* Team_GetOpponentForScope(const TEAMDATA* team, int scope) {
    if (!team) return nullptr;
    if (scope == kStatScopeBoxScore) return SeasonGame_GetOpponent(Stat_GetBindings().Game, team);
    if (team == Game_GetHomeTeam()) return Game_GetAwayTeam();
    if (team == Game_GetAwayTeam()) return Game_GetHomeTeam();
    if (team == GameMode_GetHomeTeam()) return GameMode_GetAwayTeam();
    if (team == GameMode_GetAwayTeam()) return GameMode_GetHomeTeam();
    return nullptr;
}

bool Stat_IsPlaceholderId(int stat_id) { return stat_id >= 238; }

int Stat_ResolvePlaceholderId(int stat_id) {
    if (stat_id < 238) return 0;
    if (stat_id == 239) return GameState_GetCurrentStat();
    if (stat_id >= 240 && stat_id <= 244) return StatSort_GetStat(stat_id - 240);
    return stat_id;
}
