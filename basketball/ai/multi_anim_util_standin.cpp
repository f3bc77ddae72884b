// The least of the multi-actor machinery that the derived utilities lean on:
// flag mirroring, entry resolution and eligibility, start parameters, a
// placement where everyone stands, and checks that let every match through.
// The search over assignments, the clearance test and the per-actor start
// come with the multi-actor move states.
#include "basketball/ai/multi_anim_util.h"

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/anm_resources.h"
#include "basketball/ai/midair_collision_util.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/pass_multi_anim_util.h"
#include "common/ai/ai_calltrace.h"

namespace {

// Swaps each bit of the mask with the bit above it.
uint32_t MultiAnimSwapPairs(uint32_t flags, uint32_t low_bits) {
    const uint32_t high_bits = low_bits << 1;
    return (flags & ~(low_bits | high_bits)) | ((flags & low_bits) << 1) | ((flags & high_bits) >> 1);
}

}  // namespace

uint32_t MULTI_ANIM_UTIL::MirrorEntryFlags(uint32_t flags) const { return MultiAnimSwapPairs(flags, 0x540u); }

uint32_t MULTI_ANIM_UTIL::MirrorRoleFlags(uint32_t flags) const { return MultiAnimSwapPairs(flags, 0x2u); }

void MULTI_ANIM_UTIL::ResolveEntries(MultiAnimUtilEntry* table, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        table[i].animation_a.animation = Anm_ResolveAnimationRef(table[i].animation_a.name);
        table[i].animation_b.animation = Anm_ResolveAnimationRef(table[i].animation_b.name);
    }
}

int32_t MULTI_ANIM_UTIL::EntryMatches(const MultiAnimUtilEntry& entry, const MultiAnimUtilQuery& query,
                                      int32_t mirrored) {
    const uint32_t flags = mirrored ? MirrorEntryFlags(entry.flags) : entry.flags;
    return (flags & query.flag_mask) == query.flag_value ? 1 : 0;
}

void MULTI_ANIM_UTIL::TurnPlacement(MultiAnimUtilMatch* match, int32_t angle) {
    for (int32_t i = 0; i < match->participant_count; ++i) match->placement[i].heading += angle;
}

void MULTI_ANIM_UTIL::PlaceMatch(MultiAnimUtilMatch* match) {
    for (int32_t i = 0; i < match->participant_count; ++i) {
        AI_ACTOR* actor = match->participants[i];
        if (actor == nullptr) continue;
        match->placement[i].spot = actor->position;
        match->placement[i].heading = actor->direction;
    }
}

float MULTI_ANIM_UTIL::ComputeCost(const MultiAnimUtilMatch* match, float distance_weight, float turn_weight) {
    (void)match;
    (void)distance_weight;
    (void)turn_weight;
    return 0.0f;
}

AI_ACTOR* MULTI_ANIM_UTIL::ResolveRole(int32_t role_type, const MultiAnimUtilQuery* query) {
    if (query == nullptr || role_type < 1 || role_type > 12) return nullptr;
    return query->actors[role_type - 1];
}

AI_ACTOR* MULTI_ANIM_UTIL::NextRoleCandidate(int32_t role_type, AI_ACTOR* current) {
    (void)role_type;
    (void)current;
    return nullptr;
}

int32_t MULTI_ANIM_UTIL::IsParticipantValid(const MultiAnimUtilMatch* match, const MultiAnimUtilQuery* query,
                                            int32_t role_index) {
    (void)query;
    return match != nullptr && role_index >= 0 && role_index < match->participant_count &&
                   match->participants[role_index] != nullptr
               ? 1
               : 0;
}

int32_t MULTI_ANIM_UTIL::AcceptsStateType74(const MultiAnimUtilMatch* match) {
    (void)match;
    return 0;
}

void MULTI_ANIM_UTIL::GetStartParams(const MultiAnimUtilEntry* entry, const MultiAnimUtilQuery* query,
                                     MultiAnimUtilMatch* match) {
    (void)query;
    match->start = MultiAnimUtilStartParams{};
    match->start.start_time = entry != nullptr && entry->start_time > 0.0f ? entry->start_time : 0.0f;
}

int32_t MULTI_ANIM_UTIL::AlignToTargets(const MultiAnimUtilQuery* query, MultiAnimUtilMatch* match) {
    (void)query;
    (void)match;
    return 1;
}

int32_t MULTI_ANIM_UTIL::IsPathClear(const MultiAnimUtilQuery* query, MultiAnimUtilMatch* match) {
    (void)query;
    (void)match;
    return 1;
}

int32_t MULTI_ANIM_UTIL::IsMatchAcceptable(const MultiAnimUtilQuery* query, MultiAnimUtilMatch* match) {
    (void)query;
    (void)match;
    return 1;
}

void MULTI_ANIM_UTIL::OnMatchPlaced(MultiAnimUtilMatch* match) { (void)match; }

void MULTI_ANIM_UTIL::StartActor(AI_ACTOR* actor, MultiAnimUtilMatch* match) {
    const int32_t index = MultiAnimUtilMatch_FindParticipant(*match, actor);
    if (index < 0 || match->animation == nullptr) return;
    AnimActor_SetAnimation(actor, match->animation, match->start.start_time, match->start.rate);
    Mvs_SetActorDirection(actor, static_cast<uint32_t>(match->placement[index].heading));
}

int32_t MultiAnimUtilMatch_FindParticipant(const MultiAnimUtilMatch& match, const AI_ACTOR* actor) {
    for (int32_t i = 0; i < match.participant_count && i < MULTI_ANIM_MAX_ROLES; ++i)
        if (match.participants[i] == actor) return i;
    return -1;
}

MULTI_ANIM_PARTICIPANT_RECORD* MultiAnim_GetMoveStateRecord(AI_ACTOR* actor) {
    (void)actor;
    return nullptr;
}

void Mvs_MidairCollision_TakeMatch(AI_ACTOR* actor, const MultiAnimUtilMatch* match, int32_t flag) {
    (void)actor;
    (void)match;
    AiTrace_Record("Mvs_MidairCollision_TakeMatch", static_cast<float>(flag));
}

int32_t AI_IsTimedFlagActive(AI_ACTOR* actor) {
    (void)actor;
    return 0;
}

int32_t AiTeam_GetOffensePlayWord() { return 0; }

bool Mvs_IsInBlockingMove(const AI_ACTOR* actor) {
    (void)actor;
    return false;
}

float Mvs_GetLaneHoldValue(const AI_ACTOR* actor) {
    (void)actor;
    return 0.0f;
}
