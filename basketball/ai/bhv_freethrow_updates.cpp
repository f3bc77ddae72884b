// The free-throw roles frame by frame: the shooter hands the ball to the
// official, walks to the line and shoots after a short random wait; the
// lane players hold their spots and take their stances; the others watch
// from behind the arc.
#include <cmath>
#include <cstdint>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_freethrow.h"
#include "basketball/ai/bhv_jumpball.h"
#include "basketball/ai/bhv_locomotion.h"
#include "basketball/ai/bhv_officials.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/flow_services.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/free_throw_services.h"
#include "basketball/ai/gameflow_restart.h"
#include "basketball/ai/gameflow_restart_services.h"
#include "basketball/ai/mvs_ambient_stand.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/officiating_services.h"
#include "basketball/ai/sideline_staging.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr int32_t kFtUpStateInbound = 8;
constexpr int32_t kFtUpStateFreeThrows = 14;
constexpr float kFtUpShooterLineZ = 841.756f;
constexpr int32_t kFtUpFaceAction = 13;
constexpr int32_t kFtUpMoveAction = 3;
constexpr int32_t kFtUpTurnInPlace = 4551;
constexpr int32_t kFtUpStandFacing = 5460;
constexpr uint32_t kFtUpTurnFlag = 0x10;
constexpr uint32_t kFtUpMoveBit = 0x1;
constexpr uint64_t kFtUpSetStance = 0x800;
constexpr uint64_t kFtUpBoxOutStance = 0x1000;
constexpr uint64_t kFtUpWaitingStance = 0x2000;
constexpr uint64_t kFtUpShooterMark = 0x200000;
constexpr float kFtUpLaneHurry = 0.4f;
constexpr float kFtUpWatchStart = 182.88f;
constexpr float kFtUpWatchStop = 76.2f;
constexpr int32_t kFtUpSetStateType = 25;
constexpr int32_t kFtUpStopTurnStateType = 59;
constexpr int32_t kFtUpShootRequest = 135;
constexpr float kFtUpShooterWalkDelay = 3.3f;
constexpr uint16_t kFtUpShooterPriority = 1002;

const MATH_POINT kFtUpSameHalfCurve[3] = {{762.0f, 0.401f}, {1219.2f, 0.625f}, {2133.6f, 0.9f}};
const MATH_POINT kFtUpCrossingCurve[3] = {{304.8f, 0.401f}, {762.0f, 0.625f}, {2133.6f, 0.9f}};

float FtUpNow() { return Bhv_GetGameTime(); }

float FtUpDraw() { return KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())); }

float FtUpDirectionOf(AI_QBL_ACTOR* shooter) {
    if (!shooter || !shooter->team) return 1.0f;
    return AiTeam_GetAttackDirection(shooter->team) < 0 ? -1.0f : 1.0f;
}

float FtUpFloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// The free throws still run: state 14, or a trip awarded but not begun.
bool FtUpIsRunning() { return GameType_GetGameState() == kFtUpStateFreeThrows || GameFlow_IsFreeThrowPending(); }

AI_QBL_ACTOR* FtUpShooter() {
    const FREE_THROW_TRIP* trip = FreeThrowTrip_Get();
    return trip ? trip->shooter : nullptr;
}

bool FtUpHoldsBall(AI_QBL_ACTOR* actor) { return actor && AI_GetActorBall(actor) != nullptr; }

bool FtUpAnyoneHoldsBall() {
    const AI_BALL* ball = AI_GetGameBall();
    return ball && ball->holder;
}

bool FtUpAnyOfficial() { return AI_GetOfficialGroups()[0].next->actor != nullptr; }

void FtUpAction(AI_QBL_ACTOR* actor, int32_t kind, int32_t argument) {
    if (MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor)) Mvs_SetActionRequest(motion, kind, argument);
}

void FtUpSetSpeed(AI_QBL_ACTOR* actor, float speed) {
    if (actor->controller) actor->controller->input.stickSpeed = speed;
}

uint64_t FtUpStanceBits(AI_QBL_ACTOR* actor) {
    const MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor);
    return motion ? motion->qbl_flags & FT_ROLE_MOTION_FLAGS : 0;
}

void FtUpSetStanceBits(AI_QBL_ACTOR* actor, uint64_t bits) {
    if (MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor))
        motion->qbl_flags = (motion->qbl_flags & ~FT_ROLE_MOTION_FLAGS) | bits;
}

void FtUpClearMoveBits(AI_QBL_ACTOR* actor) {
    FtUpSetStanceBits(actor, 0);
    if (actor->controller) actor->controller->input.inputFlags &= ~kFtUpMoveBit;
}

int32_t FtUpFacingError(AI_QBL_ACTOR* actor, int32_t facing) {
    return AI_AngleDifference(static_cast<uint32_t>(facing) & 0xffffu, Mvs_GetActorDirection(actor));
}

// A player who faces far off his facing turns on the spot.
bool FtUpTurnInPlace(AI_QBL_ACTOR* actor, int32_t facing) {
    CON_CONTROLLER* controller = actor->controller;
    if (std::abs(FtUpFacingError(actor, facing)) >= kFtUpTurnInPlace) {
        if (controller) {
            controller->input.inputFlags |= kFtUpTurnFlag;
            controller->input.stickSpeed = 1.0f;
            controller->input.stickDirection = static_cast<uint32_t>(facing) & 0xffffu;
        }
        return true;
    }
    if (controller) {
        controller->input.inputFlags &= ~kFtUpTurnFlag;
        controller->input.stickSpeed = 0.0f;
    }
    return false;
}

bool FtUpIsStanding(AI_QBL_ACTOR* actor) {
    const CON_CONTROLLER* controller = actor->controller;
    return !controller || controller->input.stickSpeed == 0.0f || (controller->input.inputFlags & kFtUpTurnFlag);
}

// Arms the stance timer with a random delay of up to 1.5 s; true once the
// armed delay has passed (the timer is then cleared).
bool FtUpStanceDelayPassed(float* timer) {
    if (*timer == 0.0f) {
        *timer = FtUpNow() + FtUpDraw() * 1.5f;
        return false;
    }
    if (FtUpNow() <= *timer) return false;
    *timer = 0.0f;
    return true;
}

void FtUpStandIdle(AI_QBL_ACTOR* actor, int32_t facing) {
    if (std::abs(FtUpFacingError(actor, facing)) <= kFtUpStandFacing && !Mvs_IsInFlaggedMotionNode(actor))
        Mvs_StartFreeThrowAmbientStand(actor);
}

// A carried ball goes to the free-throw official (or to the shooter
// without one when the lane player may give it to him).
void FtUpReturnBall(AI_QBL_ACTOR* actor, bool to_shooter_without_official) {
    if (AI_QBL_ACTOR* official = Ref_FindFreeThrowOfficial()) {
        AI_ThrowBallToActor(actor, official, 0);
    } else if (to_shooter_without_official && FtUpShooter() && FtUpShooter() != actor) {
        AI_ThrowBallToActor(actor, FtUpShooter(), 0);
    }
}

}  // namespace

// ---- spots and speeds ----

KZVECTOR4 FreeThrow_GetShooterSpot(AI_QBL_ACTOR* shooter) {
    const float offset = shooter ? FreeThrow_GetShooterSetupOffset(shooter) : 0.0f;
    return KZVECTOR4{0.0f, 0.0f, FtUpDirectionOf(shooter) * (kFtUpShooterLineZ + offset), 1.0f};
}

int32_t FreeThrow_GetShooterFacing(AI_QBL_ACTOR* shooter) { return FtUpDirectionOf(shooter) > 0.0f ? 0 : 0x8000; }

namespace {
float FtUpSameHalfSpeed(float distance) {
    const float speed = Math_LookupPiecewiseLinear(distance, kFtUpSameHalfCurve, 3);
    // A slow restart walks everybody into place.
    return GameFlow_IsSlowRestart() && speed > 0.401f ? 0.401f : speed;
}
}  // namespace

float FreeThrow_GetApproachSpeed(AI_QBL_ACTOR* actor, const KZVECTOR4& spot) {
    return FtUpSameHalfSpeed(FtUpFloorDistance(actor->position, spot));
}

float FreeThrow_GetLineupSpeed(AI_QBL_ACTOR* actor, const KZVECTOR4& spot, const KZVECTOR4& reference) {
    const float distance = FtUpFloorDistance(actor->position, spot);
    if (spot.z * reference.z < 0.0f) return Math_LookupPiecewiseLinear(distance, kFtUpCrossingCurve, 3);
    return FtUpSameHalfSpeed(distance);
}

bool FreeThrow_IsInLane(AI_QBL_ACTOR* actor) { return Court_IsPointInOffensePaint(actor->position, -5.08f); }

bool AI_ThrowBallToNearestOfficial(AI_QBL_ACTOR* actor) {
    AI_QBL_ACTOR* nearest = nullptr;
    float best = 0.0f;
    for (AI_QBL_ACTOR* official = AI_GetOfficialGroups()[0].next->actor; official;
         official = AI_NextInGroup(official)) {
        const float distance = FtUpFloorDistance(official->position, actor->position);
        if (!nearest || distance < best) {
            nearest = official;
            best = distance;
        }
    }
    if (!nearest) return false;
    AI_ThrowBallToActor(actor, nearest, 0);
    return true;
}

// ---- the shooter ----

BHV_FTSHOOTER::BHV_FTSHOOTER(AI_QBL_ACTOR* shooter)
    : spot(FreeThrow_GetShooterSpot(shooter)),
      facing(FreeThrow_GetShooterFacing(shooter)),
      counter(FreeThrowTrip_GetRemaining()) {}

void Bhv_PushFreeThrowShooter(AI_QBL_ACTOR* shooter) {
    if (!shooter || Bhv_FindActorBehaviour(shooter, Bhv_IsFTShooter)) return;
    BHV_FTSHOOTER* behaviour = AI_New<BHV_FTSHOOTER>(shooter);
    if (!behaviour || !Bhv_PushActorBehaviour(shooter, behaviour)) return;
    if (CON_CONTROLLER* controller = shooter->controller) {
        controller->input.inputFlags &= ~kFtUpTurnFlag;
        controller->input.request = 0;
        controller->controlMode = 5;
    }
    if (!FreeThrow_GetPlacementSwitch()) return;
    int32_t reset = 1;
    if (!FtUpAnyOfficial()) {
        // Practice: no official to take the ball, so it goes to the shooter.
        AI_BALL* ball = AI_GetGameBall();
        if (ball) {
            if (ball->holder) ball->SetStateWithMotion(AIBALL_STATE_DEAD_BALL);
            AI_QBL_ACTOR* shot_by = ball->previous_holder ? ball->previous_holder->AsQblActor() : nullptr;
            if (ball->state == AIBALL_STATE_SHOT && shot_by && shot_by->kind == AI_KIND_COURT_PLAYER)
                ball->EndShot(shot_by->team ? AiTeam_GetAttackDirection(shot_by->team) : 1);
            ball->state = AIBALL_STATE_DEAD_BALL;
            ball->AttachToPlayer(shooter);
        }
        Mvs_SetActorDirection(shooter, static_cast<uint32_t>(behaviour->facing) & 0xffffu);
        if (shooter->motion_data) shooter->motion_data->flags &= ~1u;
        Mvs_EnsureFreeThrowState(shooter);
        reset = 0;
    }
    Bhv_PlaceActorForPhase(shooter, behaviour->spot, behaviour->facing, reset);
}

int32_t BHV_FTSHOOTER::Update(AI_QBL_ACTOR* shooter) {
    FtUpAction(shooter, kFtUpFaceAction, facing);
    if (!FtUpIsRunning()) return BHV_RESULT_FINISHED;
    const bool carries = FtUpHoldsBall(shooter);
    if (carries && FtUpAnyOfficial() && !Ref_GetOfficialHasHeldBall()) {
        AI_ThrowBallToNearestOfficial(shooter);
        return 0;
    }
    if (!carries) {
        Bhv_PushShooterGetToPosition(shooter, kFtUpShooterWalkDelay);
        return BHV_RESULT_RUN_AGAIN;
    }
    Mvs_HoldAtSpot(shooter, spot, facing);
    if (Mvs_GetActorStateType(shooter) == kFtUpStopTurnStateType || Mvs_IsInFlaggedMotionNode(shooter)) return 0;
    if (MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(shooter))
        motion->qbl_flags = (motion->qbl_flags & ~FT_ROLE_MOTION_FLAGS) | kFtUpShooterMark;
    CON_CONTROLLER* controller = shooter->controller;
    const bool automatic = !controller || controller->slot == -1;
    if (controller) {
        controller->input.inputFlags &= ~0x11u;
        if (automatic) {
            controller->input.inputFlags &= ~CON_COMMAND_IDLE_CLEARED;
            controller->input.stickSpeed = 0.0f;
        }
    }
    if (counter == FreeThrowTrip_GetRemaining()) {
        // The first frame of this attempt with the ball.
        --counter;
        World_StartFreeThrowTimeScale();
        AI_SetAllActorsPhase(0);
    }
    Mvs_EnsureFreeThrowState(shooter);
    if (!automatic) return 0;
    if (Mvs_GetActorStateType(shooter) != kFtUpSetStateType) {
        shoot_now = 0;
        shoot_time = 0.0f;
        return 0;
    }
    if (controller) controller->input.request = 0;
    if (shoot_time == 0.0f) {
        shoot_time = FtUpNow() + 0.35f + FtUpDraw() * 1.2f;
    } else if (shoot_now || FtUpNow() > shoot_time) {
        if (controller) controller->input.request = kFtUpShootRequest;
        shoot_time = 0.0f;
    }
    return 0;
}

// ---- the walk to the line ----

BHV_FTSHOOTERGETTOPOSITION::BHV_FTSHOOTERGETTOPOSITION(AI_QBL_ACTOR* shooter, float delay)
    : spot(FreeThrow_GetShooterSpot(shooter)),
      facing(FreeThrow_GetShooterFacing(shooter)),
      start_time(FtUpNow() + delay) {}

void BHV_FTSHOOTERGETTOPOSITION::End(AI_QBL_ACTOR* actor) { Bhv_EndResetCollisionPriority(actor); }

void Bhv_PushShooterGetToPosition(AI_QBL_ACTOR* shooter, float delay) {
    if (!shooter || Bhv_FindActorBehaviour(shooter, Bhv_IsFTShooterGetToPosition)) return;
    BHV_FTSHOOTERGETTOPOSITION* walk = AI_New<BHV_FTSHOOTERGETTOPOSITION>(shooter, delay);
    if (!walk || !Bhv_PushActorBehaviour(shooter, walk)) return;
    if (shooter->collision) shooter->collision->push_priorities[0] = kFtUpShooterPriority;
}

bool Bhv_IsFTShooterGetToPosition(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsOfClass(behaviour, BHV_FTSHOOTERGETTOPOSITION::ClassId);
}

int32_t BHV_FTSHOOTERGETTOPOSITION::Update(AI_QBL_ACTOR* shooter) {
    FtUpAction(shooter, 0, 0);
    CON_CONTROLLER* controller = shooter->controller;
    if (controller) controller->input.inputFlags &= ~kFtUpMoveBit;
    if (FtUpHoldsBall(shooter)) {
        if (FtUpAnyOfficial() && !Ref_GetOfficialHasHeldBall()) {
            AI_ThrowBallToNearestOfficial(shooter);
            return 0;
        }
        if (at_line) return BHV_RESULT_FINISHED;
    }
    if (FtUpNow() < start_time || Mvs_IsInFlaggedMotionNode(shooter)) {
        if (Mvs_IsInFlaggedMotionNode(shooter)) at_line = 1;
        FtUpSetSpeed(shooter, 0.0f);
        return 0;
    }
    const float r = Bhv_FloorDistanceTo(shooter, spot);
    if (at_line && r <= 106.68f) {
        if (FtUpTurnInPlace(shooter, facing)) return 0;
        FtUpSetSpeed(shooter, 0.0f);
        FREE_THROW_TRIP* trip = FreeThrowTrip_Get();
        if (trip && !trip->routine_started) {
            Mvs_StartFreeThrowRoutine(shooter);
            FreeThrow_MarkRoutineStarted();
            return 0;
        }
        Mvs_StartFreeThrowWaitForPass(shooter);
        return 0;
    }
    const float speed = FreeThrow_GetApproachSpeed(shooter, spot);
    BHV_MOVE_REQUEST request;
    at_line = Bhv_MoveTowardPoint(&request, shooter, spot, speed, 15.24f, BHV_MOVE_STEERED, 0.0f) ? 1 : 0;
    if (!at_line) Mvs_RequestMoveToPoint(shooter, spot, kFtUpFaceAction, facing, 15.24f);
    if (r > (at_line ? 121.92f : 45.72f)) FtUpAction(shooter, kFtUpMoveAction, 0);
    return 0;
}

// ---- lane players ----

int32_t BHV_FTLANE::Update(AI_QBL_ACTOR* player) {
    FtUpAction(player, kFtUpFaceAction, facing);
    if (!FtUpIsRunning()) return BHV_RESULT_FINISHED;
    if (FtUpHoldsBall(player)) {
        FtUpReturnBall(player, true);
        return 0;
    }
    AI_QBL_ACTOR* shooter = FtUpShooter();
    if (!Ref_FindFreeThrowOfficial() && !FtUpAnyoneHoldsBall() && shooter && player->team != shooter->team &&
        Bhv_PushPickUpBall(player, AI_GetGameBall(), 5))
        return 0;
    if (Mvs_GetActorStateType(player) == kFtUpStopTurnStateType || Mvs_IsInFlaggedMotionNode(player)) {
        FtUpSetSpeed(player, 0.0f);
        return 0;
    }
    const float r = Bhv_FloorDistanceTo(player, spot);
    const bool in_lane = FreeThrow_IsInLane(player);
    const bool shooter_has_ball = FtUpHoldsBall(shooter);
    const bool at_spot = !in_lane && (shooter_has_ball || r < (FtUpIsStanding(player) ? 60.96f : 45.72f));
    if (!at_spot) {
        FtUpClearMoveBits(player);
        if (r > 45.72f) FtUpAction(player, kFtUpMoveAction, 0);
        if (!Mvs_HoldAtSpot(player, spot, facing) && Mvs_TryStepIntoPlace(player, spot, facing)) return 0;
        const float speed = FreeThrow_GetLineupSpeed(player, spot, start_position);
        // Far along the lane he comes in beside the spot, and from behind the
        // free-throw line when he is still well short of it.
        KZVECTOR4 route = spot;
        const float f = CourtGeometry_Get()->FreeThrowLineZ;
        if (std::fabs(spot.z - player->position.z) > 91.44f) {
            route.x = spot.x + (player->position.x <= spot.x ? -91.44f : 91.44f);
            if (std::fabs(player->position.z) < f - 91.44f)
                route.z = static_cast<float>(AI_GetOffenseDirection() < 0 ? -1 : 1) * f;
        }
        BHV_MOVE_REQUEST request;
        Bhv_MoveTowardPoint(&request, player, route, speed, 45.72f, BHV_MOVE_STEERED, 0.0f);
        CON_CONTROLLER* controller = player->controller;
        if (in_lane && controller) {
            // He must not linger in the lane: at least a hurried walk out.
            if (controller->input.stickSpeed == 0.0f)
                controller->input.stickDirection = Actor_GetHeadingTo(player, route) & 0xffffu;
            if (controller->input.stickSpeed <= kFtUpLaneHurry) controller->input.stickSpeed = kFtUpLaneHurry;
        }
        return 0;
    }
    if (FtUpTurnInPlace(player, facing)) return 0;
    if (GameType_GetGameState() != kFtUpStateFreeThrows) return 0;
    const uint64_t bits = FtUpStanceBits(player);
    if (!shooter_has_ball) {
        if (!(bits & kFtUpWaitingStance) && FtUpStanceDelayPassed(&stance_timer))
            FtUpSetStanceBits(player, kFtUpWaitingStance);
        return 0;
    }
    const bool last_attempt = FreeThrowTrip_GetRemaining() <= 1;
    if (!last_attempt || lane_type == 7) {
        if (bits && FtUpStanceDelayPassed(&stance_timer)) {
            FtUpSetStanceBits(player, 0);
            if (player->motion_data) player->motion_data->flags &= ~1u;
            FtUpStandIdle(player, facing);
        }
        return 0;
    }
    const uint64_t stance = inner ? kFtUpBoxOutStance : kFtUpSetStance;
    if (bits != stance && FtUpStanceDelayPassed(&stance_timer)) {
        FtUpSetStanceBits(player, stance);
        if (inner && player->motion_data) player->motion_data->flags &= ~1u;
        FtUpStandIdle(player, facing);
        if (inner) {
            AI_QBL_ACTOR* partner = FreeThrow_GetLaneSlot(lane_type == 5 ? 1 : 2);
            if (partner && partner != shooter && !GameType_GetRuleFlag(10))
                FreeThrow_RegisterBoxOutPair(player, partner);
        }
    }
    return 0;
}

// ---- watchers behind the arc ----

int32_t BHV_FTWATCHBEHIND::Update(AI_QBL_ACTOR* player) {
    FtUpAction(player, kFtUpFaceAction, facing);
    if (!FtUpIsRunning()) return BHV_RESULT_FINISHED;
    if (FtUpHoldsBall(player)) {
        FtUpReturnBall(player, false);
        return 0;
    }
    const float r = Bhv_FloorDistanceTo(player, spot);
    // A watcher near his spot stays put; once walking he walks all the way.
    const bool moving = FtUpIsStanding(player) ? r >= kFtUpWatchStart : r >= kFtUpWatchStop;
    if (moving) {
        FtUpClearMoveBits(player);
        const float speed = FreeThrow_GetLineupSpeed(player, spot, start_position);
        BHV_MOVE_REQUEST request;
        Bhv_MoveTowardPoint(&request, player, spot, speed, kFtUpWatchStop, BHV_MOVE_STEERED, 0.0f);
        if (r > 60.96f && r < 228.6f) Mvs_TryStepIntoPlace(player, spot, facing);
        return 0;
    }
    FtUpSetSpeed(player, 0.0f);
    FtUpSetStanceBits(player, kFtUpWaitingStance);
    if (GameType_GetGameState() == kFtUpStateFreeThrows) FtUpStandIdle(player, facing);
    return 0;
}

// ---- free-throw practice ----

int32_t BHV_FTSNOBPICKUP::Update(AI_QBL_ACTOR* shooter) {
    CON_CONTROLLER* controller = shooter->controller;
    if (controller) {
        controller->input.inputFlags &= ~(controller->slot == -1 ? 0x2914u : 0x2114u);
        controller->input.stickSpeed = 0.0f;
    }
    if (FtUpHoldsBall(shooter)) {
        // The ball goes to the team-mate who retrieves it.
        for (AI_QBL_ACTOR* mate = AI_GetFirstActorInList(0); mate; mate = AI_NextInList(mate)) {
            if (mate == shooter || mate->team != shooter->team || mate->kind != AI_KIND_COURT_PLAYER) continue;
            if (!Bhv_FindActorBehaviour(mate, Bhv_IsFTPracticeGopher)) continue;
            AI_ThrowBallToActor(shooter, mate, 0);
            return BHV_RESULT_RUN_AGAIN;
        }
        return 0;
    }
    AI_BALL* ball = AI_GetGameBall();
    if (!ball || ball->holder) return BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN;
    if (FtUpFloorDistance(ball->body.position, shooter->position) >= 182.88f) return 0;
    const int32_t state = ball->state;
    const bool free_ball = state == AIBALL_STATE_AT_REST || state == AIBALL_STATE_ROLLING ||
                           state == AIBALL_STATE_MISSED || state == AIBALL_STATE_LOOSE;
    if (free_ball && Bhv_PushPickUpBall(shooter, ball, 2)) return BHV_RESULT_RUN_AGAIN;
    return 0;
}

int32_t BHV_FTPRACTICEGOPHER::Update(AI_QBL_ACTOR* gopher) {
    CON_CONTROLLER* controller = gopher->controller;
    if (controller) controller->input.inputFlags &= ~kFtUpTurnFlag;
    if (GameType_GetGameState() != kFtUpStateFreeThrows) return BHV_RESULT_FINISHED;
    FtUpAction(gopher, kFtUpMoveAction, 0);
    AI_QBL_ACTOR* shooter = FtUpShooter();
    if (FtUpHoldsBall(gopher)) {
        if (at_spot) {
            FtUpSetSpeed(gopher, 0.0f);
            FtUpAction(gopher, kFtUpFaceAction, facing);
            if (shooter && AI_IsFreeThrowShooterReady(shooter) && !FtUpHoldsBall(shooter)) {
                at_spot = 0;
                AI_ThrowBallToActor(gopher, shooter, 0);
            }
            return 0;
        }
    } else if (AI_BALL* ball = AI_GetGameBall()) {
        const int32_t state = ball->state;
        if (!ball->holder && (state == AIBALL_STATE_AT_REST || state == AIBALL_STATE_MISSED ||
                              state == AIBALL_STATE_LOOSE || state == AIBALL_STATE_DEAD_BALL)) {
            at_spot = 0;
            Bhv_PushPickUpBall(gopher, ball, 2);
            return 0;
        }
    }
    const float r = Bhv_FloorDistanceTo(gopher, spot);
    if (r < 76.2f || Mvs_IsInFlaggedMotionNode(gopher)) {
        at_spot = 1;
        FtUpAction(gopher, kFtUpFaceAction, facing);
        return 0;
    }
    BHV_MOVE_REQUEST request;
    Bhv_MoveTowardPoint(&request, gopher, spot, 1.0f, 0.0f, BHV_MOVE_STEERED, 0.0f);
    if (!move_requested) {
        Mvs_RequestMoveToPoint(gopher, spot, kFtUpFaceAction, facing, 30480.0f);
        move_requested = 1;
    }
    if (controller) {
        const float cap = r >= 152.4f ? 0.625f : 0.4f;
        if (controller->input.stickSpeed > cap) controller->input.stickSpeed = cap;
        controller->input.inputFlags &= ~kFtUpMoveBit;
    }
    return 0;
}

// ---- shoot for ball ----

namespace {

constexpr int32_t kShootForBallState = 15;
constexpr uint32_t kShootForBallHoldFlag = 0x800;

float ShootForBallDirection() { return AI_GetOffenseDirection() < 0 ? -1.0f : 1.0f; }

// The controller and motion timers of a shoot-for-ball actor: held still.
void ShootForBallHold(AI_QBL_ACTOR* actor) {
    CON_CONTROLLER* controller = actor->controller;
    if (!controller) return;
    controller->flags |= kShootForBallHoldFlag;
    controller->input.request = 0;
    controller->input.stickSpeed = 0.0f;
}

AI_QBL_ACTOR* ShootForBallShooter() { return FtUpShooter(); }

}  // namespace

KZVECTOR4 ShootForBall_GetShooterSpot() {
    const float basket = CourtGeometry_Get()->BasketZ;
    return KZVECTOR4{0.0f, 0.0f, ShootForBallDirection() * (basket - 723.9f - 60.96f), 1.0f};
}

void Bhv_PushShootForBallShooter(AI_QBL_ACTOR* actor, int32_t place) {
    if (!actor || Bhv_FindActorBehaviour(actor, Bhv_IsClass<BHV_SHOOTFORBALLSHOOTER>)) return;
    ShootForBallHold(actor);
    if (place) {
        AI_BALL* ball = AI_GetGameBall();
        if (ball) {
            if (ball->holder) ball->SetStateWithMotion(AIBALL_STATE_DEAD_BALL);
            ball->AttachToPlayer(actor);
        }
        const KZVECTOR4 spot = ShootForBall_GetShooterSpot();
        AI_WarpActorTo(actor, spot.x, spot.z);
        const float basket = ShootForBallDirection() * CourtGeometry_Get()->BasketZ;
        Mvs_SetActorDirection(actor, AI_HeadingOf(0.0f, basket - spot.z) & 0xffffu);
        AI_ResetActorForWarp(actor);
    }
    Bhv_PopTopBehaviour(actor);
    Bhv_PushActorBehaviour(actor, AI_New<BHV_SHOOTFORBALLSHOOTER>());
    ShootForBallHold(actor);
}

void Bhv_PushShootForBallWatcher(AI_QBL_ACTOR* actor, int32_t place) {
    if (!actor || Bhv_FindActorBehaviour(actor, Bhv_IsClass<BHV_SHOOTFORBALLWATCHSHOOTER>)) return;
    ShootForBallHold(actor);
    if (place) {
        // A random spot between the free-throw line and the basket, never
        // within 121.92 of the long axis; the draws in this order.
        const COURT_GEOMETRY* court = CourtGeometry_Get();
        const float side = (KZRandom_Next(KZRandom_GetGlobal()) & 1u) ? 1.0f : -1.0f;
        const float r1 = FtUpDraw();
        const float r2 = FtUpDraw();
        const float x = side * (r1 * (court->HalfWidth - 121.92f) + 121.92f);
        const float z =
            ShootForBallDirection() * (r2 * (court->BasketZ - court->FreeThrowLineZ) + court->FreeThrowLineZ);
        AI_WarpActorTo(actor, x, z);
        const KZVECTOR4 shooter_spot = ShootForBall_GetShooterSpot();
        Mvs_SetActorDirection(actor, AI_HeadingOf(shooter_spot.x - x, shooter_spot.z - z) & 0xffffu);
        AI_ResetActorForWarp(actor);
    }
    Bhv_PopTopBehaviour(actor);
    Bhv_PushActorBehaviour(actor, AI_New<BHV_SHOOTFORBALLWATCHSHOOTER>());
}

void ShootForBall_Start(int32_t place) {
    GameFlow_EndStoppageMarks();
    GameType_SetGameState(kShootForBallState);
    AI_QBL_ACTOR* shooter = ShootForBallShooter();
    Bhv_PushShootForBallShooter(shooter, place);
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    int32_t parked = 0;
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor)) {
        if (actor->kind != AI_KIND_COURT_PLAYER || actor == shooter) continue;
        if (actor->flags & 0x3u) {
            // Players out of the game wait off the court by the end line.
            const float z = ShootForBallDirection() * court->HalfLength + static_cast<float>(parked++) * 152.4f;
            AI_WarpActorTo(actor, court->HalfWidth + 182.88f, z);
            continue;
        }
        Bhv_PushShootForBallWatcher(actor, place);
    }
}

int32_t BHV_SHOOTFORBALLSHOOTER::Update(AI_QBL_ACTOR* shooter) {
    if (GameType_GetGameState() == kFtUpStateInbound) return BHV_RESULT_FINISHED;
    CON_CONTROLLER* controller = shooter->controller;
    if (!in_place) {
        BHV_MOVE_REQUEST request;
        if (Bhv_MoveTowardPoint(&request, shooter, ShootForBall_GetShooterSpot(), 0.8f, 0.0f, BHV_MOVE_STEERED, 0.0f))
            in_place = 1;
        return 0;
    }
    if (FtUpHoldsBall(shooter) && !shot_started) {
        if (controller) controller->flags &= ~kShootForBallHoldFlag;
        Mvs_StartShotSelection(shooter, 8.0f);
        shot_started = 1;
    }
    if (shot_started && controller && controller->slot == -1 && release_countdown > 0.0f) {
        release_countdown -= AI_GetWorldClockLastStep();
        if (release_countdown <= 0.0f) {
            release_countdown = 0.0f;
            controller->input.request = 22;
        }
    }
    return 0;
}

int32_t BHV_SHOOTFORBALLWATCHSHOOTER::Update(AI_QBL_ACTOR* watcher) {
    AI_QBL_ACTOR* shooter = ShootForBallShooter();
    if (GameType_GetGameState() == kFtUpStateInbound || !shooter) return BHV_RESULT_FINISHED;
    if (FtUpHoldsBall(watcher)) {
        AI_ThrowBallToActor(watcher, shooter, 0);
        return 0;
    }
    AI_BALL* ball = AI_GetGameBall();
    const bool fetcher = watcher->team == shooter->team || GameType_GetRuleFlag(10);
    if (ball && !ball->holder && ball->state != AIBALL_STATE_PASS && fetcher) Bhv_PushPickUpBall(watcher, ball, 5);
    const float dx = watcher->position.x - shooter->position.x;
    const float dz = watcher->position.z - shooter->position.z;
    const float distance = std::sqrt(dx * dx + dz * dz);
    if (distance < 304.8f && distance > 0.0f) {
        // Out of the shooter's way.
        const KZVECTOR4 away{watcher->position.x + dx / distance * 335.28f, 0.0f,
                             watcher->position.z + dz / distance * 335.28f, 1.0f};
        BHV_MOVE_REQUEST request;
        Bhv_MoveTowardPoint(&request, watcher, away, 1.0f, 0.0f, BHV_MOVE_STEERED, 0.0f);
    } else {
        FtUpSetSpeed(watcher, 0.0f);
    }
    return 0;
}
