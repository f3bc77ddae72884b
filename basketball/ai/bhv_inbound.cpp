#include "basketball/ai/bhv_inbound.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/bhv_actor_data.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/bhv_timeout.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/sequence_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr float kInboundFar = 836127.4f;     // (30 ft)^2
constexpr float kInboundMiddle = 209031.84f;  // (15 ft)^2
constexpr float kInboundNear = 23225.758f;    // (5 ft)^2
constexpr float kInboundRecentCap = 0.625f;
constexpr uint32_t kInboundSpeedBits = 0x2u | 0x4u;
constexpr float kInboundSideMargin = 91.44f;
constexpr float kInboundCentreGap = 152.4f;
constexpr float kInboundWideCentreGap = 365.76f;
constexpr float kInboundDeepBack = 182.88f;

float InboundDraw() { return KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())); }
float InboundNow() { return Bhv_GetGameTime(); }

bool InboundStackHas(AI_QBL_ACTOR* actor, BHV_PREDICATE predicate) {
    return actor && static_cast<bool>(Bhv_FindActorBehaviour(actor, predicate));
}

template <class T>
T* InboundFind(AI_QBL_ACTOR* actor, BHV_PREDICATE predicate) {
    AI_REF_PTR<BHV_BASE> found = actor ? Bhv_FindActorBehaviour(actor, predicate) : AI_REF_PTR<BHV_BASE>();
    return found ? static_cast<T*>(found.Get()) : nullptr;
}

}  // namespace

// ---- classes ----

BHV_INBOUNDMOVETOPOSITION::BHV_INBOUNDMOVETOPOSITION(const KZVECTOR4& target)
    : position(target), give_up_time(InboundNow() + 6.0f + 4.0f * InboundDraw()),
      plain_rules(GameType_GetRuleFlag(5) ? 0 : 1) {}

void BHV_INBOUNDMOVETOPOSITION::End(AI_QBL_ACTOR* actor) {
    if (actor->controller) actor->controller->flags &= ~0x2u;
}

BHV_INBOUNDERMOVETOPOINT::BHV_INBOUNDERMOVETOPOINT()
    : spot(GameFlow_GetInboundSpot()),
      facing(Inbound_GetSpotFacing(spot)),
      deadline(InboundNow() + 30.0f),
      give_up_time(InboundNow() + 6.0f + 4.0f * InboundDraw()),
      recent_resume(Timeout_IsRecentResume()),
      frontcourt(static_cast<float>(AI_GetOffenseDirection()) * spot.z > 0.0f ? 1 : 0) {}

void BHV_INBOUNDERMOVETOPOINT::End(AI_QBL_ACTOR* actor) {
    if (actor->collision) actor->collision->push_priorities[0] = 0;
    if (actor->controller) {
        actor->controller->input.inputFlags &= ~0x10u;
        actor->controller->input.stickSpeed = 0.0f;
    }
}

void BHV_INBOUNDEEGETINBOUNDPASS::End(AI_QBL_ACTOR* actor) {
    MVS_STATE* state = Mvs_GetCurrentState(actor);
    if (state && state->GetStateNameHash() == KZStringCrcConst("MVS_OFFBALL_ISO_CUT_STATE"))
        if (MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor)) motion->qbl_flags &= ~MVS_QBL_IN_SEQUENCE;
}

BHV_INBOUNDERTHROWPASS::BHV_INBOUNDERTHROWPASS(int32_t pass_kind) : start_time(InboundNow()), kind(pass_kind) {
    const bool frontcourt = static_cast<float>(GameFlow_GetInboundDirection()) * GameFlow_GetInboundSpot().z >= 0.0f;
    if (frontcourt) {
        pass_deadline = 3.5f;
        return;
    }
    pass_deadline = 4.25f + InboundDraw();
    long_look = InboundDraw() < 0.75f ? 1 : 0;
    long_look_limit = 5.5f - 0.25f * InboundDraw();
}

int32_t Inbound_GetSpotFacing(const KZVECTOR4& spot) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    if (spot.z > court->HalfLength) return 32768;
    if (spot.z < -court->HalfLength) return 0;
    if (spot.x > court->HalfWidth) return -16384;
    if (spot.x < -court->HalfWidth) return 16384;
    return spot.z > 0.0f ? 32768 : 0;
}

// ---- predicates and queries ----

bool Bhv_IsHangOutUntilInbound(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsOfClass(behaviour, BHV_HANGOUTUNTILINBOUND::ClassId);
}
bool Bhv_IsInboundeeGetInboundPass(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsOfClass(behaviour, BHV_INBOUNDEEGETINBOUNDPASS::ClassId);
}
bool Bhv_IsInbounderThrowPass(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsOfClass(behaviour, BHV_INBOUNDERTHROWPASS::ClassId);
}
bool Bhv_IsInboundMoveToPosition(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsOfClass(behaviour, BHV_INBOUNDMOVETOPOSITION::ClassId);
}
bool Bhv_IsWalkTheDog(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsOfClass(behaviour, BHV_WALKTHEDOG::ClassId); }
bool Bhv_IsInbounderMoveToPoint(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsOfClass(behaviour, BHV_INBOUNDERMOVETOPOINT::ClassId);
}

int32_t Bhv_HasHangOutUntilInbound(AI_QBL_ACTOR* actor) { return InboundStackHas(actor, Bhv_IsHangOutUntilInbound); }
int32_t Bhv_HasInbounderMoveToPoint(AI_QBL_ACTOR* actor) { return InboundStackHas(actor, Bhv_IsInbounderMoveToPoint); }
int32_t Bhv_HasInbounderThrowPass(AI_QBL_ACTOR* actor) { return InboundStackHas(actor, Bhv_IsInbounderThrowPass); }
int32_t Bhv_IsTopWalkTheDog(AI_QBL_ACTOR* actor) {
    return actor && Bhv_IsActorTopBehaviour(actor, Bhv_IsWalkTheDog) ? 1 : 0;
}

int32_t Inbound_IsInbounderSettled(AI_QBL_ACTOR* actor) {
    BHV_INBOUNDERMOVETOPOINT* walk = InboundFind<BHV_INBOUNDERMOVETOPOINT>(actor, Bhv_IsInbounderMoveToPoint);
    return walk && walk->arrived && !(actor->speed > 0.0f) ? 1 : 0;
}

int32_t Inbound_GetInboundPosition(AI_QBL_ACTOR* actor, KZVECTOR4* out) {
    if (auto* move = InboundFind<BHV_INBOUNDMOVETOPOSITION>(actor, Bhv_IsInboundMoveToPosition)) {
        *out = move->position;
        return 1;
    }
    if (auto* walk = InboundFind<BHV_INBOUNDERMOVETOPOINT>(actor, Bhv_IsInbounderMoveToPoint)) {
        *out = walk->spot;
        return 1;
    }
    *out = {0, 0, 0, 1};
    return 0;
}

// ---- pushers ----

void Bhv_PushInbounderMoveToPoint(AI_QBL_ACTOR* actor) {
    if (actor) Bhv_PushBehaviour(Bhv_GetStack(actor), AI_New<BHV_INBOUNDERMOVETOPOINT>());
}

void Bhv_PushInbounderThrowPass(AI_QBL_ACTOR* actor, int32_t kind) {
    if (!actor || Bhv_HasInbounderThrowPass(actor)) return;
    Bhv_PushBehaviour(Bhv_GetStack(actor), AI_New<BHV_INBOUNDERTHROWPASS>(kind));
}

void Bhv_PushHangOutUntilInbound(AI_QBL_ACTOR* actor) {
    BHV_ACTOR_DATA* stack = actor ? Bhv_GetStack(actor) : nullptr;
    if (!stack || stack->depth > 0) return;
    Bhv_PushBehaviour(stack, AI_New<BHV_HANGOUTUNTILINBOUND>());
}

void Bhv_PushAllHangOutUntilInbound() {
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor))
        if (actor->kind == AI_KIND_COURT_PLAYER || actor->kind == AI_KIND_BENCH_PLAYER) Bhv_PushHangOutUntilInbound(actor);
}

void Bhv_PushInboundMoveToPosition(AI_QBL_ACTOR* actor, const KZVECTOR4& position) {
    if (!actor) return;
    Bhv_PushBehaviour(Bhv_GetStack(actor), AI_New<BHV_INBOUNDMOVETOPOSITION>(position));
    if (CON_CONTROLLER* controller = actor->controller) {
        controller->flags |= 0x2u;
        controller->input.inputFlags = 0;
        controller->input.stickSpeed = 0.0f;
    }
}

void Bhv_PushWalkTheDog(AI_QBL_ACTOR* actor) {
    if (!actor || InboundStackHas(actor, Bhv_IsWalkTheDog)) return;
    Bhv_PushBehaviour(Bhv_GetStack(actor), AI_New<BHV_WALKTHEDOG>());
}

// ---- geometry ----

namespace {

KZVECTOR4 InboundSpotBack(float extra) {
    const float s = static_cast<float>(GameFlow_GetInboundDirection());
    return {0.0f, 0.0f, (CourtGeometry_Get()->HalfLength - kInboundDeepBack - extra) * s, 1.0f};
}

}  // namespace

KZVECTOR4 Inbound_GetDeepSpot() { return InboundSpotBack(GameSetup_GetMode() == 6 ? 396.24f : 243.84f); }
KZVECTOR4 Inbound_GetBaselineSpot() { return InboundSpotBack(GameSetup_GetMode() == 6 ? 91.44f : 0.0f); }

float Inbound_GetInbounderX(const AI_QBL_ACTOR* actor) {
    const float limit = CourtGeometry_Get()->HalfWidth - kInboundSideMargin;
    float x = std::clamp(actor->position.x, -limit, limit);
    const int32_t mode = GameSetup_GetMode();
    const bool wide = (mode == 5 || mode == 6 || mode == 12) && GameSetup_IsModeFlagSet();
    const float gap = wide ? kInboundWideCentreGap : kInboundCentreGap;
    return GameFlow_GetInboundSideX() > 0.0f ? std::max(x, gap) : std::min(x, -gap);
}

float Inbound_GetPassSpeed(const AI_QBL_ACTOR* inbounder, const KZVECTOR4& target) {
    const float dx = target.x - inbounder->position.x;
    const float dz = target.z - inbounder->position.z;
    const float c = dx * dx + dz * dz;
    float speed = 0.4f;
    if (c >= kInboundFar)
        speed = 0.9f;
    else if (c >= kInboundMiddle)
        speed = std::clamp(0.625f + 0.275f * (c - kInboundMiddle) / (kInboundFar - kInboundMiddle), 0.625f, 0.9f);
    else if (c >= kInboundNear)
        speed = std::clamp(0.4f + 0.225f * (c - kInboundNear) / (kInboundMiddle - kInboundNear), 0.4f, 0.625f);
    if (Timeout_IsRecentResume() && speed >= kInboundRecentCap) speed = kInboundRecentCap;
    if (!(GameFlow_GetInboundFlags() & kInboundSpeedBits) && c >= kInboundNear) speed = 0.9f;
    return speed;
}
