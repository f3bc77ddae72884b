#include "basketball/presentation/presentationscopes.h"

#include "basketball/presentation/presentationstats.h"
#include "common/season/season.h"
#include "common/season/seasongame.h"
#include "common/season/seasonschedule.h"
#include "common/stat/statcontext.h"
#include "common/stat/statkeywords.h"
#include "common/stat/statquery.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/gamedate.h"
#include "qbl/roster/rosterrecords.h"
#include "qbl/roster/statrecords.h"
#include "qbl/roster/team.h"

namespace {

// Query kinds: one game, backwards from a date, forwards from a date, and
// the four playoff rounds.
constexpr int kScopeQueryOneGame = 1;
constexpr int kScopeQueryBackwards = 2;
constexpr int kScopeQueryForwards = 3;
constexpr int kScopeQueryFirstRound = 8;

// Counted stats add up over the games; rates are averaged per game.
int ScopeQueryCombineMode(int32_t stat_id) {
    const int kind = Stat_GetKind(stat_id);
    return kind == 2 || kind == 3 ? STAT_CONTEXT_AVERAGE : STAT_CONTEXT_TOTAL;
}

void ScopeQueryInit(STAT_CONTEXT* query, int kind, const void* subject, int32_t stat_id) {
    StatContext_Clear(query);
    query->Kind = kind;
    query->Subject = subject;
    query->Stat = stat_id;
    query->Aggregation = ScopeQueryCombineMode(stat_id);
}

float ScopeQueryRun(STAT_CONTEXT* query) {
    float value = 0.0f;
    return StatContext_Evaluate(query, &value) ? value : 0.0f;
}

const TEAMDATA* ScopeQueryTeamOf(const STAT_CONTEXT& query) {
    if (query.Kind == STAT_CONTEXT_TEAM) return static_cast<const TEAMDATA*>(query.Subject);
    const auto* player = static_cast<const PLAYERDATA*>(query.Subject);
    return player ? player->Team : nullptr;
}

// The other team of the game being played (or set up), as seen by the team.
const TEAMDATA* ScopeQueryCurrentOpponent(const TEAMDATA* team) {
    const SEASON_GAME* current = Season_GetCurrentGame();
    return current ? SeasonGame_GetOpponent(current, team) : nullptr;
}

// The last meeting before the current game of the team and its opponent.
GAMEDATE ScopeQueryPreviousMeetingDate(const TEAMDATA* team) {
    const SEASON_GAME* current = Season_GetCurrentGame();
    const TEAMDATA* opponent = ScopeQueryCurrentOpponent(team);
    if (!current || !opponent) return 0;
    const SEASON_GAME* meeting = Season_GetPreviousMeeting(current, team, opponent);
    return meeting ? SeasonGame_GetDate(meeting) : 0;
}

void ScopeQueryGames(STAT_CONTEXT* query, int count, int player_mode) {
    query->Rule = kScopeQueryForwards;
    query->SpanUnit = STAT_SPAN_GAMES;
    query->SpanCount = count;
    query->PlayerMode = player_mode;
}

void ScopeQueryDays(STAT_CONTEXT* query, int days, int player_mode) {
    query->Rule = kScopeQueryForwards;
    query->SpanUnit = STAT_SPAN_DAYS;
    query->SpanCount = days;
    query->PlayerMode = player_mode;
}

// From a date: forwards, or backwards for the kind-2 form.
bool ScopeQueryFromDate(STAT_CONTEXT* query, int rule, GAMEDATE date, int player_mode) {
    if (!Date_IsValid(date)) return false;
    query->Rule = rule;
    query->StartDate = Date_Normalize(date);
    query->PlayerMode = player_mode;
    return true;
}

// The date of the team's first game of the season, and of the game `after`
// games later (0 when there is none).
GAMEDATE ScopeQuerySeasonGameDate(const TEAMDATA* team, int after) {
    const SEASON_GAME* game = Season_GetFirstGameForTeam(team);
    for (int i = 0; game && i < after; ++i) game = Season_GetNextGameForTeam(game, team);
    return game ? SeasonGame_GetDate(game) : 0;
}

// Fills the query for a scope; false when the scope gives 0 for the subject.
// Players name which games are theirs (the query's aggregation codes); a
// team's games are always its schedule's.
bool ScopeQueryFill(STAT_CONTEXT* query, int32_t scope, int32_t n, bool player) {
    const TEAMDATA* team = ScopeQueryTeamOf(*query);
    const int by_history = player ? 2 : 0;
    const int by_line = player ? 3 : 0;
    switch (scope) {
        case 14: {
            const GAMEDATE date = ScopeQueryPreviousMeetingDate(team);
            if (!date) return false;
            query->Rule = kScopeQueryOneGame;
            query->StartDate = date;
            query->PlayerMode = by_history;
            return true;
        }
        case 32: ScopeQueryGames(query, 3, by_history); return true;
        case 33: ScopeQueryGames(query, 5, by_history); return true;
        case 34: ScopeQueryGames(query, 10, by_history); return true;
        case 35: ScopeQueryGames(query, 20, by_history); return true;
        case 36: ScopeQueryDays(query, 30, by_line); return true;
        case 37:
            if (n == 0) return false;
            ScopeQueryGames(query, n, by_history);
            return true;
        case 38:
        case 39:
        case 40: {
            if (!player) return false;
            static constexpr int kModes[] = {1, 3, 0};
            ScopeQueryGames(query, n, kModes[scope - 38]);
            return true;
        }
        case 41: ScopeQueryDays(query, n, by_line); return true;
        case 42: {
            const GAMEDATE today = Season_GetCurrentDate();
            return Date_IsValid(today) &&
                   ScopeQueryFromDate(query, kScopeQueryForwards, Date_GetMonthStart(today), by_line);
        }
        case 43:
            return ScopeQueryFromDate(query, kScopeQueryForwards, StatContext_GetReferenceDate(team, 2), by_line);
        case 44: return ScopeQueryFromDate(query, kScopeQueryBackwards, static_cast<GAMEDATE>(n), by_line);
        case 45: return ScopeQueryFromDate(query, kScopeQueryForwards, static_cast<GAMEDATE>(n), by_line);
        case 46:
        case 47: {
            if (!player) return false;
            const GAMEDATE date = ScopeQuerySeasonGameDate(team, scope == 46 ? 0 : 30);
            if (!ScopeQueryFromDate(query, kScopeQueryForwards, date, by_history)) return false;
            query->SpanUnit = STAT_SPAN_GAMES;
            query->SpanCount = 30;
            return true;
        }
        case 49:
        case 50:
        case 51:
        case 52:
            query->Rule = kScopeQueryFirstRound + (scope - 49);
            query->StartDate = StatContext_GetReferenceDate(team, 1);
            query->PlayerMode = by_line;
            return true;
        default: return false;
    }
}

}  // namespace

void StatQuery_InitForPlayer(STAT_CONTEXT* query, const PLAYERDATA* player, int32_t stat_id) {
    ScopeQueryInit(query, STAT_CONTEXT_PLAYER, player, stat_id);
}

void StatQuery_InitForTeam(STAT_CONTEXT* query, const TEAMDATA* team, int32_t stat_id) {
    ScopeQueryInit(query, STAT_CONTEXT_TEAM, team, stat_id);
}

float PresentationStats_QueryPlayerScope(const PLAYERDATA* player, int32_t stat_id, int32_t scope, int32_t argument) {
    if (!player) return 0.0f;
    STAT_CONTEXT query;
    StatQuery_InitForPlayer(&query, player, stat_id);
    return ScopeQueryFill(&query, scope, argument, true) ? ScopeQueryRun(&query) : 0.0f;
}

float PresentationStats_QueryTeamScope(const TEAMDATA* team, int32_t stat_id, int32_t scope, int32_t argument) {
    if (!team) return 0.0f;
    STAT_CONTEXT query;
    StatQuery_InitForTeam(&query, team, stat_id);
    return ScopeQueryFill(&query, scope, argument, false) ? ScopeQueryRun(&query) : 0.0f;
}

float Stat_GetLastGamesStat(const PLAYERDATA* player, const TEAMDATA* team, int32_t stat_id, int32_t scope,
                            int32_t n) {
    if (scope != 13) n = 1;
    if (player) team = player->Team;
    const SEASON_GAME* current = Season_GetCurrentGame();
    if (!current || !team) return 0.0f;
    // A current game of the team that already has its result is the first
    // game back.
    const SEASON_GAME* game = current;
    if (SeasonGame_HasTeam(current, team) && SeasonGame_IsKind2(current)) --n;
    for (; game && n > 0; --n) game = Season_GetPreviousGameForTeam(game, team);
    if (!game) return 0.0f;
    STAT_CONTEXT query;
    if (player) StatQuery_InitForPlayer(&query, player, stat_id);
    else StatQuery_InitForTeam(&query, team, stat_id);
    query.Rule = 4;
    query.StartDate = SeasonGame_GetDate(game);
    query.EndDate = SeasonGame_GetDate(current);
    query.PlayerMode = 1;
    return ScopeQueryRun(&query);
}

// ---------------------------------------------------------------------------
// The opponents' value over a scope

namespace {

struct OPPONENT_SUM {
    const TEAMDATA* Team;
    int32_t Stat;
    float Sum;
    int Games;
};

void OpponentAddGame(OPPONENT_SUM& sum, const SEASON_GAME* game) {
    const TEAMDATA* opponent = SeasonGame_GetOpponent(game, sum.Team);
    if (!opponent) return;
    sum.Sum += SeasonGame_GetTeamStat(game, opponent, sum.Stat);
    ++sum.Games;
}

bool OpponentIsCompleted(const SEASON_GAME* game) { return SeasonGame_IsKind2(game); }

// The team's completed games newest first, from its last completed game.
template <class VISIT>
void OpponentWalkBack(const TEAMDATA* team, VISIT visit) {
    const SEASON_GAME* game = Season_GetLastPlayedGameForTeam(team);
    for (; game; game = Season_GetPreviousGameForTeam(game, team)) {
        if (!OpponentIsCompleted(game)) continue;
        if (!visit(game)) return;
    }
}

// Completed games of the team whose date satisfies `keep`, newest first.
template <class KEEP>
void OpponentSumWhile(OPPONENT_SUM& sum, KEEP keep) {
    OpponentWalkBack(sum.Team, [&](const SEASON_GAME* game) {
        if (!keep(game)) return false;
        OpponentAddGame(sum, game);
        return true;
    });
}

void OpponentSumLastGames(OPPONENT_SUM& sum, int count) {
    int seen = 0;
    OpponentSumWhile(sum, [&](const SEASON_GAME*) { return seen++ < count; });
}

void OpponentSumOfPhase(OPPONENT_SUM& sum, int phase) {
    OpponentWalkBack(sum.Team, [&](const SEASON_GAME* game) {
        if (SeasonGame_GetStatus(game) == phase) OpponentAddGame(sum, game);
        return true;
    });
}

// The current game's opponent value, counted as one game.
void OpponentAddCurrentGame(OPPONENT_SUM& sum) {
    const TEAMDATA* opponent = ScopeQueryCurrentOpponent(sum.Team);
    if (!opponent) return;
    sum.Sum += PresentationStats_ComputeTeamStat(opponent, sum.Stat, 0, 0);
    ++sum.Games;
}

void OpponentSumSince(OPPONENT_SUM& sum, GAMEDATE since) {
    OpponentSumWhile(sum, [since](const SEASON_GAME* game) { return SeasonGame_GetDate(game) >= since; });
}

bool OpponentIsInPlayoffs() {
    const SEASON_GAME* current = Season_GetCurrentGame();
    return current ? SeasonGame_GetStatus(current) == SEASON_PHASE_PLAYOFFS : GameMode_GetSubMode() == 16;
}

}  // namespace

float Stat_GetOpponentStatByScope(const TEAMDATA* team, int32_t scope, int32_t stat_id, int32_t argument) {
    if (!team || scope < 0 || scope > 52 || stat_id < 0 || stat_id > 244) return 0.0f;
    if (scope <= 11) {
        const TEAMDATA* opponent = ScopeQueryCurrentOpponent(team);
        return opponent ? PresentationStats_ComputeTeamStat(opponent, stat_id, scope, argument) : 0.0f;
    }
    OPPONENT_SUM sum{team, stat_id, 0.0f, 0};
    const GAMEDATE today = Season_GetCurrentDate();
    const GAMEDATE split = Season_GetFirstSpecial1Date();
    switch (scope) {
        case 12: OpponentSumLastGames(sum, 1); break;
        case 13: {
            int back = argument;
            OpponentWalkBack(team, [&](const SEASON_GAME* game) {
                if (--back > 0) return true;
                OpponentAddGame(sum, game);
                return false;
            });
            break;
        }
        case 14: {
            const TEAMDATA* opponent = ScopeQueryCurrentOpponent(team);
            OpponentWalkBack(team, [&](const SEASON_GAME* game) {
                if (SeasonGame_GetOpponent(game, team) != opponent) return true;
                OpponentAddGame(sum, game);
                return false;
            });
            break;
        }
        case 19:
            OpponentAddCurrentGame(sum);
            OpponentSumOfPhase(sum, SEASON_PHASE_REGULAR);
            break;
        case 20: OpponentSumOfPhase(sum, SEASON_PHASE_REGULAR); break;
        case 30:
            OpponentWalkBack(team, [&](const SEASON_GAME* game) {
                if (split && SeasonGame_GetDate(game) < split) OpponentAddGame(sum, game);
                return true;
            });
            break;
        case 31:
        case 43:
            if (split && split < today) OpponentSumSince(sum, split);
            break;
        case 32: OpponentSumLastGames(sum, 3); break;
        case 33: OpponentSumLastGames(sum, 5); break;
        case 34: OpponentSumLastGames(sum, 10); break;
        case 35: OpponentSumLastGames(sum, 20); break;
        case 37: OpponentSumLastGames(sum, argument); break;
        case 36: OpponentSumSince(sum, Date_AddDays(today, -30)); break;
        case 41: OpponentSumSince(sum, Date_AddDays(today, -argument)); break;
        case 42: OpponentSumSince(sum, Date_GetMonthStart(today)); break;
        case 44: {
            // From the n-th game of the team's season on.
            const GAMEDATE from = ScopeQuerySeasonGameDate(team, argument);
            if (from) OpponentSumSince(sum, from);
            break;
        }
        case 45:
            if (Date_IsValid(static_cast<GAMEDATE>(argument)))
                OpponentSumSince(sum, Date_Normalize(static_cast<GAMEDATE>(argument)));
            break;
        case 48:
            if (!OpponentIsInPlayoffs()) break;
            OpponentSumOfPhase(sum, SEASON_PHASE_PLAYOFFS);
            OpponentAddCurrentGame(sum);
            break;
        default: return 0.0f;  // 21 and the record-bound scopes: no opponents' record is kept
    }
    const int kind = Stat_GetKind(stat_id);
    if (kind == 2 || kind == 3) return sum.Games > 0 ? sum.Sum / static_cast<float>(sum.Games) : 0.0f;
    return sum.Sum;
}

float Stat_GetOpponentFieldGoalsMade(const TEAMDATA* team, int32_t scope, int32_t argument) {
    if (scope == 21) return team ? static_cast<float>(Team_GetSeasonStatField(team, 24, 1, 0)) : 0.0f;
    return Stat_GetOpponentStatByScope(team, scope, 3, argument);
}

float Stat_GetOpponentFieldGoalsAttempted(const TEAMDATA* team, int32_t scope, int32_t argument) {
    if (scope == 21) return team ? static_cast<float>(Team_GetSeasonStatField(team, 25, 1, 0)) : 0.0f;
    return Stat_GetOpponentStatByScope(team, scope, 4, argument);
}

float Stat_GetSeasonHistoryStat(const uint16_t* history, int32_t stat_id, int32_t scope, int32_t argument) {
    if (!history || stat_id < 226 || stat_id > 231) return 0.0f;
    const int slot = stat_id - 226;
    if (scope == 24) return static_cast<float>(SeasonHistory_GetTotal(history, slot));
    const int back = scope == 21 ? 1 : (scope == 23 ? argument : 0);
    return static_cast<float>(SeasonHistory_GetValue(history, slot, back));
}
