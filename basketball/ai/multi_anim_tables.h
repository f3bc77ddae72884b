// The game's own multi-actor tables, authored as code over the two-actor
// records of "qbl_animations.iff": one family table per family the game
// plays (two-player pass, hand-off, bump, knock-down), each entry with two
// roles, the query's main actor and the actor he plays with; and the
// description tables the ambient picks choose from by game state.
#pragma once

#include <cstdint>

#include "basketball/ai/multi_anim_match.h"
#include "basketball/ai/multi_anim_util.h"

enum MULTI_ANIM_FAMILY : int32_t {
    MULTI_ANIM_FAMILY_PASS = 0,
    MULTI_ANIM_FAMILY_HANDOFF,
    MULTI_ANIM_FAMILY_BUMP,
    MULTI_ANIM_FAMILY_KNOCKDOWN,
    MULTI_ANIM_FAMILY_COUNT,
};

// A family's table (entries looked up by name at use); null for another
// family. The count is written through.
const MultiAnimUtilEntry* MultiAnim_GetFamilyTable(int32_t family, int32_t* count);
// Description table n (0 the live-play bumps, 1 the stoppage moments); null
// for another index.
const MultiActorAnimDesc* MultiAnim_GetTable(int32_t index, int32_t* count);
// The best pick of table n for the actor.
float MultiAnim_PickFromTable(AI_ACTOR* actor, MultiActorMatch* out, int32_t participant_count, int32_t table_index);
// The table the current game state plays (none outside the states that
// have moments of their own) and its best pick.
float MultiAnim_PickForGameState(AI_ACTOR* actor, MultiActorMatch* out, int32_t participant_count, uint32_t flags_a,
                                 uint32_t flags_b);
// The same for an actor at least 304.8 cm from the point, with the point
// as the target.
float MultiAnim_PickForGameStateAwayFrom(AI_ACTOR* actor, const KZVECTOR4& point, MultiActorMatch* out,
                                         int32_t participant_count, uint32_t flags_a, uint32_t flags_b);
