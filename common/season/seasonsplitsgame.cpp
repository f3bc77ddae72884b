// A played regular-season game added to the splits of its teams and players.
#include "common/season/season.h"
#include "common/season/seasonschedule.h"
#include "common/season/seasonsplits.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/team.h"

namespace {

// The team stats a side adds to each of its team's splits, in this order.
constexpr int kSplitTeamGameStats[] = {79, 3, 4, 80, 1, 2, 7, 8, 14, 60, 81, 15, 17, 16, 19, 18, 20};

struct SPLIT_PAIR {
    int category;
    int value;
};

// The splits one side's game belongs to, in the order they are added.
int CollectSplitPairs(const SEASON_GAME* game, int side, GAMEDATE cut_off, bool same_conference, bool same_division,
                      SPLIT_PAIR* pairs) {
    int n = 0;
    pairs[n++] = {side == 0 ? SPLIT_HOME : SPLIT_AWAY, 0};
    pairs[n++] = {SPLIT_OPPONENT, GameMode_GetTeamIndex(SeasonGame_GetTeamBySide(game, 1 - side))};
    pairs[n++] = {SPLIT_MONTH, Date_GetMonth(game->date)};
    if (cut_off != 0) pairs[n++] = {game->date < cut_off ? SPLIT_FIRST_HALF : SPLIT_SECOND_HALF, 0};
    if (same_conference) {
        pairs[n++] = {SPLIT_CONFERENCE, 0};
        if (same_division) pairs[n++] = {SPLIT_DIVISION, 0};
    }
    pairs[n++] = {game->GetFinalScore(side) > game->GetFinalScore(1 - side) ? SPLIT_WINS : SPLIT_LOSSES, 0};
    return n;
}

void RecordSplitSide(SEASON_SPLITS_STORE* store, SEASON* season, const SEASON_GAME* game, int side,
                     const SPLIT_PAIR* pairs, int pair_count) {
    const TEAMDATA* team = SeasonGame_GetTeamBySide(game, side);
    SEASON_TEAM_SPLITS* team_splits = store->FindTeam(team, true);
    if (!team_splits) return;
    for (int p = 0; p < pair_count; ++p)
        SeasonSplits_AddTeamGame(store, pairs[p].category, pairs[p].value, team_splits, &season->boxscores, game, side);
    for (int i = 0; i < game->GetLineCount(side); ++i) {
        const SEASON_BOXSCORE_LINE* line = game->GetLine(&season->boxscores, side, i);
        const PLAYERDATA* player = line && line->GetPlayerId() ? Roster_FindPlayerById(line->GetPlayerId()) : nullptr;
        if (!player) continue;
        SEASON_PLAYER_SPLITS* player_splits = store->FindPlayer(player, true);
        if (!player_splits) continue;
        for (int p = 0; p < pair_count; ++p) player_splits->AddLine(pairs[p].category, pairs[p].value, line);
        if (StatRecord_GetValue(line, 76) > 0.0f) player_splits->AddLine(SPLIT_STARTS, 0, line);
    }
}

}  // namespace

void SeasonSplits_AddTeamGame(SEASON_SPLITS_STORE*, int category, int value, SEASON_TEAM_SPLITS* team,
                              const SEASON_BOXSCORE_STORE* boxscores, const SEASON_GAME* game, int side) {
    if (!team || !game || !team->GetSlot(category, value)) return;
    const TEAMDATA* side_team = SeasonGame_GetTeamBySide(game, side);
    for (int stat_id : kSplitTeamGameStats)
        team->AddValue(category, value, stat_id, game->GetTeamStat(boxscores, side_team, stat_id));
}

void SeasonSplits_RecordGame(SEASON_SPLITS_STORE* store, SEASON* season, const SEASON_GAME* game, bool home_side,
                             bool away_side) {
    if (!store || !season || !game || SeasonGame_GetStatus(game) != SEASON_PHASE_REGULAR) return;
    const TEAMDATA* home = SeasonGame_GetHomeTeam(game);
    const TEAMDATA* away = SeasonGame_GetAwayTeam(game);
    if (!home || !away || !GameMode_ContainsTeam(home, true)) return;
    const bool same_conference = Team_GetConference(home) == Team_GetConference(away);
    const bool same_division = Team_GetDivision(home) == Team_GetDivision(away);
    const GAMEDATE cut_off = Schedule_GetFirstSpecial1Date(&season->schedule);
    const bool sides[2] = {home_side, away_side};
    for (int side = 0; side < 2; ++side) {
        if (!sides[side]) continue;
        SPLIT_PAIR pairs[8];
        const int count = CollectSplitPairs(game, side, cut_off, same_conference, same_division, pairs);
        RecordSplitSide(store, season, game, side, pairs, count);
    }
}

void Season_RecordGameSplits(const SEASON_GAME* game) {
    if (SEASON* season = Season_Get()) SeasonSplits_RecordGame(&season->splits, season, game, true, true);
}
