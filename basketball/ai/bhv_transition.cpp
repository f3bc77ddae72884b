#include "basketball/ai/bhv_transition.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_actor_data.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/bhv_timeout.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/sequence_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/ai_calltrace.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr uint32_t kTransitionBurstBit = 0x1u;
constexpr int32_t kTransitionBurstKeepAngle = 10923;   // 60 degrees
constexpr int32_t kTransitionBurstStartAngle = 7282;   // 40 degrees
constexpr float kTransitionLaneFar = 304.8f;
constexpr float kTransitionLaneWide = 457.2f;
constexpr float kTransitionArrivedSquared = 45522.49f;  // (213.36 cm)^2
constexpr float kTransitionNearBasket = 731.52f;
constexpr float kTransitionLeadSlack = 60.96f;
constexpr int32_t kTransitionAggressionAttribute = 15;
constexpr int32_t kTransitionTimerAttribute = 14;
constexpr uint32_t kTransitionTuningBit = 0x10u;

constexpr MATH_POINT kTransitionAggression[] = {{0.62f, 0.0f}, {0.8f, 1.0f}};
constexpr MATH_POINT kTransitionLead[] = {{914.4f, 304.8f}, {2743.2f, 914.4f}};
constexpr MATH_POINT kTransitionHoldTuned[] = {{0.35f, 0.7f}, {0.5f, 0.6f}, {0.75f, 0.4f}, {0.99f, 0.3f}};
constexpr MATH_POINT kTransitionHold[] = {{0.35f, 0.6f}, {0.5f, 0.5f}, {0.75f, 0.2f}, {0.85f, 0.0f}};
constexpr MATH_POINT kTransitionTimerW6[] = {{0.0f, 0.1f}, {0.5f, 0.01f}, {1.0f, 0.0f}};
constexpr MATH_POINT kTransitionTimerW1[] = {{0.0f, 0.5f}, {1.0f, 0.0f}};

template <size_t N>
float TransitionCurve(const MATH_POINT (&points)[N], float x) {
    return Math_LookupPiecewiseLinear(x, points, static_cast<int32_t>(N));
}

float TransitionDraw() { return KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())); }
float TransitionNow() { return Bhv_GetGameTime(); }

float TransitionAttribute(AI_QBL_ACTOR* actor, int32_t attribute) {
    AI_PLAYER* player = actor ? actor->AsPlayer() : nullptr;
    return player ? AI_GetPlayerAttribute(player, attribute) : 0.0f;
}

int32_t TransitionAngleDifference(int32_t a, int32_t b) {
    return std::abs(static_cast<int32_t>(static_cast<int16_t>(static_cast<uint16_t>(a - b))));
}

float TransitionDistance(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

void TransitionWriteMemory(BHV_ACTOR_DATA* data, int32_t word, float value) {
    std::memcpy(&data->memory[word], &value, sizeof(value));
}

// Whether a runner off the ball keeps (or starts) his burst by the slot's
// plan value.
bool TransitionRunnerKeepsBurst(AI_QBL_ACTOR* actor, bool bursting, bool aligned) {
    const AI_PLAYER* player = actor->AsPlayer();
    const int32_t value = TransitionPlan_GetSlotValue(actor->team, player ? player->position_slot : 0);
    if (value == 1) {
        const float d = static_cast<float>(AI_GetOffenseDirection());
        const float basket = d * CourtGeometry_Get()->BasketZ;
        const float own = std::fabs(basket - actor->position.z);
        AI_BALL* ball = AI_GetGameBall();
        const float ball_z = ball ? ball->body.position.z : 0.0f;
        const float h = std::fabs(basket - ball_z) - TransitionCurve(kTransitionLead, own);
        return bursting ? own >= h - kTransitionLeadSlack : own > h + kTransitionLeadSlack;
    }
    if (value == 2 || value == 3)
        return aligned && AiTeam_IsOffensePossessionKind1() && TransitionPlan_GetMode(actor->team) == 2;
    return false;
}

}  // namespace

// ---- the lane runners ----

BHV_TRANSOFFBASE::BHV_TRANSOFFBASE(uint32_t behaviour_flags, AI_QBL_ACTOR* actor, int32_t lane_index,
                                   int32_t first_state)
    : BHV_BASE(behaviour_flags), state(first_state), lane(lane_index), time(TransitionNow() + 4.0f) {
    aggressive = TransitionDraw() < TransitionCurve(kTransitionAggression,
                                                    TransitionAttribute(actor, kTransitionAggressionAttribute))
                     ? 1
                     : 0;
}

void BHV_TRANSOFFBASE::UpdateBurst(AI_QBL_ACTOR* actor, const KZVECTOR4& lane_point) {
    CON_CONTROLLER* controller = actor->controller;
    if (!controller) return;
    const int32_t body_type = Mvs_GetActorStateType(actor);
    if (body_type >= 2 && body_type <= 4) return;
    CON_COMMAND& command = controller->input;
    const bool bursting = (command.inputFlags & kTransitionBurstBit) != 0;
    const int32_t limit = bursting ? kTransitionBurstKeepAngle : kTransitionBurstStartAngle;
    const bool aligned = TransitionAngleDifference(command.stickDirection,
                                                   static_cast<int32_t>(Mvs_GetActorDirection(actor))) < limit;
    if (actor == AI_GetBallPossessorPlayer()) {
        command.stickSpeed = 0.95f;
        if (aligned && TransitionDistance(actor->position, lane_point) > kTransitionLaneFar) {
            command.inputFlags |= kTransitionBurstBit;
            return;
        }
        command.inputFlags &= ~kTransitionBurstBit;
        return;
    }
    const KZVECTOR4 basket{0.0f, 0.0f, static_cast<float>(AI_GetOffenseDirection()) * CourtGeometry_Get()->BasketZ, 1.0f};
    const float to_basket = TransitionDistance(actor->position, basket);
    if (to_basket > kTransitionLaneFar && std::fabs(lane_point.x) < kTransitionLaneWide) command.stickSpeed = 1.0f;
    const bool keep = TransitionRunnerKeepsBurst(actor, bursting, aligned);
    if (to_basket * to_basket < kTransitionArrivedSquared) {
        arrived = 1;
    } else if (to_basket < kTransitionNearBasket) {
        command.inputFlags &= ~kTransitionBurstBit;
        return;
    }
    if (keep && !arrived) {
        command.inputFlags |= kTransitionBurstBit;
        return;
    }
    command.inputFlags &= ~kTransitionBurstBit;
}

BHV_SLOWLEAKOUT::BHV_SLOWLEAKOUT(AI_QBL_ACTOR* actor, int32_t lane_index) : BHV_TRANSOFFBASE(0x82, actor, lane_index, 1) {
    time = TransitionNow() + 0.6f + 0.2f * TransitionDraw();
}

int32_t BHV_OUTLETPASSER::Update(AI_QBL_ACTOR* actor) {
    (void)actor;
    AiTrace_Record("BHV_OUTLETPASSER::Update");
    return 0;
}

void BHV_OUTLETPASSER::End(AI_QBL_ACTOR* actor) {
    if (actor->controller) actor->controller->input.inputFlags &= ~0x10u;
}

int32_t BHV_LEAKOUT::Update(AI_QBL_ACTOR* actor) {
    (void)actor;
    AiTrace_Record("BHV_LEAKOUT::Update");
    return 0;
}

int32_t BHV_SLOWLEAKOUT::Update(AI_QBL_ACTOR* actor) {
    (void)actor;
    AiTrace_Record("BHV_SLOWLEAKOUT::Update");
    return 0;
}

int32_t BHV_FASTBREAK::Update(AI_QBL_ACTOR* actor) {
    (void)actor;
    AiTrace_Record("BHV_FASTBREAK::Update");
    return 0;
}

int32_t BHV_TRAILER::Update(AI_QBL_ACTOR* actor) {
    (void)actor;
    AiTrace_Record("BHV_TRAILER::Update");
    return 0;
}

int32_t BHV_RUNWING::Update(AI_QBL_ACTOR* actor) {
    (void)actor;
    AiTrace_Record("BHV_RUNWING::Update");
    return 0;
}

int32_t BHV_RECEIVEFULLCOURTLOB::Update(AI_QBL_ACTOR* actor) {
    (void)actor;
    AiTrace_Record("BHV_RECEIVEFULLCOURTLOB::Update");
    return 0;
}

// ---- predicates and pushers ----

bool Bhv_IsOutletPasser(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsOfClass(behaviour, BHV_OUTLETPASSER::ClassId); }
bool Bhv_IsLeakOut(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsOfClass(behaviour, BHV_LEAKOUT::ClassId); }
bool Bhv_IsSlowLeakOut(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsOfClass(behaviour, BHV_SLOWLEAKOUT::ClassId); }
bool Bhv_IsFastBreak(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsOfClass(behaviour, BHV_FASTBREAK::ClassId); }
bool Bhv_IsTrailer(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsOfClass(behaviour, BHV_TRAILER::ClassId); }

namespace {

bool TransitionStackHas(AI_QBL_ACTOR* actor, BHV_PREDICATE predicate) {
    return static_cast<bool>(Bhv_FindActorBehaviour(actor, predicate));
}

BHV_FASTBREAK* TransitionFindFastBreak(AI_QBL_ACTOR* actor) {
    AI_REF_PTR<BHV_BASE> found = actor ? Bhv_FindActorBehaviour(actor, Bhv_IsFastBreak) : AI_REF_PTR<BHV_BASE>();
    return found ? static_cast<BHV_FASTBREAK*>(found.Get()) : nullptr;
}

}  // namespace

void Bhv_PushOutletPasser(AI_QBL_ACTOR* actor) {
    if (!actor || TransitionStackHas(actor, Bhv_IsOutletPasser)) return;
    Bhv_PushBehaviour(Bhv_GetStack(actor), AI_New<BHV_OUTLETPASSER>());
}

void Bhv_PushLeakOut(AI_QBL_ACTOR* actor, int32_t lane) {
    if (!actor) return;
    Bhv_ReplaceOrPushBehaviour(Bhv_GetStack(actor), AI_New<BHV_LEAKOUT>(actor, lane), Bhv_IsLeakOut);
}

void Bhv_PushSlowLeakOut(AI_QBL_ACTOR* actor, int32_t lane) {
    if (!actor || TransitionStackHas(actor, Bhv_IsSlowLeakOut)) return;
    Bhv_PushBehaviour(Bhv_GetStack(actor), AI_New<BHV_SLOWLEAKOUT>(actor, lane));
}

void Bhv_PushFastBreak(AI_QBL_ACTOR* actor, int32_t lane) {
    if (!actor || TransitionStackHas(actor, Bhv_IsFastBreak)) return;
    Bhv_PushBehaviour(Bhv_GetStack(actor), AI_New<BHV_FASTBREAK>(actor, lane));
}

void Bhv_PushTrailer(AI_QBL_ACTOR* actor, int32_t lane) {
    if (!actor || TransitionStackHas(actor, Bhv_IsTrailer)) return;
    Bhv_PushBehaviour(Bhv_GetStack(actor), AI_New<BHV_TRAILER>(actor, lane));
}

void Bhv_PushRunWing(AI_QBL_ACTOR* actor, const KZVECTOR4& wing_point, float side, int32_t kind) {
    if (!actor || TransitionStackHas(actor, Bhv_IsFastBreak)) return;
    Bhv_PushBehaviour(Bhv_GetStack(actor), AI_New<BHV_RUNWING>(wing_point, side, kind));
}

void Bhv_PushReceiveFullCourtLob(AI_QBL_ACTOR* actor) {
    if (!actor) return;
    Bhv_PopBehaviour(actor);
    BHV_ACTOR_DATA* stack = Bhv_GetStack(actor);
    Bhv_PushBehaviour(stack, AI_New<BHV_RECEIVEFULLCOURTLOB>());
    Bhv_SetStackFlags(stack, BHV_STACK_TOP_LOCKED);
}

void Bhv_SetFastBreakDone(AI_QBL_ACTOR* actor) {
    BHV_FASTBREAK* fast_break = TransitionFindFastBreak(actor);
    if (fast_break && (fast_break->state == 1 || fast_break->state == 3)) fast_break->state = 4;
}

int32_t Bhv_IsFastBreakDone(AI_QBL_ACTOR* actor) {
    BHV_FASTBREAK* fast_break = TransitionFindFastBreak(actor);
    return fast_break && fast_break->state == 4 ? 1 : 0;
}

void Transition_InitPossessionTimers(AI_BALL* ball, AI_QBL_ACTOR* actor) {
    (void)ball;
    if (actor && actor->kind == AI_KIND_COURT_PLAYER && actor->behaviour_data) {
        const float x = TransitionAttribute(actor, kTransitionTimerAttribute);
        const float hold = AI_GetTuningFlags() & kTransitionTuningBit ? TransitionCurve(kTransitionHoldTuned, x)
                                                                     : TransitionCurve(kTransitionHold, x);
        BHV_ACTOR_DATA* data = actor->behaviour_data;
        TransitionWriteMemory(data, 0, TransitionNow() + hold);
        TransitionWriteMemory(data, 6, TransitionCurve(kTransitionTimerW6, x));
        for (int32_t word = 1; word <= 5; ++word) TransitionWriteMemory(data, word, TransitionCurve(kTransitionTimerW1, x));
    }
    Timeout_SetFirstFoulPair(nullptr);
    Timeout_SetSecondFoulPair(nullptr);
}
