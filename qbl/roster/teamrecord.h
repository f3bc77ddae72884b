// A team's compact season record: streaks, last-ten windows, home figures,
// the season roll-over, and the standings read from the season's results.
#pragma once

#include "qbl/roster/rosterrecords.h"

constexpr int TEAM_MAX_STREAK = 127;
constexpr int TEAM_LAST_TEN = 10;
enum TEAM_LAST_TEN_WINDOW : int { TEAM_WINDOW_ALL = 0, TEAM_WINDOW_HOME = 1, TEAM_WINDOW_AWAY = 2 };
constexpr uint16_t TEAM_RESET_PLAN_WORD = 0x0900;

int Team_GetStreak(const TEAMDATA* team);
int Team_GetEndedStreak(const TEAMDATA* team);
int Team_GetLongestWinStreak(const TEAMDATA* team);
int Team_GetLongestLosingStreak(const TEAMDATA* team);
// The raw 10-bit window and its game count.
int Team_GetLastTenWindow(const TEAMDATA* team, int window);
int Team_GetLastTenCount(const TEAMDATA* team, int window);

void Team_RecordWin(TEAMDATA* team, int at_home);
void Team_RecordLoss(TEAMDATA* team, int at_home);
void Team_AddLastTenResult(TEAMDATA* team, int at_home, int won);
// Moves this season's home figures into the previous season's and clears
// the streaks, windows and season counters; nothing for null.
void Team_StartNewSeason(TEAMDATA* team);
void Team_ClearSeasonFinances(TEAMDATA* team);
void Team_ResetSeasonPlan(TEAMDATA* team);

int Team_GetWinStreak(const TEAMDATA* team);
int Team_GetLosingStreak(const TEAMDATA* team);
int Team_GetLastTenWins(const TEAMDATA* team, int window);
int Team_GetLastTenLosses(const TEAMDATA* team, int window);
// 0-1 from playoff appearances, the history counters and titles.
float Team_GetHistoryScore(const TEAMDATA* team);
float Team_GetAttendanceRate(const TEAMDATA* team);
float Team_GetAverageHomeAttendance(const TEAMDATA* team);
float Team_GetPreviousAverageHomeAttendance(const TEAMDATA* team);
float Team_GetIncomeTotal(const TEAMDATA* team);

// Games behind the best team of its division, never negative.
float Team_GetGamesBehind(const TEAMDATA* team);
// Rank 1.. by wins minus losses of the season's regular season; tied when
// another team of the division has the same difference.
void Team_GetDivisionRank(const TEAMDATA* team, int* rank, int* tied, int season);
// Rank 1.. among the conference's league teams by the same difference.
int Team_GetConferenceRank(const TEAMDATA* team);
int Team_GetGamesRemaining(const TEAMDATA* team);
