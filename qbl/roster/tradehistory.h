// Trade-history records of the roster image: the date of a trade and up to
// twelve moves, each a player or a pick with the teams it went between.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qbl/roster/rosterrecords.h"

constexpr int TRADE_MOVES = 12;

struct TRADE_MOVE {
    uint16_t PlayerWord;     // signed 14-bit player id, bits 14-15 kept
    uint16_t PickTeamWord;   // signed 14-bit team id, bits 14-15 kept
    uint32_t KindWord;       // 2-bit value 0-1, 4-bit value 2-5 (move 11: 4-bit 0-3, 2-bit 4-5), giving team 6-19
    uint32_t ReceivingWord;  // receiving team 0-13
};
struct TRADE_HISTORY_DATA {
    uint32_t Date;  // 0: unused record
    TRADE_MOVE Moves[TRADE_MOVES];
};
static_assert(sizeof(TRADE_HISTORY_DATA) == 148);
static_assert(offsetof(TRADE_HISTORY_DATA, Moves) == 4);

bool TradeHistory_IsUsed(const TRADE_HISTORY_DATA* record);
void TradeHistory_SetSlot(TRADE_HISTORY_DATA* record, int move, int value4, const PLAYERDATA* player,
                          const TEAMDATA* pick_team, int value2);
void TradeHistory_SetGivingTeam(TRADE_HISTORY_DATA* record, int move, const TEAMDATA* team);
void TradeHistory_SetReceivingTeam(TRADE_HISTORY_DATA* record, int move, const TEAMDATA* team);
// Readers of a move.
int TradeHistory_GetPlayerId(const TRADE_HISTORY_DATA* record, int move);
int TradeHistory_GetPickTeamId(const TRADE_HISTORY_DATA* record, int move);
int TradeHistory_GetValue4(const TRADE_HISTORY_DATA* record, int move);
int TradeHistory_GetValue2(const TRADE_HISTORY_DATA* record, int move);
int TradeHistory_GetGivingTeamId(const TRADE_HISTORY_DATA* record, int move);
int TradeHistory_GetReceivingTeamId(const TRADE_HISTORY_DATA* record, int move);
