// The record book: the best single-game values of each team and of the
// league, and the league's best season and career values, with the holder's
// names and the date; checked after games and seasons, cleared by the menus.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qbl/roster/gamedate.h"
#include "qbl/roster/rosterrecords.h"

constexpr int RECORD_BOOK_INDICES = 21;
constexpr int RECORD_BOOK_TEAM_ENTRIES = 10;
constexpr int RECORD_BOOK_LEAGUE_ENTRIES = 62;
constexpr int RECORD_BOOK_GAME_VALUES = 10;

// List kinds: 0 and 1 per team, 2 and 3 league games, 4 seasons, 5 careers.
enum RECORD_LIST_KIND : int {
    RECORD_LIST_TEAM = 0,
    RECORD_LIST_TEAM_SECOND = 1,
    RECORD_LIST_LEAGUE = 2,
    RECORD_LIST_LEAGUE_SECOND = 3,
    RECORD_LIST_SEASON = 4,
    RECORD_LIST_CAREER = 5,
};

struct RECORDDATA {
    kzwchar* FirstName;
    kzwchar* SecondName;
    float Value;
    uint32_t Word;  // day 0-4, month 5-8, year 9-20, list kind 21-23, index 24-28, lower is better 29, reset 30
};
static_assert(sizeof(RECORDDATA) == 24);

RECORDDATA* Roster_GetRecordEntry(const TEAMDATA* team, int list_kind, int index);
RECORDDATA* Roster_GetRecordEntryAlt(const TEAMDATA* team, int list_kind, int index);

int RecordEntry_GetDay(const RECORDDATA* entry);
int RecordEntry_GetMonth(const RECORDDATA* entry);
int RecordEntry_GetYear(const RECORDDATA* entry);
int RecordEntry_GetListKind(const RECORDDATA* entry);
int RecordEntry_GetIndex(const RECORDDATA* entry);
bool RecordEntry_IsLowerBetter(const RECORDDATA* entry);
bool RecordEntry_IsReset(const RECORDDATA* entry);
// The player's qualifying statistic reaches the list's minimum.
bool RecordEntry_IsEligible(const RECORDDATA* entry, const PLAYERDATA* player);
// Taking the record over makes news.
bool RecordEntry_IsNews(const RECORDDATA* entry, const PLAYERDATA* player);

int RecordBook_GetStatId(int index);
uint32_t RecordBook_GetTitleTextId(int index);
uint32_t RecordBook_GetUnitTextId(int index);

bool RecordBook_Check(int index, int list_kind, const PLAYERDATA* player, const TEAMDATA* team, GAMEDATE date,
                      float value);
void RecordBook_CheckGame(const PLAYERDATA* player, const TEAMDATA* team, int second,
                          const float values[RECORD_BOOK_GAME_VALUES], GAMEDATE date);
void RecordBook_CheckSeason(const PLAYERDATA* player, const TEAMDATA* team, int all, GAMEDATE date);
void RecordBook_CheckCareer(const PLAYERDATA* player, const TEAMDATA* team, int all, GAMEDATE date);

// A team argument is a mode team index; -1 stands for the mode teams 0-29.
void RecordBook_ResetEntry(int list_kind, int index, int team);
void RecordBook_ResetList(int list_kind, int team);
void RecordBook_ResetLeague();
void RecordBook_ResetTeams(int team);
