// The read side of the statistics of the game in progress: every raw stat id
// (1-109) of a player or team at one period record, and spans of the current
// game (halves, the current or previous period, overtime).
#pragma once

class AI_ACTOR;
struct TEAMDATA;

// Span codes of a current-game question.
enum STAT_SPAN : int {
    STAT_SPAN_GAME = 0,
    STAT_SPAN_QUARTER_1 = 1,
    STAT_SPAN_QUARTER_4 = 4,
    STAT_SPAN_CURRENT_PERIOD = 5,
    STAT_SPAN_PREVIOUS_PERIOD = 6,
    STAT_SPAN_FIRST_HALF = 7,
    STAT_SPAN_SECOND_HALF = 8,
    STAT_SPAN_CURRENT_HALF = 9,
    STAT_SPAN_PREVIOUS_HALF = 10,
    STAT_SPAN_OVERTIME = 11,
};

constexpr int PERIOD_STAT_ACCESSOR_COUNT = 110;

// A stat at period record min(period, 5) (0 the game, 1-4 quarters, 5 overtime).
float GameStats_GetPlayerPeriodStat(const AI_ACTOR* player, int stat_id, int period);
float GameStats_GetTeamPeriodStat(const TEAMDATA* team, int stat_id, int period);
float GameStats_GetPlayerSpanStat(const AI_ACTOR* player, int stat_id, int span);
float GameStats_GetTeamSpanStat(const TEAMDATA* team, int stat_id, int span);
// Whether the table answers the id for a player or for a team.
bool GameStats_HasPlayerGetter(int stat_id);
bool GameStats_HasTeamGetter(int stat_id);
