#include "basketball/ai/mvs_collision_reactions.h"

#include <cmath>

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/anim_nodes.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/mvs_collision_state.h"
#include "basketball/ai/mvs_foot_flags.h"
#include "basketball/ai/mvs_motion_resource.h"

namespace {

// Weight of each condition bit, and the (A, B, C) outcome weights it votes.
constexpr float kVoteBitWeights[18] = {1, 1, 1, 0.6f, 0.5f, 0.2f, 0.1f, 0.5f, 0.2f,
                                       0.1f, 0.8f, 0.7f, 0.2f, 0.1f, 0.8f, 0.7f, 0.2f, 0.1f};
constexpr float kVoteOutcomes[18][3] = {{0, 1, 0},   {0, 1, 0},    {0, 1, 0},    {0, 0, 1},   {0.3f, 0.7f, 0},
                                        {0.8f, 0.2f, 0}, {1, 0, 0}, {0.3f, 0.7f, 0}, {0.8f, 0.2f, 0}, {1, 0, 0},
                                        {0, 0, 1},   {0, 0, 1},    {0, 0.4f, 0.1f}, {0, 0.1f, 0.1f}, {0, 0, 1},
                                        {0, 0, 1},   {0, 0.4f, 0.1f}, {0, 0.1f, 0.1f}};
constexpr float kVoteMargin = 0.1f;
constexpr uint32_t kImpactMasks[7] = {1, 1, 1, 2, 4, 8, 8};

AI_PLAYER* ReactionPlayer(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    return qbl ? qbl->AsPlayer() : nullptr;
}

float ReactionNodeHeight(AI_ACTOR* actor, int32_t node) {
    return AnimActor_GetNodeWorldPoint(actor, node, KZVECTOR4{0, 0, 0, 1}).y;
}

uint64_t ReactionEntryFlags(const MVS_COLLISION_STATE* state) {
    return state && state->plan.node ? state->plan.node->flags : 0;
}

}  // namespace

int32_t Col_GetReactionKind(uint64_t entry_flags) { return Col_GetUpKindOf(entry_flags); }

MVS_COLLISION_STATE* Mvs_GetCollisionData(AI_ACTOR* actor) {
    MVS_STATE* state = actor ? Mvs_GetCurrentState(actor) : nullptr;
    return state && state->IsKindOf(MVS_COLLISION_STATE::ClassId) ? static_cast<MVS_COLLISION_STATE*>(state) : nullptr;
}

int32_t Mvs_IsCollisionFall(AI_ACTOR* actor) {
    const MVS_COLLISION_STATE* state = Mvs_GetCollisionData(actor);
    return state && Col_GetReactionKind(ReactionEntryFlags(state)) != 0;
}

AI_ACTOR* Mvs_GetCollisionOtherActor(AI_ACTOR* actor) {
    const MVS_COLLISION_STATE* state = Mvs_GetCollisionData(actor);
    return state ? state->other : nullptr;
}

float Mvs_GetCollisionBreakTime(AI_ACTOR* actor) {
    const MVS_COLLISION_STATE* state = Mvs_GetCollisionData(actor);
    return state ? state->break_time : 0.0f;
}

void Mvs_MarkCollisionFreeTurn(AI_ACTOR* actor) {
    MVS_COLLISION_STATE* state = Mvs_GetCollisionData(actor);
    if (!state) return;
    const uint64_t flags = ReactionEntryFlags(state);
    if (static_cast<int64_t>(flags) >= 0) state->free_turn = 1;
    const bool steers = (flags & 0x40000u) || !(flags & (0x10u | 0x80u));
    if (steers)
        if (MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor)) data->qbl_flags |= 1ull << 33;
}

int32_t Mvs_CollisionKindAllowed(AI_ACTOR* actor, int32_t kind) {
    if (!actor || AI_IsTimedFlagActive(actor->motion_data)) return 0;
    if (kind == 0) return 0;
    if (kind == 1 && Mvs_IsCollisionFall(actor)) return 0;
    if (kind == 2 && Mvs_GetCollisionData(actor)) return 0;
    return 1;
}

float Mvs_GetCollisionStrengthRatio(AI_ACTOR* actor, AI_ACTOR* other) {
    AI_PLAYER* a = ReactionPlayer(actor);
    AI_PLAYER* b = ReactionPlayer(other);
    if (!a && b) return 2.0f;
    if (a && !b) return 0.5f;
    if (!a && !b) return 1.0f;
    // Strength is in-game attribute 21 (0..1); a zero rating counts as the least.
    constexpr float kLeast = 0.01f;
    return std::fmax(AI_GetPlayerAttribute(a, 21), kLeast) / std::fmax(AI_GetPlayerAttribute(b, 21), kLeast);
}

const COL_CONTACT_CONDITIONS* Col_GetContactConditions(AI_ACTOR* actor) {
    (void)actor;
    return nullptr;
}

int32_t Mvs_VoteCollisionOutcomeFrom(const COL_CONTACT_CONDITIONS* record, AI_ACTOR* actor, AI_ACTOR* other) {
    if (!record) return 2;
    const uint32_t* words = record->words[record->first == actor ? 0 : 1];
    float totals[3] = {0, 0, 0};
    for (int32_t w = 0; w < 18; ++w)
        for (int32_t bit = 0; bit < 18; ++bit)
            if (words[w] & (1u << bit))
                for (int32_t o = 0; o < 3; ++o) totals[o] += kVoteBitWeights[bit] * kVoteOutcomes[w][o];
    const float sum = totals[0] + totals[1] + totals[2];
    if (!(sum > 0.0f)) return 2;
    const float a = totals[0] / sum, b = totals[1] / sum, c = totals[2] / sum;
    int32_t answer = 2;
    const bool b_wins = b - c > kVoteMargin;
    if (b_wins) answer = 1;
    if (a - (b_wins ? b : c) > kVoteMargin) {
        const float other_top = ReactionNodeHeight(other, 11) + ReactionNodeHeight(other, 15);
        const float actor_top = ReactionNodeHeight(actor, 4) + ReactionNodeHeight(actor, 7);
        answer = other_top > actor_top ? 1 : 0;
    }
    return answer;
}

int32_t Mvs_VoteCollisionOutcome(AI_ACTOR* actor, AI_ACTOR* other) {
    return Mvs_VoteCollisionOutcomeFrom(Col_GetContactConditions(actor), actor, other);
}

int32_t Col_ImpactClassOfSpeed(float speed) {
    if (speed < 182.88f) return 1;
    if (speed < 335.28f) return 3;
    if (speed < 457.2f) return 4;
    return 5;
}

uint32_t Mvs_GetImpactClassMask(AI_ACTOR* actor, const KZVECTOR4& contact_velocity, int32_t light) {
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    int32_t level = data ? data->anim_speed_class : 0;
    if ((data && data->move_timer > 0.0f) || light) level = 1;
    if (level == 0) {
        const float speed = std::sqrt(contact_velocity.x * contact_velocity.x + contact_velocity.y * contact_velocity.y +
                                      contact_velocity.z * contact_velocity.z);
        level = Col_ImpactClassOfSpeed(speed);
    }
    if (level < 0) level = 0;
    if (level > 6) level = 6;
    return kImpactMasks[level];
}

int32_t Mvs_LimitCollisionTurn(AI_ACTOR* actor, AI_ACTOR* other, uint32_t requirement, int32_t turn) {
    if (std::abs(turn) > 4096 || !(requirement & 0x400000u)) return turn;
    int32_t reference = AI_AngleDifference(Actor_GetHeadingTo(other, actor->position), AI_GetHeadingToBasket(other));
    if (reference > 182) reference = 182;
    if (reference < -182) reference = -182;
    const bool signs_differ = (reference < 0) != (turn < 0);
    return signs_differ ? reference : turn;
}

float Mvs_GetCollisionReactionVelocity(AI_ACTOR* actor, const KZVECTOR4& contact_velocity, KZVECTOR4* out_velocity,
                                       int32_t* out_heading) {
    AI_QBL_ACTOR* qbl = actor->AsQblActor();
    const float range = qbl ? qbl->GetRangeValue() : 365.76f;
    KZVECTOR4 v{contact_velocity.x / range, 0, contact_velocity.z / range, 0};
    float length = std::sqrt(v.x * v.x + v.z * v.z);
    const float stick = actor->controller ? actor->controller->input.stickSpeed : 0.0f;
    if (stick > length && length > 0.0f) {
        v.x *= stick / length;
        v.z *= stick / length;
        length = stick;
    }
    if (out_velocity) *out_velocity = v;
    if (out_heading) *out_heading = static_cast<int32_t>(AI_HeadingOf(v.x, v.z));
    return length;
}

int32_t Mvs_CanBreakOutOfCollision(AI_ACTOR* actor, float frame_time) {
    MVS_COLLISION_STATE* state = Mvs_GetCollisionData(actor);
    if (!state) return 0;
    const uint64_t entry_flags = ReactionEntryFlags(state);
    const uint32_t set_flags = state->plan.entry ? state->plan.entry->flags : 0u;
    const CON_CONTROLLER* controller = actor->controller;
    const bool commanded = controller && (controller->command != 0 || (controller->flags & 1u));
    if ((state->free_turn || (entry_flags & 0x8000000u)) && commanded) return 1;
    if (!state->free_turn || !controller) return 0;
    const float stick = controller->input.stickSpeed;
    const float speed = std::sqrt(actor->velocity.x * actor->velocity.x + actor->velocity.z * actor->velocity.z);
    if (stick < 0.4f) return !(set_flags & 1u) && speed > 182.88f;
    if (stick > 0.9f) {
        const MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
        const int32_t level = data ? data->anim_speed_class : 0;
        if ((set_flags & 1u) || ((set_flags & 2u) && level < 4)) return 1;
        if (speed < 259.08f) {
            const float before = state->break_time;
            state->break_time += frame_time;
            return before > 1.0f / 15.0f;
        }
    }
    const int32_t off = AI_AngleDifference(controller->input.stickDirection, AI_HeadingOf(actor->velocity.x, actor->velocity.z));
    return std::abs(off) > 10923;
}

int32_t MVS_COLLISION_STATE::HandleRequest(MVS_REQUEST_ID request, int32_t force) {
    (void)request;
    const int32_t forced = force ? 1 : 0;
    if (owner->animator && (owner->animator->flags & ANIMATOR_PAUSED)) return forced;
    const CON_CONTROLLER* controller = owner->controller;
    const bool user = controller && controller->slot != -1 && controller->aiOverride == 0;
    if (user) {
        if (force && !Mvs_IsCollisionFall(owner)) return 3;
        const AI_CLOCK* clock = AI_GetGameClock();
        if (!force && Mvs_CanBreakOutOfCollision(owner, clock ? clock->last_step : 0.0f)) return 3;
    }
    return forced;
}
