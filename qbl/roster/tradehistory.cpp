#include "qbl/roster/tradehistory.h"

#include <algorithm>

namespace {

constexpr int kIdWidth = 14;
constexpr uint32_t kIdMask = (1u << kIdWidth) - 1u;
constexpr int kMaxPlayerId = 8191;
constexpr int kTradeMaxTeamId = 0x3FFF;
constexpr int kLastMove = TRADE_MOVES - 1;
constexpr int kGivingLow = 6;

bool IsMove(const TRADE_HISTORY_DATA* record, int move) { return record && move >= 0 && move < TRADE_MOVES; }

// The last move keeps its two small values the other way round.
int Value4Low(int move) { return move == kLastMove ? 0 : 2; }
int Value2Low(int move) { return move == kLastMove ? 4 : 0; }

void SetId16(uint16_t* word, int id) {
    *word = static_cast<uint16_t>((*word & ~kIdMask) | (static_cast<uint32_t>(id) & kIdMask));
}
int GetId16(uint16_t word) { return Bits_GetSigned(word, 0, kIdWidth); }

int StoredPlayerId(const PLAYERDATA* player) { return player ? std::min<int>(player->PlayerId, kMaxPlayerId) : -1; }
int StoredTeamId(const TEAMDATA* team, int limit) { return team ? std::min<int>(team->TeamId, limit) : -1; }

}  // namespace

bool TradeHistory_IsUsed(const TRADE_HISTORY_DATA* record) { return record && record->Date != 0; }

void TradeHistory_SetSlot(TRADE_HISTORY_DATA* record, int move, int value4, const PLAYERDATA* player,
                          const TEAMDATA* pick_team, int value2) {
    if (!IsMove(record, move)) return;
    TRADE_MOVE& m = record->Moves[move];
    Bits_Set(&m.KindWord, Value4Low(move), 4, static_cast<uint32_t>(value4) & 15u);
    SetId16(&m.PlayerWord, StoredPlayerId(player));
    SetId16(&m.PickTeamWord, StoredTeamId(pick_team, kMaxPlayerId));
    Bits_Set(&m.KindWord, Value2Low(move), 2, static_cast<uint32_t>(std::clamp(value2, 0, 3)));
}

void TradeHistory_SetGivingTeam(TRADE_HISTORY_DATA* record, int move, const TEAMDATA* team) {
    if (IsMove(record, move) && team)
        Bits_Set(&record->Moves[move].KindWord, kGivingLow, kIdWidth,
                 static_cast<uint32_t>(StoredTeamId(team, kTradeMaxTeamId)));
}

void TradeHistory_SetReceivingTeam(TRADE_HISTORY_DATA* record, int move, const TEAMDATA* team) {
    if (IsMove(record, move) && team)
        Bits_Set(&record->Moves[move].ReceivingWord, 0, kIdWidth,
                 static_cast<uint32_t>(StoredTeamId(team, kTradeMaxTeamId)));
}

int TradeHistory_GetPlayerId(const TRADE_HISTORY_DATA* record, int move) {
    return IsMove(record, move) ? GetId16(record->Moves[move].PlayerWord) : -1;
}
int TradeHistory_GetPickTeamId(const TRADE_HISTORY_DATA* record, int move) {
    return IsMove(record, move) ? GetId16(record->Moves[move].PickTeamWord) : -1;
}
int TradeHistory_GetValue4(const TRADE_HISTORY_DATA* record, int move) {
    return IsMove(record, move) ? static_cast<int>(Bits_Get(record->Moves[move].KindWord, Value4Low(move), 4)) : 0;
}
int TradeHistory_GetValue2(const TRADE_HISTORY_DATA* record, int move) {
    return IsMove(record, move) ? static_cast<int>(Bits_Get(record->Moves[move].KindWord, Value2Low(move), 2)) : 0;
}
int TradeHistory_GetGivingTeamId(const TRADE_HISTORY_DATA* record, int move) {
    return IsMove(record, move) ? static_cast<int>(Bits_Get(record->Moves[move].KindWord, kGivingLow, kIdWidth)) : -1;
}
int TradeHistory_GetReceivingTeamId(const TRADE_HISTORY_DATA* record, int move) {
    return IsMove(record, move) ? static_cast<int>(Bits_Get(record->Moves[move].ReceivingWord, 0, kIdWidth)) : -1;
}
