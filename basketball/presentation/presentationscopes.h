// The season-game scopes of a statistic question: the last games, spans of
// days, the games since a date, the playoff rounds, the previous meeting;
// the opponents' value of a team over a scope; and the season-history
// records' stats. Each span is answered by a stat context over the season's
// box scores.
#pragma once

#include <cstdint>

struct PLAYERDATA;
struct TEAMDATA;
struct STAT_CONTEXT;

// Clears the query, names the subject and the stat and sets how game values
// combine: totals for counted stats, per-game averages for rates.
void StatQuery_InitForPlayer(STAT_CONTEXT* query, const PLAYERDATA* player, int32_t stat_id);
void StatQuery_InitForTeam(STAT_CONTEXT* query, const TEAMDATA* team, int32_t stat_id);

// Scopes 14 and 32-52 of a player or a team (0 for any other scope).
float PresentationStats_QueryPlayerScope(const PLAYERDATA* player, int32_t stat_id, int32_t scope, int32_t argument);
float PresentationStats_QueryTeamScope(const TEAMDATA* team, int32_t stat_id, int32_t scope, int32_t argument);

// Scope 12 (the last completed game) and 13 (the n-th last) of a player, or
// of a team when no player is given.
float Stat_GetLastGamesStat(const PLAYERDATA* player, const TEAMDATA* team, int32_t stat_id, int32_t scope,
                            int32_t n);

// The team's opponents' stat over a scope, game by game from the season's
// box scores: their sum, or the mean over the games counted for rates.
float Stat_GetOpponentStatByScope(const TEAMDATA* team, int32_t scope, int32_t stat_id, int32_t argument);
// Opponents' field goals made and attempted; last season's (scope 21) come
// from the team's season record.
float Stat_GetOpponentFieldGoalsMade(const TEAMDATA* team, int32_t scope, int32_t argument);
float Stat_GetOpponentFieldGoalsAttempted(const TEAMDATA* team, int32_t scope, int32_t argument);

// Stats 226-231 of a 16-bit season-history record: slot 0-5 of the season
// records it points to, summed over all 39 entries for the career (scope 24).
float Stat_GetSeasonHistoryStat(const uint16_t* history, int32_t stat_id, int32_t scope, int32_t argument);
