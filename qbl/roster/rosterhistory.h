// The roster's history records: the trade history and the hall of fame as
// rings that reuse their oldest records, the matchup counts per ordered
// pair of teams, and the league history of award-like events by kind and
// year.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qbl/roster/rosterrecords.h"
#include "qbl/roster/tradehistory.h"

constexpr int HISTORY_INDEXED_KINDS = 21;

struct MATCHUP_DATA {
    TEAMDATA* TeamA;
    TEAMDATA* TeamB;
    uint8_t CountA;
    uint8_t CountB;
    uint8_t Padding[6];
};
static_assert(sizeof(MATCHUP_DATA) == 24);

struct LEAGUE_HISTORY_DATA {
    kzwchar* TeamALocation;
    kzwchar* TeamAName;
    kzwchar* TeamBLocation;
    kzwchar* TeamBName;
    kzwchar* PersonName1;
    kzwchar* PersonName2;
    uint32_t YearWord;    // year 0-11, team A id 12-21, team B id 22-31
    uint32_t PersonWord;  // signed person id 0-15, kind 16-20, number 21-30
    float Value;
    uint32_t Padding;
};
static_assert(sizeof(LEAGUE_HISTORY_DATA) == 64);

struct HALL_OF_FAME_DATA {
    kzwchar* FirstName;
    kzwchar* LastName;
    uint16_t Total17;
    uint16_t Total11And10;
    uint32_t Words[31];  // the packed words at byte 20 onwards
};
static_assert(sizeof(HALL_OF_FAME_DATA) == 144);

// Trade history.
TRADE_HISTORY_DATA* Roster_TakeTradeHistoryEntry();
PLAYERDATA* TradeHistory_GetPlayer(const TRADE_HISTORY_DATA* entry, int move);
TEAMDATA* TradeHistory_GetPickTeam(const TRADE_HISTORY_DATA* entry, int move);
TEAMDATA* TradeHistory_GetGivingTeam(const TRADE_HISTORY_DATA* entry, int move);
TEAMDATA* TradeHistory_GetReceivingTeam(const TRADE_HISTORY_DATA* entry, int move);

// Matchups.
MATCHUP_DATA* Matchup_Find(const TEAMDATA* team_a, const TEAMDATA* team_b);
int Matchup_GetCountFor(const TEAMDATA* team_a, const TEAMDATA* team_b);
int Matchup_GetCountAgainst(const TEAMDATA* team_a, const TEAMDATA* team_b);

// League history.
int History_GetYear(const LEAGUE_HISTORY_DATA* entry);
int History_GetKind(const LEAGUE_HISTORY_DATA* entry);
int History_GetPersonId(const LEAGUE_HISTORY_DATA* entry);
int History_GetNumber(const LEAGUE_HISTORY_DATA* entry);
int History_GetTeamAId(const LEAGUE_HISTORY_DATA* entry);
LEAGUE_HISTORY_DATA* History_AddPlayerEntry(int kind, int year, const TEAMDATA* team_a, const TEAMDATA* team_b,
                                            float value, float number, const PLAYERDATA* player);
LEAGUE_HISTORY_DATA* History_AddCoachEntry(int kind, int year, const TEAMDATA* team_a, const TEAMDATA* team_b,
                                           float value, float number, const COACHDATA* coach);
// Starts every kind afresh (first index -1, latest year 0) so that an index
// of a roster loaded before never leaks into this one.
void History_RebuildIndex();
LEAGUE_HISTORY_DATA* History_FindEntry(int kind, int year, int offset);
void History_ForgetPlayer(int player_id);
int History_CountForPlayer(int player_id, int kind);

// Hall of fame.
void Roster_FindFirstFreeHallOfFameEntry();
HALL_OF_FAME_DATA* Roster_AddHallOfFameEntry(int year, const PLAYERDATA* player);
int HallOfFame_GetYearField(const HALL_OF_FAME_DATA* record);
