#include "qbl/roster/rankings.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <vector>

#include "common/season/seasonqueries.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/report/kzdebugmessage.h"
#include "kzlibrary/thread/kzticks.h"
#include "qbl/coaching/matchupanalysis.h"
#include "qbl/franchise/franchise.h"
#include "qbl/gamemodes/careermode.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/grades.h"
#include "qbl/roster/player.h"
#include "qbl/roster/ratings.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterlists.h"
#include "qbl/roster/team.h"
#include "qbl/roster/teamratings.h"

namespace {

constexpr uint16_t kNoSlot = 0xFFFF;
constexpr int kScopeSeason = 19;
constexpr int kFullRosterBit = 9;
constexpr int kLevels = 13;
constexpr int kRankingNoPosition = 5;

constexpr int kValueThresholds[6] = {0, 50, 60, 70, 80, 90};
constexpr float kRankFractions[6] = {3072.0f, 0.3857f, 0.2571f, 0.15f, 0.0642f, 0.0214f};
constexpr int kTeamRankThresholds[6] = {30, 25, 18, 12, 7, 3};

// What the scouting level lets a restricted report show.
constexpr int kShowsRatingValues[kLevels] = {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1};
constexpr int kShowsStatTiers[kLevels] = {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
constexpr int kUsesPer36[kLevels] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1};
constexpr int kPlayerStrengths[kLevels] = {1, 1, 2, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6};
constexpr int kPlayerWeaknesses[kLevels] = {1, 1, 1, 2, 2, 2, 3, 3, 4, 4, 5, 5, 6};
constexpr int kTeamStrengthsOrWeaknesses[kLevels] = {1, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6};

// Which low ratings count as a weakness for a position (row 5: no position).
constexpr uint8_t kWeaknessRelevance[6][RANKED_RATING_COUNT] = {
    {1, 1, 1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 1}, {1, 1, 1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 1},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1}, {1, 0, 0, 1, 0, 0, 1, 1, 1, 0, 1, 1, 1, 1},
    {1, 0, 0, 1, 0, 0, 1, 1, 1, 0, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
};

struct RANKED_STAT {
    int StatId;
    bool Per36;
    int FirstShownId, SecondShownId;
};
constexpr RANKED_STAT kRankedStats[RANKED_STAT_COUNT] = {
    {123, true, 123, 0},  {119, false, 168, 115}, {121, false, 172, 118}, {120, false, 170, 116}, {130, true, 130, 0},
    {129, true, 129, 0},  {128, true, 128, 0},    {126, true, 126, 0},    {131, true, 131, 0},    {132, true, 132, 0},
    {133, true, 133, 0},  {127, true, 127, 0},    {134, false, 134, 0},   {154, false, 154, 0},   {181, false, 181, 0},
    {148, false, 148, 0}, {153, true, 153, 0},    {150, false, 150, 0},   {203, false, 203, 0},   {202, false, 202, 0},
};

struct TEAM_STAT {
    int StatId;
    int FirstShownId, SecondShownId;
};
constexpr TEAM_STAT kTeamStats[TEAM_RANKED_STAT_COUNT + 1] = {
    {0, 0, 0},       {123, 123, 0}, {224, 224, 0}, {119, 168, 115}, {121, 172, 118},
    {120, 170, 116}, {130, 130, 0}, {129, 129, 0}, {128, 128, 0},   {126, 126, 0},
    {131, 131, 0},   {132, 132, 0}, {133, 133, 0}, {127, 127, 0},   {125, 125, 0},
};
constexpr float kTeamRatingScale[16][2] = {{64, 84}, {57, 80}, {64, 81}, {56, 80}, {62, 80}, {52, 75},
                                           {54, 70}, {63, 81}, {51, 71}, {62, 81}, {57, 75}, {47, 71},
                                           {53, 80}, {57, 80}, {71, 92}, {69, 88}};

// The engine's Shell sort: gaps halving from n / 2; equal keys keep the
// order this sort leaves them in, which ranks and reports rely on.
template <class T, class BEFORE>
void ShellSort(T* items, int count, BEFORE before) {
    for (int gap = count / 2; gap > 0; gap /= 2)
        for (int i = gap; i < count; ++i) {
            T item = items[i];
            int j = i;
            for (; j >= gap && before(item, items[j - gap]); j -= gap) items[j] = items[j - gap];
            items[j] = item;
        }
}

struct SLOT_VALUE {
    int32_t Slot;
    float Value;
};

// One report row: a rating or stat with its league and position figures.
struct REPORT_ROW {
    int32_t Valid;
    int32_t Index;
    int32_t League;
    int32_t Position;
};

enum CACHE_CONTENT : int { CACHE_NOTHING = 0, CACHE_RATINGS = 1, CACHE_STATS = 2 };

struct REPORT_CACHE {
    uint16_t PlayerId;
    REPORT_ROW Stats[RANKED_STAT_COUNT];
    float MinutesPerGame;
    REPORT_ROW Ratings[RANKED_RATING_COUNT];
    int32_t View;
    int32_t Content;
};

struct TEAM_REPORT_CACHE {
    int32_t TeamIndex;
    REPORT_ROW Stats[TEAM_RANKED_STAT_COUNT];
    REPORT_ROW Ratings[TEAM_RANKED_RATING_COUNT];
};

struct RANKINGS_STATE {
    bool Built = false;
    RANKING_STORAGE* Storage = nullptr;
    bool RatingDirty = true;
    bool StatDirty = true;
    bool TeamDirty = true;
    int ScoutingTeamIndex = -1;
    REPORT_CACHE Cache = {kNoSlot, {}, 0.0f, {}, 0, 0};
    TEAM_REPORT_CACHE TeamCache = {-1, {}, {}};
};
RANKINGS_STATE g_rankings;

void ResetCache() {
    std::memset(&g_rankings.Cache, 0, sizeof g_rankings.Cache);
    g_rankings.Cache.PlayerId = kNoSlot;
}

int ClampedPosition(const PLAYERDATA* player) { return std::clamp(Player_GetPosition(player), 0, 4); }

bool IsRestricted() { return GameMode_GetKind() == GAMEMODE_FRANCHISE && g_rankings.ScoutingTeamIndex != -1; }

int Level() { return std::clamp(Rankings_GetScoutingLevel(), 0, kLevels - 1); }

// --- The ranked set.

template <class VISIT>
void ForEachRankedPlayer(VISIT visit) {
    int visited = 0;
    auto take = [&](PLAYERDATA* player) {
        // The arrays hold 3,072 players; a larger set ranks its first 3,072.
        if (player && visited < RANKING_CAPACITY) visit(player, visited++);
    };
    if (GameMode_GetKind() == GAMEMODE_CARDSQUADMODE) {
        for (uint32_t i = 0; i < Roster_GetPlayerCount(); ++i)
            if (Player_IsInFullRosterRanking(Roster_GetPlayerByIndex(i))) take(Roster_GetPlayerByIndex(i));
        return;
    }
    for (int t = 0; t < RANKING_TEAMS; ++t) {
        const TEAMDATA* team = GameMode_GetTeam(t);
        if (!team) continue;
        for (int i = 0; i < team->RosterCount && i < TEAM_ROSTER_SLOTS; ++i) take(team->Roster[i]);
    }
    for (int i = 0; i < Roster_GetPlayerListCount(); ++i) {
        PLAYERDATA* player = Roster_GetPlayerListEntry(i);
        if (player && Player_IsInUse(player)) take(player);
    }
    if (GameMode_GetKind() == GAMEMODE_CAREERMODE) {
        PLAYERDATA* career = CareerMode_GetPlayerData();
        if (career && !Player_IsInUse(career)) take(career);
    }
}

std::vector<PLAYERDATA*> RankedPlayers() {
    std::vector<PLAYERDATA*> players;
    ForEachRankedPlayer([&](PLAYERDATA* player, int) { players.push_back(player); });
    // A player who joined the set since the slots were handed out waits for
    // the next initialisation.
    players.resize(std::min<size_t>(players.size(), g_rankings.Storage->RankedCount));
    return players;
}

void ClearSlots() {
    for (uint32_t i = 0; i < Roster_GetPlayerCount(); ++i) Roster_GetPlayerByIndex(i)->RankingSlot = kNoSlot;
}

// --- Building.

void Qualify(const std::vector<PLAYERDATA*>& players, int scope) {
    for (size_t slot = 0; slot < players.size(); ++slot) {
        PLAYER_RANKING_RECORD& record = g_rankings.Storage->League[slot];
        record.Flags &= ~PLAYER_RANKING_QUALIFIED;
        if (Stat_GetPlayerStat(players[slot], RANKING_STAT_GAMES, scope, 0) < 5.0f) continue;
        record.MinutesPerGame = Stat_GetPlayerStat(players[slot], RANKING_STAT_MINUTES, scope, 0);
        if (record.MinutesPerGame >= 10.0f) record.Flags |= PLAYER_RANKING_QUALIFIED;
    }
}

void RankStat(const std::vector<PLAYERDATA*>& players, std::vector<SLOT_VALUE>& work, int k, int scope, bool per36) {
    RANKING_STORAGE& storage = *g_rankings.Storage;
    const int n = static_cast<int>(players.size());
    if ((k == 13 || k == 18 || k == 19) && scope != kScopeSeason) {
        for (int slot = 0; slot < n; ++slot) storage.League[slot].Valid[k] = 0;
        return;
    }
    const bool ascending = Rankings_IsAscendingStat(k);
    const float worst = ascending ? FLT_MAX : -FLT_MAX;
    for (int slot = 0; slot < n; ++slot) {
        PLAYER_RANKING_RECORD& record = storage.League[slot];
        const bool qualified = record.Flags & PLAYER_RANKING_QUALIFIED;
        const bool usable = qualified && !(Rankings_IsTeamDependentStat(k) && !players[slot]->Team);
        float value = worst;
        if (usable) {
            value = Stat_GetPlayerStat(players[slot], kRankedStats[k].StatId, scope, 0);
            if (per36 && kRankedStats[k].Per36 && record.MinutesPerGame > 0.0f) value *= 36.0f / record.MinutesPerGame;
        }
        record.Valid[k] = usable ? 1 : 0;
        work[slot] = {slot, value};
    }
    ShellSort(work.data(), n, [&](const SLOT_VALUE& a, const SLOT_VALUE& b) {
        return ascending ? a.Value < b.Value : a.Value > b.Value;
    });
    int position_count[RANKING_POSITIONS] = {};
    int last_rank = 0;
    for (int l = 0; l < n; ++l) {
        const int slot = work[l].Slot;
        if (!storage.League[slot].Valid[k]) continue;
        last_rank = (l > 0 && work[l].Value == work[l - 1].Value) ? last_rank : l + 1;
        storage.League[slot].Rank[k] = last_rank;
        storage.Position[slot].Rank[k] = ++position_count[ClampedPosition(players[slot])];
    }
}

int TierFor(float value, int rank, int count) {
    const int value_tier = Rankings_GetValueTier(value);
    if (GameMode_GetKind() == GAMEMODE_CARDSQUADMODE) return value_tier;
    return Rankings_CombineTiers(value_tier, Rankings_GetRankTier(rank, count));
}

void RankRating(const std::vector<PLAYERDATA*>& players, std::vector<SLOT_VALUE>& work, int j) {
    RANKING_STORAGE& storage = *g_rankings.Storage;
    const int n = static_cast<int>(players.size());
    for (int slot = 0; slot < n; ++slot) work[slot] = {slot, Player_GetCompositeRating(players[slot], j, 0)};
    ShellSort(work.data(), n, [](const SLOT_VALUE& a, const SLOT_VALUE& b) { return a.Value > b.Value; });
    int position_count[RANKING_POSITIONS] = {};
    int last_rank = 0;
    for (int l = 0; l < n; ++l) {
        const int slot = work[l].Slot;
        last_rank = (l > 0 && work[l].Value == work[l - 1].Value) ? last_rank : l + 1;
        storage.League[slot].Tier[j] = TierFor(work[l].Value, last_rank, n);
        const int position = ClampedPosition(players[slot]);
        const int place = ++position_count[position];
        storage.Position[slot].Tier[j] = TierFor(work[l].Value, place, storage.PositionCounts[position]);
    }
}

// --- The one-player report cache.

bool RankedSlotOf(const PLAYERDATA* player, int* slot) {
    if (!g_rankings.Built || player->RankingSlot == kNoSlot) return false;
    *slot = player->RankingSlot;
    return *slot < g_rankings.Storage->RankedCount;
}

// Fills the rating rows for the view; false when the player has no ranking.
bool FillRatingCache(const PLAYERDATA* player, int view) {
    if (!g_rankings.Built) return false;
    bool stale = false;
    if (g_rankings.RatingDirty) {
        Rankings_BuildPlayerRankings(0, 1, kScopeSeason);
        stale = true;
    }
    REPORT_CACHE& cache = g_rankings.Cache;
    if (!stale && cache.PlayerId == player->PlayerId && cache.View == view && (cache.Content & CACHE_RATINGS))
        return true;
    int slot = 0;
    if (!RankedSlotOf(player, &slot)) return false;
    ResetCache();
    for (int j = 0; j < RANKED_RATING_COUNT; ++j)
        cache.Ratings[j] = {1, j, g_rankings.Storage->League[slot].Tier[j], g_rankings.Storage->Position[slot].Tier[j]};
    ShellSort(cache.Ratings, RANKED_RATING_COUNT, [view](const REPORT_ROW& a, const REPORT_ROW& b) {
        return view ? a.Position > b.Position : a.League > b.League;
    });
    cache.View = view;
    cache.Content = CACHE_RATINGS;
    cache.PlayerId = player->PlayerId;
    return true;
}

bool FillStatCache(const PLAYERDATA* player) {
    if (!g_rankings.Built) return false;
    bool stale = false;
    if (g_rankings.StatDirty) {
        Rankings_BuildPlayerRankings(0, 2, kScopeSeason);
        stale = true;
    }
    REPORT_CACHE& cache = g_rankings.Cache;
    const int view = cache.View;
    if (!stale && cache.PlayerId == player->PlayerId && (cache.Content & CACHE_STATS)) return true;
    int slot = 0;
    if (!RankedSlotOf(player, &slot)) return false;
    ResetCache();
    const PLAYER_RANKING_RECORD& league = g_rankings.Storage->League[slot];
    for (int k = 0; k < RANKED_STAT_COUNT; ++k)
        cache.Stats[k] = {league.Valid[k], k, league.Rank[k], g_rankings.Storage->Position[slot].Rank[k]};
    if (league.Flags & PLAYER_RANKING_QUALIFIED)
        ShellSort(cache.Stats, RANKED_STAT_COUNT, [view](const REPORT_ROW& a, const REPORT_ROW& b) {
            return view ? a.Position < b.Position : a.League < b.League;
        });
    cache.MinutesPerGame = league.MinutesPerGame;
    cache.View = view;
    cache.Content = CACHE_STATS;
    cache.PlayerId = player->PlayerId;
    return true;
}

void FillRatingEntry(RATING_REPORT_ENTRY* entry, const PLAYERDATA* player, const REPORT_ROW& row, bool tiers_only) {
    entry->Shown = 1;
    entry->RatingIndex = row.Index;
    entry->LeagueTier = row.League;
    entry->PositionTier = row.Position;
    if (tiers_only) {
        entry->ValueShown = 1;
        return;
    }
    entry->Value = Player_GetCompositeRating(player, row.Index, 0);
    entry->Grade = CompositeRating_GetGrade(entry->Value, row.Index);
    entry->ValueShown = IsRestricted() ? kShowsRatingValues[Level()] : 1;
}

void FillRatingEntryByIndex(RATING_REPORT_ENTRY* entry, const PLAYERDATA* player, int rating_index, bool tiers_only) {
    if (!entry || !player) return;
    if (!FillRatingCache(player, g_rankings.Cache.View)) {
        entry->Shown = 0;
        return;
    }
    for (const REPORT_ROW& row : g_rankings.Cache.Ratings)
        if (row.Index == rating_index) return FillRatingEntry(entry, player, row, tiers_only);
}

// --- Teams.

struct TEAM_VALUE {
    int32_t Team;
    float Value;
};

template <class STORE>
void RankTeams(TEAM_VALUE* values, bool ascending, STORE store) {
    ShellSort(values, RANKING_TEAMS, [ascending](const TEAM_VALUE& a, const TEAM_VALUE& b) {
        return ascending ? a.Value < b.Value : a.Value > b.Value;
    });
    int last_rank = 0;
    for (int p = 0; p < RANKING_TEAMS; ++p) {
        last_rank = (p > 0 && values[p].Value == values[p - 1].Value) ? last_rank : p + 1;
        store(values[p], last_rank);
    }
}

bool IsAscendingTeamStat(int k) { return k == 2 || k == 12 || k == 13; }

int TeamIndexOf(const TEAMDATA* team) {
    const int index = GameMode_GetTeamIndex(team);
    return index >= 0 && index < RANKING_TEAMS ? index : -1;
}

void FillTeamRatingEntry(RATING_REPORT_ENTRY* entry, const TEAMDATA* team, const REPORT_ROW& row, bool tier_only) {
    entry->Shown = 1;
    entry->RatingIndex = row.Index;
    entry->LeagueTier = row.League;
    if (tier_only) {
        entry->ValueShown = 1;
        return;
    }
    entry->Value = static_cast<float>(Rankings_ScaleTeamRating(team, row.Index));
    entry->Grade = CompositeRating_GetGrade(entry->Value, row.Index);
    entry->ValueShown = IsRestricted() ? kShowsRatingValues[Level()] : 1;
}

struct MATCHUP_CACHE {
    MATCHUP_KEY Keys[MATCHUP_KEY_COUNT];
    int32_t TeamA = -1, TeamB = -1;
};
MATCHUP_CACHE g_matchups;

void EmptyTeamCache() {
    g_rankings.TeamCache.TeamIndex = -1;
    g_matchups.TeamA = g_matchups.TeamB = -1;
}

constexpr uint32_t kKeyGroupMasks[MATCHUP_KEY_COUNT] = {0x3FE, 0x1C00, 0xE000, 0x70000, 0x380000, 0x1C00000};
constexpr int kMeasureKeyType[COACHING_MATCHUP_MEASURES] = {0,  5,  1,  2,  3,  6,  5,  5,  4,  5,  7, 8, 9, 10, 11,
                                                            12, 14, 13, 15, 16, 17, 18, 21, 20, 19, 0, 0, 0, 0};
// The player's game side bits (CareerWord 10-11): 0 analysed team, 1 the
// opponent under analysis, 2 none.
void MarkSide(const TEAMDATA* team, uint32_t side) {
    for (int i = 0; i < team->RosterCount && i < TEAM_ROSTER_SLOTS; ++i)
        if (PLAYERDATA* player = team->Roster[i]) Bits_Set(&player->CareerWord, 10, 2, side);
}
constexpr int kFavouredList = 1;
constexpr int kHomeAdvantage = 5;

}  // namespace

// ---------------------------------------------------------------------------
// Tiers.

int Rankings_GetValueTier(float value) {
    for (int i = 5; i >= 0; --i)
        if (value >= static_cast<float>(kValueThresholds[i])) return i;
    return 0;
}

int Rankings_GetRankTier(int rank, int count) {
    if (count <= 0) return 0;
    const float fraction = static_cast<float>(rank) / static_cast<float>(count);
    for (int i = 5; i >= 0; --i)
        if (fraction <= kRankFractions[i]) return i;
    return 0;
}

int Rankings_GetTeamRankTier(int rank) {
    for (int i = 5; i >= 0; --i)
        if (rank <= kTeamRankThresholds[i]) return i;
    return 0;
}

int Rankings_CombineTiers(int value_tier, int rank_tier) {
    if (rank_tier < value_tier) return value_tier - 1;
    if (rank_tier > value_tier) return value_tier + 1;
    return value_tier;
}

// ---------------------------------------------------------------------------
// Player rankings.

bool Player_IsInFullRosterRanking(const PLAYERDATA* player) {
    return player && Bits_Get(player->HighWords[6], kFullRosterBit, 1);
}
void Player_SetInFullRosterRanking(PLAYERDATA* player, bool on) {
    if (player) Bits_Set(&player->HighWords[6], kFullRosterBit, 1, on ? 1u : 0u);
}

void Rankings_InitPlayerRankings() {
    if (g_rankings.Built || g_rankings.Storage) Rankings_ReleasePlayerRankings();
    RANKING_STORAGE* storage = Franchise_GetRankingStorage();
    storage->RankedCount = 0;
    std::fill(std::begin(storage->PositionCounts), std::end(storage->PositionCounts), uint16_t{0});
    g_rankings.Storage = storage;
    ClearSlots();
    ForEachRankedPlayer([&](PLAYERDATA* player, int slot) {
        ++storage->RankedCount;
        const int position = Player_GetPosition(player);
        if (position >= 0 && position < kRankingNoPosition) ++storage->PositionCounts[position];
        player->RankingSlot = static_cast<uint16_t>(slot);
        storage->League[slot] = {};
        storage->Position[slot] = {};
        storage->League[slot].PlayerId = player->PlayerId;
    });
    g_rankings.Built = true;
    Rankings_BuildPlayerRankings(1, 3, kScopeSeason);
    g_rankings.Cache.PlayerId = kNoSlot;
}

void Rankings_ResetPlayerRankings() {
    Rankings_ReleasePlayerRankings();
    Rankings_InitPlayerRankings();
}

void Rankings_ReleasePlayerRankings() {
    if (!g_rankings.Built) return;
    ClearSlots();
    g_rankings.Storage->RankedCount = 0;
    g_rankings.Storage = nullptr;
    g_rankings.Built = false;
}

bool Rankings_ArePlayerRankingsBuilt() { return g_rankings.Built; }

void Rankings_BuildPlayerRankings(int force, int parts, int scope) {
    if (!g_rankings.Built) return;
    const uint64_t start = KZSystem_GetTicks();
    const bool per36 = Rankings_GetScoutingTeam() && kUsesPer36[Level()];
    const std::vector<PLAYERDATA*> players = RankedPlayers();
    std::vector<SLOT_VALUE> work(players.size());
    Qualify(players, scope);
    if ((parts & 2) && (force || g_rankings.StatDirty)) {
        for (int k = 0; k < RANKED_STAT_COUNT; ++k) RankStat(players, work, k, scope, per36);
        g_rankings.StatDirty = false;
    }
    if ((parts & 1) && (force || g_rankings.RatingDirty)) {
        for (int j = 0; j < RANKED_RATING_COUNT; ++j) RankRating(players, work, j);
        g_rankings.RatingDirty = false;
    }
    const float seconds = static_cast<float>(KZSystem_GetTicks() - start) * KZSystem_GetSecondsPerTick();
    KZReport_Printf(KZStringCrcConst("DEBUG"), u"Time to build player rankings: {0}\n", seconds);
}

void Rankings_RefreshPlayerRankings(int force, int parts) {
    if (!g_rankings.Built || !(force || g_rankings.RatingDirty || g_rankings.StatDirty)) return;
    Rankings_BuildPlayerRankings(force, parts, kScopeSeason);
    g_rankings.Cache.PlayerId = kNoSlot;
}

void Rankings_MarkPlayerRankingsDirty() { g_rankings.RatingDirty = g_rankings.StatDirty = true; }
void Rankings_MarkStatRankingsDirty() { g_rankings.StatDirty = true; }
void Rankings_MarkAllRankingsDirty() {
    Rankings_MarkTeamRankingsDirty();
    Rankings_MarkPlayerRankingsDirty();
}

const PLAYER_RANKING_RECORD* Rankings_GetLeagueRecord(const PLAYERDATA* player) {
    int slot = 0;
    return player && RankedSlotOf(player, &slot) ? &g_rankings.Storage->League[slot] : nullptr;
}
const PLAYER_POSITION_RANKING_RECORD* Rankings_GetPositionRecord(const PLAYERDATA* player) {
    int slot = 0;
    return player && RankedSlotOf(player, &slot) ? &g_rankings.Storage->Position[slot] : nullptr;
}
int Rankings_GetRankedCount() { return g_rankings.Built ? g_rankings.Storage->RankedCount : 0; }
int Rankings_GetRankedCountAtPosition(int position) {
    return g_rankings.Built && position >= 0 && position < RANKING_POSITIONS
               ? g_rankings.Storage->PositionCounts[position]
               : 0;
}

void Rankings_SetScoutingTeamIndex(int index) {
    if (index == g_rankings.ScoutingTeamIndex) return;
    g_rankings.ScoutingTeamIndex = index;
    Rankings_MarkAllRankingsDirty();
}

void Rankings_SetScoutingTeam(const TEAMDATA* team) {
    if (GameMode_GetKind() == GAMEMODE_FRANCHISE && team)
        Rankings_SetScoutingTeamIndex(GameMode_GetTeamIndex(team) & 0xFF);
    else
        Rankings_SetScoutingTeamIndex(-1);
}

int Rankings_GetScoutingTeamIndex() { return g_rankings.ScoutingTeamIndex; }

TEAMDATA* Rankings_GetScoutingTeam() {
    if (GameMode_GetKind() != GAMEMODE_FRANCHISE || g_rankings.ScoutingTeamIndex == -1) return nullptr;
    return GameMode_GetTeam(g_rankings.ScoutingTeamIndex);
}

int Rankings_GetScoutingLevel() {
    const TEAMDATA* team = Rankings_GetScoutingTeam();
    return team ? static_cast<int>(Franchise_GetTeamStaffRating(team, 3)) : SCOUTING_LEVEL_FULL;
}

int Rankings_GetRankedStatId(int index) {
    return index >= 0 && index < RANKED_STAT_COUNT ? kRankedStats[index].StatId : 0;
}
bool Rankings_IsAscendingStat(int index) { return index == 10 || index == 11; }
bool Rankings_IsTeamDependentStat(int index) { return (index >= 13 && index <= 15) || (index >= 17 && index <= 19); }

void Rankings_GetStrengthOrWeakness(RATING_REPORT_ENTRY* entry, const PLAYERDATA* player, int kind, int n) {
    if (!entry || !player) return;
    const int view = kind >= 2 ? 1 : 0;
    const bool filled = FillRatingCache(player, view);
    entry->Shown = 0;
    if (!filled) return;
    n = std::clamp(n, 0, RANKED_RATING_COUNT - 1);
    const REPORT_ROW* rows = g_rankings.Cache.Ratings;
    auto tier = [view](const REPORT_ROW& row) { return view ? row.Position : row.League; };
    const bool strength = kind == 0 || kind == 2;
    if (strength) {
        if (IsRestricted() && n >= kPlayerStrengths[Level()]) return;
        if (tier(rows[n]) >= 3) FillRatingEntry(entry, player, rows[n], false);
        return;
    }
    if (IsRestricted() && n >= kPlayerWeaknesses[Level()]) return;
    const int position = std::clamp(Player_GetPosition(player), 0, kRankingNoPosition);
    int count = 0;
    for (int row = RANKED_RATING_COUNT - 1; row >= 0; --row) {
        if (tier(rows[row]) > 1 || !kWeaknessRelevance[position][rows[row].Index]) continue;
        if (++count == n + 1) return FillRatingEntry(entry, player, rows[row], false);
    }
}

void Rankings_GetRatingEntry(RATING_REPORT_ENTRY* entry, const PLAYERDATA* player, int rating_index) {
    FillRatingEntryByIndex(entry, player, rating_index, false);
}

void Rankings_GetRatingTiers(RATING_REPORT_ENTRY* entry, const PLAYERDATA* player, int rating_index) {
    FillRatingEntryByIndex(entry, player, rating_index, true);
}

void Rankings_GetStatEntry(STAT_REPORT_ENTRY* entry, const PLAYERDATA* player, int stat_index) {
    if (!entry || !player) return;
    int slot = 0;
    if (!FillStatCache(player) || !RankedSlotOf(player, &slot)) {
        entry->Qualified = 0;
        return;
    }
    entry->Qualified = (g_rankings.Storage->League[slot].Flags & PLAYER_RANKING_QUALIFIED) ? 1 : 0;
    if (!entry->Qualified) return;
    const REPORT_ROW* row = nullptr;
    for (const REPORT_ROW& candidate : g_rankings.Cache.Stats)
        if (candidate.Index == stat_index) row = &candidate;
    if (!row || !row->Valid) return;
    const RANKED_STAT& stat = kRankedStats[row->Index];
    entry->StatIndex = row->Index;
    entry->FirstStatId = stat.FirstShownId;
    entry->SecondStatId = stat.SecondShownId;
    entry->HasSecondValue = stat.SecondShownId != 0;
    entry->LeagueRank = row->League;
    entry->PositionRank = row->Position;
    entry->FirstValue = Stat_GetPlayerStat(player, stat.FirstShownId, kScopeSeason, 0);
    if (entry->HasSecondValue) entry->SecondValue = Stat_GetPlayerStat(player, stat.SecondShownId, kScopeSeason, 0);
    const float minutes = g_rankings.Cache.MinutesPerGame;
    entry->Per36 = stat.Per36 && (!IsRestricted() || kUsesPer36[Level()]) ? 1 : 0;
    if (entry->Per36) entry->Per36Value = minutes > 0.0f ? 36.0f / minutes * entry->FirstValue : 0.0f;
    if (IsRestricted() && !kShowsStatTiers[Level()]) {
        entry->TiersShown = 0;
        return;
    }
    entry->TiersShown = 1;
    entry->LeagueTier = Rankings_GetRankTier(row->League, g_rankings.Storage->RankedCount);
    entry->PositionTier =
        Rankings_GetRankTier(row->Position, g_rankings.Storage->PositionCounts[ClampedPosition(player)]);
}

// ---------------------------------------------------------------------------
// Team rankings.

int Rankings_GetTeamRankedStatId(int index) {
    return index >= 1 && index <= TEAM_RANKED_STAT_COUNT ? kTeamStats[index].StatId : 0;
}

int Rankings_ScaleTeamRating(const TEAMDATA* team, int rating_index) {
    if (rating_index < 0 || rating_index >= COMPOSITE_FORMULA_COUNT) return RATING_MIN;
    const float lo = kTeamRatingScale[rating_index][0], hi = kTeamRatingScale[rating_index][1];
    const float value = TeamData_GetCompositeRating(team, rating_index, 1, 1);
    const float scaled = 54.0f + (value - lo) * (96.0f - 54.0f) / (hi - lo);
    return static_cast<int>(std::clamp(scaled, static_cast<float>(RATING_MIN), static_cast<float>(RATING_MAX)));
}

void Rankings_BuildTeamRankings(int scope) {
    RANKING_STORAGE* storage = Franchise_GetRankingStorage();
    int games[RANKING_TEAMS] = {};
    for (int t = 0; t < RANKING_TEAMS; ++t)
        games[t] = static_cast<int>(Stat_GetTeamStat(GameMode_GetTeam(t), RANKING_STAT_GAMES, scope, 0));
    TEAM_VALUE values[RANKING_TEAMS];
    for (int k = 1; k <= TEAM_RANKED_STAT_COUNT; ++k) {
        for (int t = 0; t < RANKING_TEAMS; ++t)
            values[t] = {t,
                         games[t] >= 1 ? Stat_GetTeamStat(GameMode_GetTeam(t), kTeamStats[k].StatId, scope, 0) : 0.0f};
        RankTeams(values, IsAscendingTeamStat(k), [&](const TEAM_VALUE& v, int rank) {
            storage->TeamStatRanks[k - 1][v.Team] = static_cast<uint8_t>(rank);
        });
    }
    for (int k = 0; k < TEAM_RANKED_RATING_COUNT; ++k) {
        for (int t = 0; t < RANKING_TEAMS; ++t)
            values[t] = {t, static_cast<float>(Rankings_ScaleTeamRating(GameMode_GetTeam(t), k))};
        RankTeams(values, false, [&](const TEAM_VALUE& v, int rank) {
            storage->TeamRatingTiers[k][v.Team] =
                Rankings_CombineTiers(Rankings_GetValueTier(v.Value), Rankings_GetTeamRankTier(rank));
        });
    }
}

void Rankings_RefreshTeamRankings(int force) {
    if (!force && !g_rankings.TeamDirty) return;
    Rankings_BuildTeamRankings(kScopeSeason);
    g_rankings.TeamDirty = false;
    EmptyTeamCache();
}

void Rankings_RebuildTeamRankings() { Rankings_RefreshTeamRankings(1); }

void Rankings_MarkTeamRankingsDirty() {
    g_rankings.TeamDirty = true;
    EmptyTeamCache();
}

int Rankings_GetTeamStatRank(int stat_index, int team_index) {
    if (stat_index < 1 || stat_index > TEAM_RANKED_STAT_COUNT || team_index < 0 || team_index >= RANKING_TEAMS)
        return 0;
    return Franchise_GetRankingStorage()->TeamStatRanks[stat_index - 1][team_index];
}

int Rankings_GetTeamRatingTier(int rating_index, int team_index) {
    if (rating_index < 0 || rating_index >= TEAM_RANKED_RATING_COUNT || team_index < 0 || team_index >= RANKING_TEAMS)
        return 0;
    return Franchise_GetRankingStorage()->TeamRatingTiers[rating_index][team_index];
}

void Rankings_CacheTeamReport(const TEAMDATA* team, int force) {
    const int index = TeamIndexOf(team);
    if (index < 0) return;
    if (g_rankings.TeamDirty) Rankings_RefreshTeamRankings(0);
    TEAM_REPORT_CACHE& cache = g_rankings.TeamCache;
    if (!force && cache.TeamIndex == index) return;
    for (int j = 0; j < TEAM_RANKED_STAT_COUNT; ++j)
        cache.Stats[j] = {1, j + 1, Rankings_GetTeamStatRank(j + 1, index) & 0x1F, 0};
    ShellSort(cache.Stats, TEAM_RANKED_STAT_COUNT,
              [](const REPORT_ROW& a, const REPORT_ROW& b) { return a.League < b.League; });
    for (int j = 0; j < TEAM_RANKED_RATING_COUNT; ++j)
        cache.Ratings[j] = {1, j, Rankings_GetTeamRatingTier(j, index), 0};
    ShellSort(cache.Ratings, TEAM_RANKED_RATING_COUNT,
              [](const REPORT_ROW& a, const REPORT_ROW& b) { return a.League > b.League; });
    cache.TeamIndex = index;
}

void Rankings_GetTeamStrengthOrWeakness(RATING_REPORT_ENTRY* entry, const TEAMDATA* team, int kind, int n) {
    if (!entry || !team || kind < 0 || kind > 3 || TeamIndexOf(team) < 0) return;
    Rankings_CacheTeamReport(team, 0);
    entry->Shown = 0;
    n = std::clamp(n, 0, TEAM_RANKED_RATING_COUNT - 1);
    if (IsRestricted() && n >= kTeamStrengthsOrWeaknesses[Level()]) return;
    const REPORT_ROW* rows = g_rankings.TeamCache.Ratings;
    if (kind == 0 || kind == 2) {
        if (rows[n].League >= 3) FillTeamRatingEntry(entry, team, rows[n], false);
        return;
    }
    const REPORT_ROW& row = rows[TEAM_RANKED_RATING_COUNT - 1 - n];
    if (row.League <= 1) FillTeamRatingEntry(entry, team, row, false);
}

static void FillTeamRatingByIndex(RATING_REPORT_ENTRY* entry, const TEAMDATA* team, int rating_index, bool tier_only) {
    if (!entry || !team || rating_index > 15 || TeamIndexOf(team) < 0) return;
    entry->Shown = 0;
    Rankings_CacheTeamReport(team, 0);
    for (const REPORT_ROW& row : g_rankings.TeamCache.Ratings)
        if (row.Index == rating_index) return FillTeamRatingEntry(entry, team, row, tier_only);
}

void Rankings_GetTeamRatingEntry(RATING_REPORT_ENTRY* entry, const TEAMDATA* team, int rating_index) {
    FillTeamRatingByIndex(entry, team, rating_index, false);
}

void Rankings_GetTeamRatingTier(RATING_REPORT_ENTRY* entry, const TEAMDATA* team, int rating_index) {
    FillTeamRatingByIndex(entry, team, rating_index, true);
}

void Rankings_GetTeamStatEntry(TEAM_STAT_REPORT_ENTRY* entry, const TEAMDATA* team, int stat_index) {
    if (!entry || !team || stat_index > TEAM_RANKED_STAT_COUNT || TeamIndexOf(team) < 0) return;
    entry->Shown = 0;
    Rankings_CacheTeamReport(team, 0);
    for (const REPORT_ROW& row : g_rankings.TeamCache.Stats) {
        if (row.Index != stat_index) continue;
        const TEAM_STAT& stat = kTeamStats[row.Index];
        entry->Shown = 1;
        entry->StatIndex = row.Index;
        entry->Rank = row.League;
        entry->FirstStatId = stat.FirstShownId;
        entry->SecondStatId = stat.SecondShownId;
        entry->HasSecondValue = stat.SecondShownId != 0;
        entry->FirstValue = Stat_GetTeamStat(team, stat.FirstShownId, kScopeSeason, 0);
        if (entry->HasSecondValue) entry->SecondValue = Stat_GetTeamStat(team, stat.SecondShownId, kScopeSeason, 0);
        entry->TierShown = 1;
        entry->RankTier = Rankings_GetTeamRankTier(row.League);
        return;
    }
}

// ---------------------------------------------------------------------------
// Matchup keys and the favoured team.

void Rankings_BuildMatchupKeys(const TEAMDATA* team_a, const TEAMDATA* team_b) {
    if (!team_a || !team_b) return;
    MarkSide(team_a, 0);
    MarkSide(team_b, 1);
    Coaching_PrepareMatchupAnalysis(team_a, team_b);
    for (int g = 0; g < MATCHUP_KEY_COUNT; ++g) {
        SLOT_VALUE measures[COACHING_MATCHUP_MEASURES];
        for (int i = 0; i < COACHING_MATCHUP_MEASURES; ++i)
            measures[i] = {i, (kKeyGroupMasks[g] >> i) & 1u ? Coaching_EvaluateMatchupMeasure(i) : -FLT_MAX};
        ShellSort(measures, COACHING_MATCHUP_MEASURES,
                  [](const SLOT_VALUE& a, const SLOT_VALUE& b) { return a.Value > b.Value; });
        g_matchups.Keys[g] = {kMeasureKeyType[measures[0].Slot], measures[0].Value};
    }
    Coaching_ReleaseMatchupAnalysis(1);
    MarkSide(team_a, 2);
    MarkSide(team_b, 2);
    g_matchups.TeamA = GameMode_GetTeamIndex(team_a);
    g_matchups.TeamB = GameMode_GetTeamIndex(team_b);
}

void Rankings_GetMatchupKey(MATCHUP_KEY* out, const TEAMDATA* team_a, const TEAMDATA* team_b, int index) {
    if (!out || !team_a || !team_b || index < 0 || index >= MATCHUP_KEY_COUNT) return;
    if (g_matchups.TeamA != GameMode_GetTeamIndex(team_a) || g_matchups.TeamB != GameMode_GetTeamIndex(team_b))
        Rankings_BuildMatchupKeys(team_a, team_b);
    *out = g_matchups.Keys[index];
}

const TEAMDATA* Rankings_GetFavouredTeam(const TEAMDATA* team_a, const TEAMDATA* team_b) {
    if (!team_a || !team_b) return nullptr;
    const SEASON_GAME* meeting = Season_GetUpcomingGameForTeam(team_a);
    while (meeting && !SeasonGame_HasTeam(meeting, team_b)) meeting = Season_GetNextGameForTeam(meeting, team_a);
    int a = Franchise_GetTeamPositionInList(kFavouredList, team_a);
    int b = Franchise_GetTeamPositionInList(kFavouredList, team_b);
    if (meeting) {
        const TEAMDATA* home = SeasonGame_GetHomeTeam(meeting);
        if (home == team_a) a -= kHomeAdvantage;
        if (home == team_b) b -= kHomeAdvantage;
    }
    if (a < b) return team_a;
    if (b < a) return team_b;
    return nullptr;
}
