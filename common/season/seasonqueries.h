// What the roster asks of the season and its statistics: the schedule's
// games, counts of a team's games between two dates, and statistics by id.
#pragma once

#include <cstdint>

#include "common/stat/statquery.h"
#include "qbl/roster/gamedate.h"

struct PLAYERDATA;
struct TEAMDATA;
struct SEASON_GAME;

bool Season_Exists();
SEASON_GAME* Season_GetFirstGameOfKind2();
GAMEDATE SeasonGame_GetDate(const SEASON_GAME* game);
int Season_CountTeamGamesBetween(GAMEDATE from, GAMEDATE to, const TEAMDATA* team);
// Regular-season games each team plays.
int Season_GetGamesPerTeam();
// A team's games from a date on, and what a game tells of itself.
SEASON_GAME* Season_GetNextGameForTeamFromDate(const TEAMDATA* team, GAMEDATE date);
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
// A team's next scheduled game, the one after a given game, and whether a
// game involves a team.
SEASON_GAME* Season_GetUpcomingGameForTeam(const TEAMDATA* team);
SEASON_GAME* Season_GetNextGameForTeam(const TEAMDATA* team, const SEASON_GAME* game);
bool SeasonGame_HasTeam(const SEASON_GAME* game, const TEAMDATA* team);
bool SeasonGame_IsMarked(const SEASON_GAME* game);
// Tests: a season whose current date holds these games (home, away pairs);
// an empty list removes the season again.
void Season_SetCurrentDateGames(const TEAMDATA* const* teams, int game_count);
