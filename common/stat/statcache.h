// The stat cache: remembers, per player and per team, the value of each stat
// id in the nine rank scopes while a rank pass runs, so that each value is
// computed once. Values are assumed not to change while the cache is on.
#pragma once

#include <cstdint>

#include "common/stat/statids.h"

struct PLAYERDATA;
struct TEAMDATA;
class KZHEAPINTERFACE;

constexpr int STAT_CACHE_SLOTS = 9;
constexpr int STAT_CACHE_BLOCK_BYTES = 11028;

// backgroundOnly: queries on the main thread never use the cache. A null
// heap means the global heap. Nothing happens while the cache is on.
void StatCache_Init(int backgroundOnly, KZHEAPINTERFACE* parentHeap);
void StatCache_Shutdown();
bool StatCache_IsActive();
// The cache slot of a scope, -1 for a scope that is never cached.
int StatCache_GetScopeSlot(STAT_SCOPE scope);
// Whether a query of this id and scope may be answered through the cache now.
bool StatCache_IsCached(STAT_ID stat, STAT_SCOPE scope);
// Ask only after StatCache_IsCached said yes.
float StatCache_GetPlayerValue(const PLAYERDATA* player, STAT_ID stat, STAT_SCOPE scope);
float StatCache_GetTeamValue(const TEAMDATA* team, STAT_ID stat, STAT_SCOPE scope);
// A zero-filled block from the cache's region; null when it is full.
void* StatCache_AllocateBlock(int size);
// The end of a game: the schedule cache and this cache.
void Stat_ReleaseGameCaches();
