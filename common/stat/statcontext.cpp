#include "common/stat/statcontext.h"

#include <cstring>

#include "basketball/gametypes/gametype_base.h"
#include "basketball/presentation/presentationdates.h"
#include "common/conversation/gamestate.h"
#include "common/season/season.h"
#include "common/season/seasongame.h"
#include "common/season/seasonqueries.h"
#include "common/season/seasonschedule.h"
#include "common/stat/statbindings.h"
#include "common/stat/statquery.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/gamedate.h"
#include "qbl/roster/injuries.h"
#include "qbl/roster/player.h"
#include "qbl/roster/rosterrecords.h"
#include "qbl/roster/team.h"

void StatContext_Clear(STAT_CONTEXT* context) { std::memset(context, 0, sizeof(*context)); }

namespace {

// The game the spans are measured from: the season's current game, else the
// latest played game on or before the season's date.
const SEASON_GAME* StatContext_CurrentSeasonGame() {
    if (const SEASON_GAME* current = Season_GetCurrentGame()) return current;
    const GAMEDATE today = Season_GetCurrentDate();
    const SEASON_GAME* latest = nullptr;
    for (const SEASON_GAME* game = Season_GetFirstGame(); game; game = Season_GetNextGame(game)) {
        if (SeasonGame_GetDate(game) > Date_ToEndOfDay(today)) break;
        if (SeasonGame_IsKind2(game)) latest = game;
    }
    return latest;
}

struct STAT_CONTEXT_WALK {
    STAT_CONTEXT* Context;
    const PLAYERDATA* Player;
    const TEAMDATA* Team;
    const TEAMDATA* FilterTeam;
    GAMEDATE Today;
    bool ByTeamHistory;  // players of modes 1 and 2
    bool ByLine;         // players of mode 3
    bool Tolerant;       // mode 1: a game without his line counts as 0
};

const TEAMDATA* StatContext_TeamOn(const STAT_CONTEXT_WALK& walk, GAMEDATE date) {
    return walk.ByTeamHistory ? Player_GetTeamOnDate(walk.Player, date) : walk.Team;
}

// The subject's games before and after a date or a game, by the player mode.
SEASON_GAME* StatContext_LastBefore(const STAT_CONTEXT_WALK& walk, GAMEDATE date) {
    if (walk.ByLine) return Season_GetLastGameForPlayerBefore(date, walk.Player);
    return Season_GetLastGameForTeamBefore(date, StatContext_TeamOn(walk, date));
}
SEASON_GAME* StatContext_FirstFrom(const STAT_CONTEXT_WALK& walk, GAMEDATE date) {
    // Dates are unique and ordered as numbers: after date - 1 is on or after date.
    if (walk.ByLine) return date ? Season_GetNextGameForPlayerAfter(date - 1, walk.Player) : nullptr;
    return Season_GetNextGameForTeamFromDate(date, StatContext_TeamOn(walk, date));
}
SEASON_GAME* StatContext_Before(const STAT_CONTEXT_WALK& walk, const SEASON_GAME* game) {
    if (walk.ByLine) return Season_GetPreviousGameForPlayer(game, walk.Player);
    return Season_GetPreviousGameForTeam(game, StatContext_TeamOn(walk, SeasonGame_GetDate(game)));
}
SEASON_GAME* StatContext_After(const STAT_CONTEXT_WALK& walk, const SEASON_GAME* game) {
    if (walk.ByLine) return Season_GetNextGameForPlayerAfter(SeasonGame_GetDate(game), walk.Player);
    return Season_GetNextGameForTeam(game, StatContext_TeamOn(walk, SeasonGame_GetDate(game)));
}
SEASON_GAME* StatContext_OnDate(const STAT_CONTEXT_WALK& walk, GAMEDATE date) {
    if (walk.Player) return Season_GetPlayerGameOnDate(date, walk.Player);
    return Season_GetTeamGameOnDate(date, walk.Team);
}

bool StatContext_IsOfRuleClass(int rule, const SEASON_GAME* game) {
    const int phase = SeasonGame_GetStatus(game);
    switch (rule) {
        case 5: return phase == SEASON_PHASE_PRESEASON;
        case 6: return phase != SEASON_PHASE_PRESEASON && phase != SEASON_PHASE_PLAYOFFS;
        case 7: return phase == SEASON_PHASE_PLAYOFFS;
        // Rules 8-11: the playoff games of rounds 1-4.
        default: return phase == SEASON_PHASE_PLAYOFFS && SeasonGame_GetPlayoffRound(game) == rule - 7;
    }
}

SEASON_GAME* StatContext_FirstOfClass(const STAT_CONTEXT_WALK& walk, int rule) {
    for (SEASON_GAME* game = Season_GetFirstGame(); game; game = Season_GetNextGame(game)) {
        const bool subjects = walk.Player ? SeasonGame_HasPlayerLine(game, walk.Player)
                                          : SeasonGame_HasTeam(game, walk.Team);
        if (subjects && StatContext_IsOfRuleClass(rule, game)) return game;
    }
    return nullptr;
}

SEASON_GAME* StatContext_FirstGame(const STAT_CONTEXT_WALK& walk) {
    const STAT_CONTEXT& context = *walk.Context;
    const GAMEDATE start = context.StartDate;
    switch (context.Rule) {
        case 2: return StatContext_LastBefore(walk, start);
        case 3: return StatContext_FirstFrom(walk, start);
        case 4: {
            if (!Date_IsValid(start) || !Date_IsValid(context.EndDate)) return nullptr;
            if (SEASON_GAME* on_start = StatContext_OnDate(walk, start)) return on_start;
            return start >= context.EndDate ? StatContext_LastBefore(walk, start) : StatContext_FirstFrom(walk, start);
        }
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11: return StatContext_FirstOfClass(walk, context.Rule);
        default: return nullptr;
    }
}

SEASON_GAME* StatContext_NextGame(const STAT_CONTEXT_WALK& walk, const SEASON_GAME* game) {
    const STAT_CONTEXT& context = *walk.Context;
    switch (context.Rule) {
        case 2: return StatContext_Before(walk, game);
        case 3: return StatContext_After(walk, game);
        case 4: {
            const bool forwards = context.StartDate < context.EndDate;
            SEASON_GAME* next = forwards ? StatContext_After(walk, game) : StatContext_Before(walk, game);
            if (!next) return nullptr;
            const GAMEDATE date = SeasonGame_GetDate(next);
            return (forwards ? date <= context.EndDate : date >= context.EndDate) ? next : nullptr;
        }
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11: {
            SEASON_GAME* next = StatContext_After(walk, game);
            return next && StatContext_IsOfRuleClass(context.Rule, next) ? next : nullptr;
        }
        default: return nullptr;
    }
}

// Span of games: the start becomes the date of the count-th played game
// back from today.
bool StatContext_ResolveSpan(STAT_CONTEXT_WALK& walk) {
    STAT_CONTEXT& context = *walk.Context;
    GAMEDATE start = context.StartDate;
    switch (context.SpanUnit) {
        case STAT_SPAN_GAMES: {
            start = Date_ToEndOfDay(walk.Today);
            for (int passed = 0; passed < context.SpanCount;) {
                const SEASON_GAME* game = StatContext_LastBefore(walk, start);
                if (!game) return false;
                if (SeasonGame_IsKind2(game)) ++passed;
                start = SeasonGame_GetDate(game);
            }
            break;
        }
        case STAT_SPAN_DAYS: start = Date_AddDays(walk.Today, -context.SpanCount); break;
        case STAT_SPAN_WEEKS: start = Date_AddDays(walk.Today, -7 * context.SpanCount); break;
        case 0: return false;
        default: break;
    }
    if (!Date_IsValid(start)) return false;
    context.StartDate = Date_Normalize(start);
    return true;
}

// A computed stat: its calculator reads the components in scope 18, each of
// which evaluates this same context with its own stat.
float StatContext_EvaluateComputed(STAT_CONTEXT* context, const PLAYERDATA* player, const TEAMDATA* team) {
    STAT_CONTEXT* outer = Stat_GetBindings().Context;
    Stat_BindContext(context);
    const float value = context->Kind == STAT_CONTEXT_PLAYER
                            ? Stat_GetPlayerStat(player, context->Stat, STAT_SCOPE_STATQUERY, 0)
                            : Stat_GetTeamStat(team, context->Stat, STAT_SCOPE_STATQUERY, 0);
    Stat_BindContext(outer);
    return value;
}

bool StatContext_Walk(STAT_CONTEXT_WALK& walk, const SEASON_GAME* current, float* out) {
    const STAT_CONTEXT& context = *walk.Context;
    const int rule = context.Rule;
    bool want_preseason = rule == 5 || SeasonGame_GetStatus(current) == SEASON_PHASE_PRESEASON;
    bool want_playoffs = rule == 7 || rule == 11 || SeasonGame_GetStatus(current) == SEASON_PHASE_PLAYOFFS;
    if (rule == 6) want_preseason = want_playoffs = false;
    const SEASON_GAME* first_of_season = Season_GetFirstGame();
    const GAMEDATE season_start = first_of_season ? SeasonGame_GetDate(first_of_season) : 0;
    const GAMEDATE end_of_today = Date_ToEndOfDay(walk.Today);
    float count = 0.0f;
    for (SEASON_GAME* game = StatContext_FirstGame(walk); game; game = StatContext_NextGame(walk, game)) {
        const GAMEDATE date = SeasonGame_GetDate(game);
        if (date < season_start || date >= end_of_today) break;
        const int phase = SeasonGame_GetStatus(game);
        if ((phase == SEASON_PHASE_PRESEASON) != want_preseason || (phase == SEASON_PHASE_PLAYOFFS) != want_playoffs)
            continue;
        const TEAMDATA* team = walk.Player ? Player_GetTeamOnDate(walk.Player, date) : walk.Team;
        if (walk.Player && team) walk.Team = team;
        if (!StatContext_PassesFilters(&context, walk.Team, walk.FilterTeam, game) || !SeasonGame_IsKind2(game)) continue;
        float value = 0.0f;
        if (!StatContext_GetGameValue(&context, walk.Player, walk.Team, game, &value, &count)) {
            if (!walk.Tolerant) return false;
            continue;
        }
        *out += value;
    }
    if (context.Aggregation == STAT_CONTEXT_AVERAGE || context.Aggregation == STAT_CONTEXT_OPPONENT_AVERAGE)
        *out /= count >= 1.0f ? count : 1.0f;
    return true;
}

}  // namespace

bool StatContext_Evaluate(STAT_CONTEXT* context, float* out) {
    const SEASON_GAME* current = StatContext_CurrentSeasonGame();
    if (out) *out = 0.0f;
    if (!context || !out || !current || context->Stat == 0) return false;
    STAT_CONTEXT_WALK walk{context, nullptr, nullptr, context->FilterTeam, Date_Normalize(Season_GetCurrentDate()),
                           false, false, false};
    if (context->Kind == STAT_CONTEXT_PLAYER) {
        walk.Player = static_cast<const PLAYERDATA*>(context->Subject);
        if (!walk.Player) return false;
        walk.Team = walk.Player->Team;
        walk.ByTeamHistory = context->PlayerMode == 1 || context->PlayerMode == 2;
        walk.ByLine = context->PlayerMode == 3;
        walk.Tolerant = context->PlayerMode == 1;
    } else if (context->Kind == STAT_CONTEXT_TEAM) {
        walk.Team = static_cast<const TEAMDATA*>(context->Subject);
    } else {
        return false;
    }
    if (!walk.Team) return false;
    if (Stat_IsComputed(context->Stat)) {
        *out = StatContext_EvaluateComputed(context, walk.Player, walk.Team);
        return true;
    }
    if (!context->Game && !Date_IsValid(context->StartDate) && context->SpanCount > 0 && !StatContext_ResolveSpan(walk))
        return false;
    if (context->Rule == 0) return false;
    if (context->Rule == 1) {
        const SEASON_GAME* game = context->Game ? context->Game : StatContext_OnDate(walk, context->StartDate);
        return game && StatContext_GetGameValue(context, walk.Player, walk.Team, game, out, nullptr);
    }
    if (context->Rule <= 4 && !context->Game && !Date_IsValid(context->StartDate)) return false;
    return StatContext_Walk(walk, current, out);
}

float StatContext_EvaluateStat(STAT_CONTEXT* context, STAT_ID stat) {
    const STAT_ID own = context->Stat;
    context->Stat = stat;
    float value = 0.0f;
    if (!StatContext_Evaluate(context, &value)) value = 0.0f;
    context->Stat = own;
    return value;
}

bool StatContext_PassesFilters(const STAT_CONTEXT* context, const TEAMDATA* team, const TEAMDATA* filter_team,
                               const SEASON_GAME* game) {
    const TEAMDATA* opponent = SeasonGame_GetOpponent(game, team);
    const TEAMDATA* home = Game_GetHomeTeam();
    const TEAMDATA* todays_opponent = home == team ? Game_GetAwayTeam() : home;
    for (int filter = 0; filter < STAT_CONTEXT_FILTERS; ++filter) {
        if (!context->Filters[filter]) continue;
        bool passes = true;
        switch (filter) {
            case 0: passes = opponent == todays_opponent; break;
            case 1: passes = opponent && todays_opponent && Team_GetDivision(opponent) == Team_GetDivision(todays_opponent); break;
            case 2: passes = opponent == filter_team; break;
            case 3: passes = Team_GetConference(filter_team) == 1; break;
            case 4: passes = Team_GetConference(filter_team) == 0; break;
            case 5: passes = SeasonGame_IsHomeTeam(game, team); break;
            case 6: passes = SeasonGame_IsAwayTeam(game, team); break;
            case 7: passes = SeasonGame_GetWinningTeam(game) == team; break;
            case 8: passes = SeasonGame_GetLosingTeam(game) == team; break;
        }
        if (!passes) return false;
    }
    return true;
}

bool StatContext_GetGameValue(const STAT_CONTEXT* context, const PLAYERDATA* player, const TEAMDATA* team,
                              const SEASON_GAME* game, float* out, float* count) {
    *out = 0.0f;
    if (SeasonGame_GetKind(game) == 3) return true;
    const bool opponents = context->Aggregation == STAT_CONTEXT_OPPONENT_TOTAL ||
                           context->Aggregation == STAT_CONTEXT_OPPONENT_AVERAGE;
    if (context->Kind == STAT_CONTEXT_PLAYER) {
        if (opponents || !SeasonGame_HasPlayerLine(game, player)) return false;
        if (count) *count += SeasonGame_GetPlayerStat(game, player, STAT_GAMES_PLAYED, nullptr);
        *out = SeasonGame_GetPlayerStat(game, player, context->Stat, nullptr);
        return true;
    }
    if (context->Kind != STAT_CONTEXT_TEAM && context->Kind != 3) return false;
    if (opponents) team = SeasonGame_GetOpponent(game, team);
    if (count) *count += 1.0f;
    const int side = SeasonGame_IsHomeTeam(game, team) ? 0 : 1;
    switch (context->Stat) {
        case 0: return true;
        case 60:
        case 123: *out = static_cast<float>(SeasonGame_GetFinalScore(game, side)); return true;
        case 75: *out = 1.0f; return true;
        case 79:
        case 159: *out = SeasonGame_GetWinningTeam(game) == team ? 1.0f : 0.0f; return true;
        case 80: *out = SeasonGame_GetWinningTeam(game) == team ? 0.0f : 1.0f; return true;
        case 81:
        case 224: *out = static_cast<float>(SeasonGame_GetFinalScore(game, 1 - side)); return true;
        default:
            if (!SeasonGame_IsCompleted(game)) return false;
            *out = SeasonGame_GetTeamStat(game, team, context->Stat);
            return true;
    }
}

namespace {

// The last meeting before the current season game of its two teams, when
// they are the two teams the game was set up with (in either order).
uint32_t StatContext_PreviousMeetingDate() {
    const GAMETYPE_BASE* game_type = GameType_GetCurrent();
    const SEASON_GAME* current = Season_GetCurrentGame();
    if (!game_type || game_type->GetKind() != 3 || !current) return 0;
    const TEAMDATA* home = SeasonGame_GetHomeTeam(current);
    const TEAMDATA* away = SeasonGame_GetAwayTeam(current);
    const SEASON_GAME* meeting = Season_GetPreviousMeeting(current, home, away);
    if (!meeting) return 0;
    const TEAMDATA* set_home = GameMode_GetHomeTeam();
    const TEAMDATA* set_away = GameMode_GetAwayTeam();
    const TEAMDATA* a = SeasonGame_GetHomeTeam(meeting);
    const TEAMDATA* b = SeasonGame_GetAwayTeam(meeting);
    const bool same_pair = (a == set_home && b == set_away) || (a == set_away && b == set_home);
    return same_pair ? SeasonGame_GetDate(meeting) : 0;
}

uint32_t StatContext_DayAfterStatusDate(const PLAYERDATA* player) {
    // A player's status date is the date of his current injury record.
    const GAMEDATE status = player ? Player_GetInjuryDate(player, 0) : 0;
    return status ? Date_NextDay(status) : 0;
}

}  // namespace

uint32_t StatContext_GetReferenceDate(const TEAMDATA* team, int kind) {
    if (!Season_Exists()) return 0;
    switch (kind) {
        case 0: return StatContext_PreviousMeetingDate();
        case 1:
            for (const SEASON_GAME* game = Season_GetFirstGame(); game; game = Season_GetNextGame(game))
                if (SeasonGame_GetStatus(game) == SEASON_PHASE_PLAYOFFS) return Date_Normalize(SeasonGame_GetDate(game));
            return 0;
        case 2: return Season_GetFirstSpecial1Date();
        case 3: return PresentationCalendar_GetDate(10, Season_GetCurrentDate());
        case 4: return StatContext_DayAfterStatusDate(PresentationSubjects_PickPlayerOutSince(team));
        case 5: return StatContext_DayAfterStatusDate(PresentationSubjects_PickPlayerBackOn(team));
        case 6: return PresentationSubjects_GetPickedPlayerSecondDate(PresentationSubjects_PickPlayerBackOn(team));
        case 7:
        case 8: return GamePresentation_GetSideRecordDate(team);
        default: return 0;
    }
}

namespace {

bool StatContext_Build(STAT_CONTEXT* context, int kind, const void* subject, int rule, STAT_ID stat, int aggregation,
                       int filter, uint32_t a, int32_t b, float* out) {
    StatContext_Clear(context);
    context->Kind = kind;
    context->Subject = subject;
    context->Stat = stat;
    context->Aggregation = aggregation;
    context->Rule = rule;
    if (filter >= 0 && filter < STAT_CONTEXT_FILTERS) context->Filters[filter] = 1;
    if (rule >= 0 && rule <= 3) {
        if (Date_IsValid(a)) {
            context->StartDate = a;
        } else {
            context->SpanUnit = static_cast<int32_t>(a);
            context->SpanCount = b;
        }
    } else if (rule == 4) {
        context->StartDate = a;
        context->EndDate = static_cast<uint32_t>(b);
    }
    float value = 0.0f;
    if (!StatContext_Evaluate(context, &value)) return false;
    *out = value;
    return true;
}

}  // namespace

bool StatContext_EvaluateTeam(int rule, const TEAMDATA* team, STAT_ID stat, int aggregation, uint32_t a, int32_t b,
                              float* out) {
    STAT_CONTEXT context;
    return StatContext_Build(&context, STAT_CONTEXT_TEAM, team, rule, stat, aggregation, -1, a, b, out);
}
bool StatContext_EvaluatePlayer(int rule, const PLAYERDATA* player, STAT_ID stat, int aggregation, uint32_t a,
                                int32_t b, float* out) {
    STAT_CONTEXT context;
    return StatContext_Build(&context, STAT_CONTEXT_PLAYER, player, rule, stat, aggregation, -1, a, b, out);
}
bool StatContext_EvaluateTeamFiltered(int rule, const TEAMDATA* team, STAT_ID stat, int aggregation, int filter,
                                      uint32_t a, int32_t b, float* out) {
    STAT_CONTEXT context;
    return StatContext_Build(&context, STAT_CONTEXT_TEAM, team, rule, stat, aggregation, filter, a, b, out);
}
bool StatContext_EvaluatePlayerFiltered(int rule, const PLAYERDATA* player, STAT_ID stat, int aggregation, int filter,
                                        uint32_t a, int32_t b, float* out) {
    STAT_CONTEXT context;
    return StatContext_Build(&context, STAT_CONTEXT_PLAYER, player, rule, stat, aggregation, filter, a, b, out);
}
