#include "basketball/ai/bhv_freethrow.h"

#include <limits>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/bhv_actor_data.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/mvs_free_throw.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_requests.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/ai/sideline_staging.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/ai_calltrace.h"

namespace {

constexpr int32_t kFtLaneSlotTypes[4] = {1, 2, 5, 6};
constexpr uint64_t kFtShooterEndFlags = 0x203800;
constexpr uint32_t kFtGopherCommandFlag = 0x10;
constexpr int32_t kFtFacingActionRequest = 13;
constexpr int32_t kFtLaneRecordCapacity = 32;

struct FtLaneRecordValue {
    const AI_QBL_ACTOR* actor;
    int32_t value;
};

struct FtBehaviourModule {
    AI_QBL_ACTOR* lane_slots[4] = {};
    FtLaneRecordValue lane_values[kFtLaneRecordCapacity] = {};
    int32_t placement_switch = 0;
    int32_t hold = 0;
    int32_t phase = 0;
};
FtBehaviourModule g_ft_behaviours;

int32_t FtLaneSlotIndex(int32_t lane_type) {
    for (int32_t i = 0; i < 4; ++i)
        if (kFtLaneSlotTypes[i] == lane_type) return i;
    return -1;
}

void FtClearMotionFlags(AI_QBL_ACTOR* actor, uint64_t mask) {
    if (MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor)) motion->qbl_flags &= ~mask;
}

// The whole flag word cleared and the airborne time opened: the actor starts
// his free-throw role from a clean motion record.
void FtClearAllMotionFlags(AI_QBL_ACTOR* actor) {
    if (MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor)) {
        motion->qbl_flags = 0;
        motion->airborne_time = std::numeric_limits<float>::infinity();
    }
}

void FtSetThrottleZero(AI_QBL_ACTOR* actor) {
    if (actor->controller) actor->controller->input.stickSpeed = 0.0f;
}

void FtSetLaneRecordValue(const AI_QBL_ACTOR* actor, int32_t value) {
    FtLaneRecordValue* free_entry = nullptr;
    for (FtLaneRecordValue& entry : g_ft_behaviours.lane_values) {
        if (entry.actor == actor) {
            entry.value = value;
            return;
        }
        if (!entry.actor && !free_entry) free_entry = &entry;
    }
    if (free_entry) *free_entry = {actor, value};
}

bool FtStackHas(AI_QBL_ACTOR* actor, BHV_PREDICATE predicate) {
    return static_cast<bool>(Bhv_FindActorBehaviour(actor, predicate));
}

bool FtIsPlaced(AI_QBL_ACTOR* actor) {
    MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor);
    return motion && (motion->qbl_flags & MVS_QBL_FLAG_39);
}

}  // namespace

// ---- the role classes ----

void BHV_FTSHOOTER::End(AI_QBL_ACTOR* actor) {
    FtClearMotionFlags(actor, kFtShooterEndFlags);
    FtSetThrottleZero(actor);
}

BHV_FTLANE::BHV_FTLANE(AI_QBL_ACTOR* actor, int32_t type, const KZVECTOR4& lane_spot, int32_t lane_facing)
    : lane_type(type),
      spot(lane_spot),
      start_position(actor->position),
      facing(lane_facing),
      inner(type == 5 || type == 6 ? 1 : 0),
      first_spot(type == 1 || type == 5 ? 1 : 0) {}

void BHV_FTLANE::End(AI_QBL_ACTOR* actor) {
    if (actor->collision) actor->collision->push_priorities[0] = 0;
    FtClearMotionFlags(actor, FT_ROLE_MOTION_FLAGS);
    const bool at_the_line = GameType_IsActive() && GameType_GetGameState() == GAME_STATE_FREE_THROWS;
    if (at_the_line) return;
    MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor);
    // A lane player still held by a line-up animation is let go.
    if (motion && (motion->qbl_flags & MVS_QBL_IN_SEQUENCE)) {
        motion->qbl_flags &= ~MVS_QBL_IN_SEQUENCE;
        Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(AI_New<MVS_QBL_NULL_STATE>(actor)), 0);
    }
}

BHV_FTWATCHBEHIND::BHV_FTWATCHBEHIND(AI_QBL_ACTOR* actor, const KZVECTOR4& watch_spot, int32_t watch_facing)
    : spot(watch_spot), start_position(actor->position), facing(watch_facing) {}

void BHV_FTWATCHBEHIND::End(AI_QBL_ACTOR* actor) { FtClearMotionFlags(actor, FT_ROLE_MOTION_FLAGS); }

BHV_FTPRACTICEGOPHER::BHV_FTPRACTICEGOPHER(AI_QBL_ACTOR* actor) {
    const int32_t direction = AI_GetOffenseDirection() > 0 ? 1 : -1;
    spot = {0.0f, 0.0f, static_cast<float>(direction) * CourtGeometry_Get()->HalfLength, 1.0f};
    facing = direction > 0 ? 32768 : 0;
    game_ball = AI_GetGameBall();
    AI_WarpActorTo(actor, spot.x, spot.z);
    Mvs_SetActorDirection(actor, static_cast<uint32_t>(facing));
    AI_ResetActorForWarp(actor);
}

void BHV_FTPRACTICEGOPHER::End(AI_QBL_ACTOR* actor) {
    if (!actor->controller) return;
    actor->controller->input.inputFlags &= ~kFtGopherCommandFlag;
    actor->controller->input.stickSpeed = 0.0f;
}

// ---- predicates ----

bool Bhv_IsFTShooter(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsOfClass(behaviour, BHV_FTSHOOTER::ClassId); }
bool Bhv_IsFTLane(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsOfClass(behaviour, BHV_FTLANE::ClassId); }
bool Bhv_IsFTWatchBehind(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsOfClass(behaviour, BHV_FTWATCHBEHIND::ClassId);
}
bool Bhv_IsFTSnobPickup(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsOfClass(behaviour, BHV_FTSNOBPICKUP::ClassId);
}
bool Bhv_IsFTPracticeGopher(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsOfClass(behaviour, BHV_FTPRACTICEGOPHER::ClassId);
}
BHV_FTLANE* Bhv_AsFTLane(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsFTLane(behaviour) ? static_cast<BHV_FTLANE*>(behaviour.Get()) : nullptr;
}
BHV_FTWATCHBEHIND* Bhv_AsFTWatchBehind(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsFTWatchBehind(behaviour) ? static_cast<BHV_FTWATCHBEHIND*>(behaviour.Get()) : nullptr;
}

// ---- launchers ----

void FreeThrow_PushWatchBehind(AI_QBL_ACTOR* actor, const KZVECTOR4& spot, int32_t facing) {
    if (!actor || FtStackHas(actor, Bhv_IsFTWatchBehind)) return;
    FtClearMotionFlags(actor, FT_ROLE_MOTION_FLAGS);
    Bhv_PushBehaviour(Bhv_GetStack(actor), AI_New<BHV_FTWATCHBEHIND>(actor, spot, facing));
}

void FreeThrow_PushLane(AI_QBL_ACTOR* actor, int32_t lane_type, const KZVECTOR4& spot, int32_t facing) {
    if (!actor || FtStackHas(actor, Bhv_IsFTLane)) return;
    FtClearMotionFlags(actor, FT_ROLE_MOTION_FLAGS);
    FtSetLaneRecordValue(actor, FT_LANE_RECORD_VALUE);
    const int32_t slot = FtLaneSlotIndex(lane_type);
    if (slot >= 0) g_ft_behaviours.lane_slots[slot] = actor;
    Bhv_PushBehaviour(Bhv_GetStack(actor), AI_New<BHV_FTLANE>(actor, lane_type, spot, facing));
}

void FreeThrow_PushWatchBehindAndPlace(AI_QBL_ACTOR* actor, const KZVECTOR4& spot, int32_t facing) {
    if (!actor || FtStackHas(actor, Bhv_IsFTWatchBehind)) return;
    FtClearAllMotionFlags(actor);
    Bhv_PushBehaviour(Bhv_GetStack(actor), AI_New<BHV_FTWATCHBEHIND>(actor, spot, facing));
    FreeThrow_PlaceActor(actor, spot, facing, 1);
}

void FreeThrow_PushPracticeGopher(AI_QBL_ACTOR* actor) {
    if (!actor || FtStackHas(actor, Bhv_IsFTPracticeGopher)) return;
    FtClearAllMotionFlags(actor);
    Bhv_PushBehaviour(Bhv_GetStack(actor), AI_New<BHV_FTPRACTICEGOPHER>(actor));
    AI_ResetActorForWarp(actor);
}

void FreeThrow_PushSnobPickup(AI_QBL_ACTOR* actor) {
    if (!actor || FtStackHas(actor, Bhv_IsFTSnobPickup)) return;
    Bhv_PushBehaviour(Bhv_GetStack(actor), AI_New<BHV_FTSNOBPICKUP>());
}

AI_QBL_ACTOR* FreeThrow_GetLaneSlot(int32_t lane_type) {
    const int32_t slot = FtLaneSlotIndex(lane_type);
    return slot >= 0 ? g_ft_behaviours.lane_slots[slot] : nullptr;
}

int32_t FreeThrow_GetLaneRecordValue(const AI_QBL_ACTOR* actor) {
    for (const FtLaneRecordValue& entry : g_ft_behaviours.lane_values)
        if (actor && entry.actor == actor) return entry.value;
    return 0;
}

// ---- placement ----

void FreeThrow_SetPlacementSwitch(int32_t on) { g_ft_behaviours.placement_switch = on; }
int32_t FreeThrow_GetPlacementSwitch() { return g_ft_behaviours.placement_switch; }

int32_t FreeThrow_PlaceActor(AI_QBL_ACTOR* actor, const KZVECTOR4& spot, int32_t facing, int32_t reset) {
    if (!actor || !g_ft_behaviours.placement_switch || FtIsPlaced(actor)) return 0;
    if (actor->controller) {
        actor->controller->input.stickSpeed = 0.0f;
        if (actor->behaviour_data) actor->behaviour_data->saved_command = actor->controller->input;
    }
    MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor);
    if (motion) Mvs_SetActionRequest(motion, kFtFacingActionRequest, facing);
    AI_WarpActorTo(actor, spot.x, spot.z);
    if (reset) AI_ResetActorForWarp(actor);
    Mvs_SetActorDirection(actor, static_cast<uint32_t>(facing) & 0xffffu);
    if (motion) motion->qbl_flags |= MVS_QBL_FLAG_39;
    return 1;
}

int32_t Bhv_PlaceActorForPhase(AI_QBL_ACTOR* actor, const KZVECTOR4& spot, int32_t facing, int32_t reset) {
    return FreeThrow_PlaceActor(actor, spot, facing, reset);
}

// ---- module words ----

void FreeThrow_SetHold() { g_ft_behaviours.hold = 1; }
int32_t FreeThrow_IsHoldSet() { return g_ft_behaviours.hold; }
int32_t AI_GetActorsPhase() { return g_ft_behaviours.phase; }
void AI_StoreActorsPhase(int32_t phase) { g_ft_behaviours.phase = phase; }

void FreeThrowBehaviours_Reset() { g_ft_behaviours = FtBehaviourModule{}; }
