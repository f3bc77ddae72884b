#include "common/stat/statcache.h"

#include <atomic>
#include <cstring>

#include "common/main/main.h"
#include "common/season/schedulecache.h"
#include "common/stat/statquery.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/heap/kzheapinterface.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterrecords.h"
#include "qbl/roster/team.h"

namespace {

constexpr int kStatCacheGuardCount = 252;
constexpr int kStatCachePlayers = 0x4000;
constexpr int kStatCacheTeams = 40;
constexpr int kStatCacheFlagBytes = 2208;  // 245 x 9 flags, padded to 4 bytes

struct STAT_CACHE_BLOCK {
    uint8_t Valid[kStatCacheFlagBytes];
    float Values[STAT_TABLE_SIZE * STAT_CACHE_SLOTS];
};
static_assert(sizeof(STAT_CACHE_BLOCK) == STAT_CACHE_BLOCK_BYTES);

struct STAT_CACHE_STATE {
    int Busy[kStatCacheGuardCount];
    STAT_CACHE_BLOCK* Players[kStatCachePlayers];
    STAT_CACHE_BLOCK* Teams[kStatCacheTeams];
};

// The blocks come from one region reserved when the cache is switched on and
// handed out front to back; switching off returns the region whole.
struct STAT_CACHE_REGION {
    KZHEAPINTERFACE* Parent = nullptr;
    uint8_t* Memory = nullptr;
    uint64_t Size = 0;
    uint64_t Used = 0;
};

STAT_CACHE_STATE g_stat_cache;
// Read by every thread that queries: the main thread must learn that the
// cache is not its own without touching what the worker fills.
std::atomic<int> g_stat_cache_active{0};
std::atomic<int> g_stat_cache_background_only{0};
STAT_CACHE_REGION g_stat_cache_region;

bool StatCache_RefusesThisThread() { return g_stat_cache_background_only.load() && Main_IsMainThread(); }

bool StatCache_CanServe(STAT_ID stat, int slot) {
    return g_stat_cache_active.load() && !StatCache_RefusesThisThread() && stat >= 0 && stat < kStatCacheGuardCount &&
           slot >= 0 && !g_stat_cache.Busy[stat];
}

// The value computed through the full query; the guard makes that query skip
// the cache for this stat id, so it neither recurses nor reads a slot.
template <class SUBJECT, class QUERY>
float StatCache_ComputeUncached(const SUBJECT* subject, STAT_ID stat, STAT_SCOPE scope, QUERY query) {
    g_stat_cache.Busy[stat] = 1;
    const float value = query(subject, stat, scope, 0);
    g_stat_cache.Busy[stat] = 0;
    return value;
}

template <class SUBJECT, class QUERY>
float StatCache_GetValue(STAT_CACHE_BLOCK** owner, const SUBJECT* subject, STAT_ID stat, STAT_SCOPE scope,
                         QUERY query) {
    // A subject without a block (out of range, or the region is full) is
    // computed as if there were no cache: the caller was told the value is
    // cached and must not read a false 0.
    if (!owner) return StatCache_ComputeUncached(subject, stat, scope, query);
    if (!*owner) *owner = static_cast<STAT_CACHE_BLOCK*>(StatCache_AllocateBlock(STAT_CACHE_BLOCK_BYTES));
    if (!*owner) return StatCache_ComputeUncached(subject, stat, scope, query);
    const int entry = stat * STAT_CACHE_SLOTS + StatCache_GetScopeSlot(scope);
    STAT_CACHE_BLOCK& block = **owner;
    if (block.Valid[entry]) return block.Values[entry];
    const float value = StatCache_ComputeUncached(subject, stat, scope, query);
    block.Values[entry] = value;
    block.Valid[entry] = 1;
    return value;
}

}  // namespace

int StatCache_GetScopeSlot(STAT_SCOPE scope) {
    switch (scope) {
        case 20: return 0;
        case 21: return 1;
        case 24: return 2;
        case 34: return 3;
        case 36: return 4;
        case 42: return 5;
        case 43: return 6;
        case 12: return 7;
        case 48: return 8;
        default: return -1;
    }
}

void StatCache_Init(int backgroundOnly, KZHEAPINTERFACE* parentHeap) {
    if (g_stat_cache_active.load()) return;
    KZHEAPINTERFACE* parent = parentHeap ? parentHeap : KZHeap_GetGlobalHeap();
    const uint64_t size = (static_cast<uint64_t>(Roster_GetPlayerCount()) + Roster_GetLeagueTeamCount()) *
                          STAT_CACHE_BLOCK_BYTES;
    void* memory = size ? parent->Allocate(size, 4, KZHEAP_FLAG_ZERO, KZ_FILE_HASH, __LINE__) : nullptr;
    if (!memory) return;
    std::memset(&g_stat_cache, 0, sizeof(g_stat_cache));
    g_stat_cache_region = {parent, static_cast<uint8_t*>(memory), size, 0};
    g_stat_cache_background_only.store(backgroundOnly);
    g_stat_cache_active.store(1);
}

void StatCache_Shutdown() {
    if (!g_stat_cache_active.load()) return;
    // The background-only flag stays until the next switch-on: a main-thread
    // query that still saw the cache on must still be refused.
    g_stat_cache_active.store(0);
    g_stat_cache_region.Parent->Free(g_stat_cache_region.Memory, KZ_FILE_HASH, __LINE__);
    g_stat_cache_region = {};
    std::memset(&g_stat_cache, 0, sizeof(g_stat_cache));
}

bool StatCache_IsActive() { return g_stat_cache_active.load() != 0; }

bool StatCache_IsCached(STAT_ID stat, STAT_SCOPE scope) {
    return scope != STAT_SCOPE_BOXSCORE && StatCache_CanServe(stat, StatCache_GetScopeSlot(scope));
}

void* StatCache_AllocateBlock(int size) {
    STAT_CACHE_REGION& region = g_stat_cache_region;
    const uint64_t rounded = (static_cast<uint64_t>(size) + 3) & ~uint64_t{3};
    if (!region.Memory || size <= 0 || region.Size - region.Used < rounded) return nullptr;
    void* block = region.Memory + region.Used;
    region.Used += rounded;
    return block;
}

float StatCache_GetPlayerValue(const PLAYERDATA* player, STAT_ID stat, STAT_SCOPE scope) {
    if (!player || !StatCache_CanServe(stat, StatCache_GetScopeSlot(scope))) return 0.0f;
    STAT_CACHE_BLOCK** owner = player->PlayerId < kStatCachePlayers ? &g_stat_cache.Players[player->PlayerId] : nullptr;
    return StatCache_GetValue(owner, player, stat, scope, Stat_GetPlayerStat);
}

float StatCache_GetTeamValue(const TEAMDATA* team, STAT_ID stat, STAT_SCOPE scope) {
    if (!team || !StatCache_CanServe(stat, StatCache_GetScopeSlot(scope))) return 0.0f;
    const int index = GameMode_GetTeamIndex(team);
    STAT_CACHE_BLOCK** owner = index >= 0 && index < kStatCacheTeams ? &g_stat_cache.Teams[index] : nullptr;
    return StatCache_GetValue(owner, team, stat, scope, Stat_GetTeamStat);
}

void Stat_ReleaseGameCaches() {
    ScheduleCache_Shutdown();
    StatCache_Shutdown();
}
