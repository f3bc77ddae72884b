// The playoff bracket of the league modes: its series, seeds and teams,
// rebuilt from the schedule's playoff games.
#pragma once

struct SEASON_GAME;
struct TEAMDATA;

// Empties the bracket (all series, seeds and teams).
void Playoffs_ResetBracket();
void PlayoffBracket_Reset();
// Rebuilds the bracket from the playoff games (phase 3) of a schedule and the
// eight seeds of each conference (null for an empty seed).
void PlayoffBracket_Rebuild(const SEASON_GAME* games, int count, TEAMDATA* const* seeds0, TEAMDATA* const* seeds1);
// The playoff round of the series with a game on the game's date, counted
// from the finals (0 finals, 1 conference finals, 2 second round, 3 first
// round); 4 when no series has one.
int Playoffs_GetRoundOfGame(const SEASON_GAME* game);
// The series a game belongs to (null when none) and the number of the
// series' game on a date (0 the first; -1 when none is on it).
struct PLAYOFF_SERIES;
const PLAYOFF_SERIES* Playoffs_FindSeriesOfGame(const SEASON_GAME* game);
int Playoffs_GetGameNumberOfDate(const PLAYOFF_SERIES* series, unsigned int date);

// The game mode's playoff stage: 0 none, 1 first or second round, 2
// conference finals, 3 finals.
void GameMode_SetPlayoffStage(int stage);
int GameMode_GetPlayoffStage();

// The kind of the series a game belongs to (7 the finals); 0 when none.
int Playoffs_GetSeriesKind(const SEASON_GAME* game);
