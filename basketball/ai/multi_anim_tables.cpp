#include "basketball/ai/multi_anim_tables.h"

#include "basketball/ai/ai_actor.h"
#include "basketball/gametypes/gametype.h"
#include "kzlibrary/core/kzstringcrc_const.h"

namespace {

constexpr float kTablesAwayDistance = 304.8f;

// Two roles: the main actor (type 1) and the query's second actor (type 2).
MultiAnimUtilEntry TablesPairEntry(const char* record, float weight, float start_time) {
    MultiAnimUtilEntry entry;
    entry.animation_a.name = KZStringCrcConst(record);
    entry.animation_b.name = KZStringCrcConst(record);
    entry.roles[0].type = 1;
    entry.roles[1].type = 2;
    entry.flags = MULTI_ANIM_ENTRY_LOOKUP_BY_NAME;
    entry.weight = weight;
    entry.start_time = start_time;
    return entry;
}

// The actor himself and an opponent of the second team's players (type 10)
// or of the first's (type 9), depending on the side the row is for.
MultiActorAnimDesc TablesPairDescription(const char* record, int32_t other_role, float weight) {
    MultiActorAnimDesc description;
    description.animations[0].name = KZStringCrcConst(record);
    description.animations[1].name = KZStringCrcConst(record);
    description.participants[0].role_type = 1;
    description.participants[1].role_type = other_role;
    description.flags = MULTI_ACTOR_DESC_BY_NAME;
    description.weight = weight;
    return description;
}

struct TABLES_FAMILIES {
    MultiAnimUtilEntry entries[MULTI_ANIM_FAMILY_COUNT][1] = {
        {TablesPairEntry("multi_pass_2p", 1.0f, 0.0f)},
        {TablesPairEntry("multi_handoff", 1.0f, 0.0f)},
        {TablesPairEntry("multi_bump", 1.0f, 0.0f)},
        {TablesPairEntry("multi_knockdown", 1.0f, 0.0f)},
    };
};

const TABLES_FAMILIES& TablesFamilies() {
    static const TABLES_FAMILIES families;
    return families;
}

struct TABLES_DESCRIPTIONS {
    MultiActorAnimDesc live[2] = {TablesPairDescription("multi_bump", 9, 1.0f),
                                  TablesPairDescription("multi_bump", 10, 1.0f)};
    MultiActorAnimDesc stoppage[2] = {TablesPairDescription("multi_handoff", 9, 1.0f),
                                      TablesPairDescription("multi_handoff", 10, 1.0f)};
};

const TABLES_DESCRIPTIONS& TablesDescriptions() {
    static const TABLES_DESCRIPTIONS descriptions;
    return descriptions;
}

// Game states with moments of their own: the stoppages (5, 11, 12, 19) and
// the breaks in play (8 the inbound, 14 and 18).
int32_t TablesForGameState(int32_t state) {
    switch (state) {
        case 5: case 8: case 11: case 12: case 14: case 18: case 19:
            return 1;
        default:
            return -1;
    }
}

}  // namespace

const MultiAnimUtilEntry* MultiAnim_GetFamilyTable(int32_t family, int32_t* count) {
    if (family < 0 || family >= MULTI_ANIM_FAMILY_COUNT) {
        if (count) *count = 0;
        return nullptr;
    }
    if (count) *count = 1;
    return TablesFamilies().entries[family];
}

const MultiActorAnimDesc* MultiAnim_GetTable(int32_t index, int32_t* count) {
    const TABLES_DESCRIPTIONS& tables = TablesDescriptions();
    if (count) *count = index == 0 || index == 1 ? 2 : 0;
    if (index == 0) return tables.live;
    if (index == 1) return tables.stoppage;
    return nullptr;
}

float MultiAnim_PickFromTable(AI_ACTOR* actor, MultiActorMatch* out, int32_t participant_count, int32_t table_index) {
    int32_t count = 0;
    const MultiActorAnimDesc* table = MultiAnim_GetTable(table_index, &count);
    if (!table) return MULTI_ANIM_NO_MATCH;
    return MultiAnim_PickBest(actor, nullptr, table, count, out, participant_count, 0, 0);
}

float MultiAnim_PickForGameState(AI_ACTOR* actor, MultiActorMatch* out, int32_t participant_count, uint32_t flags_a,
                                 uint32_t flags_b) {
    *out = MultiActorMatch{};
    int32_t count = 0;
    const MultiActorAnimDesc* table = MultiAnim_GetTable(TablesForGameState(GameType_GetGameState()), &count);
    if (!table) return MULTI_ANIM_NO_MATCH;
    return MultiAnim_PickBest(actor, nullptr, table, count, out, participant_count, flags_a, flags_b);
}

float MultiAnim_PickForGameStateAwayFrom(AI_ACTOR* actor, const KZVECTOR4& point, MultiActorMatch* out,
                                         int32_t participant_count, uint32_t flags_a, uint32_t flags_b) {
    *out = MultiActorMatch{};
    const float dx = actor->position.x - point.x, dz = actor->position.z - point.z;
    if (dx * dx + dz * dz < kTablesAwayDistance * kTablesAwayDistance) return MULTI_ANIM_NO_MATCH;
    int32_t count = 0;
    const MultiActorAnimDesc* table = MultiAnim_GetTable(TablesForGameState(GameType_GetGameState()), &count);
    if (!table) return MULTI_ANIM_NO_MATCH;
    return MultiAnim_PickBest(actor, &point, table, count, out, participant_count, flags_a, flags_b);
}
