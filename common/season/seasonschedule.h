// Building, searching and changing a season's schedule: seasons made and
// unmade, schedules filled from a roster list, games inserted at a date
// (kept in date order with every date unique) and removed, the searches
// every mode with a league calendar asks (games of a day, a team's next or
// previous game, meetings, counts between dates, records), the current
// game, and the game a set-up creates and plays inside the season.
#pragma once

#include <cstdint>

#include "qbl/roster/gamedate.h"

struct PLAYERDATA;
struct TEAMDATA;
struct SEASON;
struct SEASON_BOXSCORE_LINE;
struct SEASON_GAME;
struct SEASON_SCHEDULE;

// One entry of a roster schedule list.
struct ROSTER_SCHEDULE_GAME {
    GAMEDATE date;
    int16_t home_team;  // mode team index
    int16_t away_team;
    uint32_t flags;
};
static_assert(sizeof(ROSTER_SCHEDULE_GAME) == 12);
constexpr uint32_t ROSTER_SCHEDULE_PRESEASON = 0x20;
constexpr uint32_t ROSTER_SCHEDULE_PLAYOFF = 0x08;

// Life cycle.
SEASON* Season_Create();
void Season_Construct(SEASON* season);
void Season_Reset(SEASON* season);
void Season_Clear(SEASON* season);  // the same as Season_Reset
void Season_Destroy(SEASON* season);
// Lets go of the current season when it is the given one (or null is given).
void Season_Release(SEASON* season);
void Schedule_Construct(SEASON_SCHEDULE* schedule);
void Schedule_Init(SEASON_SCHEDULE* schedule);
void SeasonGame_Construct(SEASON_GAME* game);
void SeasonGame_Clear(SEASON_GAME* game, SEASON_SCHEDULE* schedule);
void SeasonGame_InitFromRoster(SEASON_GAME* game, SEASON_SCHEDULE* schedule, const ROSTER_SCHEDULE_GAME* entry);
void Schedule_LoadFromRoster(SEASON_SCHEDULE* schedule, const ROSTER_SCHEDULE_GAME* entries, int count);
void Season_LoadFromRoster(SEASON* season, const ROSTER_SCHEDULE_GAME* entries, int count);
void Season_LoadScheduleFromRoster(const ROSTER_SCHEDULE_GAME* entries, int count);

// Inserting and removing games.
SEASON_GAME* Schedule_InsertGame(SEASON_SCHEDULE* schedule, GAMEDATE date);
SEASON_GAME* Season_InsertGame(SEASON* season, GAMEDATE date);
SEASON_GAME* Season_CreateGameOnDate(SEASON* season, GAMEDATE date);  // the same as Season_InsertGame
SEASON_GAME* Season_InsertGameAtDate(GAMEDATE date);
int Schedule_RemoveGame(SEASON_SCHEDULE* schedule, int index);
int Season_RemoveGame(SEASON* season, SEASON_GAME* game);
int Season_RemoveGameAt(int index);
int Season_RemoveGameOf(SEASON_GAME* game);
int Season_RemoveGameOnDate(GAMEDATE date);

// Searches on a schedule block.
int Schedule_FindDate(const SEASON_SCHEDULE* schedule, GAMEDATE date);
int Schedule_GetGameIndex(const SEASON_SCHEDULE* schedule, const SEASON_GAME* game);
SEASON_GAME* Schedule_GetPreviousGame(SEASON_SCHEDULE* schedule, const SEASON_GAME* game);
SEASON_GAME* Schedule_GetGameOnDate(SEASON_SCHEDULE* schedule, GAMEDATE date, int n);
SEASON_GAME* Schedule_GetGameFromDate(SEASON_SCHEDULE* schedule, GAMEDATE date, int n);
SEASON_GAME* Schedule_FindNthGameAfter(SEASON_SCHEDULE* schedule, const SEASON_GAME* game, int n, const TEAMDATA* team);
int Schedule_CountGamesOnDate(const SEASON_SCHEDULE* schedule, GAMEDATE date, int phase);
int Schedule_CountHomeGamesBetween(const SEASON_SCHEDULE* schedule, GAMEDATE from, GAMEDATE to, int phase,
                                   const TEAMDATA* team);
SEASON_GAME* Schedule_GetFirstGameForTeam(SEASON_SCHEDULE* schedule, const TEAMDATA* team);
SEASON_GAME* Schedule_GetLastGameForTeamBefore(SEASON_SCHEDULE* schedule, GAMEDATE date, const TEAMDATA* team);
SEASON_GAME* Schedule_GetNextGameForTeamAfter(SEASON_SCHEDULE* schedule, GAMEDATE date, const TEAMDATA* team);
SEASON_GAME* Schedule_GetPreviousGameForTeam(SEASON_SCHEDULE* schedule, const SEASON_GAME* game, const TEAMDATA* team);
SEASON_GAME* Schedule_GetNextGameForTeam(SEASON_SCHEDULE* schedule, const SEASON_GAME* game, const TEAMDATA* team);
SEASON_GAME* Schedule_GetPreviousMeeting(SEASON_SCHEDULE* schedule, const SEASON_GAME* game, const TEAMDATA* team,
                                         const TEAMDATA* other);
SEASON_GAME* Schedule_GetNextMeeting(SEASON_SCHEDULE* schedule, const SEASON_GAME* game, const TEAMDATA* team,
                                     const TEAMDATA* other);
// Direction 0 searches backward, 1 forward.
SEASON_GAME* Season_FindNextMeeting(SEASON_SCHEDULE* schedule, const SEASON_GAME* game, int direction,
                                    const TEAMDATA* team, const TEAMDATA* other);
SEASON_GAME* Season_FindMeetingFromDate(SEASON_SCHEDULE* schedule, GAMEDATE date, int direction, const TEAMDATA* team,
                                        const TEAMDATA* other);
SEASON_GAME* Schedule_GetTeamGameOnDate(SEASON_SCHEDULE* schedule, GAMEDATE date, const TEAMDATA* team);
SEASON_GAME* Schedule_GetPlayerGameOnDate(SEASON_SCHEDULE* schedule, GAMEDATE date, const PLAYERDATA* player);
void Schedule_GetTeamRecordBetween(SEASON_SCHEDULE* schedule, const TEAMDATA* team, GAMEDATE from, GAMEDATE to,
                                   int* wins, int* losses, int* overtime_losses);
GAMEDATE Schedule_GetFirstSpecial1Date(SEASON_SCHEDULE* schedule);
SEASON_GAME* Schedule_GetFirstSpecial1Game(SEASON_SCHEDULE* schedule);
GAMEDATE Schedule_GetFirstSpecial2Date(SEASON_SCHEDULE* schedule);
SEASON_GAME* Schedule_GetFirstSpecial2Game(SEASON_SCHEDULE* schedule);

// The same on the current season.
int Season_GetGameIndex(const SEASON_GAME* game);
SEASON_GAME* Season_GetPreviousGame(const SEASON_GAME* game);
SEASON_GAME* Season_GetGameOnDate(GAMEDATE date, int n);
SEASON_GAME* Season_GetGameFromDate(GAMEDATE date, int n);
SEASON_GAME* Season_FindNthGameAfter(const SEASON_GAME* game, int n, const TEAMDATA* team);
int Season_GetGameCountOnDate(GAMEDATE date);
int Season_CountHomeGamesBetween(GAMEDATE from, GAMEDATE to, const TEAMDATA* team);
SEASON_GAME* Season_GetFirstGameForTeam(const TEAMDATA* team);
SEASON_GAME* Season_GetLastGameForTeamBefore(GAMEDATE date, const TEAMDATA* team);
SEASON_GAME* Season_GetNextGameForTeamFromDate(GAMEDATE date, const TEAMDATA* team);
SEASON_GAME* Season_GetPreviousGameForTeam(const SEASON_GAME* game, const TEAMDATA* team);
SEASON_GAME* Season_GetNextGameForTeam(const SEASON_GAME* game, const TEAMDATA* team);
SEASON_GAME* Season_GetPreviousMeeting(const SEASON_GAME* game, const TEAMDATA* team, const TEAMDATA* other);
SEASON_GAME* Season_GetNextMeeting(const SEASON_GAME* game, const TEAMDATA* team, const TEAMDATA* other);
SEASON_GAME* Season_FindMeetingBeforeDate(GAMEDATE date, const TEAMDATA* team, const TEAMDATA* other);
SEASON_GAME* Season_GetTeamGameOnDate(GAMEDATE date, const TEAMDATA* team);
SEASON_GAME* Season_GetPlayerGameOnDate(GAMEDATE date, const PLAYERDATA* player);
void Season_GetTeamRecordBetween(const TEAMDATA* team, GAMEDATE from, GAMEDATE to, int* wins, int* losses,
                                 int* overtime_losses);
GAMEDATE Season_GetFirstSpecial1Date();
SEASON_GAME* Season_GetFirstSpecial1Game();
GAMEDATE Season_GetFirstSpecial2Date();
SEASON_GAME* Season_GetFirstSpecial2Game();

// Season-only queries.
SEASON_GAME* Season_GetFirstGameFromDate(GAMEDATE date);
SEASON_GAME* Season_GetFirstGameOnDate(GAMEDATE date);
SEASON_GAME* Season_GetLastRegularSeasonGame();
SEASON_GAME* Season_GetLastPlayedGameForTeam(const TEAMDATA* team);
SEASON_GAME* Season_GetUpcomingGameForTeam(const TEAMDATA* team);
int Season_CountGamesBetween(GAMEDATE from, GAMEDATE to, const TEAMDATA* team);
SEASON_GAME* Season_GetPreviousGameForPlayer(const SEASON_GAME* game, const PLAYERDATA* player);
SEASON_GAME* Season_GetLastGameForPlayerBefore(GAMEDATE date, const PLAYERDATA* player);
SEASON_GAME* Season_GetNextGameForPlayerAfter(GAMEDATE date, const PLAYERDATA* player);

// The current game.
void Season_SetCurrentGame(SEASON_GAME* game, int keep);
void Season_TakeCurrentGame(SEASON* season, SEASON_GAME* game);
SEASON_GAME* Season_GetCurrentGame();
SEASON_BOXSCORE_LINE* SeasonGame_GetBoxScoreLine(const SEASON_GAME* game, int side, int i);
TEAMDATA* SeasonGame_GetTeamOfBoxScoreLine(const void* line, const SEASON_GAME* game);
float SeasonGame_GetSideTeamStat(const SEASON_GAME* game, int side, int stat_id);
const void* SeasonGame_FindBoxScore(const SEASON_GAME* game, const PLAYERDATA* player);
float Season_GetPlayerTotal(const PLAYERDATA* player, int stat_id, int phase);
float Season_GetTeamTotal(const TEAMDATA* team, int stat_id, int phase);
float Season_GetTeamTotalIn(SEASON* season, const TEAMDATA* team, int stat_id, int phase);

// A game a set-up plays inside the season.
SEASON_GAME* Season_CreateGame();
void Season_OnGameStart();
void Season_OnGameEnd();

// The game of the team the player belonged to at the date: the last before
// it, or the first after it, following his recorded team changes.
SEASON_GAME* Season_GetLastTeamGameForPlayerBefore(GAMEDATE date, const PLAYERDATA* player);
SEASON_GAME* Season_GetNextTeamGameForPlayerAfter(GAMEDATE date, const PLAYERDATA* player);

// Ranked fan-vote lists of the current season (0, null or -1 without one).
int Season_CountRankedPlayers(int list_set, int list);
PLAYERDATA* Season_GetRankedPlayer(int list_set, int list, int place);
PLAYERDATA* Season_GetRankedPlayerAt(int list_set, int list, int position);
int Season_GetPlayerVoteRank(const PLAYERDATA* player);

// The opponent of a team for a stat scope: in scope 15 the other team of the
// bound season game, otherwise the other team of the game played or set up.
TEAMDATA* Team_GetOpponentForScope(const TEAMDATA* team, int scope);
// Ids from 238 name other stats: 239 the current stat, 240-244 the stat sort's slots.
bool Stat_IsPlaceholderId(int stat_id);
int Stat_ResolvePlaceholderId(int stat_id);
