// The season's small league registers: award winners by week and by month,
// the playoff seeds of both conferences, and the fan votes with the ranked
// lists built from them. Operations without a season argument work on the
// current season.
#pragma once

#include <cstdint>

#include "qbl/roster/gamedate.h"

struct PLAYERDATA;
struct SEASON;
struct TEAMDATA;

// Weeks from the last Monday on or before 30 September of the season's first
// year; -1 for date 0.
int Season_GetWeekIndex(const SEASON* season, GAMEDATE date);
// October to July are season months.
bool Season_IsSeasonMonth(const SEASON* season, int month);
void Season_SetWeeklyAward(const PLAYERDATA* player, int conference_slot, GAMEDATE date);
PLAYERDATA* Season_GetWeeklyAward(int conference_slot, GAMEDATE date);
void Season_SetMonthlyAward1(const PLAYERDATA* player, int conference_slot, int month);
PLAYERDATA* Season_GetMonthlyAward1(int conference_slot, int month);
// The second monthly list names linked-team records.
void Season_SetMonthlyAward2In(SEASON* season, const TEAMDATA* record, int conference_slot, int month);
void Season_SetMonthlyAward2(const TEAMDATA* record, int conference_slot, int month);
TEAMDATA* Season_GetMonthlyAward2(int conference_slot, int month);
void Season_SetMonthlyAward3(const PLAYERDATA* player, int conference_slot, int month);
PLAYERDATA* Season_GetMonthlyAward3(int conference_slot, int month);

void Season_AddVote(const PLAYERDATA* player, uint32_t votes);
uint32_t Season_GetVotesIn(const SEASON* season, const PLAYERDATA* player);
uint32_t Season_GetVotes(const PLAYERDATA* player);
void Season_ClearVotes(SEASON* season);
void Season_ClearVotesOfCurrent();
void Season_BuildVoteLists(SEASON* season);
void Season_ClearVoteLists(SEASON* season);
int Season_CountVoteListEntries(SEASON* season, int list_set, int list);
PLAYERDATA* Season_GetVoteListPlayer(SEASON* season, int list_set, int list, int place);
int Season_GetVoteRank(SEASON* season, const PLAYERDATA* player, int list);

// Hands the seeds and the current game's playoff round to the bracket and the game mode.
void Season_UpdatePlayoffBracket(SEASON* season);
void Season_ResetPlayoffStage();
