// The stat context: one stat of a player or team over a span of season games
// (the last ten games, the games since a date, the playoffs ...). Computed
// stats are evaluated by binding the context as the scope-18 context, so the
// formulas apply to the totals over the span, not to per-game values.
#pragma once

#include <cstdint>

#include "common/stat/statids.h"

struct SEASON_GAME;
struct PLAYERDATA;
struct TEAMDATA;

constexpr int STAT_CONTEXT_PLAYER = 1;
constexpr int STAT_CONTEXT_TEAM = 2;
constexpr int STAT_CONTEXT_FILTERS = 9;

// Aggregations: totals and per-game averages of the subject or its opponents.
constexpr int STAT_CONTEXT_TOTAL = 1;
constexpr int STAT_CONTEXT_OPPONENT_TOTAL = 2;
constexpr int STAT_CONTEXT_AVERAGE = 3;
constexpr int STAT_CONTEXT_OPPONENT_AVERAGE = 4;

// Span units, used when the start date is not valid.
constexpr int STAT_SPAN_GAMES = 1;
constexpr int STAT_SPAN_DAYS = 2;
constexpr int STAT_SPAN_WEEKS = 3;

struct STAT_CONTEXT {
    int32_t Kind;
    const void* Subject;
    STAT_ID Stat;
    const TEAMDATA* FilterTeam;
    uint32_t StartDate;
    uint32_t EndDate;
    SEASON_GAME* Game;
    int32_t Filters[STAT_CONTEXT_FILTERS];
    int32_t Aggregation;
    // 1 one game, 2 backwards from the start date, 3 forwards from it, 4
    // between two dates, 5 pre-season, 6 regular season, 7 playoffs, 8-11
    // playoff rounds.
    int32_t Rule;
    int32_t SpanUnit;
    int32_t SpanCount;
    // Players: 0 his current team's games, 1 and 2 his team on each date
    // (1 counts a game without his line as 0, 2 fails), 3 games with his line.
    int32_t PlayerMode;
};

void StatContext_Clear(STAT_CONTEXT* context);
// On success writes the value and answers true.
bool StatContext_Evaluate(STAT_CONTEXT* context, float* out);
// The context evaluated for another stat, its own stat put back (0 on failure).
float StatContext_EvaluateStat(STAT_CONTEXT* context, STAT_ID stat);

// Builders: for rules 0-3, a valid date `a` is the start date, else `a` is
// the span unit and `b` the span count; for rule 4 `a` and `b` are the start
// and end dates. The value is written only on success.
bool StatContext_EvaluateTeam(int rule, const TEAMDATA* team, STAT_ID stat, int aggregation, uint32_t a, int32_t b,
                              float* out);
bool StatContext_EvaluatePlayer(int rule, const PLAYERDATA* player, STAT_ID stat, int aggregation, uint32_t a,
                                int32_t b, float* out);
// The same with one game filter 0-8 switched on (any other value: none).
bool StatContext_EvaluateTeamFiltered(int rule, const TEAMDATA* team, STAT_ID stat, int aggregation, int filter,
                                      uint32_t a, int32_t b, float* out);
bool StatContext_EvaluatePlayerFiltered(int rule, const PLAYERDATA* player, STAT_ID stat, int aggregation, int filter,
                                        uint32_t a, int32_t b, float* out);

// Whether a game passes the context's switched-on filters for the team.
bool StatContext_PassesFilters(const STAT_CONTEXT* context, const TEAMDATA* team, const TEAMDATA* filter_team,
                               const SEASON_GAME* game);
// One game's value for the context (count adds the games it stands for).
bool StatContext_GetGameValue(const STAT_CONTEXT* context, const PLAYERDATA* player, const TEAMDATA* team,
                              const SEASON_GAME* game, float* out, float* count);
// Reference start dates: 0 the previous meeting of the current court game's
// teams, 1 the first playoff game, 2 the first all-star game, 3 this season's
// presentation calendar day, 4 and 5 the day after a picked player's status
// date, 6 the second picked player's second date, 7 and 8 the date of the
// team's side record in the current game; other kinds give 0 (no date).
uint32_t StatContext_GetReferenceDate(const TEAMDATA* team, int kind);
