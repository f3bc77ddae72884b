// The stat context: one stat of a player or team over a span of season games
// (the last ten games, the games since a date, the playoffs ...). Computed
// stats are evaluated by binding the context as the scope-18 context, so the
// formulas apply to the totals over the span.
#pragma once

#include <cstdint>

#include "common/stat/statids.h"

struct SEASON_GAME;
struct TEAMDATA;

constexpr int STAT_CONTEXT_PLAYER = 1;
constexpr int STAT_CONTEXT_TEAM = 2;
constexpr int STAT_CONTEXT_FILTERS = 9;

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
    int32_t Rule;
    int32_t SpanUnit;
    int32_t SpanCount;
    int32_t PlayerMode;
};

void StatContext_Clear(STAT_CONTEXT* context);
// On success writes the value and answers true.
bool StatContext_Evaluate(STAT_CONTEXT* context, float* out);
// The context evaluated for another stat, its own stat put back (0 on failure).
float StatContext_EvaluateStat(STAT_CONTEXT* context, STAT_ID stat);
