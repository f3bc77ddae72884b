// What the roster asks of the season and its statistics: the schedule's
// games, counts of a team's games between two dates, and statistics by id.
#pragma once

#include <cstdint>

#include "qbl/roster/gamedate.h"

struct PLAYERDATA;
struct TEAMDATA;
struct SEASON_GAME;

bool Season_Exists();
SEASON_GAME* Season_GetFirstGameOfKind2();
GAMEDATE SeasonGame_GetDate(const SEASON_GAME* game);
int Season_CountTeamGamesBetween(GAMEDATE from, GAMEDATE to, const TEAMDATA* team);
float Stat_GetTeamStat(const TEAMDATA* team, int stat_id, int scope, int flag);
float Stat_GetPlayerStat(const PLAYERDATA* player, int stat_id, int scope, int argument);
// Until the statistics service exists: the figures the two queries answer
// (per owner, stat id and scope; 0 when unset).
void Stat_SetTeamStatFact(const TEAMDATA* team, int stat_id, int scope, float value);
void Stat_SetPlayerStatFact(const PLAYERDATA* player, int stat_id, int scope, float value);
void Stat_ClearStatFacts();

// A team's games from a date on, and what a game tells of itself.
SEASON_GAME* Season_GetNextGameForTeamFromDate(const TEAMDATA* team, GAMEDATE date);
SEASON_GAME* Season_GetNextGameForTeam(const SEASON_GAME* game, const TEAMDATA* team);
bool SeasonGame_IsKind2(const SEASON_GAME* game);
bool SeasonGame_IsCompleted(const SEASON_GAME* game);
// The player's box-score line in the game, null when he has none.
const void* SeasonGame_FindBoxScore(const SEASON_GAME* game, const PLAYERDATA* player);
float StatRecord_GetValue(const void* record, int stat_id);

// The schedule's games on the season's current date (the demo game picks
// among them), their teams, and the mark a demo pick leaves on one.
int Season_CountGamesOnCurrentDate();
SEASON_GAME* Season_GetGameOnCurrentDate(int n);
TEAMDATA* SeasonGame_GetHomeTeam(const SEASON_GAME* game);
TEAMDATA* SeasonGame_GetAwayTeam(const SEASON_GAME* game);
void SeasonGame_Mark(SEASON_GAME* game);
bool SeasonGame_IsMarked(const SEASON_GAME* game);
// Tests: a season whose current date holds these games (home, away pairs);
// an empty list removes the season again.
void Season_SetCurrentDateGames(const TEAMDATA* const* teams, int game_count);
