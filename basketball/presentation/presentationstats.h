// Where a statistic question is answered for the game presentation: from the
// game in progress, the season records or nowhere; and who qualifies for a
// league-leader list.
#pragma once

#include <cstdint>

struct PLAYERDATA;
struct TEAMDATA;

float PresentationStats_ComputePlayerStat(const PLAYERDATA* player, int32_t stat_id, int32_t scope, int32_t argument);
float PresentationStats_ComputeTeamStat(const TEAMDATA* team, int32_t stat_id, int32_t scope, int32_t argument);
// The split fast path (scopes 28-31 of the split-listed stats): writes the
// dispatcher's value and answers true; false otherwise, writing nothing.
bool PresentationStats_QueryPlayerStat(float* out, const PLAYERDATA* player, int32_t stat_id, int32_t scope,
                                       int32_t argument);
bool PresentationStats_QueryTeamStat(float* out, const TEAMDATA* team, int32_t stat_id, int32_t scope,
                                     int32_t argument);
// The season-record readers (this season, last season, n back, career).
float Player_GetSeasonRecordStat(const PLAYERDATA* player, int32_t stat_id, int32_t scope, int32_t argument);
float Team_GetSeasonRecordStat(const TEAMDATA* team, int32_t stat_id, int32_t scope, int32_t argument);
// The field of a stat in the player's and the team's season stat record, -1 none.
int PresentationStats_GetPlayerRecordField(int32_t stat_id);
int PresentationStats_GetTeamRecordField(int32_t stat_id);

// The season scope a question of scope 22 means: 21 (last season) before
// the season's first game or early in it, 20 (this season) once the subject
// has played enough, 48 in the playoffs once the subject has two playoff games.
int32_t Stat_ResolveAutoScope(const PLAYERDATA* player, const TEAMDATA* team);

// Whether a computed stat has a value in a scope.
bool Stat_IsComputedScope(int32_t scope);
// 1 when the player has played enough of the team's games (or totals) to be
// listed among the leaders of the stat, else 0.
int Stat_QualifiesForLeaders(const PLAYERDATA* player, const TEAMDATA* team, int32_t stat_id, int32_t scope);
int PresentationStats_IsPlayerQualified(const PLAYERDATA* player, const TEAMDATA* team, int32_t stat_id,
                                        int32_t scope);

// Team calculators of the computed stats the game presentation owns:
// 207 and 208 games behind the division and conference leader (scopes 19
// and 20), 224 opponents' points per game.
float PresentationStats_TeamGamesBehindDivision(const TEAMDATA* team, int32_t scope, uint32_t argument);
float PresentationStats_TeamGamesBehindConference(const TEAMDATA* team, int32_t scope, uint32_t argument);
float PresentationStats_TeamOpponentPointsPerGame(const TEAMDATA* team, int32_t scope, uint32_t argument);

// Hands the game presentation's readers to the stat query (at start-up).
void PresentationStats_InstallReaders();
