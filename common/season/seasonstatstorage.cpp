#include "common/season/seasonstatstorage.h"

#include <cstring>

#include "common/module/standin.h"

// The season statistics service is not built yet: the storage keeps its
// capacities and the current block, and team records are a small table that
// the season's results (or a test) fill.
namespace {

int32_t g_capacities[SEASONSTATS_CAPACITY_COUNT] = {};
SEASON_STAT_STORAGE* g_current_storage = nullptr;

struct TEAM_RECORD {
    const TEAMDATA* team;
    int32_t wins, losses, ties;
};
constexpr int kRecordCapacity = 128;
TEAM_RECORD g_records[kRecordCapacity] = {};

TEAM_RECORD* FindRecord(const TEAMDATA* team, bool create) {
    for (TEAM_RECORD& record : g_records)
        if (record.team == team) return &record;
    if (!create) return nullptr;
    for (TEAM_RECORD& record : g_records)
        if (!record.team) return &(record = {team, 0, 0, 0});
    return nullptr;
}

}  // namespace

void SeasonStats_SetCapacities(const int32_t capacities[SEASONSTATS_CAPACITY_COUNT]) {
    std::memcpy(g_capacities, capacities, sizeof g_capacities);
}

int32_t SeasonStats_GetCapacity(int which) {
    return which >= 0 && which < SEASONSTATS_CAPACITY_COUNT ? g_capacities[which] : 0;
}

void SeasonStats_InitStorage(SEASON_STAT_STORAGE* block) {
    StandIn_NoteCall("SeasonStats_InitStorage");
    if (!block) return;
    std::memcpy(block->capacities, g_capacities, sizeof g_capacities);
    block->initialised = 1;
    g_current_storage = block;
}

void SeasonStats_FreeStorage(SEASON_STAT_STORAGE* block) {
    StandIn_NoteCall("SeasonStats_FreeStorage");
    if (block) block->initialised = 0;
}

SEASON_STAT_STORAGE* SeasonStats_GetCurrentStorage() { return g_current_storage; }
void SeasonStats_SetCurrentStorage(SEASON_STAT_STORAGE* block) { g_current_storage = block; }

void Team_GetRecordCounts(const TEAMDATA* team, int32_t* wins, int32_t* losses, int32_t* ties) {
    const TEAM_RECORD* record = team ? FindRecord(team, false) : nullptr;
    *wins = record ? record->wins : 0;
    *losses = record ? record->losses : 0;
    *ties = record ? record->ties : 0;
}

void Team_SetRecordCounts(const TEAMDATA* team, int32_t wins, int32_t losses, int32_t ties) {
    if (TEAM_RECORD* record = team ? FindRecord(team, true) : nullptr) *record = {team, wins, losses, ties};
}

void SeasonStats_ResetStandIn() {
    std::memset(g_capacities, 0, sizeof g_capacities);
    g_current_storage = nullptr;
    for (TEAM_RECORD& record : g_records) record = {};
}
