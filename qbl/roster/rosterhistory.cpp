#include "qbl/roster/rosterhistory.h"

#include <algorithm>
#include <cstring>

#include "qbl/franchise/franchise.h"
#include "qbl/roster/player.h"
#include "qbl/roster/ratings.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/statrecords.h"

namespace {

// --- Rings.

template <class RECORD>
RECORD* HistoryRecord(int table, int64_t index) {
    return static_cast<RECORD*>(Roster_GetRecord(table, index));
}

// The record at the ring's cursor; the cursor moves on, back to 0 after the
// last record.
void* TakeRingRecord(int table, int ring) {
    uint16_t* cursor = Franchise_GetRingCursor(ring);
    const uint32_t count = Roster_GetCount(table);
    if (*cursor >= count) return nullptr;
    void* record = Roster_GetRecord(table, *cursor);
    *cursor = static_cast<uint16_t>(*cursor + 1u < count ? *cursor + 1u : 0u);
    return record;
}

int Saturate(uint32_t value, uint32_t limit) { return static_cast<int>(std::min(value, limit)); }

// --- League history.

constexpr int kYearWidth = 12, kTeamIdLow = 12, kTeamBIdLow = 22, kTeamIdWidth = 10;
constexpr int kKindLow = 16, kKindWidth = 5, kNumberLow = 21, kNumberWidth = 10;
constexpr int kMaxYear = 4095, kMaxTeamId = 1023, kMaxNumber = 1023;

struct HISTORY_INDEX {
    int32_t FirstIndex;
    int32_t LatestYear;
};
HISTORY_INDEX g_history_index[HISTORY_INDEXED_KINDS];

LEAGUE_HISTORY_DATA* HistoryEntry(int64_t index) {
    return HistoryRecord<LEAGUE_HISTORY_DATA>(ROSTER_TABLE_LEAGUE_HISTORY, index);
}

uint32_t TeamIdOf(const TEAMDATA* team) {
    return team ? static_cast<uint32_t>(Saturate(team->TeamId, kMaxTeamId)) : 0u;
}

LEAGUE_HISTORY_DATA* AddEntry(int kind, int year, const TEAMDATA* team_a, const TEAMDATA* team_b, float value,
                              float number, kzwchar* name1, kzwchar* name2, int person_id) {
    auto* entry =
        static_cast<LEAGUE_HISTORY_DATA*>(TakeRingRecord(ROSTER_TABLE_LEAGUE_HISTORY, FRANCHISE_RING_LEAGUE_HISTORY));
    if (!entry) return nullptr;
    entry->TeamALocation = team_a ? team_a->CityName : nullptr;
    entry->TeamAName = team_a ? team_a->TeamName : nullptr;
    entry->TeamBLocation = team_b ? team_b->CityName : nullptr;
    entry->TeamBName = team_b ? team_b->TeamName : nullptr;
    entry->PersonName1 = name1;
    entry->PersonName2 = name2;
    entry->YearWord = 0;
    Bits_Set(&entry->YearWord, 0, kYearWidth, static_cast<uint32_t>(std::clamp(year, 0, kMaxYear)));
    Bits_Set(&entry->YearWord, kTeamIdLow, kTeamIdWidth, TeamIdOf(team_a));
    Bits_Set(&entry->YearWord, kTeamBIdLow, kTeamIdWidth, TeamIdOf(team_b));
    entry->PersonWord = 0;
    Bits_Set(&entry->PersonWord, 0, 16, static_cast<uint32_t>(person_id) & 0xFFFFu);
    Bits_Set(&entry->PersonWord, kKindLow, kKindWidth, static_cast<uint32_t>(kind));
    const int whole = number > 0.0f ? std::min(static_cast<int>(number), kMaxNumber) : 0;
    Bits_Set(&entry->PersonWord, kNumberLow, kNumberWidth, static_cast<uint32_t>(whole));
    entry->Value = value;
    return entry;
}

// Kinds 12-18 always name a player; their value is his position group.
float PositionGroupValue(const PLAYERDATA* player) {
    const int position = Player_GetPosition(player);
    return position <= 1 ? 1.0f : position <= 3 ? 2.0f : 3.0f;
}

// --- Hall of fame.

constexpr int kHallOfFameBaseYear = 1950;
constexpr int kHallOfFameWordBase = 20;

uint32_t* WordAt(HALL_OF_FAME_DATA* record, int byte) { return &record->Words[(byte - kHallOfFameWordBase) / 4]; }

uint32_t Career(const PLAYERDATA* player, int field) { return Player_GetCareerStatTotal(player, field); }

void SetCapped(HALL_OF_FAME_DATA* record, int byte, int low, int width, uint32_t value) {
    Bits_Set(WordAt(record, byte), low, width, std::min(value, (1u << width) - 1u));
}

void CopyBodyValues(HALL_OF_FAME_DATA* record, const float* body) {
    uint32_t words[14];
    std::memcpy(words, body, sizeof words);
    std::memcpy(WordAt(record, 40), &words[0], 8);
    Bits_Set(WordAt(record, 48), 0, 16, words[12] & 0xFFFFu);
    Bits_Set(WordAt(record, 48), 16, 12, words[6] & 0xFFFu);
    Bits_Set(WordAt(record, 52), 0, 20, words[6] >> 12);
    std::memcpy(WordAt(record, 56), &words[7], 16);
    *WordAt(record, 72) = words[11];
    Bits_Set(WordAt(record, 76), 0, 12, (words[12] >> 16) & 0xFFFu);
    Bits_Set(WordAt(record, 76), 12, 20, words[13] & 0xFFFFFu);
}

void CopyHeadBytes(HALL_OF_FAME_DATA* record, const void* head) {
    const auto* bytes = static_cast<const uint8_t*>(head);
    std::memcpy(WordAt(record, 84), bytes, 16);
    std::memcpy(WordAt(record, 100), bytes + 16, 16);
    std::memcpy(WordAt(record, 116), bytes + 32, 20);
}

void FillHallOfFame(HALL_OF_FAME_DATA* record, int year, const PLAYERDATA* player) {
    record->FirstName = player->FirstName;
    record->LastName = player->LastName;
    record->Total17 = static_cast<uint16_t>(std::min<uint32_t>(Career(player, 17), 0xFFFF));
    record->Total11And10 = static_cast<uint16_t>(std::min<uint32_t>(Career(player, 11) + Career(player, 10), 0xFFFF));
    SetCapped(record, 20, 0, 15, Career(player, 15));
    SetCapped(record, 20, 15, 13, Career(player, 13));
    SetCapped(record, 24, 0, 5, Career(player, 19));
    SetCapped(record, 24, 5, 13, Career(player, 12));
    SetCapped(record, 24, 18, 12, Career(player, 0));
    const int stored_year = year - kHallOfFameBaseYear;
    Bits_Set(WordAt(record, 28), 0, 7,
             stored_year >= 0 && stored_year <= 127 ? static_cast<uint32_t>(stored_year) : 127u);
    Bits_Set(WordAt(record, 28), 7, 1, Career(player, 20) != 0);
    Bits_Set(WordAt(record, 28), 8, 1, Career(player, 29) != 0);
    for (int i = 0; i < 4; ++i) SetCapped(record, 28, 9 + 5 * i, 5, Career(player, 24 + i));
    SetCapped(record, 32, 0, 5, Career(player, 28));
    SetCapped(record, 32, 5, 5, Career(player, 31));
    Bits_Set(WordAt(record, 32), 10, 1, Career(player, 30) != 0);
    Bits_Set(WordAt(record, 32), 11, 3, static_cast<uint32_t>(Player_GetPosition(player)));
    SetCapped(record, 32, 14, 5, Career(player, 32));
    SetCapped(record, 32, 19, 5, static_cast<uint32_t>(History_CountForPlayer(player->PlayerId, 0)));
    SetCapped(record, 32, 24, 5, Career(player, 22));
    SetCapped(record, 36, 0, 5, Career(player, 21));
    if (player->BodyValues) CopyBodyValues(record, player->BodyValues);
    uint32_t word114 = 0;
    std::memcpy(&word114, reinterpret_cast<const uint8_t*>(player) + 0x114, sizeof word114);
    Bits_Set(WordAt(record, 80), 0, 16, Bits_Get(player->BirthWord, 0, 16));
    Bits_Set(WordAt(record, 80), 16, 1, word114 & 1u);
    if (player->HeadRecord) CopyHeadBytes(record, player->HeadRecord);
    SetCapped(record, 136, 0, 7,
              static_cast<uint32_t>(std::max(Player_GetRating(player, ATTRIBUTE_SECOND_COMPUTED), 0)));
}

}  // namespace

// ---------------------------------------------------------------------------
// Trade history.

TRADE_HISTORY_DATA* Roster_TakeTradeHistoryEntry() {
    const uint32_t count = Roster_GetCount(ROSTER_TABLE_TRADE_HISTORY);
    TRADE_HISTORY_DATA* chosen = nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        auto* entry = HistoryRecord<TRADE_HISTORY_DATA>(ROSTER_TABLE_TRADE_HISTORY, i);
        if (!TradeHistory_IsUsed(entry)) {
            chosen = entry;
            break;
        }
        if (!chosen || entry->Date < chosen->Date) chosen = entry;
    }
    if (chosen) std::memset(chosen, 0, sizeof *chosen);
    return chosen;
}

PLAYERDATA* TradeHistory_GetPlayer(const TRADE_HISTORY_DATA* entry, int move) {
    const int id = TradeHistory_GetPlayerId(entry, move);
    return id == -1 ? nullptr : Roster_FindPlayerById(static_cast<uint32_t>(id));
}
TEAMDATA* TradeHistory_GetPickTeam(const TRADE_HISTORY_DATA* entry, int move) {
    const int id = TradeHistory_GetPickTeamId(entry, move);
    return id == -1 ? nullptr : Roster_FindTeamById(static_cast<uint32_t>(id));
}
TEAMDATA* TradeHistory_GetGivingTeam(const TRADE_HISTORY_DATA* entry, int move) {
    const int id = TradeHistory_GetGivingTeamId(entry, move);
    return id == -1 ? nullptr : Roster_FindTeamById(static_cast<uint32_t>(id));
}
TEAMDATA* TradeHistory_GetReceivingTeam(const TRADE_HISTORY_DATA* entry, int move) {
    const int id = TradeHistory_GetReceivingTeamId(entry, move);
    return id == -1 ? nullptr : Roster_FindTeamById(static_cast<uint32_t>(id));
}

// ---------------------------------------------------------------------------
// Matchups.

MATCHUP_DATA* Matchup_Find(const TEAMDATA* team_a, const TEAMDATA* team_b) {
    if (!team_a || !team_b) return nullptr;
    for (uint32_t i = 0; i < Roster_GetCount(ROSTER_TABLE_MATCHUPS); ++i) {
        auto* entry = HistoryRecord<MATCHUP_DATA>(ROSTER_TABLE_MATCHUPS, i);
        if (entry->TeamA == team_a && entry->TeamB == team_b) return entry;
    }
    return nullptr;
}

int Matchup_GetCountFor(const TEAMDATA* team_a, const TEAMDATA* team_b) {
    const MATCHUP_DATA* ab = Matchup_Find(team_a, team_b);
    const MATCHUP_DATA* ba = Matchup_Find(team_b, team_a);
    return (ab ? ab->CountA : 0) + (ba ? ba->CountB : 0);
}

int Matchup_GetCountAgainst(const TEAMDATA* team_a, const TEAMDATA* team_b) {
    const MATCHUP_DATA* ab = Matchup_Find(team_a, team_b);
    const MATCHUP_DATA* ba = Matchup_Find(team_b, team_a);
    return (ab ? ab->CountB : 0) + (ba ? ba->CountA : 0);
}

// ---------------------------------------------------------------------------
// League history.

int History_GetYear(const LEAGUE_HISTORY_DATA* entry) {
    return static_cast<int>(Bits_Get(entry->YearWord, 0, kYearWidth));
}
int History_GetKind(const LEAGUE_HISTORY_DATA* entry) {
    return static_cast<int>(Bits_Get(entry->PersonWord, kKindLow, kKindWidth));
}
int History_GetPersonId(const LEAGUE_HISTORY_DATA* entry) { return Bits_GetSigned(entry->PersonWord, 0, 16); }
int History_GetNumber(const LEAGUE_HISTORY_DATA* entry) {
    return static_cast<int>(Bits_Get(entry->PersonWord, kNumberLow, kNumberWidth));
}
int History_GetTeamAId(const LEAGUE_HISTORY_DATA* entry) {
    return static_cast<int>(Bits_Get(entry->YearWord, kTeamIdLow, kTeamIdWidth));
}

LEAGUE_HISTORY_DATA* History_AddPlayerEntry(int kind, int year, const TEAMDATA* team_a, const TEAMDATA* team_b,
                                            float value, float number, const PLAYERDATA* player) {
    int person_id = 0;
    if (player) person_id = static_cast<int16_t>(player->PlayerId) < 0 ? 0x7FFF : player->PlayerId;
    if (player && kind >= 12 && kind <= 18) value = PositionGroupValue(player);
    return AddEntry(kind, year, team_a, team_b, value, number, player ? player->FirstName : nullptr,
                    player ? player->LastName : nullptr, person_id);
}

LEAGUE_HISTORY_DATA* History_AddCoachEntry(int kind, int year, const TEAMDATA* team_a, const TEAMDATA* team_b,
                                           float value, float number, const COACHDATA* coach) {
    return AddEntry(kind, year, team_a, team_b, value, number, coach ? coach->NameText1 : nullptr,
                    coach ? coach->NameText2 : nullptr, 0);
}

void History_RebuildIndex() {
    for (HISTORY_INDEX& index : g_history_index) index = {-1, 0};
    const uint32_t count = Roster_GetCount(ROSTER_TABLE_LEAGUE_HISTORY);
    int first_free = -1;
    for (uint32_t i = 0; i < count; ++i) {
        const LEAGUE_HISTORY_DATA* entry = HistoryEntry(i);
        const int year = History_GetYear(entry);
        if (year == 0) {
            if (first_free < 0) first_free = static_cast<int>(i);
            continue;
        }
        const int kind = History_GetKind(entry);
        if (kind >= HISTORY_INDEXED_KINDS) continue;
        HISTORY_INDEX& index = g_history_index[kind];
        index.LatestYear = std::max(index.LatestYear, year);
        if (index.FirstIndex == -1) index.FirstIndex = static_cast<int>(i);
    }
    *Franchise_GetRingCursor(FRANCHISE_RING_LEAGUE_HISTORY) = static_cast<uint16_t>(first_free < 0 ? 0 : first_free);
}

LEAGUE_HISTORY_DATA* History_FindEntry(int kind, int year, int offset) {
    if (kind < 0 || kind >= HISTORY_INDEXED_KINDS || g_history_index[kind].FirstIndex == -1) return nullptr;
    const int64_t index =
        int64_t{g_history_index[kind].FirstIndex} + (g_history_index[kind].LatestYear - year) + offset;
    return HistoryEntry(index);
}

void History_ForgetPlayer(int player_id) {
    for (uint32_t i = 0; i < Roster_GetCount(ROSTER_TABLE_LEAGUE_HISTORY); ++i) {
        LEAGUE_HISTORY_DATA* entry = HistoryEntry(i);
        if (History_GetPersonId(entry) == static_cast<int16_t>(player_id)) Bits_Set(&entry->PersonWord, 0, 16, 0xFFFFu);
    }
}

int History_CountForPlayer(int player_id, int kind) {
    int count = 0;
    for (uint32_t i = 0; i < Roster_GetCount(ROSTER_TABLE_LEAGUE_HISTORY); ++i) {
        const LEAGUE_HISTORY_DATA* entry = HistoryEntry(i);
        if (History_GetYear(entry) != 0 && History_GetKind(entry) == kind &&
            History_GetPersonId(entry) == static_cast<int16_t>(player_id))
            ++count;
    }
    return count;
}

// ---------------------------------------------------------------------------
// Hall of fame.

int HallOfFame_GetYearField(const HALL_OF_FAME_DATA* record) {
    return static_cast<int>(Bits_Get(record->Words[(28 - kHallOfFameWordBase) / 4], 0, 7));
}

void Roster_FindFirstFreeHallOfFameEntry() {
    uint16_t cursor = 0;
    for (uint32_t i = 0; i < Roster_GetCount(ROSTER_TABLE_HALL_OF_FAME); ++i)
        if (HallOfFame_GetYearField(HistoryRecord<HALL_OF_FAME_DATA>(ROSTER_TABLE_HALL_OF_FAME, i)) == 0) {
            cursor = static_cast<uint16_t>(i);
            break;
        }
    *Franchise_GetRingCursor(FRANCHISE_RING_HALL_OF_FAME) = cursor;
}

HALL_OF_FAME_DATA* Roster_AddHallOfFameEntry(int year, const PLAYERDATA* player) {
    if (!player) return nullptr;
    auto* record =
        static_cast<HALL_OF_FAME_DATA*>(TakeRingRecord(ROSTER_TABLE_HALL_OF_FAME, FRANCHISE_RING_HALL_OF_FAME));
    if (record) FillHallOfFame(record, year, player);
    return record;
}
