#include "basketball/ai/midair_collision_util.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/mvs_state.h"
#include "common/ai/anm_animation.h"
#include "common/ai/ai_calltrace.h"

namespace {

constexpr float kMidairDegreesPerUnit = 0.005493164f;

const MIDAIR_COLLISION_ENTRY* MidairEntry(const MultiAnimUtilMatch* match) {
    return static_cast<const MIDAIR_COLLISION_ENTRY*>(match->entry);
}

const ANM_ANIMATION* MidairParticipantAnimation(const MultiAnimUtilMatch* match, int32_t participant) {
    AI_ACTOR* actor = participant >= 0 && participant < 2 ? match->participants[participant] : nullptr;
    if (actor != nullptr && actor->animator != nullptr && actor->animator->primary.animation != nullptr)
        return actor->animator->primary.animation;
    return match->animation;
}

// The earliest contact token (types 15, 22, 23, 24) of both participants'
// animations; false when neither has one.
bool MidairEarliestContactToken(const MultiAnimUtilMatch* match, float* time) {
    bool found = false;
    for (int32_t participant = 0; participant < 2; ++participant) {
        const ANM_ANIMATION* animation = MidairParticipantAnimation(match, participant);
        if (animation == nullptr) continue;
        for (const ANM_TOKEN* token = Anm_GetFirstToken(animation); token != nullptr;
             token = Anm_GetNextToken(animation, token)) {
            const int32_t type = token->type;
            if (type != 15 && type != 22 && type != 23 && type != 24) continue;
            if (!found || token->time < *time) *time = token->time;
            found = true;
        }
    }
    return found;
}

float MidairTrackValue(const MultiAnimUtilMatch* match, int32_t participant, int32_t which) {
    return std::bit_cast<float>(match->role_values[participant][which]);
}

MULTI_ANIM_PARTICIPANT_RECORD* MidairMoveStateRecord(AI_ACTOR* actor) {
    return MultiAnim_GetMoveStateRecord(actor);
}

// No partner: the largest cost and time, answers 0.
int32_t MidairSearchFindsNone(MIDAIR_PARTNER_RESULT* result) {
    result->partner = nullptr;
    result->second = nullptr;
    result->cost = FLT_MAX;
    result->time = FLT_MAX;
    return 0;
}

AIR_TO_GROUND_COLLISION_UTIL g_air_to_ground_util(&MidairMoveStateRecord);
DRIBBLER_SMASH_COLLISION_UTIL g_dribbler_smash_util(&MidairMoveStateRecord);

}  // namespace

uint32_t MIDAIR_COLLISION_UTIL::MirrorEntryFlags(uint32_t flags) const {
    // The collision families keep two more left/right pairs than the base:
    // bits 14/15 and 17/18.
    constexpr uint32_t low_bits = 0x24540u;
    constexpr uint32_t high_bits = low_bits << 1;
    return (flags & ~(low_bits | high_bits)) | ((flags & low_bits) << 1) | ((flags & high_bits) >> 1);
}

void MIDAIR_COLLISION_UTIL::GetStartParams(const MultiAnimUtilEntry* entry, const MultiAnimUtilQuery* query,
                                           MultiAnimUtilMatch* match) {
    MULTI_ANIM_UTIL::GetStartParams(entry, query, match);
    match->start.rate = GetPlaybackRate(match);
    float token_time = 0.0f;
    if (entry == nullptr || !MidairEarliestContactToken(match, &token_time)) return;
    // The bodies must meet by the contact: the blend may not outlast it.
    const float to_contact = token_time - entry->start_time;
    match->start.blend_time = std::min(match->start.blend_time, std::max(to_contact, 0.2f));
    match->start.second_time = std::min({to_contact, match->start.second_time, 0.15f});
}

void MIDAIR_COLLISION_UTIL::StartActor(AI_ACTOR* actor, MultiAnimUtilMatch* match) {
    MULTI_ANIM_UTIL::StartActor(actor, match);
    const int32_t index = MultiAnimUtilMatch_FindParticipant(*match, actor);
    if (index < 0 || GetParticipantRecord(actor) == nullptr || actor->motion_data == nullptr) return;
    const float a = MidairTrackValue(match, index, 0);
    const float b = MidairTrackValue(match, index, 1);
    if (a == 0.0f || b == 0.0f) return;
    MVS_HEIGHT_TRACK& track = actor->motion_data->height_track;
    track.start_height = MidairCollision_GetRootHeight(actor);
    track.progress = 0.0f;
    track.value_a = a;
    track.value_b = b;
    track.end_time = std::numeric_limits<float>::infinity();
}

int32_t MIDAIR_COLLISION_UTIL::FindPartner(const MultiAnimUtilMatch* match, int32_t argument,
                                           MIDAIR_PARTNER_RESULT* result) {
    *result = MIDAIR_PARTNER_RESULT{};
    result->entry = match != nullptr ? match->entry : nullptr;
    return SearchPartner(match, argument, result);
}

int32_t MIDAIR_COLLISION_UTIL::SearchPartner(const MultiAnimUtilMatch* match, int32_t argument,
                                             MIDAIR_PARTNER_RESULT* result) {
    (void)match;
    (void)argument;
    return MidairSearchFindsNone(result);
}

ANIMATION_ANIMATOR* MIDAIR_COLLISION_UTIL::UpdateParticipant(const MultiAnimUtilMatch* match, int32_t participant) {
    AI_ACTOR* actor = participant >= 0 && participant < 2 ? match->participants[participant] : nullptr;
    if (actor == nullptr || actor->animator == nullptr) return nullptr;
    ANIMATION_ANIMATOR* animator = actor->animator;
    const MIDAIR_COLLISION_ENTRY* entry = MidairEntry(match);
    if (entry != nullptr && animator->primary.time >= std::max(entry->landing_time[0], entry->landing_time[1]))
        animator->primary.rate = 1.0f;
    return animator;
}

void MIDAIR_COLLISION_UTIL::ApplyToState(AI_ACTOR* actor, const MultiAnimUtilMatch* match) {
    Mvs_MidairCollision_TakeMatch(actor, match, 0);
}

float MIDAIR_COLLISION_UTIL::GetContactTime(const MultiAnimUtilMatch* match, int32_t participant) {
    const ANM_ANIMATION* animation = MidairParticipantAnimation(match, participant);
    const ANM_TOKEN* token = animation != nullptr ? Anm_FindToken(animation, 34) : nullptr;
    return token != nullptr ? token->time : -FLT_MAX;
}

float MIDAIR_COLLISION_UTIL::GetHeightMismatch(const MultiAnimUtilMatch* match) {
    float normalised[2] = {};
    for (int32_t i = 0; i < 2; ++i) {
        AI_ACTOR* actor = match->participants[i];
        if (actor == nullptr) return FLT_MAX;
        const float bone_height =
            actor->world_matrices != nullptr ? actor->world_matrices[1].m[3][1] : actor->position.y;
        normalised[i] = actor->stride_scale != 0.0f ? bone_height / actor->stride_scale : 0.0f;
    }
    const MIDAIR_COLLISION_ENTRY* entry = MidairEntry(match);
    return std::fabs((entry->expected_height[0] - entry->expected_height[1]) - (normalised[0] - normalised[1]));
}

int32_t MIDAIR_COLLISION_UTIL::GetHeadingTolerance(const MultiAnimUtilMatch* match, int32_t participant) {
    (void)match;
    (void)participant;
    return 10923;
}

int32_t MIDAIR_COLLISION_UTIL::GetSecondHeadingTolerance(const MultiAnimUtilMatch* match, int32_t participant) {
    return GetHeadingTolerance(match, participant);
}

float MIDAIR_COLLISION_UTIL::GetPlaybackRate(const MultiAnimUtilMatch* match) {
    (void)match;
    return 1.0f;
}

int32_t AIR_TO_GROUND_COLLISION_UTIL::SearchPartner(const MultiAnimUtilMatch* match, int32_t argument,
                                                    MIDAIR_PARTNER_RESULT* result) {
    (void)match;
    (void)argument;
    return MidairSearchFindsNone(result);
}

float MidairCollision_AllowedPathSquared(float turn_degrees) {
    const float allowed = (turn_degrees - 60.0f) * (-3483.864f / 60.0f) + 3716.1216f;
    return std::clamp(allowed, 232.2576f, 3716.1216f);
}

int32_t AIR_TO_GROUND_COLLISION_UTIL::IsPathClear(const MultiAnimUtilQuery* query, MultiAnimUtilMatch* match) {
    const int32_t airborne = MidairEntry(match)->airborne_index;
    AI_ACTOR* actor = match->participants[airborne];
    if (actor == nullptr) return 0;
    const KZVECTOR4& spot = match->placement[airborne].spot;
    const float dx = spot.x - actor->position.x;
    const float dz = spot.z - actor->position.z;
    const int32_t turn = static_cast<int16_t>(static_cast<uint16_t>(AI_HeadingOf(dx, dz) - Mvs_GetActorDirection(actor)));
    const float degrees = static_cast<float>(std::abs(turn)) * kMidairDegreesPerUnit;
    if (dx * dx + dz * dz > MidairCollision_AllowedPathSquared(degrees)) return 0;
    return MIDAIR_COLLISION_UTIL::IsPathClear(query, match);
}

void AIR_TO_GROUND_COLLISION_UTIL::OnMatchPlaced(MultiAnimUtilMatch* match) {
    const int32_t airborne = MidairEntry(match)->airborne_index;
    AI_ACTOR* actor = match->participants[airborne];
    if (actor == nullptr) return;
    const KZVECTOR4& spot = match->placement[airborne].spot;
    const float d = std::hypot(spot.x - actor->position.x, spot.z - actor->position.z);
    match->align_time = std::clamp(0.1f + 0.4f * d / 45.72f, 0.1f, 0.5f);
}

float AIR_TO_GROUND_COLLISION_UTIL::GetContactTime(const MultiAnimUtilMatch* match, int32_t participant) {
    (void)participant;
    return MIDAIR_COLLISION_UTIL::GetContactTime(match, MidairEntry(match)->airborne_index);
}

int32_t AIR_TO_GROUND_COLLISION_UTIL::GetHeadingTolerance(const MultiAnimUtilMatch* match, int32_t participant) {
    return participant == MidairEntry(match)->airborne_index ? 8192 : 16384;
}

float AIR_TO_GROUND_COLLISION_UTIL::GetPlaybackRate(const MultiAnimUtilMatch* match) {
    const MIDAIR_COLLISION_ENTRY* entry = MidairEntry(match);
    const int32_t airborne = entry->airborne_index;
    AI_ACTOR* actor = match->participants[airborne];
    if (actor == nullptr) return 0.0f;
    const float h = MidairCollision_GetRootHeight(actor) - actor->stride_scale * entry->landing_height[airborne];
    const float v = actor->velocity.y;
    if (!(v > 0.0f || h > 0.0f)) return 0.0f;
    // The fall to the landing height, in feet and seconds.
    constexpr float kFeetPerCm = 0.0328084f;
    const float a = 0.5f * -32.0f;
    const float b = v * kFeetPerCm;
    const float c = h * kFeetPerCm;
    const float discriminant = b * b - 4.0f * a * c;
    if (discriminant < 0.0f) return 0.0f;
    const float root = std::sqrt(discriminant);
    const float t = std::max((-b + root) / (2.0f * a), (-b - root) / (2.0f * a));
    if (!(t > 0.0f)) return 0.0f;
    return (entry->landing_time[airborne] - entry->start_time) / t;
}

int32_t DRIBBLER_SMASH_COLLISION_UTIL::GetSecondHeadingTolerance(const MultiAnimUtilMatch* match,
                                                                 int32_t participant) {
    (void)match;
    (void)participant;
    return 32768;
}

MIDAIR_COLLISION_UTIL* MidairCollision_GetUtil(int32_t collision_kind) {
    static MIDAIR_COLLISION_UTIL* const kByKind[3] = {&g_air_to_ground_util, &g_dribbler_smash_util,
                                                      &g_air_to_ground_util};
    return collision_kind >= 0 && collision_kind < 3 ? kByKind[collision_kind] : nullptr;
}

void MidairCollision_EndHeightTrack(AI_ACTOR* actor) {
    if (actor == nullptr || actor->motion_data == nullptr) return;
    MVS_HEIGHT_TRACK& track = actor->motion_data->height_track;
    track.progress = 1.0f;
    track.start_height = 0.0f;
    track.value_b = 0.0f;
}

float MidairCollision_GetRootHeight(AI_ACTOR* actor) {
    return actor->world_matrices != nullptr ? actor->world_matrices[0].m[3][1] : actor->position.y;
}
