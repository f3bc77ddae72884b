#include "common/season/seasonsplits.h"

#include <cstring>

#include "common/season/seasongame.h"
#include "common/season/seasonrecordfields.h"
#include "common/stat/statids.h"
#include "common/stat/statrecordstats.h"
#include "kzlibrary/core/kzsort.h"
#include "qbl/roster/rosterrecords.h"

namespace {

constexpr int kSplitCategories = 11;
constexpr int kSplitValues = 32;

// Which (category, value) cells have a slot; the slots number them in row order.
bool SplitCellHasSlot(int category, int value) {
    switch (category) {
    case SPLIT_OPPONENT: return value < 30;
    case SPLIT_MONTH: return value <= 5 || (value >= 9 && value <= 11);
    default: return value == 0;
    }
}

struct SPLIT_SLOT_TABLE {
    int slots[kSplitCategories][kSplitValues];
    SPLIT_SLOT_TABLE() {
        int next = 0;
        for (int c = 0; c < kSplitCategories; ++c)
            for (int v = 0; v < kSplitValues; ++v) slots[c][v] = SplitCellHasSlot(c, v) ? next++ : -1;
    }
};

constexpr SEASON_STAT_FIELD kPlayerSplitFields[] = {
    {75, 0, 0, 7, false},  {76, 0, 7, 7, false},   {18, 0, 14, 9, false}, {17, 0, 23, 9, false},
    {16, 1, 0, 9, false},  {3, 1, 9, 11, false},   {4, 1, 20, 12, false}, {7, 2, 0, 9, false},
    {8, 2, 9, 10, false},  {60, 2, 19, 13, false}, {1, 3, 0, 10, false},  {2, 3, 10, 11, false},
    {15, 3, 21, 11, false}, {19, 4, 0, 12, false}, {14, 4, 12, 10, false}, {20, 4, 22, 10, false},
};

constexpr SEASON_STAT_FIELD kTeamSplitFields[] = {
    {79, 0, 0, 7, false},   {3, 0, 7, 12, false},   {4, 0, 19, 13, false},  {80, 1, 0, 7, false},
    {1, 1, 7, 12, false},   {2, 1, 19, 13, false},  {7, 2, 0, 10, false},   {8, 2, 10, 11, false},
    {14, 2, 21, 11, false}, {60, 3, 0, 16, false},  {81, 3, 16, 16, false}, {15, 4, 0, 12, false},
    {17, 4, 12, 10, false}, {16, 4, 22, 10, false}, {19, 5, 0, 16, false},  {18, 5, 16, 16, false},
    {20, 6, 0, 32, false},
};

// The stats a box-score line adds to a player's split, in this order.
constexpr int kSplitLineStats[] = {75, 76, 18, 17, 16, 3, 4, 7, 8, 60, 1, 2, 15, 19, 14, 20};

template <class RECORD>
int CompareSplitRecords(const void* a, const void* b) {
    const uint16_t ka = *static_cast<const uint16_t*>(a);
    const uint16_t kb = *static_cast<const uint16_t*>(b);
    return ka < kb ? -1 : ka > kb ? 1 : 0;
}

// Binary search by the records' leading 16-bit id: the record, or null with
// the insertion position in *low.
template <class RECORD>
RECORD* SearchSplitRecords(RECORD* records, uint32_t count, uint16_t key, int* position) {
    uint32_t low = 0, high = count;
    while (low < high) {
        const uint32_t middle = (low + high) / 2;
        const uint16_t id = *reinterpret_cast<const uint16_t*>(&records[middle]);
        if (id == key) return &records[middle];
        if (id > key)
            high = middle;
        else
            low = middle + 1;
    }
    *position = static_cast<int>(low);
    return nullptr;
}

template <class RECORD>
RECORD* InsertSplitRecord(RECORD* records, uint32_t* count, uint32_t capacity, uint32_t* sorted, uint16_t id,
                          int position) {
    if (!records || *count >= capacity) return nullptr;
    RECORD* record;
    if (position >= 0 && static_cast<uint32_t>(position) <= *count) {
        std::memmove(&records[position + 1], &records[position], sizeof(RECORD) * (*count - static_cast<uint32_t>(position)));
        record = &records[position];
    } else {
        record = &records[*count];
        *sorted = 0;
    }
    ++*count;
    std::memset(record, 0, sizeof *record);
    *reinterpret_cast<uint16_t*>(record) = id;
    return record;
}

}  // namespace

int Splits_GetSlotIndex(int category, int value) {
    static const SPLIT_SLOT_TABLE table;
    if (category < 0 || category >= kSplitCategories || value < 0 || value >= kSplitValues) return -1;
    return table.slots[category][value];
}

float PLAYER_SPLIT_SLOT::GetValue(int stat_id) const {
    if (const SEASON_STAT_FIELD* field = SeasonFields_Find(kPlayerSplitFields, stat_id))
        return SeasonFields_Read(words, *field);
    return Stat_IsComputed(stat_id) ? Stat_ReadPlayerSplitStat(this, stat_id) : 0.0f;
}

void PLAYER_SPLIT_SLOT::SetValue(int stat_id, float value) {
    if (const SEASON_STAT_FIELD* field = SeasonFields_Find(kPlayerSplitFields, stat_id))
        SeasonFields_Write(words, *field, value);
}

float TEAM_SPLIT_SLOT::GetValue(int stat_id) const {
    if (const SEASON_STAT_FIELD* field = SeasonFields_Find(kTeamSplitFields, stat_id))
        return SeasonFields_Read(words, *field);
    if (stat_id == 75) return GetValue(80) + GetValue(79);
    return Stat_IsComputed(stat_id) ? Stat_ReadTeamSplitStat(this, stat_id) : 0.0f;
}

void TEAM_SPLIT_SLOT::SetValue(int stat_id, float value) {
    if (const SEASON_STAT_FIELD* field = SeasonFields_Find(kTeamSplitFields, stat_id))
        SeasonFields_Write(words, *field, value);
}

PLAYER_SPLIT_SLOT* SEASON_PLAYER_SPLITS::GetSlot(int category, int value) {
    const int slot = Splits_GetSlotIndex(category, value);
    return slot < 0 ? nullptr : &slots[slot];
}

float SEASON_PLAYER_SPLITS::GetValue(int category, int value, int stat_id) const {
    const int slot = Splits_GetSlotIndex(category, value);
    return slot < 0 ? 0.0f : slots[slot].GetValue(stat_id);
}

void SEASON_PLAYER_SPLITS::AddValue(int category, int value, int stat_id, float amount) {
    if (PLAYER_SPLIT_SLOT* slot = GetSlot(category, value)) slot->SetValue(stat_id, slot->GetValue(stat_id) + amount);
}

void SEASON_PLAYER_SPLITS::AddLine(int category, int value, const SEASON_BOXSCORE_LINE* line) {
    for (int stat_id : kSplitLineStats) AddValue(category, value, stat_id, StatRecord_GetValue(line, stat_id));
}

TEAM_SPLIT_SLOT* SEASON_TEAM_SPLITS::GetSlot(int category, int value) {
    const int slot = Splits_GetSlotIndex(category, value);
    return slot < 0 ? nullptr : &slots[slot];
}

float SEASON_TEAM_SPLITS::GetValue(int category, int value, int stat_id) const {
    const int slot = Splits_GetSlotIndex(category, value);
    return slot < 0 ? 0.0f : slots[slot].GetValue(stat_id);
}

void SEASON_TEAM_SPLITS::AddValue(int category, int value, int stat_id, float amount) {
    if (TEAM_SPLIT_SLOT* slot = GetSlot(category, value)) slot->SetValue(stat_id, slot->GetValue(stat_id) + amount);
}

void SEASON_SPLITS_STORE::Sort() {
    if (!players_sorted && players)
        KZSort_Shell(players, static_cast<int>(player_count), sizeof(SEASON_PLAYER_SPLITS),
                     CompareSplitRecords<SEASON_PLAYER_SPLITS>, 0);
    if (!teams_sorted && teams)
        KZSort_Shell(teams, static_cast<int>(team_count), sizeof(SEASON_TEAM_SPLITS),
                     CompareSplitRecords<SEASON_TEAM_SPLITS>, 0);
    players_sorted = teams_sorted = 1;
}

SEASON_PLAYER_SPLITS* SEASON_SPLITS_STORE::FindPlayer(const PLAYERDATA* player, bool create) {
    if (!players) return nullptr;
    Sort();
    int position = 0;
    const uint16_t key = player ? player->PlayerId : 0;
    if (SEASON_PLAYER_SPLITS* found = SearchSplitRecords(players, player_count, key, &position)) return found;
    return create ? InsertPlayer(player, position) : nullptr;
}

SEASON_TEAM_SPLITS* SEASON_SPLITS_STORE::FindTeam(const TEAMDATA* team, bool create) {
    if (!teams) return nullptr;
    Sort();
    int position = 0;
    const uint16_t key = team ? team->TeamId : 0;
    if (SEASON_TEAM_SPLITS* found = SearchSplitRecords(teams, team_count, key, &position)) return found;
    return create ? InsertTeam(team, position) : nullptr;
}

SEASON_PLAYER_SPLITS* SEASON_SPLITS_STORE::InsertPlayer(const PLAYERDATA* player, int position) {
    if (!player) return nullptr;
    return InsertSplitRecord(players, &player_count, player_capacity, &players_sorted, player->PlayerId, position);
}

SEASON_TEAM_SPLITS* SEASON_SPLITS_STORE::InsertTeam(const TEAMDATA* team, int position) {
    return InsertSplitRecord(teams, &team_count, team_capacity, &teams_sorted, team ? team->TeamId : uint16_t{0},
                             position);
}

void SEASON_SPLITS_STORE::Clear() {
    if (players) std::memset(players, 0, sizeof(SEASON_PLAYER_SPLITS) * player_capacity);
    if (teams) std::memset(teams, 0, sizeof(SEASON_TEAM_SPLITS) * team_capacity);
    player_count = team_count = 0;
    players_sorted = teams_sorted = 1;
}

float SPLIT_SELECTION::GetValue(int stat_id) const {
    if (player) return player->GetValue(category, value, stat_id);
    if (team) return team->GetValue(category, value, stat_id);
    return 0.0f;
}
