// Court moves authored for several actors (ambient interactions, bench and
// celebration moments, collisions) matched from description tables: roles
// filled by backtracking over free actors, the animation placed so that the
// group starts near where it stands, target checks, and the search drivers
// (weighted pick, best pick near a point, pick with given actors, pick with
// a role map). Every driver answers a cost, lower is better; the largest
// float means no match.
#pragma once

#include <cstdint>

#include "basketball/ai/multi_anim_util.h"

constexpr int32_t MULTI_ACTOR_MAX_PARTICIPANTS = 7;
constexpr int32_t MULTI_ACTOR_CACHE_SIZE = 100;

// Participant flag words.
constexpr uint32_t MULTI_ACTOR_PART_SHIFTED_X = 0x10000u;
constexpr uint32_t MULTI_ACTOR_PART_BONE_HEADING = 0x20000u;
// Description flag bits.
constexpr uint64_t MULTI_ACTOR_DESC_NO_CLEARANCE = 1ull << 1;
constexpr uint64_t MULTI_ACTOR_DESC_TARGET_AHEAD = 1ull << 2;
constexpr uint64_t MULTI_ACTOR_DESC_TARGET_AT_END = 1ull << 3;
constexpr uint64_t MULTI_ACTOR_DESC_BY_NAME = 1ull << 25;

struct MultiActorParticipantSpec {
    int32_t role_type = 0;  // 0 ends the list
    uint32_t role_value = 0;
    uint32_t flags = 0;
    uint32_t validation[2] = {0, 0};
    float position_weight = 1.0f;
    float heading_weight = 1.0f;
    uint32_t reserved = 0;
};

struct MultiActorAnimDesc {
    MultiAnimUtilAnimRef animations[2];  // plain, mirrored; the records in multi
    MultiActorParticipantSpec participants[MULTI_ACTOR_MAX_PARTICIPANTS];
    uint64_t flags = 0;
    float weight = 1.0f;
    float distance_cost = 1.0f;
    float turn_cost = 1.0f;
    float start_time = 0.0f;  // negative: the row is not usable
};

struct MultiActorMatch {
    const MultiActorAnimDesc* description = nullptr;
    int32_t mirror = 0;
    AI_ACTOR* participants[MULTI_ACTOR_MAX_PARTICIPANTS] = {};
    int32_t participant_count = 0;
    ANM_MULTI_ANIMATION* animation = nullptr;
    int32_t main_index = 0;
    KZVECTOR4 origin{0, 0, 0, 1};
    int32_t heading = 0;
    float scale = 1.0f;
    float start_time = 0.0f;
};

// Availability computed once per actor and driver call.
struct MultiActorCache {
    uint8_t known[MULTI_ACTOR_CACHE_SIZE] = {};
    uint8_t answer[MULTI_ACTOR_CACHE_SIZE] = {};
};

// The caller's actors of a role map: the main actor (role 2) and the
// actors of roles 3..8.
struct MultiActorRoleMap {
    AI_ACTOR* actors[7] = {};
};

bool MultiAnim_IsActorIdle(AI_ACTOR* actor);
bool MultiAnim_IsActorFree(AI_ACTOR* actor, bool skip_basic_check, bool strict);

// Role assignment for the actor: every role an available candidate, no
// actor twice. The role map, when given, fills roles 2..8.
bool MultiAnim_AssignFirst(AI_ACTOR* actor, MultiActorMatch* assignment, uint32_t flags, MultiActorCache* cache,
                           const MultiActorRoleMap* role_map = nullptr);
bool MultiAnim_AssignNext(AI_ACTOR* actor, MultiActorMatch* assignment, uint32_t flags, MultiActorCache* cache,
                          const MultiActorRoleMap* role_map = nullptr);

// Placement by the participants' weighted centroid and heading; false when
// a bystander stands between the two participants.
bool MultiAnim_Place(const KZVECTOR4* target, MultiActorMatch* match);
bool MultiAnim_PlaceAndCheck(const KZVECTOR4* target, MultiActorMatch* match);
// Where participant i starts in the world under the match's placement.
void MultiAnim_GetStartSpot(const MultiActorMatch& match, int32_t index, KZVECTOR4* position, int32_t* heading);
float MultiAnim_ComputeCost(const MultiActorMatch& match);

float MultiAnim_FindForActor(AI_ACTOR* actor, const KZVECTOR4* target, MultiActorMatch* match, uint32_t flags_a,
                             uint32_t flags_b, MultiActorCache* cache);
float MultiAnim_PickWeighted(AI_ACTOR* actor, const MultiActorAnimDesc* table, int32_t count, MultiActorMatch* out,
                             int32_t participant_count);
float MultiAnim_PickBest(AI_ACTOR* actor, const KZVECTOR4* target, const MultiActorAnimDesc* table, int32_t count,
                         MultiActorMatch* out, int32_t participant_count, uint32_t flags_a, uint32_t flags_b);
float MultiAnim_PickWithActors(AI_ACTOR* actor, AI_ACTOR* other, AI_ACTOR* third, AI_ACTOR* fourth,
                               const MultiActorAnimDesc* table, int32_t count, MultiActorMatch* out,
                               int32_t participant_count);
float MultiAnim_PickWithRoleMap(AI_ACTOR* actor, AI_ACTOR* const others[6], const KZVECTOR4* target,
                                const MultiActorAnimDesc* table, int32_t count, MultiActorMatch* out,
                                int32_t participant_count, bool skip_acceptance, bool accept_any_flags);
