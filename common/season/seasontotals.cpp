#include "common/season/seasontotals.h"

#include <atomic>
#include <cstring>

#include "common/season/seasonrecordfields.h"
#include "common/stat/statids.h"
#include "common/stat/statrecordstats.h"
#include "kzlibrary/core/kzsort.h"
#include "common/main/main.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterrecords.h"

namespace {

std::atomic<bool> g_totals_rank_task_running{false};

constexpr SEASON_STAT_FIELD kPlayerTotalsFields[] = {
    {76, 1, 0, 7, false},   {77, 1, 7, 13, false},  {19, 1, 20, 12, false}, {17, 2, 0, 9, false},
    {3, 2, 9, 11, false},   {4, 2, 20, 12, false},  {7, 3, 0, 9, false},    {8, 3, 9, 10, false},
    {60, 3, 19, 13, false}, {1, 4, 0, 10, false},   {2, 4, 10, 11, false},  {15, 4, 21, 11, false},
    {14, 5, 0, 10, false},  {20, 5, 10, 9, false},  {78, 5, 19, 13, false}, {16, 6, 0, 9, false},
    {18, 6, 9, 9, false},   {102, 6, 18, 11, true}, {75, 7, 1, 7, false},
};

constexpr SEASON_STAT_FIELD kTeamTotalsFields[] = {
    {79, 0, 12, 7, false},  {80, 0, 19, 7, false},  {60, 1, 0, 16, false},  {81, 1, 16, 16, false},
    {3, 2, 0, 12, false},   {4, 2, 12, 13, false},  {7, 3, 0, 10, false},   {14, 3, 10, 11, false},
    {1, 3, 21, 11, false},  {2, 4, 0, 12, false},   {186, 4, 12, 16, false}, {8, 5, 0, 12, false},
    {15, 5, 12, 12, false}, {17, 6, 0, 10, false},  {16, 6, 10, 11, false}, {20, 6, 21, 11, false},
    {19, 7, 0, 12, false},  {18, 7, 12, 12, false}, {42, 8, 0, 13, false},  {26, 8, 13, 13, false},
    {72, 9, 0, 13, false},  {33, 9, 13, 14, false},
};

uint32_t TotalsTeamIdOf(const TEAMDATA* team) {
    if (!team) return SEASON_TOTALS_NO_TEAM;
    return team->TeamId > SEASON_TOTALS_NO_TEAM ? SEASON_TOTALS_NO_TEAM : team->TeamId;
}

// Records order by player id, phase, team id: exactly the key word's value
// read with the fields swapped into that order of significance.
uint64_t PlayerTotalsKey(uint32_t player_id, int phase, uint32_t team_id) {
    return static_cast<uint64_t>(player_id) << 32 | static_cast<uint64_t>(phase & 3) << 16 | team_id;
}
uint64_t PlayerTotalsKeyOf(const SEASON_PLAYER_TOTALS& record) {
    return PlayerTotalsKey(record.GetPlayerId(), record.GetPhase(), record.GetTeamId());
}
uint32_t TeamTotalsKey(uint32_t team_id, int phase) { return team_id << 2 | static_cast<uint32_t>(phase & 3); }
uint32_t TeamTotalsKeyOf(const SEASON_TEAM_TOTALS& record) { return TeamTotalsKey(record.GetTeamId(), record.GetPhase()); }

int ComparePlayerTotals(const void* a, const void* b) {
    const uint64_t ka = PlayerTotalsKeyOf(*static_cast<const SEASON_PLAYER_TOTALS*>(a));
    const uint64_t kb = PlayerTotalsKeyOf(*static_cast<const SEASON_PLAYER_TOTALS*>(b));
    return ka < kb ? -1 : ka > kb ? 1 : 0;
}

int CompareTeamTotals(const void* a, const void* b) {
    const uint32_t ka = TeamTotalsKeyOf(*static_cast<const SEASON_TEAM_TOTALS*>(a));
    const uint32_t kb = TeamTotalsKeyOf(*static_cast<const SEASON_TEAM_TOTALS*>(b));
    return ka < kb ? -1 : ka > kb ? 1 : 0;
}

// The main thread keeps off the store while the ranking task works on it.
bool TotalsLookupRefused() { return g_totals_rank_task_running.load() && Main_IsMainThread(); }

template <class RECORD, class KEY_OF, class KEY>
int FindSortedTotals(const RECORD* records, uint32_t count, KEY key, KEY_OF key_of) {
    uint32_t low = 0, high = count;
    while (low < high) {
        const uint32_t middle = (low + high) / 2;
        const KEY k = key_of(records[middle]);
        if (k == key) return static_cast<int>(middle);
        if (k < key)
            low = middle + 1;
        else
            high = middle;
    }
    return -1;
}

}  // namespace

void SeasonTotals_SetRankTaskRunning(bool running) { g_totals_rank_task_running.store(running); }
bool SeasonTotals_IsRankTaskRunning() { return g_totals_rank_task_running.load(); }

float SEASON_PLAYER_TOTALS::GetValue(int stat_id) const {
    if (const SEASON_STAT_FIELD* field = SeasonFields_Find(kPlayerTotalsFields, stat_id))
        return SeasonFields_Read(words, *field);
    return Stat_IsComputed(stat_id) ? Stat_ReadPlayerTotalsStat(this, stat_id) : 0.0f;
}

void SEASON_PLAYER_TOTALS::SetValue(int stat_id, float value) {
    if (const SEASON_STAT_FIELD* field = SeasonFields_Find(kPlayerTotalsFields, stat_id))
        SeasonFields_Write(words, *field, value);
}

void SEASON_PLAYER_TOTALS::Init(const PLAYERDATA* player, const TEAMDATA* team, int phase) {
    if (!player) return;
    std::memset(words, 0, sizeof words);
    words[0] = player->PlayerId | static_cast<uint32_t>(phase & 3) << 16 | TotalsTeamIdOf(team) << 18;
}

float SEASON_TEAM_TOTALS::GetValue(int stat_id) const {
    if (const SEASON_STAT_FIELD* field = SeasonFields_Find(kTeamTotalsFields, stat_id))
        return SeasonFields_Read(words, *field);
    switch (stat_id) {
    case 5: return GetValue(3) - GetValue(7);
    case 6: return GetValue(4) - GetValue(8);
    case 75:
    case 76: return GetValue(80) + GetValue(79);
    case 77: return GetValue(186);
    default: return Stat_IsComputed(stat_id) ? Stat_ReadTeamTotalsStat(this, stat_id) : 0.0f;
    }
}

void SEASON_TEAM_TOTALS::SetValue(int stat_id, float value) {
    if (const SEASON_STAT_FIELD* field = SeasonFields_Find(kTeamTotalsFields, stat_id))
        SeasonFields_Write(words, *field, value);
}

void SEASON_TEAM_TOTALS::Init(const TEAMDATA* team, int phase) {
    if (!team) return;
    // Only the stat fields are zeroed; the unused bits stay as they are.
    const uint32_t unused0 = words[0] & 0xFC000000u;
    for (const SEASON_STAT_FIELD& field : kTeamTotalsFields) SeasonFields_Write(words, field, 0.0f);
    words[0] = unused0 | (words[0] & 0x03FFF000u) | TotalsTeamIdOf(team) | static_cast<uint32_t>(phase & 3) << 10;
}

void SEASON_TOTALS_STORE::Sort() {
    if (!players_sorted && players) {
        KZSort_Shell(players, static_cast<int>(player_count), sizeof(SEASON_PLAYER_TOTALS), ComparePlayerTotals, 0);
        players_sorted = 1;
        std::memset(player_index, 0, sizeof player_index);
        for (uint32_t i = 0; i < player_count; ++i) {
            const SEASON_PLAYER_TOTALS& record = players[i];
            const uint32_t id = record.GetPlayerId();
            if (id < SEASON_TOTALS_INDEXED_PLAYERS && record.GetPhase() < SEASON_TOTALS_PHASES && Roster_FindPlayerById(id))
                player_index[record.GetPhase()][id] = static_cast<uint16_t>(i);
        }
    }
    if (!teams_sorted && teams) {
        KZSort_Shell(teams, static_cast<int>(team_count), sizeof(SEASON_TEAM_TOTALS), CompareTeamTotals, 0);
        teams_sorted = 1;
        std::memset(team_index, 0, sizeof team_index);
        for (uint32_t i = 0; i < team_count; ++i) {
            const SEASON_TEAM_TOTALS& record = teams[i];
            const uint32_t id = record.GetTeamId();
            if (id < SEASON_TOTALS_INDEXED_TEAMS && record.GetPhase() < SEASON_TOTALS_PHASES && Roster_FindTeamById(id))
                team_index[record.GetPhase()][id] = static_cast<uint16_t>(i);
        }
    }
}

SEASON_PLAYER_TOTALS* SEASON_TOTALS_STORE::FindPlayer(const PLAYERDATA* player, const TEAMDATA* team, int phase) {
    if (!player || !players || TotalsLookupRefused()) return nullptr;
    Sort();
    const uint32_t id = player->PlayerId;
    if (id < SEASON_TOTALS_INDEXED_PLAYERS && phase >= 0 && phase < SEASON_TOTALS_PHASES && player_index[phase][id] != 0)
        return &players[player_index[phase][id]];
    const int found = FindSortedTotals(players, player_count, PlayerTotalsKey(id, phase, TotalsTeamIdOf(team)),
                                       PlayerTotalsKeyOf);
    if (found >= 0) return &players[found];
    if (player_count >= player_capacity) return nullptr;
    // The appended record carries the player's current team, whichever team
    // the lookup named: the store files a player's games under his team of the day.
    SEASON_PLAYER_TOTALS* record = &players[player_count++];
    record->Init(player, player->Team, phase);
    players_sorted = 0;
    return record;
}

SEASON_TEAM_TOTALS* SEASON_TOTALS_STORE::FindTeam(const TEAMDATA* team, int phase) {
    if (!team || !teams || TotalsLookupRefused()) return nullptr;
    Sort();
    const uint32_t id = TotalsTeamIdOf(team);
    if (id < SEASON_TOTALS_INDEXED_TEAMS && phase >= 0 && phase < SEASON_TOTALS_PHASES && team_index[phase][id] != 0)
        return &teams[team_index[phase][id]];
    const int found = FindSortedTotals(teams, team_count, TeamTotalsKey(id, phase), TeamTotalsKeyOf);
    if (found >= 0) return &teams[found];
    if (team_count >= team_capacity) return nullptr;
    SEASON_TEAM_TOTALS* record = &teams[team_count++];
    std::memset(record, 0, sizeof *record);
    record->Init(team, phase);
    teams_sorted = 0;
    return record;
}

void SEASON_TOTALS_STORE::Clear() {
    if (players) std::memset(players, 0, sizeof(SEASON_PLAYER_TOTALS) * player_capacity);
    if (teams) std::memset(teams, 0, sizeof(SEASON_TEAM_TOTALS) * team_capacity);
    player_count = team_count = 0;
    players_sorted = teams_sorted = 1;
}
