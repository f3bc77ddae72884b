#include "common/season/schedulecache.h"

#include <cstring>

#include "common/main/main.h"
#include "common/season/season.h"
#include "kzlibrary/heap/kzgeneralheap.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/rosterdb.h"

namespace {

struct SCHEDULE_CACHE_PAIR {
    SEASON_BOXSCORE_LINE* line;
    SEASON_GAME* game;
};

struct SCHEDULE_CACHE_PLAYER_LIST {
    SCHEDULE_CACHE_PAIR* pairs;
    int32_t count;
};

struct SCHEDULE_CACHE_TEAM_LIST {
    SEASON_GAME* games[SCHEDULE_CACHE_LIST_CAPACITY];
    int32_t count;
};

struct SCHEDULE_CACHE {
    SCHEDULE_CACHE_PLAYER_LIST players[SCHEDULE_CACHE_PLAYERS];
    SCHEDULE_CACHE_TEAM_LIST teams[SCHEDULE_CACHE_TEAMS];
    void* region;
    KZHEAPINTERFACE* source_heap;
    KZHEAPINTERFACE* cache_heap;
    uint32_t built;
    uint32_t background;
};
static_assert(sizeof(SCHEDULE_CACHE) == 303456);

SCHEDULE_CACHE g_schedule_cache = {};
KZHEAP g_schedule_cache_heap;

constexpr uint64_t kScheduleCachePairBytes = sizeof(SCHEDULE_CACHE_PAIR) * SCHEDULE_CACHE_LIST_CAPACITY;

void CacheTeamGame(SEASON_GAME* game, const TEAMDATA* team) {
    const int index = GameMode_GetTeamIndex(team);
    if (index < 0 || index >= SCHEDULE_CACHE_TEAMS) return;
    SCHEDULE_CACHE_TEAM_LIST& list = g_schedule_cache.teams[index];
    if (list.count < SCHEDULE_CACHE_LIST_CAPACITY) list.games[list.count++] = game;
}

void CachePlayerLine(SEASON_GAME* game, SEASON_BOXSCORE_LINE* line) {
    const uint16_t id = line->GetPlayerId();
    if (id == 0 || id >= SCHEDULE_CACHE_PLAYERS) return;
    SCHEDULE_CACHE_PLAYER_LIST& list = g_schedule_cache.players[id];
    if (!list.pairs) {
        list.pairs = static_cast<SCHEDULE_CACHE_PAIR*>(
            g_schedule_cache.cache_heap->Allocate(kScheduleCachePairBytes, 8, 0, KZ_FILE_HASH, __LINE__));
        if (!list.pairs) return;  // the player's next line tries again
    }
    if (list.count < SCHEDULE_CACHE_LIST_CAPACITY) list.pairs[list.count++] = {line, game};
}

GAMEDATE CachedDate(const SEASON_GAME* game) { return game ? game->date : 0; }

// The position a begin starts from in a list of count games in date order
// (dates read through date_at), or -1 when there is none.
template <class DATE_AT>
int32_t BeginPosition(int32_t count, int direction, GAMEDATE date, DATE_AT date_at) {
    if (count <= 0) return -1;
    if (date == 0) {
        const int32_t end = direction != 0 ? count - 1 : 0;
        if (date_at(end) != 0) return end;
    }
    int32_t low = 0, high = count - 1;
    while (low < high) {
        const int32_t middle = (low + high) / 2;
        const GAMEDATE d = date_at(middle);
        if (d == date) {
            low = high = middle;
            break;
        }
        if (d < date)
            low = middle + 1;
        else
            high = middle;
    }
    int32_t position = (low + high) / 2;
    if (direction == 1) {
        if (date_at(position) > date) {
            if (position == 0) return -1;
            --position;
        }
    } else if (date_at(position) < date) {
        return -1;
    }
    return position;
}

bool IteratesOneList(const SCHEDULE_CACHE_ITERATOR* iterator) {
    return (iterator->player_id >= 0) != (iterator->team_index >= 0);
}

}  // namespace

void ScheduleCache_Init(int background, KZHEAPINTERFACE* heap) {
    g_schedule_cache = {};
    if (!Season_Exists()) return;
    KZHEAPINTERFACE* source = heap ? heap : KZHeap_GetGlobalHeap();
    void* region = source->Allocate(SCHEDULE_CACHE_REGION_BYTES, 8, 0, KZ_FILE_HASH, __LINE__);
    if (!region) return;
    g_schedule_cache_heap.SetName(0, nullptr, 0, u"ScheduleCache_Init");
    g_schedule_cache_heap.AddRegion(region, SCHEDULE_CACHE_REGION_BYTES, KZ_FILE_HASH, __LINE__, 0);
    g_schedule_cache.region = region;
    g_schedule_cache.source_heap = source;
    g_schedule_cache.cache_heap = &g_schedule_cache_heap;
    ScheduleCache_Build(&Season_Get()->schedule);
    g_schedule_cache.background = background ? 1 : 0;
    g_schedule_cache.built = 1;
}

void ScheduleCache_Build(const SEASON_SCHEDULE* schedule) {
    SEASON* season = Season_Get();
    if (!schedule || !season || !g_schedule_cache.cache_heap) return;
    for (int i = 0; i < season->schedule.game_count; ++i) {
        SEASON_GAME* game = &season->schedule.games[i];
        if (SeasonGame_GetFlagKind(game) != 0) continue;
        for (int side = 0; side < 2; ++side) {
            const TEAMDATA* team = Roster_FindTeamById(game->team_id[side]);
            if (!team) continue;
            CacheTeamGame(game, team);
            for (int l = 0; l < game->GetLineCount(side); ++l)
                if (SEASON_BOXSCORE_LINE* line = game->GetLine(&season->boxscores, side, l)) CachePlayerLine(game, line);
        }
    }
}

void ScheduleCache_Shutdown() {
    if (!g_schedule_cache.built) return;
    for (SCHEDULE_CACHE_PLAYER_LIST& list : g_schedule_cache.players)
        if (list.pairs) g_schedule_cache.cache_heap->Free(list.pairs, KZ_FILE_HASH, __LINE__);
    g_schedule_cache.cache_heap->RemoveRegion(g_schedule_cache.region);
    g_schedule_cache.source_heap->Free(g_schedule_cache.region, KZ_FILE_HASH, __LINE__);
    g_schedule_cache = {};
}

bool ScheduleCache_IsBuilt() { return g_schedule_cache.built != 0; }

bool ScheduleCache_IsUsable() {
    return g_schedule_cache.built && (!g_schedule_cache.background || !Main_IsMainThread());
}

SEASON_GAME* ScheduleCache_BeginPlayer(SCHEDULE_CACHE_ITERATOR* iterator, const PLAYERDATA* player, int direction,
                                       GAMEDATE date) {
    if (!iterator || !ScheduleCache_IsUsable() || !player) return nullptr;
    iterator->player_id = player->PlayerId;
    if (player->PlayerId < 1 || player->PlayerId >= SCHEDULE_CACHE_PLAYERS) return nullptr;
    iterator->direction = direction;
    const SCHEDULE_CACHE_PLAYER_LIST& list = g_schedule_cache.players[player->PlayerId];
    const int32_t position =
        BeginPosition(list.count, direction, date, [&](int32_t i) { return CachedDate(list.pairs[i].game); });
    if (position < 0) return nullptr;
    iterator->position = position;
    iterator->valid = 1;
    return list.pairs[position].game;
}

SEASON_GAME* ScheduleCache_BeginTeam(SCHEDULE_CACHE_ITERATOR* iterator, const TEAMDATA* team, int direction,
                                     GAMEDATE date) {
    if (!iterator || !ScheduleCache_IsUsable() || !team) return nullptr;
    const int index = GameMode_GetTeamIndex(team);
    iterator->team_index = index;
    if (index < 0 || index >= SCHEDULE_CACHE_TEAMS) return nullptr;
    iterator->direction = direction;
    const SCHEDULE_CACHE_TEAM_LIST& list = g_schedule_cache.teams[index];
    const int32_t position = BeginPosition(list.count, direction, date, [&](int32_t i) { return CachedDate(list.games[i]); });
    if (position < 0) return nullptr;
    iterator->position = position;
    iterator->valid = 1;
    return list.games[position];
}

SEASON_GAME* ScheduleCacheIterator_Next(SCHEDULE_CACHE_ITERATOR* iterator) {
    if (!iterator || !g_schedule_cache.built || !iterator->valid || !IteratesOneList(iterator)) return nullptr;
    const bool player = iterator->player_id >= 0;
    if (player && iterator->player_id >= SCHEDULE_CACHE_PLAYERS) return nullptr;
    if (!player && iterator->team_index >= SCHEDULE_CACHE_TEAMS) return nullptr;
    const int32_t count =
        player ? g_schedule_cache.players[iterator->player_id].count : g_schedule_cache.teams[iterator->team_index].count;
    iterator->position += iterator->direction == 0 ? 1 : -1;
    if (iterator->position < 0 || iterator->position >= count) return nullptr;
    return player ? g_schedule_cache.players[iterator->player_id].pairs[iterator->position].game
                  : g_schedule_cache.teams[iterator->team_index].games[iterator->position];
}

SEASON_BOXSCORE_LINE* ScheduleCacheIterator_GetLine(const SCHEDULE_CACHE_ITERATOR* iterator) {
    if (!iterator || !g_schedule_cache.built || !iterator->valid || iterator->player_id < 0 ||
        iterator->player_id >= SCHEDULE_CACHE_PLAYERS)
        return nullptr;
    const SCHEDULE_CACHE_PLAYER_LIST& list = g_schedule_cache.players[iterator->player_id];
    if (iterator->position < 0 || iterator->position >= list.count) return nullptr;
    return list.pairs[iterator->position].line;
}
