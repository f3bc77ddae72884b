#include "basketball/ai/multi_anim_util.h"

#include <algorithm>
#include <initializer_list>
#include <cmath>

#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/anm_cbdt.h"
#include "basketball/ai/anm_resources.h"
#include "basketball/ai/anm_skeleton.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/multi_anim_fit.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_requests.h"
#include "basketball/ai/mvs_support.h"
#include "basketball/ai/world_start.h"
#include "common/ai/anm_animation.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr float kUtilAngleToDegrees = 360.0f / 65536.0f;
constexpr float kUtilFarDistance = 24.384f;
constexpr float kUtilFoot = 30.48f;
constexpr float kUtilTurnScale = 90.0f;
constexpr float kUtilPickMargin = 10.0f;
constexpr float kUtilMinBlend = 1.1920929e-7f;
constexpr float kUtilBlendTime = 0.3f;
constexpr float kUtilSecondTime = 0.5f;
constexpr float kUtilPredictAhead = 0.3f;
constexpr int32_t kUtilRingLimit = 12;
constexpr uint16_t kUtilStartPriority = 2000;
constexpr uint32_t kUtilCollisionFlag4 = 4u;
constexpr string_crc kUtilAnimationContext = 0xd78faef8u;  // "qbl_animations"

// Direction classes of a target of kind 2, by sixteenth of the circle.
constexpr int32_t kUtilClassBySixteenth[16] = {0, 1, 1, 3, 3, 5, 5, 7, 7, 6, 6, 4, 4, 2, 2, 0};
constexpr int32_t kUtilFirstNeighbour[8] = {2, 0, 4, 1, 6, 3, 7, 5};
constexpr float kUtilFirstBoundary[8] = {22.5f, 67.5f, -22.5f, 112.5f, -67.5f, 157.5f, -112.5f, -157.5f};
constexpr int32_t kUtilSecondNeighbour[8] = {1, 3, 0, 5, 2, 7, 4, 6};
constexpr float kUtilSecondBoundary[8] = {-22.5f, 22.5f, -67.5f, 67.5f, -112.5f, 112.5f, -157.5f, 157.5f};

int32_t UtilDegreesToAngle(float degrees) {
    return static_cast<int32_t>(std::round(degrees * 65536.0f / 360.0f));
}

uint32_t UtilSwapBits(uint32_t flags, int32_t a, int32_t b) {
    const uint32_t bit_a = (flags >> a) & 1u, bit_b = (flags >> b) & 1u;
    flags &= ~((1u << a) | (1u << b));
    return flags | (bit_a << b) | (bit_b << a);
}

int32_t UtilStateType(AI_ACTOR* actor) {
    MVS_STATE* state = Mvs_GetCurrentState(actor);
    return state ? state->GetStateType() : -1;
}

uint32_t UtilStateName(AI_ACTOR* actor) {
    MVS_STATE* state = Mvs_GetCurrentState(actor);
    return state ? state->GetStateNameHash() : 0;
}

AI_TEAM* UtilTeam(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    return qbl ? qbl->team : nullptr;
}

AI_ACTOR* UtilTeamList(AI_TEAM* team, int32_t list) { return team ? team->player_lists[list] : nullptr; }

AI_ACTOR* UtilNextTeammate(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    AI_PLAYER* player = qbl ? qbl->AsPlayer() : nullptr;
    return player ? player->next_teammate : nullptr;
}

// The actor before this one in his team's list (the list's last for the
// first).
AI_ACTOR* UtilPreviousTeammate(AI_ACTOR* actor) {
    AI_TEAM* team = UtilTeam(actor);
    AI_ACTOR* previous = nullptr;
    for (AI_ACTOR* at = UtilTeamList(team, 0); at; at = UtilNextTeammate(at)) {
        if (at == actor && previous) return previous;
        previous = at;
    }
    return previous != actor ? previous : nullptr;
}

// Role types whose candidates walk a team list.
bool UtilRoleWalksTeam(int32_t role_type) { return role_type >= 13 && role_type <= 20 && role_type != 17 && role_type != 18; }

float UtilFloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// Does the segment a-b pass through the circle with both crossings inside it?
bool UtilSegmentCrossesCircle(const KZVECTOR4& a, const KZVECTOR4& b, const KZVECTOR4& centre, float radius) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float fx = a.x - centre.x, fz = a.z - centre.z;
    const float qa = dx * dx + dz * dz;
    if (qa <= 0.0f) return false;
    const float qb = 2.0f * (fx * dx + fz * dz);
    const float qc = fx * fx + fz * fz - radius * radius;
    const float discriminant = qb * qb - 4.0f * qa * qc;
    if (discriminant < 0.0f) return false;
    const float root = std::sqrt(discriminant);
    const float t1 = (-qb - root) / (2.0f * qa), t2 = (-qb + root) / (2.0f * qa);
    return t1 >= 0.0f && t1 <= 1.0f && t2 >= 0.0f && t2 <= 1.0f;
}

KZVECTOR4 UtilBystanderSpot(AI_ACTOR* actor) {
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    if (data && data->move_timer > 0.0f)
        return {actor->position.x + actor->velocity.x * kUtilPredictAhead, actor->position.y,
                actor->position.z + actor->velocity.z * kUtilPredictAhead, 1.0f};
    return actor->position;
}

// A loaded multi-actor record by name, from the game's animations first.
ANM_MULTI_ANIMATION* UtilFindMultiByName(string_crc name) {
    if (!name) return nullptr;
    for (string_crc context : {kUtilAnimationContext, string_crc{0}})
        if (const void* found = KZResource_GetGlobal()->FindResource(KZRESOURCE_SECTION::DRAM, context, name,
                                                                     ANM_MULTI_ANIMATION_TYPE, nullptr, nullptr))
            return static_cast<ANM_MULTI_ANIMATION*>(const_cast<void*>(found));
    return nullptr;
}

// The role candidates of the current assignment, walked like an odometer.
bool UtilAdvanceRole(MULTI_ANIM_UTIL* util, const MultiAnimUtilQuery& query, MultiAnimUtilMatch* match,
                     int32_t role) {
    for (; role >= 0; --role) {
        const int32_t role_type = match->entry->roles[role].type;
        if (AI_ACTOR* next = util->NextRoleCandidate(role_type, match->participants[role])) {
            match->participants[role] = next;
            return true;
        }
        match->participants[role] = util->ResolveRole(role_type, &query);
    }
    return false;
}

bool UtilHasRepeatedActor(const MultiAnimUtilMatch& match) {
    for (int32_t i = 0; i < match.participant_count; ++i)
        for (int32_t j = i + 1; j < match.participant_count; ++j)
            if (match.participants[i] == match.participants[j]) return true;
    return false;
}

// Turns toward a kind-2 target when its direction class is not allowed:
// onto the boundary of an allowed neighbour class, else the match fails.
bool UtilAlignToClass(MULTI_ANIM_UTIL* util, MultiAnimUtilMatch* match, uint32_t allowed, int32_t delta) {
    const int32_t sixteenth = std::clamp(static_cast<int32_t>(static_cast<uint16_t>(delta)) / 4096, 0, 15);
    const int32_t direction_class = kUtilClassBySixteenth[sixteenth];
    if (allowed & (1u << direction_class)) return true;
    if (match->turns > 0) return false;
    const int32_t first = kUtilFirstNeighbour[direction_class];
    const int32_t second = kUtilSecondNeighbour[direction_class];
    int32_t boundary = 0;
    if (allowed & (1u << first))
        boundary = UtilDegreesToAngle(kUtilFirstBoundary[first]);
    else if (allowed & (1u << second))
        boundary = UtilDegreesToAngle(kUtilSecondBoundary[second]);
    else
        return false;
    util->TurnPlacement(match, static_cast<int16_t>(static_cast<uint16_t>(delta - boundary)));
    ++match->turns;
    return true;
}

}  // namespace

uint32_t MULTI_ANIM_UTIL::MirrorEntryFlags(uint32_t flags) const {
    return UtilSwapBits(UtilSwapBits(UtilSwapBits(flags, 6, 7), 8, 9), 10, 11);
}

uint32_t MULTI_ANIM_UTIL::MirrorRoleFlags(uint32_t flags) const { return UtilSwapBits(flags, 1, 2); }

void MULTI_ANIM_UTIL::ResolveEntries(MultiAnimUtilEntry* table, int32_t count) {
    for (int32_t i = 0; table && i < count; ++i) {
        for (MultiAnimUtilAnimRef* reference : {&table[i].animation_a, &table[i].animation_b}) {
            reference->animation = reference->name ? Anm_ResolveAnimationRef(reference->name) : nullptr;
            reference->multi = UtilFindMultiByName(reference->name);
        }
    }
}

int32_t MULTI_ANIM_UTIL::EntryMatches(const MultiAnimUtilEntry& entry, const MultiAnimUtilQuery& query,
                                      int32_t mirrored) {
    const uint32_t flags = mirrored ? MirrorEntryFlags(entry.flags) : entry.flags;
    return (flags & query.flag_mask) == query.flag_value ? 1 : 0;
}

void MULTI_ANIM_UTIL::TurnPlacement(MultiAnimUtilMatch* match, int32_t angle) {
    const KZVECTOR4 reference = match->placement[match->main_index].spot;
    for (int32_t i = 0; i < match->participant_count; ++i) {
        MultiAnimUtilPlacement& spot = match->placement[i];
        const KZVECTOR4 offset{spot.spot.x - reference.x, 0.0f, spot.spot.z - reference.z, 0.0f};
        const KZVECTOR4 turned = Anm_TurnXZ(offset, angle);
        spot.spot = {reference.x + turned.x, spot.spot.y, reference.z + turned.z, 1.0f};
        spot.heading = (spot.heading + angle) & 0xffff;
    }
}

void MULTI_ANIM_UTIL::PlaceMatch(MultiAnimUtilMatch* match) {
    AI_ACTOR* main = match->participants[match->main_index];
    if (!main) return;
    if (!match->multi) {
        // A family that plays one clip per participant starts everyone where
        // he stands.
        for (int32_t i = 0; i < match->participant_count; ++i) {
            if (AI_ACTOR* actor = match->participants[i]) {
                match->placement[i].spot = actor->position;
                match->placement[i].heading = static_cast<int32_t>(actor->direction & 0xffffu);
            }
        }
        return;
    }
    KZVECTOR4 main_spot;
    int32_t main_angle = 0;
    Anm_GetParticipantPlacement(match->multi, match->main_index, match->start.start_time, &main_spot, &main_angle);
    const int32_t turn = static_cast<int32_t>(Mvs_GetActorDirection(main)) - main_angle;
    for (int32_t i = 0; i < match->participant_count; ++i) {
        KZVECTOR4 spot;
        int32_t angle = 0;
        Anm_GetParticipantPlacement(match->multi, i, match->start.start_time, &spot, &angle);
        const KZVECTOR4 turned = Anm_TurnXZ({spot.x - main_spot.x, 0.0f, spot.z - main_spot.z, 0.0f}, turn);
        match->placement[i].spot = {main->position.x + turned.x, main->position.y, main->position.z + turned.z, 1.0f};
        match->placement[i].heading = (angle + turn) & 0xffff;
        match->placement[i].scale = 1.0f;
    }
}

namespace {

// The frame is scaled by how the participants' skeletons compare with the
// ones the animation was authored on, on average; 1 when nobody can tell.
float FitMeanSkeletonScale(const MultiAnimUtilMatch* match, int32_t count) {
    float sum = 0.0f;
    int32_t measured = 0;
    for (int32_t i = 0; i < count; ++i) {
        AI_ACTOR* actor = match->participants[i];
        const ANM_ANIMATION* animation = Anm_GetParticipantAnimation(match->multi, i);
        if (!actor || !actor->animator || !animation) continue;
        sum += Anm_GetSkeletonScaleFactor(actor->animator, animation);
        ++measured;
    }
    return measured > 0 ? sum / static_cast<float>(measured) : 1.0f;
}

}  // namespace

void MULTI_ANIM_UTIL::FitSharedFrame(MultiAnimUtilMatch* match) {
    if (!match || !match->multi) return;
    const int32_t count = std::min(match->participant_count, MULTI_ANIM_FIT_MAX_PARTICIPANTS);
    MultiAnimFitParticipant fit[MULTI_ANIM_FIT_MAX_PARTICIPANTS];
    for (int32_t i = 0; i < count; ++i) {
        Anm_GetParticipantPlacement(match->multi, i, match->start.start_time, &fit[i].offset, &fit[i].offset_angle);
        AI_ACTOR* actor = match->participants[i];
        // An empty slot keeps its authored place in the frame but pulls on
        // nothing.
        fit[i].weight = actor ? match->fit_weights[i] : 0.0f;
        if (actor) {
            fit[i].position = actor->position;
            fit[i].facing = static_cast<int32_t>(Mvs_GetActorDirection(actor) & 0xffffu);
        }
    }
    const float rate = FitMeanSkeletonScale(match, count);
    const MultiAnimFitResult frame = MultiAnim_FitSharedFrame(fit, count, rate);
    for (int32_t i = 0; i < count; ++i) {
        match->placement[i].spot = frame.targets[i];
        match->placement[i].heading = frame.facings[i];
        match->placement[i].scale = rate;
    }
}

float MULTI_ANIM_UTIL::ComputeCost(const MultiAnimUtilMatch* match, float distance_weight, float turn_weight) {
    return MultiAnimUtil_ComputeMatchCost(*match, distance_weight, turn_weight);
}

AI_ACTOR* MULTI_ANIM_UTIL::ResolveRole(int32_t role_type, const MultiAnimUtilQuery* query) {
    if (!query) return nullptr;
    AI_ACTOR* main = query->actors[0];
    AI_TEAM* own = UtilTeam(main);
    switch (role_type) {
        case 13:
        case 14:
            return UtilTeamList(AI_GetTeam(role_type - 13), 0);
        case 15:
        case 16:
            return UtilTeamList(own, role_type - 15);
        case 17:
            return UtilNextTeammate(main);
        case 18:
            return UtilPreviousTeammate(main);
        case 19:
        case 20:
            return UtilTeamList(own ? own->opponent : nullptr, role_type - 19);
        default:
            // Types 1..12 name the query's actors; the world's other lists
            // (sideline groups, kept actors) fill no role of the game's
            // families yet.
            return role_type >= 1 && role_type <= MULTI_ANIM_QUERY_ACTORS ? query->actors[role_type - 1] : nullptr;
    }
}

AI_ACTOR* MULTI_ANIM_UTIL::NextRoleCandidate(int32_t role_type, AI_ACTOR* current) {
    return UtilRoleWalksTeam(role_type) ? UtilNextTeammate(current) : nullptr;
}

int32_t MULTI_ANIM_UTIL::IsParticipantValid(const MultiAnimUtilMatch* match, const MultiAnimUtilQuery* query,
                                            int32_t role_index) {
    (void)query;
    if (!match || role_index < 0 || role_index >= match->participant_count) return 0;
    AI_ACTOR* actor = match->participants[role_index];
    if (!actor) return 0;
    const int32_t role_type = match->entry ? match->entry->roles[role_index].type : 0;
    const uint32_t role_flags = match->entry ? match->entry->roles[role_index].flags : 0u;
    const uint32_t flags = match->mirror ? MirrorRoleFlags(role_flags) : role_flags;
    if (flags & MULTI_ANIM_ROLE_SAME_HEIGHT) {
        AI_QBL_ACTOR* own = actor->AsQblActor();
        AI_ACTOR* main_actor = match->participants[match->main_index];
        AI_QBL_ACTOR* main = main_actor ? main_actor->AsQblActor() : nullptr;
        // Heights by body scale: the roster heights are not part of the
        // actors here.
        if (own && main && std::fabs((own->body[5] - main->body[5]) * 172.72f) > 7.62f) return 0;
    }
    const int32_t type = UtilStateType(actor);
    if (role_type > 4 && type == 43) return 0;
    if (type == 44 || type == 76 || (type == 74 && !AcceptsStateType74(match))) return 0;
    return 1;
}

int32_t MULTI_ANIM_UTIL::AcceptsStateType74(const MultiAnimUtilMatch*) { return 0; }

void MULTI_ANIM_UTIL::GetStartParams(const MultiAnimUtilEntry* entry, const MultiAnimUtilQuery*,
                                     MultiAnimUtilMatch* match) {
    match->start = MultiAnimUtilStartParams{};
    match->start.start_time = entry && entry->start_time > 0.0f ? entry->start_time : 0.0f;
    match->start.blend_time = kUtilBlendTime;
    match->start.second_time = kUtilSecondTime;
    match->start.rate = 1.0f;
    match->start.word = 1;
}

int32_t MULTI_ANIM_UTIL::AlignToTargets(const MultiAnimUtilQuery* query, MultiAnimUtilMatch* match) {
    if (!query || !match->entry) return 1;
    const MultiAnimUtilEntry& entry = *match->entry;
    for (const MultiAnimUtilTarget& target : query->targets) {
        if (target.kind == 0) continue;
        const MultiAnimUtilPlacement& reference = match->placement[match->main_index];
        const int32_t heading = static_cast<int32_t>(
            AI_HeadingOf(target.point.x - reference.spot.x, target.point.z - reference.spot.z));
        const int32_t offset = UtilDegreesToAngle(entry.facing_offset) * (match->mirror ? 1 : -1);
        const int32_t delta = static_cast<int16_t>(static_cast<uint16_t>(heading + offset - reference.heading));
        if (target.kind == 1 && (entry.flags & MULTI_ANIM_ENTRY_FACE_TARGET)) {
            if (match->turns > 0) return 0;
            TurnPlacement(match, delta);
            ++match->turns;
        } else if (target.kind == 2 && (entry.flags & MULTI_ANIM_ENTRY_CLASS_BITS)) {
            const uint32_t allowed = (entry.flags & MULTI_ANIM_ENTRY_CLASS_BITS) >> MULTI_ANIM_ENTRY_CLASS_SHIFT;
            // A turn onto a class boundary is final: the boundary itself
            // counts to the class below it.
            if (!UtilAlignToClass(this, match, allowed, delta)) return 0;
        }
    }
    return 1;
}

int32_t MULTI_ANIM_UTIL::IsPathClear(const MultiAnimUtilQuery*, MultiAnimUtilMatch* match) {
    if (!match->entry || (match->entry->flags & MULTI_ANIM_ENTRY_SKIP_CLEARANCE)) return 1;
    const float radius = GetClearanceRadius();
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor)) {
        if (MultiAnimUtilMatch_FindParticipant(*match, actor) >= 0) continue;
        const KZVECTOR4 spot = UtilBystanderSpot(actor);
        for (int32_t i = 0; i < match->participant_count; ++i)
            for (int32_t j = i + 1; j < match->participant_count; ++j)
                if (UtilSegmentCrossesCircle(match->placement[i].spot, match->placement[j].spot, spot, radius)) return 0;
    }
    return 1;
}

int32_t MULTI_ANIM_UTIL::IsMatchAcceptable(const MultiAnimUtilQuery*, MultiAnimUtilMatch*) { return 1; }

void MULTI_ANIM_UTIL::OnMatchPlaced(MultiAnimUtilMatch*) {}

void MULTI_ANIM_UTIL::StartActor(AI_ACTOR* actor, MultiAnimUtilMatch* match) {
    const int32_t index = MultiAnimUtilMatch_FindParticipant(*match, actor);
    if (index < 0) return;
    // The participant's part of the multi-actor record, or the family's own
    // clip when it has no record.
    const ANM_ANIMATION* part = match->multi ? Anm_GetParticipantAnimation(match->multi, index) : match->animation;
    const MultiAnimUtilPlacement& spot = match->placement[index];
    if (part && match->start.blend_time >= kUtilMinBlend) {
        const int32_t turn = static_cast<int16_t>(static_cast<uint16_t>(spot.heading - Mvs_GetActorDirection(actor)));
        AnimActor_PlayAnimation(actor, part, match->start.start_time, match->start.blend_time, match->start.rate, turn,
                                true, 0, nullptr);
    } else {
        if (part) AnimActor_SetAnimation(actor, part, match->start.start_time, match->start.rate);
        Mvs_SetActorDirection(actor, static_cast<uint32_t>(spot.heading) & 0xffffu);
    }
    AI_QBL_ACTOR* qbl = actor->AsQblActor();
    if (qbl && qbl->collision) {
        qbl->collision->push_priorities[0] = kUtilStartPriority;
        qbl->collision->flags &= ~kUtilCollisionFlag4;
    }
    if (MULTI_ANIM_PARTICIPANT_RECORD* record = GetParticipantRecord(actor)) {
        record->animation = part;
        record->start_heading = spot.heading;
        record->scale = spot.scale;
    }
}

int32_t MultiAnimUtilMatch_FindParticipant(const MultiAnimUtilMatch& match, const AI_ACTOR* actor) {
    for (int32_t i = 0; i < match.participant_count && i < MULTI_ANIM_MAX_ROLES; ++i)
        if (match.participants[i] == actor) return i;
    return -1;
}

int32_t MULTI_ANIM_UTIL::UpdateParticipant(AI_ACTOR* actor) {
    MULTI_ANIM_PARTICIPANT_RECORD* record = GetParticipantRecord(actor);
    if (!record || !ChecksGroupStates()) return 1;
    const uint32_t name = UtilStateName(actor);
    int32_t steps = 0;
    for (AI_ACTOR* member = record->next; member && member != actor; ++steps) {
        MULTI_ANIM_PARTICIPANT_RECORD* other = GetParticipantRecord(member);
        if (steps >= kUtilRingLimit || UtilStateName(member) != name || !other) {
            DissolveGroup(actor, true);
            return 0;
        }
        member = other->next;
    }
    return 1;
}

void MULTI_ANIM_UTIL::LeaveGroup(AI_ACTOR* actor) {
    MULTI_ANIM_PARTICIPANT_RECORD* record = GetParticipantRecord(actor);
    if (!record) return;
    const uint32_t name = UtilStateName(actor);
    AI_ACTOR* member = record->next;
    for (int32_t steps = 0; member && member != actor; ++steps) {
        MULTI_ANIM_PARTICIPANT_RECORD* other = GetParticipantRecord(member);
        if (steps >= kUtilRingLimit || !other || UtilStateName(member) != name) {
            DissolveGroup(actor, false);
            return;
        }
        if (other->next == actor) {
            other->next = record->next;
            break;
        }
        member = other->next;
    }
    record->next = actor;
    if (actor->motion_data) actor->motion_data->flags &= ~MVS_FLAG_REQUEST_LOCK;
}

void MULTI_ANIM_UTIL::DissolveGroup(AI_ACTOR* actor, bool try_change) {
    MULTI_ANIM_PARTICIPANT_RECORD* record = GetParticipantRecord(actor);
    const uint32_t name = UtilStateName(actor);
    const int32_t group = record ? record->group : 0;
    auto release = [try_change](AI_ACTOR* member) {
        if (member->motion_data) member->motion_data->flags &= ~MVS_FLAG_REQUEST_LOCK;
        AI_REF_PTR<MVS_STATE> null_state(new MVS_QBL_NULL_STATE(member));
        if (try_change)
            Mvs_TryChangeState(null_state);
        else
            Mvs_ChangeState(null_state, 0);
    };
    for (AI_QBL_ACTOR* other = AI_GetFirstActorInList(0); other; other = AI_NextInList(other)) {
        if (other == actor || UtilStateName(other) != name) continue;
        MULTI_ANIM_PARTICIPANT_RECORD* other_record = GetParticipantRecord(other);
        if (other_record && other_record->group == group) release(other);
    }
    release(actor);
}

float MultiAnimUtil_ComputeMatchCost(const MultiAnimUtilMatch& match, float distance_weight, float turn_weight) {
    float far_sum = 0.0f, turn_sum = 0.0f, turn_squares = 0.0f;
    int32_t far_count = 0;
    for (int32_t i = 0; i < match.participant_count; ++i) {
        AI_ACTOR* actor = match.participants[i];
        if (!actor) continue;
        const float distance = UtilFloorDistance(actor->position, match.placement[i].spot);
        if (distance > kUtilFarDistance) {
            far_sum += distance;
            ++far_count;
        }
        const float turn = std::fabs(static_cast<float>(AI_AngleDifference(Mvs_GetActorDirection(actor),
                                                                          static_cast<uint32_t>(match.placement[i].heading)))) *
                           kUtilAngleToDegrees;
        turn_sum += turn;
        turn_squares += turn * turn;
    }
    const float distance_term = far_count ? far_sum / static_cast<float>(far_count) : 0.0f;
    const float turn_term = turn_sum > 0.0f ? turn_squares / turn_sum : 0.0f;
    const float weights = distance_weight + turn_weight;
    if (weights == 0.0f) return 0.0f;
    return kUtilFoot * (distance_weight * distance_term / kUtilFoot + turn_weight * turn_term / kUtilTurnScale) / weights;
}

bool MultiAnimUtil_AssignFirst(MULTI_ANIM_UTIL* util, const MultiAnimUtilQuery& query, MultiAnimUtilMatch* match) {
    match->participant_count = 0;
    for (int32_t role = 0; role < MULTI_ANIM_MAX_ROLES; ++role) {
        const MultiAnimUtilRole& spec = match->entry->roles[role];
        if (spec.type == 0) break;
        AI_ACTOR* candidate = util->ResolveRole(spec.type, &query);
        // A role nobody can fill fails the entry at once.
        if (!candidate) return false;
        match->participants[role] = candidate;
        match->role_values[role][0] = spec.values[0];
        match->role_values[role][1] = spec.values[1];
        match->participant_count = role + 1;
    }
    return true;
}

bool MultiAnimUtil_AssignNext(MULTI_ANIM_UTIL* util, const MultiAnimUtilQuery& query, MultiAnimUtilMatch* match) {
    if (match->participant_count == 0) return false;
    return UtilAdvanceRole(util, query, match, match->participant_count - 1);
}

bool MultiAnimUtil_ValidateAssignment(MULTI_ANIM_UTIL* util, const MultiAnimUtilQuery& query,
                                      MultiAnimUtilMatch* match) {
    if (match->participant_count > 0 && match->participants[match->main_index] != query.actors[0]) return false;
    if (UtilHasRepeatedActor(*match)) return false;
    for (int32_t i = 0; i < match->participant_count; ++i)
        if (!util->IsParticipantValid(match, &query, i)) return false;
    return true;
}

float MultiAnimUtil_FindBestMatch(MULTI_ANIM_UTIL* util, const MultiAnimUtilEntry& entry,
                                  const MultiAnimUtilQuery& query, MultiAnimUtilMatch* out, int32_t stop_at_first) {
    *out = MultiAnimUtilMatch{};
    MultiAnimUtilMatch work;
    work.entry = &entry;
    if (!MultiAnimUtil_AssignFirst(util, query, &work)) return MULTI_ANIM_NO_MATCH;
    float best = MULTI_ANIM_NO_MATCH;
    do {
        for (int32_t mirror = 0; mirror < 2; ++mirror) {
            work.mirror = mirror;
            if (!util->EntryMatches(entry, query, mirror)) continue;
            work.multi = MultiAnimUtil_GetMatchAnimation(work);
            if (!work.multi || MultiAnimUtil_IsAnimationInUse(work.multi)) continue;
            bool valid = false;
            for (work.main_index = 0; work.main_index < std::max(work.participant_count, 1) && !valid; ++work.main_index)
                valid = MultiAnimUtil_ValidateAssignment(util, query, &work);
            if (!valid) continue;
            --work.main_index;
            work.turns = 0;
            util->GetStartParams(&entry, &query, &work);
            util->PlaceMatch(&work);
            util->OnMatchPlaced(&work);
            if (!util->AlignToTargets(&query, &work) || !util->IsPathClear(&query, &work) ||
                !util->IsMatchAcceptable(&query, &work))
                continue;
            const float cost = util->ComputeCost(&work, entry.distance_weight, entry.turn_weight);
            if (cost < best) {
                best = cost;
                *out = work;
            }
        }
        if (best < MULTI_ANIM_NO_MATCH && stop_at_first == 1) break;
    } while (MultiAnimUtil_AssignNext(util, query, &work));
    return best;
}

float MultiAnimUtil_PickBest(MULTI_ANIM_UTIL* util, const MultiAnimUtilEntry* table, int32_t count,
                             const MultiAnimUtilQuery& query, MultiAnimUtilMatch* out) {
    *out = MultiAnimUtilMatch{};
    float best = MULTI_ANIM_NO_MATCH;
    bool found = false;
    for (int32_t i = 0; i < count; ++i) {
        const MultiAnimUtilEntry& entry = table[i];
        if (!util->EntryMatches(entry, query, 0) && !util->EntryMatches(entry, query, 1)) continue;
        MultiAnimUtilMatch candidate;
        const float cost = MultiAnimUtil_FindBestMatch(util, entry, query, &candidate, 0);
        if (cost >= MULTI_ANIM_NO_MATCH) continue;
        if (!found || cost < best + kUtilPickMargin * entry.weight) {
            found = true;
            best = cost;
            *out = candidate;
        }
    }
    return best;
}

float MultiAnimUtil_PickWeighted(MULTI_ANIM_UTIL* util, const MultiAnimUtilEntry* table, int32_t count,
                                 const MultiAnimUtilQuery& query, MultiAnimUtilMatch* out) {
    *out = MultiAnimUtilMatch{};
    const MultiAnimUtilEntry* chosen = nullptr;
    float sum = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        const MultiAnimUtilEntry& entry = table[i];
        if (!util->EntryMatches(entry, query, 0) && !util->EntryMatches(entry, query, 1)) continue;
        sum += entry.weight;
        const float draw = KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal()));
        if (sum > 0.0f && entry.weight / sum > draw) chosen = &entry;
    }
    return chosen ? MultiAnimUtil_FindBestMatch(util, *chosen, query, out, 0) : MULTI_ANIM_NO_MATCH;
}

ANM_MULTI_ANIMATION* MultiAnimUtil_GetMatchAnimation(const MultiAnimUtilMatch& match) {
    if (!match.entry) return nullptr;
    const MultiAnimUtilAnimRef& reference = match.mirror ? match.entry->animation_b : match.entry->animation_a;
    if (match.entry->flags & MULTI_ANIM_ENTRY_LOOKUP_BY_NAME) return UtilFindMultiByName(reference.name);
    return reference.multi;
}

ANM_MULTI_ANIMATION* MultiAnimUtil_FindAnimationByName(string_crc name) { return UtilFindMultiByName(name); }

bool MultiAnimUtil_IsAnimationInUse(ANM_MULTI_ANIMATION* animation) {
    if (!animation) return false;
    const int32_t parts = static_cast<int32_t>(animation->participant_count);
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor)) {
        const ANM_ANIMATION* playing = actor->animator ? actor->animator->primary.animation : nullptr;
        if (!playing) continue;
        for (int32_t i = 0; i < parts; ++i)
            if (Anm_GetParticipantAnimation(animation, i) == playing) return true;
    }
    return false;
}

void MultiAnim_RelativeSpotOfActor(MultiAnimRelativeSpot* out, const KZVECTOR4& origin, int32_t angle,
                                   AI_ACTOR* actor) {
    const KZVECTOR4 turned = Anm_TurnXZ({actor->position.x - origin.x, 0.0f, actor->position.z - origin.z, 0.0f}, -angle);
    out->x = turned.x;
    out->z = turned.z;
    out->heading = (static_cast<int32_t>(actor->direction) - angle) & 0xffff;
}

void MultiAnim_RelativeSpotInAnimation(MultiAnimRelativeSpot* out, ANM_MULTI_ANIMATION* animation,
                                       int32_t participant, int32_t angle, float time) {
    ANM_ROOT_MOTION offset{};
    Anm_GetMultiAnimRelativeOffset(&offset, animation, time, participant, 0);
    const KZVECTOR4 turned = Anm_TurnXZ(offset.displacement, angle);
    out->x = turned.x;
    out->z = turned.z;
    out->heading = (offset.turn + angle) & 0xffff;
}

float MultiAnim_RelativeSpotDistance(const MultiAnimRelativeSpot& spot, ANM_MULTI_ANIMATION* animation,
                                     int32_t index, float time, float position_scale, float distance_weight,
                                     float turn_weight) {
    if (!animation || index < 0 || index >= static_cast<int32_t>(animation->participant_count)) return MULTI_ANIM_NO_MATCH;
    const ANM_MULTI_PARTICIPANT& entry = animation->Participants()[index];
    KZVECTOR4 p{entry.x, 0.0f, entry.z, 0.0f};
    int32_t heading = static_cast<int32_t>(entry.direction);
    if (time > 0.0f) {
        const KZVECTOR4 moved = Anm_GetParticipantDisplacement(animation, index, 0.0f, time);
        p = {p.x + moved.x, 0.0f, p.z + moved.z, 0.0f};
        ANM_ROOT_MOTION motion{};
        if (const ANM_ANIMATION* part = Anm_GetParticipantAnimation(animation, index)) {
            Anm_GetRootMotionDeltaLooped(&motion, part, 0.0f, time);
            heading += motion.turn;
        }
    }
    const float dx = position_scale * p.x - spot.x, dz = position_scale * p.z - spot.z;
    const float turn = static_cast<float>(static_cast<int16_t>(static_cast<uint16_t>(heading - spot.heading)));
    return distance_weight * distance_weight * (dx * dx + dz * dz) + (turn_weight * turn) * (turn_weight * turn);
}

int32_t MultiAnimUtilMatch_GetBallHandSide(const MultiAnimUtilMatch& match, int32_t role_index) {
    constexpr uint64_t kBothHands = 1ull << 6;
    constexpr uint64_t kLeftHand = 1ull << 22;
    constexpr uint64_t kRightHand = 1ull << 23;
    if (match.start.word == 0 || role_index < 0 || role_index >= match.participant_count) return 0;
    for (int32_t i = 0; i < match.participant_count; ++i)
        if (i != role_index && match.role_values[i][0] != 0) return 0;
    AI_ACTOR* actor = match.participants[role_index];
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    if (!data || !actor || AI_GetGameBallHandler() != actor || (data->qbl_flags & kBothHands)) return 0;
    if (data->qbl_flags & kLeftHand) return 1;
    if (data->qbl_flags & kRightHand) return 2;
    return 0;
}
