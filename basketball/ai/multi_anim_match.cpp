#include "basketball/ai/multi_anim_match.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/anm_skeleton.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_support.h"
#include "basketball/ai/world_start.h"
#include "common/ai/anm_animation.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr float kMatchShiftedX = 60.96f;
constexpr float kMatchClearance = 30.48f;
constexpr float kMatchTargetMargin = 121.92f;
constexpr float kMatchTargetReach = 91.44f;
constexpr int32_t kMatchPairTolerance = 10923;
constexpr int32_t kMatchGroupTolerance = 5461;
constexpr float kMatchDegreesPerAngle = 360.0f / 65536.0f;
constexpr int32_t kMatchAmbientOnToken = 127;
constexpr int32_t kMatchAmbientOffToken = 128;
constexpr uint64_t kMatchStrictFlag = 1ull << 60;

float MatchFloorLength(float x, float z) { return std::sqrt(x * x + z * z); }

int32_t MatchWrap16(int32_t angle) { return static_cast<int16_t>(static_cast<uint16_t>(angle)); }

int32_t MatchStateType(AI_ACTOR* actor) {
    MVS_STATE* state = Mvs_GetCurrentState(actor);
    return state ? state->GetStateType() : -1;
}

AI_ACTOR* MatchNextTeammate(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    AI_PLAYER* player = qbl ? qbl->AsPlayer() : nullptr;
    return player ? player->next_teammate : nullptr;
}

AI_ACTOR* MatchTeamFirst(AI_TEAM* team) { return team ? team->player_lists[0] : nullptr; }

AI_TEAM* MatchTeam(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    return qbl ? qbl->team : nullptr;
}

// The walks of the roles: 1 the actor, 2 the role map's main actor, 3..8
// the role map's further actors, 9 and 10 the two teams' players, 11 and 13
// the actor's team-mates. The remaining walks (sideline groups, the
// behaviour targets) fill no role of the game's tables yet.
AI_ACTOR* MatchFirstCandidate(int32_t type, AI_ACTOR* actor, const MultiActorRoleMap* role_map) {
    switch (type) {
        case 1:
            return actor;
        case 2:
            return role_map ? role_map->actors[0] : actor;
        case 9:
        case 10:
            return MatchTeamFirst(AI_GetTeam(type - 9));
        case 11:
        case 13:
            return MatchTeamFirst(MatchTeam(actor));
        default:
            return type >= 3 && type <= 8 && role_map ? role_map->actors[type - 2] : nullptr;
    }
}

AI_ACTOR* MatchNextCandidate(int32_t type, AI_ACTOR* current) {
    return type == 9 || type == 10 || type == 11 || type == 13 ? MatchNextTeammate(current) : nullptr;
}

bool MatchIsAvailable(AI_ACTOR* actor, MultiActorCache* cache) {
    if (!cache) return true;
    AI_QBL_ACTOR* qbl = actor->AsQblActor();
    const int32_t index = qbl ? qbl->actor_id : -1;
    if (index < 0 || index >= MULTI_ACTOR_CACHE_SIZE) return MultiAnim_IsActorFree(actor, false, false);
    if (!cache->known[index]) {
        cache->known[index] = 1;
        cache->answer[index] = MultiAnim_IsActorFree(actor, false, false) ? 1 : 0;
    }
    return cache->answer[index] != 0;
}

AI_ACTOR* MatchFirstAvailable(int32_t type, AI_ACTOR* actor, const MultiActorRoleMap* role_map,
                              MultiActorCache* cache) {
    AI_ACTOR* candidate = MatchFirstCandidate(type, actor, role_map);
    while (candidate && !MatchIsAvailable(candidate, cache)) candidate = MatchNextCandidate(type, candidate);
    return candidate;
}

AI_ACTOR* MatchNextAvailable(int32_t type, AI_ACTOR* current, MultiActorCache* cache) {
    AI_ACTOR* candidate = MatchNextCandidate(type, current);
    while (candidate && !MatchIsAvailable(candidate, cache)) candidate = MatchNextCandidate(type, candidate);
    return candidate;
}

bool MatchHasRepeat(const MultiActorMatch& match) {
    for (int32_t i = 0; i < match.participant_count; ++i)
        for (int32_t j = i + 1; j < match.participant_count; ++j)
            if (match.participants[i] == match.participants[j]) return true;
    return false;
}

int32_t MatchRoleCount(const MultiActorAnimDesc& description) {
    int32_t count = 0;
    while (count < MULTI_ACTOR_MAX_PARTICIPANTS && description.participants[count].role_type != 0) ++count;
    return count;
}

ANM_MULTI_ANIMATION* MatchAnimation(const MultiActorAnimDesc& description, int32_t mirror) {
    MultiAnimUtilEntry lookup;
    lookup.animation_a = description.animations[0];
    lookup.animation_b = description.animations[1];
    lookup.flags = (description.flags & MULTI_ACTOR_DESC_BY_NAME) ? MULTI_ANIM_ENTRY_LOOKUP_BY_NAME : 0u;
    MultiAnimUtilMatch probe;
    probe.entry = &lookup;
    probe.mirror = mirror;
    return MultiAnimUtil_GetMatchAnimation(probe);
}

// Anyone of the active list or of list 2 playing a part of the animation.
bool MatchAnimationInUse(ANM_MULTI_ANIMATION* animation) {
    const int32_t parts = static_cast<int32_t>(animation->participant_count);
    for (int32_t list : {0, 2}) {
        for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(list); actor; actor = AI_NextInList(actor)) {
            const ANM_ANIMATION* playing = actor->animator ? actor->animator->primary.animation : nullptr;
            for (int32_t i = 0; playing && i < parts; ++i)
                if (Anm_GetParticipantAnimation(animation, i) == playing) return true;
        }
    }
    return false;
}

KZVECTOR4 MatchWorldPosition(const MultiActorMatch& match, int32_t i) {
    KZVECTOR4 position = match.participants[i]->position;
    if (match.description->participants[i].flags & MULTI_ACTOR_PART_SHIFTED_X) position.x -= kMatchShiftedX;
    return position;
}

bool MatchPathIsClear(const MultiActorMatch& match) {
    if ((match.description->flags & MULTI_ACTOR_DESC_NO_CLEARANCE) || match.participant_count != 2) return true;
    KZVECTOR4 a, b;
    int32_t heading = 0;
    MultiAnim_GetStartSpot(match, 0, &a, &heading);
    MultiAnim_GetStartSpot(match, 1, &b, &heading);
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor)) {
        if (actor == match.participants[0] || actor == match.participants[1]) continue;
        if (Math_FloorDistanceToSegment(actor->position, a, b) < kMatchClearance) return false;
    }
    return true;
}

// Fixes role k to the actor (as far as its walk holds him) and fills the
// others; the odometer of MultiAnim_AssignNext does the rest.
bool MatchContainsActor(const MultiActorMatch& match, AI_ACTOR* actor, int32_t* index) {
    for (int32_t i = 0; i < match.participant_count; ++i)
        if (match.participants[i] == actor) {
            *index = i;
            return true;
        }
    return false;
}

constexpr int32_t MULTI_ACTOR_ROLE_TYPES = 9;

// The roles filled from the caller's actors by role type (types beyond the
// table are the actor himself); false when one is missing or an actor
// would hold two roles.
bool MatchFillGivenRoles(const MultiActorAnimDesc& description, AI_ACTOR* actor,
                         AI_ACTOR* const by_type[MULTI_ACTOR_ROLE_TYPES], MultiActorMatch* work) {
    work->description = &description;
    work->participant_count = MatchRoleCount(description);
    for (int32_t role = 0; role < work->participant_count; ++role) {
        const int32_t type = description.participants[role].role_type;
        AI_ACTOR* given = type >= 0 && type < MULTI_ACTOR_ROLE_TYPES ? by_type[type] : actor;
        if (!given) return false;
        if (given == actor) work->main_index = role;
        work->participants[role] = given;
    }
    return !MatchHasRepeat(*work);
}

float MatchDraw() { return KZRandom_ToUnitFloat(KZRandom_Next(AI_GetRandom())); }

// Tries both forms of the description with the roles given; keeps the
// cheaper.
float MatchEvaluateBothForms(MultiActorMatch* work, const KZVECTOR4* target, bool with_targets, MultiActorMatch* best_out,
                             float best) {
    for (int32_t mirror = 0; mirror < 2; ++mirror) {
        work->mirror = mirror;
        work->animation = MatchAnimation(*work->description, mirror);
        if (!work->animation || MatchAnimationInUse(work->animation)) continue;
        work->start_time = std::max(work->description->start_time, 0.0f);
        work->scale = 1.0f;
        const bool placed = with_targets ? MultiAnim_PlaceAndCheck(target, work) : MultiAnim_Place(nullptr, work);
        if (!placed) continue;
        const float cost = MultiAnim_ComputeCost(*work);
        if (cost < best) {
            best = cost;
            *best_out = *work;
        }
    }
    return best;
}

}  // namespace

bool MultiAnim_IsActorIdle(AI_ACTOR* actor) {
    MVS_ACTOR_DATA* data = actor ? actor->motion_data : nullptr;
    if (!data) return false;
    if (!(data->flags & MVS_FLAG_REQUEST_LOCK)) return true;
    // A busy actor may still join from the point where his animation says
    // he is free to (a token 127 without a later 128).
    const ANM_ANIMATION* animation = actor->animator ? actor->animator->primary.animation : nullptr;
    if (!animation) return false;
    const float now = actor->animator->primary.time;
    const ANM_TOKEN* on = Anm_FindLastTokenBeforeTime(animation, kMatchAmbientOnToken, now);
    const ANM_TOKEN* off = Anm_FindLastTokenBeforeTime(animation, kMatchAmbientOffToken, now);
    return on && (!off || off->time < on->time);
}

bool MultiAnim_IsActorFree(AI_ACTOR* actor, bool skip_basic_check, bool strict) {
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    if (!data) return false;
    if (strict && (data->qbl_flags & kMatchStrictFlag)) return false;
    if (!skip_basic_check && !MultiAnim_IsActorIdle(actor)) return false;
    const int32_t type = MatchStateType(actor);
    if ((data->flags & MVS_FLAG_REQUEST_LOCK) && type == 62) return false;
    if (data->qbl_flags & MVS_QBL_TIMED_FLAG) return false;
    if (type == 44 || type == 76) return false;
    MVS_STATE* state = Mvs_GetCurrentState(actor);
    if (state && MvsState_IsCatchBallState(AI_REF_PTR<MVS_STATE>(state))) return false;
    return true;
}

bool MultiAnim_AssignFirst(AI_ACTOR* actor, MultiActorMatch* assignment, uint32_t flags, MultiActorCache* cache,
                           const MultiActorRoleMap* role_map) {
    (void)flags;
    const MultiActorAnimDesc& description = *assignment->description;
    assignment->participant_count = MatchRoleCount(description);
    for (int32_t role = 0; role < assignment->participant_count; ++role) {
        AI_ACTOR* candidate = MatchFirstAvailable(description.participants[role].role_type, actor, role_map, cache);
        if (!candidate) return false;
        assignment->participants[role] = candidate;
    }
    return !MatchHasRepeat(*assignment) || MultiAnim_AssignNext(actor, assignment, flags, cache, role_map);
}

bool MultiAnim_AssignNext(AI_ACTOR* actor, MultiActorMatch* assignment, uint32_t flags, MultiActorCache* cache,
                          const MultiActorRoleMap* role_map) {
    (void)flags;
    const MultiActorAnimDesc& description = *assignment->description;
    for (;;) {
        int32_t role = assignment->participant_count - 1;
        for (; role >= 0; --role) {
            const int32_t type = description.participants[role].role_type;
            if (AI_ACTOR* next = MatchNextAvailable(type, assignment->participants[role], cache)) {
                assignment->participants[role] = next;
                break;
            }
            assignment->participants[role] = MatchFirstAvailable(type, actor, role_map, cache);
        }
        if (role < 0) return false;
        if (!MatchHasRepeat(*assignment)) return true;
    }
}

void MultiAnim_GetStartSpot(const MultiActorMatch& match, int32_t index, KZVECTOR4* position, int32_t* heading) {
    ANM_ROOT_MOTION offset{};
    Anm_GetMultiAnimRelativeOffset(&offset, match.animation, match.start_time, index, 0);
    const KZVECTOR4 scaled{offset.displacement.x * match.scale, 0.0f, offset.displacement.z * match.scale, 0.0f};
    const KZVECTOR4 turned = Anm_TurnXZ(scaled, match.heading);
    *position = {match.origin.x + turned.x, match.origin.y, match.origin.z + turned.z, 1.0f};
    *heading = (match.heading + offset.turn) & 0xffff;
}

bool MultiAnim_Place(const KZVECTOR4* target, MultiActorMatch* match) {
    (void)target;
    const int32_t n = match->participant_count;
    if (!match->animation || n <= 0) return false;
    ANM_ROOT_MOTION offsets[MULTI_ACTOR_MAX_PARTICIPANTS];
    KZVECTOR4 anim_centre{0, 0, 0, 0}, world_centre{0, 0, 0, 0};
    float weights = 0.0f, scales = 0.0f;
    for (int32_t i = 0; i < n; ++i) {
        Anm_GetMultiAnimRelativeOffset(&offsets[i], match->animation, match->start_time, i, 0);
        const KZVECTOR4 world = MatchWorldPosition(*match, i);
        const float w = match->description->participants[i].position_weight;
        scales += match->participants[i]->animator ? match->participants[i]->animator->scale_factor : 1.0f;
        anim_centre = {anim_centre.x + w * offsets[i].displacement.x, 0, anim_centre.z + w * offsets[i].displacement.z, 0};
        world_centre = {world_centre.x + w * world.x, world_centre.y + w * world.y, world_centre.z + w * world.z, 0};
        weights += w;
    }
    if (weights <= 0.0f) return false;
    anim_centre = {anim_centre.x / weights, 0, anim_centre.z / weights, 0};
    world_centre = {world_centre.x / weights, world_centre.y / weights, world_centre.z / weights, 1};
    match->scale = scales / static_cast<float>(n);

    int32_t order[MULTI_ACTOR_MAX_PARTICIPANTS];
    for (int32_t i = 0; i < n; ++i) order[i] = i;
    std::stable_sort(order, order + n, [match](int32_t a, int32_t b) {
        return match->description->participants[a].heading_weight > match->description->participants[b].heading_weight;
    });
    float mean = 0.0f, heading_weights = 0.0f;
    for (int32_t k = 0; k < n; ++k) {
        const int32_t i = order[k];
        const float v = match->description->participants[i].heading_weight;
        if (v == 0.0f) continue;
        const ANM_ROOT_MOTION& offset = offsets[i];
        const KZVECTOR4 world = MatchWorldPosition(*match, i);
        int32_t difference = 0;
        if (offset.displacement.x != anim_centre.x || offset.displacement.z != anim_centre.z) {
            difference = static_cast<int32_t>(AI_HeadingOf(world.x - world_centre.x, world.z - world_centre.z)) -
                         static_cast<int32_t>(AI_HeadingOf(offset.displacement.x - anim_centre.x,
                                                           offset.displacement.z - anim_centre.z));
        } else {
            difference = static_cast<int32_t>(Mvs_GetActorDirection(match->participants[i])) - offset.turn;
        }
        heading_weights += v;
        const int32_t mean_angle = static_cast<int32_t>(std::round(mean / kMatchDegreesPerAngle));
        mean += static_cast<float>(MatchWrap16(difference - mean_angle)) * kMatchDegreesPerAngle * v / heading_weights;
    }
    match->heading = static_cast<int32_t>(std::round(mean / kMatchDegreesPerAngle)) & 0xffff;
    const KZVECTOR4 turned =
        Anm_TurnXZ({anim_centre.x * match->scale, 0.0f, anim_centre.z * match->scale, 0.0f}, match->heading);
    match->origin = {world_centre.x - turned.x, world_centre.y, world_centre.z - turned.z, 1.0f};
    return MatchPathIsClear(*match);
}

bool MultiAnim_PlaceAndCheck(const KZVECTOR4* target, MultiActorMatch* match) {
    if (!MultiAnim_Place(target, match)) return false;
    const uint64_t checks = match->description->flags & (MULTI_ACTOR_DESC_TARGET_AHEAD | MULTI_ACTOR_DESC_TARGET_AT_END);
    if (!target || !checks) return true;
    KZVECTOR4 start;
    int32_t heading = 0;
    MultiAnim_GetStartSpot(*match, match->main_index, &start, &heading);
    ANM_ROOT_MOTION travel{};
    if (const ANM_ANIMATION* part = Anm_GetParticipantAnimation(match->animation, match->main_index))
        Anm_GetRootMotionDeltaLooped(&travel, part, match->start_time, part->duration);
    const KZVECTOR4 moved = Anm_TurnXZ(
        {travel.displacement.x * match->scale, 0.0f, travel.displacement.z * match->scale, 0.0f}, heading);
    const float to_x = target->x - start.x, to_z = target->z - start.z;
    if (checks & MULTI_ACTOR_DESC_TARGET_AHEAD) {
        if (MatchFloorLength(to_x, to_z) <= MatchFloorLength(moved.x, moved.z) + kMatchTargetMargin) return false;
        const int32_t tolerance = match->participant_count == 2 ? kMatchPairTolerance : kMatchGroupTolerance;
        const int32_t off = AI_AngleDifference(AI_HeadingOf(to_x, to_z), AI_HeadingOf(moved.x, moved.z));
        if (std::abs(off) > tolerance) return false;
    }
    if ((checks & MULTI_ACTOR_DESC_TARGET_AT_END) &&
        MatchFloorLength(start.x + moved.x - target->x, start.z + moved.z - target->z) > kMatchTargetReach)
        return false;
    return true;
}

float MultiAnim_ComputeCost(const MultiActorMatch& match) {
    // Each participant's walk to his start spot and turn to his start
    // heading, weighted by the description's two parameters.
    float total = 0.0f;
    for (int32_t i = 0; i < match.participant_count; ++i) {
        KZVECTOR4 start;
        int32_t heading = 0;
        MultiAnim_GetStartSpot(match, i, &start, &heading);
        AI_ACTOR* actor = match.participants[i];
        const float distance = MatchFloorLength(actor->position.x - start.x, actor->position.z - start.z);
        const float turn = std::fabs(static_cast<float>(AI_AngleDifference(Mvs_GetActorDirection(actor),
                                                                          static_cast<uint32_t>(heading)))) *
                           kMatchDegreesPerAngle;
        total += match.description->distance_cost * distance + match.description->turn_cost * turn;
    }
    return match.participant_count ? total / static_cast<float>(match.participant_count) : MULTI_ANIM_NO_MATCH;
}

float MultiAnim_FindForActor(AI_ACTOR* actor, const KZVECTOR4* target, MultiActorMatch* match, uint32_t flags_a,
                             uint32_t flags_b, MultiActorCache* cache) {
    const MultiActorAnimDesc* description = match->description;
    // A negative start time marks a row that is never played.
    if (!description || description->start_time < 0.0f) return MULTI_ANIM_NO_MATCH;
    ANM_MULTI_ANIMATION* plain = MatchAnimation(*description, 0);
    if (!plain || MatchAnimationInUse(plain)) return MULTI_ANIM_NO_MATCH;
    MultiActorMatch work;
    work.description = description;
    MultiActorMatch best_match = work;
    float best = MULTI_ANIM_NO_MATCH;
    if (!MultiAnim_AssignFirst(actor, &work, flags_a | flags_b, cache)) return MULTI_ANIM_NO_MATCH;
    do {
        if (!MatchContainsActor(work, actor, &work.main_index)) continue;
        best = MatchEvaluateBothForms(&work, target, true, &best_match, best);
    } while (MultiAnim_AssignNext(actor, &work, flags_a | flags_b, cache));
    if (best < MULTI_ANIM_NO_MATCH) *match = best_match;
    return best;
}

float MultiAnim_PickWeighted(AI_ACTOR* actor, const MultiActorAnimDesc* table, int32_t count, MultiActorMatch* out,
                             int32_t participant_count) {
    MultiActorCache cache;
    *out = MultiActorMatch{};
    float taken = MULTI_ANIM_NO_MATCH, sum = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        if (participant_count && MatchRoleCount(table[i]) != participant_count) continue;
        MultiActorMatch candidate;
        candidate.description = &table[i];
        const float cost = MultiAnim_FindForActor(actor, nullptr, &candidate, 0, 0, &cache);
        if (cost >= MULTI_ANIM_NO_MATCH) continue;
        sum += table[i].weight;
        if (sum > 0.0f && MatchDraw() < table[i].weight / sum) {
            taken = cost;
            *out = candidate;
        }
    }
    return taken;
}

float MultiAnim_PickBest(AI_ACTOR* actor, const KZVECTOR4* target, const MultiActorAnimDesc* table, int32_t count,
                         MultiActorMatch* out, int32_t participant_count, uint32_t flags_a, uint32_t flags_b) {
    MultiActorCache cache;
    *out = MultiActorMatch{};
    float best = MULTI_ANIM_NO_MATCH;
    for (int32_t i = 0; i < count; ++i) {
        if (participant_count && MatchRoleCount(table[i]) != participant_count) continue;
        MultiActorMatch candidate;
        candidate.description = &table[i];
        const float cost = MultiAnim_FindForActor(actor, target, &candidate, flags_a, flags_b, &cache);
        if (cost < best) {
            best = cost;
            *out = candidate;
        }
    }
    return best;
}

float MultiAnim_PickWithActors(AI_ACTOR* actor, AI_ACTOR* other, AI_ACTOR* third, AI_ACTOR* fourth,
                               const MultiActorAnimDesc* table, int32_t count, MultiActorMatch* out,
                               int32_t participant_count) {
    *out = MultiActorMatch{};
    // The caller's actors by role type: 3 the other, 4 the third, 5 the
    // fourth; any other type is the actor himself.
    AI_ACTOR* by_type[MULTI_ACTOR_ROLE_TYPES];
    std::fill(by_type, by_type + MULTI_ACTOR_ROLE_TYPES, actor);
    by_type[3] = other;
    by_type[4] = third;
    by_type[5] = fourth;
    float taken = MULTI_ANIM_NO_MATCH, sum = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        const MultiActorAnimDesc& description = table[i];
        if (description.start_time < 0.0f) continue;
        if (participant_count && MatchRoleCount(description) != participant_count) continue;
        MultiActorMatch work;
        if (!MatchFillGivenRoles(description, actor, by_type, &work)) continue;
        MultiActorMatch candidate;
        const float cost = MatchEvaluateBothForms(&work, nullptr, false, &candidate, MULTI_ANIM_NO_MATCH);
        if (cost >= MULTI_ANIM_NO_MATCH) continue;
        sum += description.weight;
        if (sum > 0.0f && MatchDraw() < description.weight / sum) {
            taken = cost;
            *out = candidate;
        }
    }
    return taken;
}

float MultiAnim_PickWithRoleMap(AI_ACTOR* actor, AI_ACTOR* const others[6], const KZVECTOR4* target,
                                const MultiActorAnimDesc* table, int32_t count, MultiActorMatch* out,
                                int32_t participant_count, bool skip_acceptance, bool accept_any_flags) {
    (void)skip_acceptance;
    (void)accept_any_flags;
    *out = MultiActorMatch{};
    // Roles 3..8 are the further actors in order; any other is the actor.
    AI_ACTOR* by_type[MULTI_ACTOR_ROLE_TYPES];
    std::fill(by_type, by_type + MULTI_ACTOR_ROLE_TYPES, actor);
    for (int32_t type = 3; type <= 8; ++type) by_type[type] = others ? others[type - 3] : nullptr;
    float best = MULTI_ANIM_NO_MATCH;
    for (int32_t i = 0; i < count; ++i) {
        const MultiActorAnimDesc& description = table[i];
        if (description.start_time < 0.0f) continue;
        if (participant_count && MatchRoleCount(description) != participant_count) continue;
        // A light description is only considered now and then.
        if (description.weight < 1.0f && !(MatchDraw() < description.weight)) continue;
        MultiActorMatch work;
        if (!MatchFillGivenRoles(description, actor, by_type, &work)) continue;
        best = MatchEvaluateBothForms(&work, target, true, out, best);
    }
    return best;
}
