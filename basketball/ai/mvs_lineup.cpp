#include "basketball/ai/mvs_lineup.h"

#include "basketball/ai/ai_team.h"

namespace {

LINEUP_STORE_ENTRY lineup_store[LINEUP_KIND_COUNT][2] = {};

bool LineUpValid(int32_t kind, int32_t side) {
    return kind >= 0 && kind < LINEUP_KIND_COUNT && (side == 0 || side == 1);
}

// The free participant slots of a side: its roster entries not yet taken
// (the away side counts its listed players, the home side its roster).
int32_t LineUpFreeSlots(int32_t side) {
    const AI_TEAM* team = AI_GetTeam(side);
    if (!team) return 0;
    int32_t count = 0;
    for (int32_t slot = 0; slot < AITEAM_SLOT_COUNT; ++slot)
        if (team->slots[slot]) ++count;
    return count;
}

}  // namespace

LINEUP_STORE_ENTRY* LineUp_GetEntry(int32_t kind, int32_t side) {
    return LineUpValid(kind, side) ? &lineup_store[kind][side] : nullptr;
}

void LineUp_ClearStore() {
    for (auto& kind : lineup_store)
        for (LINEUP_STORE_ENTRY& entry : kind) entry = LINEUP_STORE_ENTRY{};
}

uint32_t LineUp_GetParticipantFlags(int32_t kind, int32_t side, bool arena_has_flag_20) {
    uint32_t flags = side == 0 ? (arena_has_flag_20 ? 72u : 80u) : (arena_has_flag_20 ? 48u : 40u);
    static constexpr uint32_t kKindFlags[LINEUP_KIND_COUNT] = {0x101u, 2u, 4u};
    if (kind >= 0 && kind < LINEUP_KIND_COUNT) flags |= kKindFlags[kind];
    return flags;
}

int32_t LineUp_GetOption(int32_t kind) {
    static constexpr int32_t kOptions[LINEUP_KIND_COUNT] = {257, 2, 4};
    return kind >= 0 && kind < LINEUP_KIND_COUNT ? kOptions[kind] : 0;
}

int32_t LineUp_GetFirstSide() { return CareerMode_IsAwaySeasonGame() ? 1 : 0; }

void LineUp_BuildBoth(int32_t kind, int32_t skip_search, int32_t value) {
    const int32_t first = LineUp_GetFirstSide();
    LineUp_BuildTeam(kind, first, skip_search, value, 0);
    LineUp_BuildTeam(kind, 1 - first, skip_search, value, 0);
}

int32_t LineUp_Play(int32_t kind, int32_t side, int32_t no_fallback, int32_t value, int32_t force) {
    LINEUP_STORE_ENTRY* entry = LineUp_GetEntry(kind, side);
    if (!entry) return 0;
    MULTI_ACTOR_SEQUENCE* sequence = entry->sequence;
    if (!sequence) {
        if (force != 0 || no_fallback) return 0;
        sequence = LineUp_BuildFallback(side, 2, LineUpFreeSlots(side), LineUp_GetParticipantFlags(kind, side, true),
                                        LineUp_GetOption(kind), value);
        if (!sequence) return 0;
    }
    LineUp_PlaceTeam(side, kind, sequence, value, 0);
    return 1;
}
