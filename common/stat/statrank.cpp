#include "common/stat/statrank.h"

#include <cmath>
#include <initializer_list>
#include <cstring>

#include "common/conversation/gamestate.h"
#include "common/stat/statavailability.h"
#include "common/stat/statkeywords.h"
#include "common/stat/statquery.h"
#include "common/stat/statrank_storage.h"
#include "common/stat/statreaders.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterlists.h"
#include "qbl/roster/rosterrecords.h"
#include "qbl/roster/team.h"

namespace {

struct STAT_RANK_CATEGORY_INFO {
    STAT_ID Stat;
    bool Ascending;
};

constexpr STAT_RANK_CATEGORY_INFO kStatRankCategories[STAT_RANK_CATEGORIES] = {
    {79, false},  {80, false},  {208, true},  {123, false}, {130, false}, {127, true},  {126, false}, {131, false},
    {132, false}, {118, false}, {116, false}, {115, false}, {224, true},  {220, true},  {42, false},  {1, false},
    {2, false},   {169, false}, {4, false},   {7, false},   {172, false}, {26, false},  {72, false},  {171, false},
    {129, false}, {128, false}, {221, false}, {205, false}, {181, false}, {154, false}, {14, false},  {114, false},
    {16, false},  {17, false},  {18, true},   {19, false},  {20, true},   {60, false},  {81, true},   {202, false},
    {203, false}, {204, false}, {198, false}, {175, true},  {133, true},  {157, true},
};

constexpr STAT_SCOPE kStatRankScopes[STAT_RANK_SCOPES] = {20, 21, 24, 34, 36, 42, 43, 12, 48};

constexpr uint32_t kStatRankIndexMask = 0xFFF;

int StatRank_EntryIndex(uint32_t entry) { return static_cast<int>(entry & kStatRankIndexMask); }
int32_t StatRank_EntryKey(uint32_t entry) { return static_cast<int32_t>(entry) >> 12; }
uint32_t StatRank_MakeEntry(uint32_t roster_index, int32_t key) {
    return ((roster_index + 1) & kStatRankIndexMask) | (static_cast<uint32_t>(key) << 12);
}

PLAYERDATA* StatRank_EntryPlayer(uint32_t entry) {
    const int index = StatRank_EntryIndex(entry);
    return index == 0 ? nullptr : Roster_GetPlayerByIndex(index - 1);
}
TEAMDATA* StatRank_EntryTeam(uint32_t entry) {
    const int index = StatRank_EntryIndex(entry);
    return index == 0 ? nullptr : Roster_GetTeamByIndex(index - 1);
}

bool StatRank_IsValidCategory(int category) { return category >= 0 && category < STAT_RANK_CATEGORIES; }
bool StatRank_IsValidRankScope(int rank_scope) { return rank_scope >= 0 && rank_scope < STAT_RANK_SCOPES; }

// Inserts an entity named by its roster index into a list ordered by key in
// the stat's order. An entity already listed is left as it is; a walk ends
// at an entry whose roster record no longer exists.
template <class LOOKUP>
void StatRank_InsertEntry(uint32_t* list, int capacity, int category, uint32_t roster_index, float value,
                          LOOKUP exists) {
    const int32_t key = StatRank_QuantizeValue(kStatRankCategories[category].Stat, value);
    const bool ascending = kStatRankCategories[category].Ascending;
    int i = 0;
    for (; i < capacity; ++i) {
        const uint32_t entry = list[i];
        if (StatRank_EntryIndex(entry) == 0 || !exists(entry)) break;
        if (static_cast<uint32_t>(StatRank_EntryIndex(entry)) == ((roster_index + 1) & kStatRankIndexMask)) return;
        const int32_t listed = StatRank_EntryKey(entry);
        if (ascending ? key < listed : listed < key) {
            std::memmove(&list[i + 1], &list[i], sizeof(uint32_t) * static_cast<size_t>(capacity - 1 - i));
            break;
        }
    }
    if (i >= capacity) return;
    list[i] = StatRank_MakeEntry(roster_index, key);
}

// The tie-sharing rank of the entity whose record `matches`.
template <class MATCH>
int StatRank_FindRank(const uint32_t* list, int count, MATCH matches) {
    for (int i = 0; i < count; ++i) {
        if (StatRank_EntryIndex(list[i]) == 0 || !matches(list[i])) continue;
        int shared = 0;
        while (shared < i && StatRank_EntryKey(list[i - shared - 1]) == StatRank_EntryKey(list[i])) ++shared;
        return i - shared + 1;
    }
    return 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Lookups

STAT_ID StatRank_GetCategoryStat(int category) {
    return StatRank_IsValidCategory(category) ? kStatRankCategories[category].Stat : 0;
}
bool StatRank_IsAscending(int category) {
    return StatRank_IsValidCategory(category) && kStatRankCategories[category].Ascending;
}
int StatRank_FindCategory(STAT_ID stat) {
    const STAT_ID id = Stat_ResolveId(stat);
    for (int c = 0; c < STAT_RANK_CATEGORIES; ++c)
        if (kStatRankCategories[c].Stat == id) return c;
    return 0;
}
STAT_SCOPE StatRank_GetRankScope(int rank_scope) {
    return StatRank_IsValidRankScope(rank_scope) ? kStatRankScopes[rank_scope] : 0;
}
bool StatRank_IsListedTeam(const TEAMDATA* team) {
    return team && (Team_GetDivision(team) <= 5 || Team_GetKind(team) == 3);
}

int StatRank_TeamPlayerCount(const TEAMDATA* team) {
    return team->RosterCount < STAT_RANK_PLAYER_PLACES ? team->RosterCount : STAT_RANK_PLAYER_PLACES;
}

int StatRank_FindRankScope(STAT_SCOPE scope) {
    for (int j = 0; j < STAT_RANK_SCOPES; ++j)
        if (kStatRankScopes[j] == scope) return j;
    return 0;
}

int32_t StatRank_QuantizeValue(STAT_ID stat, float value) {
    constexpr float kCap = 524287.0f;
    // Keys keep 20 bits; limiting to the int range first keeps huge values
    // from overflowing the conversion.
    auto to_key = [](double scaled) {
        if (std::isnan(scaled)) return 0;
        if (scaled <= static_cast<double>(INT32_MIN)) return INT32_MIN;
        if (scaled >= static_cast<double>(INT32_MAX)) return INT32_MAX;
        return static_cast<int32_t>(scaled);
    };
    const float capped = value >= kCap ? kCap : value;
    switch (Stat_GetValueClass(stat)) {
        case STAT_CLASS_COUNT: return to_key(std::trunc(static_cast<double>(value)));
        case STAT_CLASS_HUNDREDTHS: return to_key(std::nearbyint(static_cast<double>(capped * 100.0f)));
        case STAT_CLASS_THOUSANDTHS: return to_key(std::nearbyint(static_cast<double>(capped * 1000.0f)));
        case STAT_CLASS_FRACTION: return to_key(std::nearbyint(static_cast<double>(value * 16384.0f)));
        default: return 0;
    }
}

// ---------------------------------------------------------------------------
// Lists

void StatRank_InsertPlayer(uint32_t* list, int capacity, int category, const PLAYERDATA* player, float value) {
    if (!player || !StatRank_IsValidCategory(category)) return;
    StatRank_InsertEntry(list, capacity, category, Roster_GetPlayerIndex(player), value,
                         [](uint32_t entry) { return StatRank_EntryPlayer(entry) != nullptr; });
}

void StatRank_InsertTeam(uint32_t* list, int capacity, int category, const TEAMDATA* team, float value) {
    if (!team || !StatRank_IsValidCategory(category)) return;
    if (value == 0.0f && !kStatRankCategories[category].Ascending) return;
    StatRank_InsertEntry(list, capacity, category, Roster_GetTeamIndex(team), value,
                         [](uint32_t entry) { return StatRank_EntryTeam(entry) != nullptr; });
}

int StatRank_FindPlayerRank(const uint32_t* list, int count, const PLAYERDATA* player) {
    if (!player) return 0;
    return StatRank_FindRank(list, count, [player](uint32_t entry) {
        const PLAYERDATA* listed = StatRank_EntryPlayer(entry);
        return listed && listed->PlayerId == player->PlayerId;
    });
}

int StatRank_FindTeamRank(const uint32_t* list, int count, const TEAMDATA* team) {
    if (!team) return 0;
    return StatRank_FindRank(list, count, [team](uint32_t entry) {
        const TEAMDATA* listed = StatRank_EntryTeam(entry);
        return listed && Team_GetTeamId(listed) == Team_GetTeamId(team);
    });
}

namespace {

int StatRank_FindTeamPlaceInList(const uint32_t* list, int count, const TEAMDATA* team) {
    for (int i = 0; i < count; ++i) {
        const TEAMDATA* listed = StatRank_EntryTeam(list[i]);
        if (listed && team && Team_GetTeamId(listed) == Team_GetTeamId(team)) return i + 1;
    }
    return 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Reading

namespace {

bool StatRank_IsPlayerSlotReadable(int category, int slot) {
    if (!StatRank_IsValidCategory(category) || slot < 0 || slot >= STAT_RANK_PLAYER_SLOTS) return false;
    const STAT_RANK_CATEGORY& record = StatRankStorage_Category(category);
    return record.State == STAT_RANK_STATE_COMPLETE ||
           (record.State >= STAT_RANK_STATE_BUILDING && record.PlayerSlots[slot].State == STAT_RANK_STATE_COMPLETE);
}
bool StatRank_IsTeamSlotReadable(int category, int slot) {
    if (!StatRank_IsValidCategory(category) || slot < 0 || slot >= STAT_RANK_TEAM_SLOTS) return false;
    const STAT_RANK_CATEGORY& record = StatRankStorage_Category(category);
    return record.State == STAT_RANK_STATE_COMPLETE ||
           (record.State >= STAT_RANK_STATE_BUILDING && record.TeamSlots[slot].State == STAT_RANK_STATE_COMPLETE);
}

const uint32_t* StatRank_ReadablePlayerList(int slot, int category, int rank_scope, int group) {
    if (!StatRank_IsPlayerSlotReadable(category, slot) || !StatRank_IsValidRankScope(rank_scope)) return nullptr;
    if (group < 0 || group >= STAT_RANK_GROUPS) return nullptr;
    return StatRankStorage_PlayerList(StatRankStorage_Category(category), slot, rank_scope, group);
}
const uint32_t* StatRank_ReadableTeamList(int slot, int category, int rank_scope) {
    if (!StatRank_IsTeamSlotReadable(category, slot) || !StatRank_IsValidRankScope(rank_scope)) return nullptr;
    return StatRankStorage_TeamList(StatRankStorage_Category(category), slot, rank_scope);
}

// Slots of the boards by selector: 0 league, 1 own conference, 2 own
// division (teams only).
bool StatRank_GetPlayerRankSlot(int* slot, const TEAMDATA* team, int selector) {
    if (selector == 0) return *slot = 0, true;
    const int conference = Team_GetConference(team);
    if (selector != 1 || conference < 0 || conference > 1) return false;
    return *slot = 1 + conference, true;
}
bool StatRank_GetTeamRankSlot(int* slot, const TEAMDATA* team, int selector) {
    if (selector != 2) return StatRank_GetPlayerRankSlot(slot, team, selector);
    const int division = Team_GetDivision(team);
    if (division < 0 || division > 5) return false;
    return *slot = 3 + division, true;
}

}  // namespace

bool StatRank_IsValidPlace(int place) { return place >= 1 && place <= STAT_RANK_PLAYER_PLACES; }

PLAYERDATA* StatRank_GetPlayerAt(int place, int slot, int category, int rank_scope, int group) {
    const uint32_t* list = StatRank_ReadablePlayerList(slot, category, rank_scope, group);
    if (!list || !StatRank_IsValidPlace(place)) return nullptr;
    return StatRank_EntryPlayer(list[place - 1]);
}
PLAYERDATA* StatRank_GetPlayerAtRow(int place, int slot, int category, int rank_scope, int group) {
    return StatRank_GetPlayerAt(place, slot, category, rank_scope, group);
}

TEAMDATA* StatRank_GetTeamAt(int place, int slot, int category, int rank_scope) {
    const uint32_t* list = StatRank_ReadableTeamList(slot, category, rank_scope);
    if (!list || place < 1 || place > STAT_RANK_TEAM_PLACES) return nullptr;
    return StatRank_EntryTeam(list[place - 1]);
}

bool StatRank_HasLeader(int slot, int category, int rank_scope, int group) {
    const uint32_t* list = StatRank_ReadablePlayerList(slot, category, rank_scope, group);
    return list && StatRank_EntryPlayer(list[0]) != nullptr;
}

int StatRank_GetPlayerRankInSlot(const PLAYERDATA* player, int slot, int category, int rank_scope, int group) {
    const uint32_t* list = StatRank_ReadablePlayerList(slot, category, rank_scope, group);
    return list ? StatRank_FindPlayerRank(list, STAT_RANK_PLAYER_PLACES, player) : 0;
}

int StatRank_GetTeamRankInSlot(const TEAMDATA* team, int slot, int category, int rank_scope) {
    const uint32_t* list = StatRank_ReadableTeamList(slot, category, rank_scope);
    return list ? StatRank_FindTeamRank(list, STAT_RANK_TEAM_PLACES, team) : 0;
}

int StatRank_GetPlayerRank(const PLAYERDATA* player, int selector, int category, int rank_scope, int group) {
    int slot = 0;
    if (!player || !StatRank_IsCategoryReady(category) || !StatRank_GetPlayerRankSlot(&slot, player->Team, selector))
        return 0;
    return StatRank_GetPlayerRankInSlot(player, slot, category, rank_scope, group);
}

int StatRank_GetTeamRank(const TEAMDATA* team, int selector, int category, int rank_scope) {
    int slot = 0;
    if (!team || !StatRank_IsCategoryReady(category) || !StatRank_GetTeamRankSlot(&slot, team, selector)) return 0;
    return StatRank_GetTeamRankInSlot(team, slot, category, rank_scope);
}

int StatRank_GetTeamPlace(const TEAMDATA* team, int selector, int category, int rank_scope) {
    int slot = 0;
    if (!team || !StatRank_IsCategoryReady(category) || !StatRank_GetTeamRankSlot(&slot, team, selector)) return 0;
    const uint32_t* list = StatRank_ReadableTeamList(slot, category, rank_scope);
    return list ? StatRank_FindTeamPlaceInList(list, STAT_RANK_TEAM_PLACES, team) : 0;
}

bool StatRank_IsTeamRankShared(const TEAMDATA* team, int slot, int category, int rank_scope) {
    const int rank = StatRank_GetTeamRankInSlot(team, slot, category, rank_scope);
    if (rank == 0) return false;
    for (int place = rank; place <= STAT_RANK_TEAM_PLACES; ++place) {
        const TEAMDATA* other = StatRank_GetTeamAt(place, slot, category, rank_scope);
        if (!other) break;
        const int other_rank = StatRank_GetTeamRankInSlot(other, slot, category, rank_scope);
        if (other != team) return other_rank == rank;
        if (other_rank != rank) break;
    }
    return false;
}

// ---------------------------------------------------------------------------
// On-demand ranks among a team's players

namespace {

void StatRank_BuildTeamPlayerList(uint32_t* list, const TEAMDATA* team, int category, STAT_SCOPE scope) {
    const int count = StatRank_TeamPlayerCount(team);
    const STAT_ID stat = StatRank_GetCategoryStat(category);
    for (int p = 0; p < count; ++p)
        StatRank_InsertPlayer(list, count, category, team->Roster[p], Stat_GetPlayerStat(team->Roster[p], stat, scope, 0));
}

}  // namespace

PLAYERDATA* StatRank_GetTeamPlayerAt(int place, const TEAMDATA* team, int category, STAT_SCOPE scope) {
    if (!team || place < 0 || place >= STAT_RANK_PLAYER_PLACES || !StatRank_IsValidCategory(category)) return nullptr;
    uint32_t list[STAT_RANK_PLAYER_PLACES] = {};
    StatRank_BuildTeamPlayerList(list, team, category, scope);
    return StatRank_EntryPlayer(list[place]);
}

int StatRank_GetRankInTeam(const PLAYERDATA* player, const TEAMDATA* team, int category, STAT_SCOPE scope) {
    if (!team || !StatRank_IsValidCategory(category)) return 0;
    uint32_t list[STAT_RANK_PLAYER_PLACES] = {};
    StatRank_BuildTeamPlayerList(list, team, category, scope);
    return StatRank_FindPlayerRank(list, STAT_RANK_PLAYER_PLACES, player);
}

// ---------------------------------------------------------------------------
// Ranks around the current game

namespace {

bool StatRank_IsGameTeam(const TEAMDATA* team) {
    return team && (team == Game_GetHomeTeam() || team == Game_GetAwayTeam());
}

bool StatRank_IsPlayerInGame(const PLAYERDATA* player) {
    const TEAMDATA* team = player ? player->Team : nullptr;
    if (!StatRank_IsGameTeam(team)) return false;
    for (int p = 0; p < team->RosterCount; ++p)
        if (team->Roster[p] == player) return true;
    return false;
}

}  // namespace

int StatRank_GetRankInGame(const PLAYERDATA* player, int category) {
    if (!StatRank_IsValidCategory(category)) return 0;
    uint32_t list[2 * STAT_RANK_PLAYER_PLACES] = {};
    const STAT_ID stat = StatRank_GetCategoryStat(category);
    for (const TEAMDATA* team : {Game_GetHomeTeam(), Game_GetAwayTeam()}) {
        if (!team) continue;
        for (int p = 0; p < StatRank_TeamPlayerCount(team); ++p)
            StatRank_InsertPlayer(list, 2 * STAT_RANK_PLAYER_PLACES, category, team->Roster[p],
                                  Stat_GetPlayerStat(team->Roster[p], stat, STAT_SCOPE_CURRENT_GAME, 0));
    }
    return StatRank_FindPlayerRank(list, 2 * STAT_RANK_PLAYER_PLACES, player);
}

int StatRank_GetRank(const PLAYERDATA* player, const TEAMDATA* team, int selector, int rank_scope, int category,
                     int group, bool is_player, bool in_current_game) {
    int slot = 0;
    if (is_player) {
        if (in_current_game) return StatRank_GetPlayerRank(player, selector, category, rank_scope, group);
        if (!player || !StatRank_GetPlayerRankSlot(&slot, team, selector)) return 0;
        return StatRank_GetPlayerRankInSlot(player, slot, category, rank_scope, group);
    }
    if (in_current_game) return StatRank_GetTeamRank(team, selector, category, rank_scope);
    if (!team || !StatRank_GetTeamRankSlot(&slot, team, selector)) return 0;
    return StatRank_GetTeamRankInSlot(team, slot, category, rank_scope);
}

int StatRank_Query(const STAT_RANK_QUERY* query) {
    static constexpr STAT_SCOPE kChoiceScopes[] = {0, 22, 19, 21, 24, 34, 36, 42, 43, 12, 48};
    static constexpr int kChoiceRankScopes[] = {0, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    if (!query || (!query->Player && !query->Team)) return 0;
    for (const TEAMDATA* game_team : {Game_GetHomeTeam(), Game_GetAwayTeam()})
        if (game_team && !StatRank_IsListedTeam(game_team)) return 0;
    if (query->ScopeChoice < 0 || query->ScopeChoice > 10) return 0;
    const STAT_SCOPE scope = kChoiceScopes[query->ScopeChoice];
    const int rank_scope = query->ScopeChoice == 1 ? StatRank_FindRankScope(22) : kChoiceRankScopes[query->ScopeChoice];
    const bool is_player = query->Player != nullptr;
    const TEAMDATA* team = is_player ? query->Player->Team : query->Team;
    const bool in_game = is_player ? StatRank_IsPlayerInGame(query->Player) : StatRank_IsGameTeam(query->Team);
    switch (query->Level) {
        case 0: return is_player ? StatRank_GetRankInTeam(query->Player, team, query->Category, scope) : 0;
        case 1: {
            if (!in_game) return 0;
            if (is_player) return StatRank_GetRankInGame(query->Player, query->Category);
            const TEAMDATA* other = query->Team == Game_GetHomeTeam() ? Game_GetAwayTeam() : Game_GetHomeTeam();
            const STAT_ID stat = StatRank_GetCategoryStat(query->Category);
            return Stat_GetTeamStat(query->Team, stat, 0, 0) >= Stat_GetTeamStat(other, stat, 0, 0) ? 1 : 2;
        }
        case 2:
        case 3:
        case 4:
            return StatRank_GetRank(query->Player, team, 4 - query->Level, rank_scope, query->Category, query->Group,
                                    is_player, in_game);
        default: return 0;
    }
}
