#include "basketball/ai/motion_interface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/mvs_ball_handler.h"
#include "basketball/ai/mvs_motion_record.h"
#include "basketball/ai/mvs_motion_state.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/ai/mvs_state_catalogue.h"
#include "basketball/gametypes/gametype.h"
#include "common/ai/ai_clock.h"
#include "common/ai/anm_animation.h"

namespace {

MOTION_GENERIC_INTERFACE g_motion_generic_interface;
MOTION_PLAYER_INTERFACE g_motion_player_interface;
MOTION_BENCH_INTERFACE g_motion_bench_interface;

MOTION_ACTOR_INTERFACE* const kMotionInterfaces[] = {
    &g_motion_generic_interface,
    &g_motion_player_interface,
    &g_motion_bench_interface,
};

// Where a heading lies against the facing, one entry per octant starting
// straight ahead and going round through the +angle side.
const uint64_t kMotionOctantClasses[8] = {
    0x1000000000ull, 0x3000000000ull, 0x2000000000ull, 0x6000000000ull,
    0x4000000000ull, 0xc000000000ull, 0x8000000000ull, 0x9000000000ull,
};

// Model classes of the mascot costumes, by the mascot's model word.
const uint64_t kMotionMascotClasses[] = {
    0x8000000001ull, 0x8800000000ull, 0x8000000200ull, 0x8000000100ull, 0x8000004000ull, 0x8000002000ull,
};

constexpr uint64_t kMotionNoBallClass = 0x118880030ull;
constexpr uint64_t kMotionBallInFirstHandClass = 0x118880004ull;
constexpr uint64_t kMotionBallInSecondHandClass = 0x118880008ull;
// Motion flag bit 2: the ball sits in the second hand (a type-19 token).
constexpr uint64_t kMotionSecondHandFlag = 1ull << 2;

bool MotionInterface_BallInSecondHand(AI_ACTOR* actor) {
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    return data && (data->qbl_flags & kMotionSecondHandFlag);
}

uint64_t MotionInterface_GenericKindClass(AI_QBL_ACTOR* actor, uint64_t base) {
    switch (actor->kind) {
        case 0:
        case AI_KIND_COURT_PLAYER:
        case AI_KIND_BENCH_PLAYER:
        case AI_KIND_ANNOUNCER:
        case AI_KIND_EXTRA:
        case AI_KIND_CROWD_DUDE:
        case 15:
            return 0x3000000000ull;
        case AI_KIND_OFFICIAL:
            return 0x1000000002ull;
        case AI_KIND_COACH:
        case AI_KIND_ASSISTANT_COACH:
            return 0x1000000001ull;
        case AI_KIND_CHEERLEADER:
            // Cheerleaders have no variant word yet: every one dances the first routine.
            return 0x4000000002ull;
        case AI_KIND_MASCOT:
            return kMotionMascotClasses[0];
        case AI_KIND_CAMERAMAN:
            return 0x2000000002ull;
        case AI_KIND_MOPBOY:
            return 0x9000000000ull;
        case AI_KIND_BALLBOY:
            return (base & 0x30) ? 0x12210441ull : 0x1000000002ull;
        case AI_KIND_SIDEREP:
            return 0x5000000000ull;
        default:
            return 0;
    }
}

bool MotionInterface_IsTired(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor->AsQblActor();
    AI_PLAYER* player = qbl ? qbl->AsPlayer() : nullptr;
    if (!player) return false;
    const uint32_t injury_type = (player->injury_word >> 11) & 0xffu;
    return player->energy < 0.05f || injury_type == 44;
}

bool MotionInterface_IsUserControlled(AI_ACTOR* actor) {
    return actor->controller && actor->controller->slot != -1 && actor->controller->aiOverride == 0;
}

float MotionInterface_SecondsSinceNextIdle(const MVS_MOTION_RECORD* record) {
    AI_CLOCK* clock = AI_GetGameClock();
    const double now = clock ? clock->time : 0.0;
    return static_cast<float>(now - static_cast<double>(record->nextIdleTime));
}

constexpr uint64_t kMotionIdleExpiresFlag = 0x100000ull;
constexpr uint64_t kMotionSideNegative = 0x400000ull;
constexpr uint64_t kMotionSidePositive = 0x800000ull;
constexpr uint32_t kMotionIdleTimerRunning = 1u << 13;
constexpr int32_t kMotionTurnStepLimit = 2731;

int32_t MotionInterface_Angle16(int32_t angle) { return static_cast<int16_t>(static_cast<uint16_t>(angle)); }

// The speed a motion level stands for once a clip has settled its gait.
float MotionInterface_LevelSpeed(int32_t level) {
    static const float kLevelSpeeds[7] = {0.0f, 0.0f, 0.0f, 0.5f, 0.725f, 1.0f, 1.0f};
    return kLevelSpeeds[std::clamp(level, 0, 6)];
}

bool MotionInterface_GaitTokenPassed(AI_ACTOR* actor) {
    const ANIMATION_ANIMATOR* animator = actor->animator;
    const ANM_ANIMATION* animation = animator ? animator->primary.animation : nullptr;
    if (!animation) return false;
    for (const ANM_TOKEN* token = Anm_GetFirstToken(animation); token; token = Anm_GetNextToken(animation, token)) {
        if (token->time > animator->primary.time) break;
        if (token->type == 1) return true;
    }
    return false;
}

}  // namespace

uint64_t MOTION_ACTOR_INTERFACE::GetModelClass(AI_ACTOR* actor, const void* current_model) {
    (void)current_model;
    uint64_t base = kMotionNoBallClass;
    if (AI_GetActorBall(actor)) {
        base = MotionInterface_BallInSecondHand(actor) ? kMotionBallInSecondHandClass : kMotionBallInFirstHandClass;
    }
    AI_QBL_ACTOR* qbl = actor->AsQblActor();
    return qbl ? base | MotionInterface_GenericKindClass(qbl, base) : base;
}

uint64_t MOTION_ACTOR_INTERFACE::GetGaitClass(AI_ACTOR* actor, int32_t turn) {
    (void)actor, (void)turn;
    return 16;
}

uint64_t MOTION_ACTOR_INTERFACE::GetDirectionClass(AI_ACTOR* actor, uint32_t direction, uint32_t facing) {
    (void)direction;
    if (GameType_IsActive() && GameType_GetGameState() == 10) return 0;
    // Actors carry no stance bits yet, so only the ball's octant is preferred.
    uint64_t preferred = 0;
    if (AI_BALL* ball = actor->GetBall()) {
        const KZVECTOR4 ball_position = static_cast<AI_PROP*>(ball)->body.position;
        preferred |= Motion_GetOctantClass(Actor_GetHeadingTo(actor, ball_position), facing);
    }
    return preferred;
}

uint64_t MOTION_ACTOR_INTERFACE::GetControlClass(AI_ACTOR* actor) {
    (void)actor;
    return 0x10000000000ull;
}

uint64_t MOTION_ACTOR_INTERFACE::CompleteExcludedClasses(AI_ACTOR* actor, uint64_t* out, const uint64_t* given,
                                                         int32_t force) {
    (void)actor;
    if ((*given & 0xfc0ull) == 0) *out |= 0xfc0ull;
    const uint64_t asked = *given & 0x700000000000ull;
    if (force || asked == 0) *out |= asked ^ 0x700000000000ull;
    return *out;
}

int32_t MOTION_ACTOR_INTERFACE::GetSprintLevel(AI_ACTOR* actor) {
    return actor->controller && (actor->controller->actionBits & CON_ACTION_FAST) ? 2 : 0;
}

float MOTION_ACTOR_INTERFACE::GetRangeValue(AI_ACTOR* actor) {
    (void)actor;
    return 365.76f;
}

float MOTION_ACTOR_INTERFACE::GetReachDistance(AI_ACTOR* actor, float time, uint32_t travel, uint32_t facing) {
    (void)time, (void)travel, (void)facing;
    return GetRangeValue(actor);
}

uint32_t MOTION_ACTOR_INTERFACE::AdjustCutTurn(AI_ACTOR* actor, uint32_t flags, uint32_t turn) {
    (void)actor, (void)flags;
    return turn;
}

uint32_t MOTION_ACTOR_INTERFACE::AdjustTurn(AI_ACTOR* actor, uint32_t turn, int32_t allow, uint32_t side_flags) {
    (void)actor, (void)allow, (void)side_flags;
    return turn;
}

AI_ACTOR* MOTION_ACTOR_INTERFACE::GetMark(AI_ACTOR* actor, int32_t offensive) {
    (void)actor, (void)offensive;
    return nullptr;
}

int32_t MOTION_ACTOR_INTERFACE::ResolveFacingMode(AI_ACTOR* actor, int32_t mode) {
    return actor->controller && (actor->controller->actionBits & CON_ACTION_FACE) ? 3 : mode;
}

int32_t MOTION_ACTOR_INTERFACE::KeepsLocomotion(AI_ACTOR* actor) {
    (void)actor;
    return 1;
}

// Without tune data no tune flag is set and the hand target has no weight.
int32_t MOTION_ACTOR_INTERFACE::HasTuneFlag(AI_ACTOR* actor, int32_t index) {
    (void)actor, (void)index;
    return 0;
}

int32_t MOTION_ACTOR_INTERFACE::HasTuneFlagB(AI_ACTOR* actor, int32_t index) {
    (void)actor, (void)index;
    return 0;
}

float MOTION_ACTOR_INTERFACE::GetHandTargetWeight(AI_ACTOR* actor) {
    (void)actor;
    return 0.0f;
}

int32_t MOTION_ACTOR_INTERFACE::GetHandTargetHeading(AI_ACTOR* actor) {
    return static_cast<int32_t>(Mvs_GetActorDirection(actor) & 0xffffu);
}

uint64_t MOTION_BENCH_INTERFACE::GetModelClass(AI_ACTOR* actor, const void* current_model) {
    (void)current_model;
    if (!AI_GetActorBall(actor)) return 0x2118880031ull;
    return MotionInterface_BallInSecondHand(actor) ? 0x100000000aull : 0x1000000006ull;
}

uint64_t MOTION_BENCH_INTERFACE::GetGaitClass(AI_ACTOR* actor, int32_t turn) {
    (void)turn;
    return MotionInterface_IsTired(actor) ? 32 : 16;
}

uint64_t MOTION_PLAYER_INTERFACE::GetGaitClass(AI_ACTOR* actor, int32_t turn) {
    (void)turn;
    return MotionInterface_IsTired(actor) ? 32 : 16;
}

uint64_t MOTION_PLAYER_INTERFACE::GetControlClass(AI_ACTOR* actor) {
    return MotionInterface_IsUserControlled(actor) ? 0x10010000000ull : 0x10020000000ull;
}

uint64_t MOTION_PLAYER_INTERFACE::CompleteExcludedClasses(AI_ACTOR* actor, uint64_t* out, const uint64_t* given,
                                                          int32_t force) {
    MOTION_ACTOR_INTERFACE::CompleteExcludedClasses(actor, out, given, force);
    if (!(*given & 0x80000000ull)) *out |= 0x80000000ull;
    if (!(*given & 0x1000ull)) *out |= 0x1000ull;
    return *out;
}

int32_t MOTION_PLAYER_INTERFACE::KeepsLocomotion(AI_ACTOR* actor) {
    if (!AI_ActorHasBall(actor)) return 1;
    const int32_t state = GameType_IsActive() ? GameType_GetGameState() : 0;
    return state == 8 || state == 14 ? 1 : 0;
}

int32_t AI_PLAYER::CanTakeMoveRequest() {
    return AI_GetMotionInterface(this)->KeepsLocomotion(this) == 0 && AI_PLAYER_CanTakeMoveRequestInGameState(this) ? 1 : 0;
}

int32_t MOTION_PLAYER_INTERFACE::GetSprintLevel(AI_ACTOR* actor) {
    return MOTION_ACTOR_INTERFACE::GetSprintLevel(actor) ? 1 : 0;
}

AI_ACTOR* MOTION_PLAYER_INTERFACE::GetMark(AI_ACTOR* actor, int32_t offensive) {
    (void)offensive;
    AI_QBL_ACTOR* qbl = actor->AsQblActor();
    if (!qbl || qbl->kind != AI_KIND_COURT_PLAYER) return nullptr;
    // No matchups are kept yet: the nearest other court player stands in as the mark.
    AI_QBL_ACTOR* nearest = nullptr;
    float nearest_distance = 0.0f;
    for (AI_QBL_ACTOR* other = AI_GetFirstActorInList(0); other; other = AI_NextInList(other)) {
        if (other == qbl || other->kind != AI_KIND_COURT_PLAYER) continue;
        if (qbl->team && other->team == qbl->team) continue;
        const float distance = Actor_GetDistanceSquaredTo(qbl, other->position);
        if (!nearest || distance < nearest_distance) nearest = other, nearest_distance = distance;
    }
    return nearest;
}

MOTION_ACTOR_INTERFACE* Motion_GetInterfaceOfKind(int32_t kind) {
    if (kind < 0 || kind > 2) return kMotionInterfaces[MOTION_INTERFACE_GENERIC];
    return kMotionInterfaces[kind];
}

void AI_InitMotionInterface(AI_QBL_ACTOR* actor) {
    actor->motion_interface = Motion_GetInterfaceOfKind(actor->GetMotionInterfaceKind());
}

MOTION_ACTOR_INTERFACE* AI_GetMotionInterface(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    if (!qbl || !qbl->motion_interface) return kMotionInterfaces[MOTION_INTERFACE_GENERIC];
    return qbl->motion_interface;
}

uint64_t Motion_GetOctantClass(uint32_t heading, uint32_t facing) {
    const uint32_t index = ((heading - facing + 4096u) & 0xffffu) >> 13;
    return kMotionOctantClasses[index];
}

float Motion_GetTurnRateFactor(int32_t turn_this_frame) {
    static const MATH_POINT kTurnSlowdown[] = {{273.0f, 1.0f}, {1365.0f, 0.85f}};
    return Math_LookupPiecewiseLinear(static_cast<float>(std::abs(turn_this_frame)), kTurnSlowdown, 2);
}

uint64_t Motion_Restrict(uint64_t flags, uint64_t mask) {
    if ((flags & 3) != 1) return 0;
    const uint64_t kept = flags & mask;
    return (kept & ~3ull) ? kept : 0;
}

void MOTION_ACTOR_INTERFACE::ExpireMoveFlags(AI_ACTOR* actor) {
    MVS_MOTION_RECORD* record = Mvs_GetMotionRecord(actor);
    if (record && MotionInterface_SecondsSinceNextIdle(record) >= 5.0f) record->moveFlags &= ~kMotionIdleExpiresFlag;
}

uint64_t MOTION_ACTOR_INTERFACE::GetIdleClass(AI_ACTOR* actor, const uint64_t* given, const uint64_t* request) {
    const uint64_t asked = *request ? *request | 0x1c000801ull : 0;
    if ((*given & 3) == 0 && (*given & 0xc200fc0ull)) return asked;
    MVS_MOTION_RECORD* record = Mvs_GetMotionRecord(actor);
    if (!record) return asked;
    const float waited = MotionInterface_SecondsSinceNextIdle(record);
    if (waited < 5.0f && !asked) return asked;
    uint64_t idle = asked | 0x1c0ff8f1ull;
    if (!(record->current.flags & kMotionIdleTimerRunning) && waited < 4.0f) idle &= ~0x20ull;
    return idle;
}

int32_t Motion_LimitTurn(AI_ACTOR* actor, int32_t a, int32_t b, int32_t free) {
    if (free) return a;
    const int32_t difference = MotionInterface_Angle16(a - b);
    MVS_MOTION_RECORD* record = Mvs_GetMotionRecord(actor);
    const uint64_t side = record ? record->moveFlags & (kMotionSideNegative | kMotionSidePositive) : 0;
    if (side == kMotionSidePositive) return difference >= 0 ? a : b;
    if (side == kMotionSideNegative) return difference < 0 ? a : b;
    return b + std::clamp(difference, -kMotionTurnStepLimit, kMotionTurnStepLimit);
}

int32_t Motion_NoteFacingChange(AI_ACTOR* actor, int32_t a) {
    MVS_MOTION_RECORD* record = Mvs_GetMotionRecord(actor);
    if (!record) return a;
    const int32_t difference = MotionInterface_Angle16(a - record->altFacingDir);
    record->moveFlags &= ~(kMotionSideNegative | kMotionSidePositive);
    if (difference < -545) record->moveFlags |= kMotionSideNegative;
    if (difference > 545) record->moveFlags |= kMotionSidePositive;
    record->altFacingDir = a;
    return a;
}

float Motion_QuantiseSpeed(AI_ACTOR* actor, float speed) {
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    if (!data) return speed;
    int32_t level = data->motion_level == 2 ? 1 : data->motion_level;
    if (MotionInterface_GaitTokenPassed(actor)) {
        speed = MotionInterface_LevelSpeed(level);
    } else if (level == 1) {
        speed = std::min(speed, 0.39900002f);
    } else if (level >= 3) {
        speed = std::max(speed, 0.5f);
    } else {
        static const float kLevelFloors[6] = {0.0f, 0.0f, 0.5f, 0.725f, 1.0f, 1.0f};
        level = 0;
        for (float floor : kLevelFloors) level += floor < speed ? 1 : 0;
        if (level == 0 || level == 2) level = 1;
    }
    if ((level == 1) != (speed < 0.5f)) Mvs_SetMotionLevel(actor, level == 1 ? 3 : 1);
    return speed;
}

namespace {

// Turn-request classes, one per bit of the pending turn request (bit 0 first).
const uint64_t kMotionTurnRequestClasses[9] = {
    0, 0x100000001ull, 0x200000001ull, 0x800000001ull, 0x400000001ull,
    0x8000000001ull, 0x1000000001ull, 0x2000000001ull, 0x4000000001ull,
};

constexpr uint32_t kMotionFacingLatchReset = 0x80u;
constexpr uint32_t kMotionFacingFree = 0x300u;
constexpr uint32_t kMotionHeldBits = 0xeu;          // current.flags bits 1-3
constexpr uint32_t kMotionHeldKeepsRequests = 1u << 26;
constexpr uint32_t kMotionStickOnly = 1u << 4;
constexpr uint64_t kMotionSnapToStick = 1ull << 61;
constexpr uint64_t kMotionTakesMoveRequest = 1ull << 32;
constexpr float kMotionFullSpeedScale = 0.0021872264f;  // 1 / 457.2 cm/s

MVS_MOTION_RECORD* MotionInterface_Record(AI_ACTOR* actor) { return Mvs_GetMotionRecord(actor); }

void MotionInterface_FreeFacingLatch(AI_ACTOR* actor) {
    if (MVS_MOTION_RECORD* record = MotionInterface_Record(actor)) {
        record->current.flags = (record->current.flags & ~kMotionFacingLatchReset) | kMotionFacingFree;
    }
}

bool MotionInterface_ButtonFaces(AI_ACTOR* actor) {
    return actor->controller && (actor->controller->actionBits & CON_ACTION_FACE);
}

float MotionInterface_StickSpeed(AI_ACTOR* actor) { return actor->controller ? actor->controller->input.stickSpeed : 0.0f; }

int32_t MotionInterface_StickDirection(AI_ACTOR* actor) {
    return actor->controller ? static_cast<int32_t>(actor->controller->input.stickDirection) : 0;
}

bool MotionInterface_InStandOrTurn(const MVS_MOTION_RECORD* record) {
    return record->current.mode == MVS_MODE_STAND || record->current.mode == MVS_MODE_TURN;
}

using MOTION_FACING_SLOT = int32_t (MOTION_ACTOR_INTERFACE::*)(AI_ACTOR* actor, int32_t index);

// The facing slot of each facing-mode index 0-16.
const MOTION_FACING_SLOT kMotionFacingSlots[17] = {
    &MOTION_ACTOR_INTERFACE::GetDefaultFacing,   &MOTION_ACTOR_INTERFACE::GetBallFacing,
    &MOTION_ACTOR_INTERFACE::GetSituationFacing, &MOTION_ACTOR_INTERFACE::GetTravelFacing,
    &MOTION_ACTOR_INTERFACE::GetBasketFacing,    &MOTION_ACTOR_INTERFACE::GetSituationFacing,
    &MOTION_ACTOR_INTERFACE::GetSituationFacing, &MOTION_ACTOR_INTERFACE::GetSituationFacing,
    &MOTION_ACTOR_INTERFACE::GetSituationFacing, &MOTION_ACTOR_INTERFACE::GetBehaviourFacing,
    &MOTION_ACTOR_INTERFACE::GetSituationFacing, &MOTION_ACTOR_INTERFACE::GetHeldFacing,
    &MOTION_ACTOR_INTERFACE::GetSituationFacing, &MOTION_ACTOR_INTERFACE::GetExplicitFacing,
    &MOTION_ACTOR_INTERFACE::GetTravelFacing,    &MOTION_ACTOR_INTERFACE::GetSituationFacing,
    &MOTION_ACTOR_INTERFACE::GetOwnFacing,
};

int32_t MotionInterface_FacingOfIndex(MOTION_ACTOR_INTERFACE* face, AI_ACTOR* actor, int32_t index) {
    return (face->*kMotionFacingSlots[std::clamp(index, 0, 16)])(actor, 0);
}

}  // namespace

int32_t Motion_ResolveFacing(MOTION_ACTOR_INTERFACE* face, AI_ACTOR* actor) {
    MVS_ACTOR_DATA* data = actor->motion_data;
    const int32_t index = std::clamp(face->ResolveFacingMode(actor, data ? data->facing_mode : 0), 0, 16);
    if (MVS_MOTION_RECORD* record = MotionInterface_Record(actor)) record->facingMode = index;
    return MotionInterface_FacingOfIndex(face, actor, index);
}

uint64_t MOTION_ACTOR_INTERFACE::GetReactionFilter(AI_ACTOR* actor, const uint64_t* given, const uint64_t* request) {
    const uint64_t allowed = GetIdleClass(actor, given, request);
    if (!allowed) return 0;
    uint64_t wanted = *request | 0x11ull;
    if (((allowed & 3) | 1) != (wanted & 3)) return 0;
    wanted &= allowed | 0xc0ff0c1ull;
    return (wanted & ~3ull) ? wanted : 0;
}

uint64_t MOTION_ACTOR_INTERFACE::GetTurnRequestClass(AI_ACTOR* actor, const uint64_t* given, KZVECTOR4* point) {
    *point = KZVECTOR4{0, 0, 0, 1};
    MVS_MOTION_RECORD* record = MotionInterface_Record(actor);
    if (!record) return 0;
    uint64_t classes = 0;
    const uint32_t pending = static_cast<uint32_t>(record->moveFlags & 0xffffu);
    if ((*given & 0xfff00000001ull) == 0xfff00000001ull && pending) {
        for (int32_t bit = 0; bit < 9; ++bit)
            if (pending & (1u << bit)) classes |= kMotionTurnRequestClasses[bit];
    }
    const uint32_t flags = record->current.flags;
    if (flags & kMotionHeldBits) {
        if (!classes || ((flags & 0xau) && !(flags & kMotionHeldKeepsRequests))) return 0;
    }
    if (flags & MVS_MOTION_FLAG_REQUEST_TYPE25) return 0x20000001ull;
    return classes;
}

int32_t MOTION_ACTOR_INTERFACE::IsSteeringImmediate(AI_ACTOR* actor) {
    MVS_MOTION_RECORD* record = MotionInterface_Record(actor);
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    if ((record && (record->current.flags & kMotionStickOnly)) || MotionInterface_IsUserControlled(actor) ||
        (data && (data->qbl_flags & kMotionSnapToStick))) {
        return 1;
    }
    if (!data) return 0;
    const int32_t apart = std::abs(MotionInterface_Angle16(MotionInterface_StickDirection(actor) -
                                                           static_cast<int32_t>(data->desired_direction)));
    return apart <= 4096 && data->desired_speed > 0.4f && MotionInterface_StickSpeed(actor) >= 0.99f ? 1 : 0;
}

void MOTION_ACTOR_INTERFACE::ComputeActualMotion(AI_ACTOR* actor, uint32_t decision_flags) {
    MVS_MOTION_RECORD* record = MotionInterface_Record(actor);
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    if (!record) return;
    const int32_t facing = static_cast<int32_t>(Mvs_GetActorDirection(actor));
    const float vx = actor->velocity.x, vz = actor->velocity.z;
    float speed = std::sqrt(vx * vx + vz * vz) * kMotionFullSpeedScale;
    const bool moving = speed > 0.2f || (data && data->motion_level > 2);
    record->currentFacingDir = facing;
    record->currentTravelDir = moving ? static_cast<int32_t>(AI_HeadingOf(vx, vz)) : facing;
    if (!(decision_flags & 0x201u)) speed = Motion_QuantiseSpeed(actor, speed);
    record->currentSpeed = std::min(speed, 1.0f);
}

int32_t MOTION_ACTOR_INTERFACE::ComputeDesiredMotion(AI_ACTOR* actor, uint32_t decision_flags) {
    MVS_MOTION_RECORD* record = MotionInterface_Record(actor);
    MVS_ACTOR_DATA* data = actor->motion_data;
    const int32_t facing = Motion_ResolveFacing(this, actor);
    if (!record || !data) return facing;
    record->desiredFacingDir = facing;
    if (MotionInterface_ButtonFaces(actor)) {
        record->desiredSpeed = 0.0f;
        record->desiredTravelDir = facing;
        return facing;
    }
    float magnitude = MotionInterface_StickSpeed(actor);
    int32_t direction = MotionInterface_StickDirection(actor);
    MVS_QBL_ACTOR_DATA* qbl = Mvs_GetQblData(actor);
    const bool follows_request = !MotionInterface_IsUserControlled(actor) && (record->moveFlags & kMotionTakesMoveRequest) &&
                                 (decision_flags & 1u) && !(qbl && (qbl->qbl_flags & kMotionSnapToStick));
    if (follows_request) {
        magnitude = data->desired_speed;
        direction = static_cast<int32_t>(data->desired_direction);
    }
    if (magnitude < 0.01f) {
        if (data->desired_speed < 0.01f) {
            direction = !MotionInterface_InStandOrTurn(record) && data->busy_time <= 0.0f
                            ? record->currentTravelDir
                            : static_cast<int32_t>(Mvs_GetActorDirection(actor));
        } else {
            direction = static_cast<int32_t>(data->desired_direction);
        }
    }
    record->desiredSpeed = (record->current.flags & kMotionStickOnly) ? 0.0f : magnitude;
    record->desiredTravelDir = direction;
    return facing;
}

void MOTION_ACTOR_INTERFACE::ComputeSteeredMotion(AI_ACTOR* actor, uint32_t decision_flags) {
    (void)decision_flags;
    MVS_MOTION_RECORD* record = MotionInterface_Record(actor);
    MVS_ACTOR_DATA* data = actor->motion_data;
    if (!record || !data || (record->current.flags & MVS_MOTION_FLAG_PENDING_TURN)) return;
    const bool user = MotionInterface_IsUserControlled(actor);
    int32_t facing;
    if (IsSteeringImmediate(actor)) {
        facing = record->desiredFacingDir;
        record->altSpeed = record->desiredSpeed;
        record->altTravelDir = user ? record->desiredTravelDir : static_cast<int32_t>(data->desired_direction);
        if (!user) {
            data->desired_speed = record->altSpeed;
            data->desired_direction = static_cast<uint32_t>(record->altTravelDir);
        }
    } else {
        record->altSpeed = MotionInterface_ButtonFaces(actor) ? 0.0f : data->desired_speed;
        facing = Motion_LimitTurn(actor, record->desiredFacingDir, record->altFacingDir, 0);
        record->altTravelDir = static_cast<int32_t>(data->desired_direction);
    }
    Motion_NoteFacingChange(actor, facing);
}

void MOTION_ACTOR_INTERFACE::UpdateMotionTriples(AI_ACTOR* actor, uint32_t decision_flags) {
    ComputeActualMotion(actor, decision_flags);
    ComputeDesiredMotion(actor, decision_flags);
    ComputeSteeredMotion(actor, decision_flags);
}

int32_t MOTION_ACTOR_INTERFACE::GetDefaultFacing(AI_ACTOR* actor, int32_t index) {
    (void)index;
    AI_QBL_ACTOR* qbl = actor->AsQblActor();
    const int32_t own_index = ShouldWatchBall(actor) ? 1 : (qbl && qbl->kind == AI_KIND_MASCOT ? 11 : 3);
    return MotionInterface_FacingOfIndex(this, actor, own_index);
}

int32_t MOTION_ACTOR_INTERFACE::GetExplicitFacing(AI_ACTOR* actor, int32_t index) {
    (void)index;
    MotionInterface_FreeFacingLatch(actor);
    MVS_ACTOR_DATA* data = actor->motion_data;
    if (data && data->facing_mode == 13) return static_cast<int32_t>(data->facing_angle & 0xffffu);
    MVS_MOTION_RECORD* record = MotionInterface_Record(actor);
    if (record && data && Mvs_IsMotionState(data->current_state.Get())) return record->destArg1;
    return static_cast<int32_t>(Mvs_GetActorDirection(actor));
}

int32_t MOTION_ACTOR_INTERFACE::GetBallFacing(AI_ACTOR* actor, int32_t index) {
    (void)index;
    MotionInterface_FreeFacingLatch(actor);
    const int32_t own = static_cast<int32_t>(Mvs_GetActorDirection(actor));
    AI_QBL_ACTOR* qbl = actor->AsQblActor();
    AI_BALL* ball = qbl ? qbl->game_ball : nullptr;
    if (!ball || AI_GetActorBall(actor)) return own;
    // Facing the holder when someone has the ball, the ball itself when it is loose.
    const AI_ACTOR* focus = ball->holder ? ball->holder : nullptr;
    const KZVECTOR4 target = focus && focus != actor ? focus->position : static_cast<AI_PROP*>(ball)->body.position;
    return static_cast<int32_t>(Actor_GetHeadingTo(actor, target));
}

int32_t MOTION_ACTOR_INTERFACE::GetTravelFacing(AI_ACTOR* actor, int32_t triple) {
    MotionInterface_FreeFacingLatch(actor);
    if (MotionInterface_StickSpeed(actor) < 0.4f) return static_cast<int32_t>(Mvs_GetActorDirection(actor));
    if (MotionInterface_ButtonFaces(actor)) return MotionInterface_StickDirection(actor);
    MVS_MOTION_RECORD* record = MotionInterface_Record(actor);
    if (!record) return static_cast<int32_t>(Mvs_GetActorDirection(actor));
    if (triple == 1) return record->altTravelDir;
    if (triple == 2) return record->currentTravelDir;
    return record->desiredTravelDir;
}

// Without a multi-actor behaviour to follow, the actor keeps its direction.
int32_t MOTION_ACTOR_INTERFACE::GetBehaviourFacing(AI_ACTOR* actor, int32_t index) {
    return MOTION_ACTOR_INTERFACE::GetOwnFacing(actor, index);
}

int32_t MOTION_ACTOR_INTERFACE::GetHeldFacing(AI_ACTOR* actor, int32_t index) {
    (void)index;
    MotionInterface_FreeFacingLatch(actor);
    MVS_MOTION_RECORD* record = MotionInterface_Record(actor);
    return record ? record->desiredFacingDir : static_cast<int32_t>(Mvs_GetActorDirection(actor));
}

int32_t MOTION_ACTOR_INTERFACE::GetOwnFacing(AI_ACTOR* actor, int32_t index) {
    (void)index;
    MotionInterface_FreeFacingLatch(actor);
    return static_cast<int32_t>(Mvs_GetActorDirection(actor));
}

int32_t MOTION_ACTOR_INTERFACE::GetBasketFacing(AI_ACTOR* actor, int32_t index) {
    (void)index;
    MotionInterface_FreeFacingLatch(actor);
    return static_cast<int32_t>(AI_GetHeadingToBasket(actor));
}

int32_t MOTION_ACTOR_INTERFACE::GetSituationFacing(AI_ACTOR* actor, int32_t index) {
    MotionInterface_FreeFacingLatch(actor);
    return GetDefaultFacing(actor, index);
}

int32_t MOTION_ACTOR_INTERFACE::ShouldWatchBall(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor->AsQblActor();
    if (AI_GetActorBall(actor) || !GameType_IsActive() || !qbl) return 0;
    const int32_t state = GameType_GetGameState();
    if (state != 8 && state != 10 && state != 18) return 0;
    return qbl->kind != AI_KIND_COACH && qbl->kind != AI_KIND_MASCOT ? 1 : 0;
}

uint64_t MOTION_ACTOR_INTERFACE::GetReactionPreferred(AI_ACTOR* actor, uint64_t required) {
    (void)actor;
    return (required & 3) == 1 ? required & 0x100000c0ull : 0;
}

uint64_t MOTION_ACTOR_INTERFACE::GetReactionForbidden(AI_ACTOR* actor, const uint64_t* required) {
    (void)actor;
    const uint64_t asked = *required;
    const uint64_t allowed = Motion_Restrict(asked, 0xfff00000001ull) == 0 ? 0xfff23f00001ull : 0x23f00001ull;
    return ~asked & allowed & ~1ull;
}

uint64_t MOTION_PLAYER_INTERFACE::GetReactionPreferred(AI_ACTOR* actor, uint64_t required) {
    (void)actor;
    if ((required & 3) != 1) return 0;
    const uint64_t keep = (required & 0x200001ull) == 0x200001ull ? 0x7000100000c1ull : 0x100000c1ull;
    return required & keep & ~3ull;
}

uint64_t MOTION_PLAYER_INTERFACE::GetReactionForbidden(AI_ACTOR* actor, const uint64_t* required) {
    const uint64_t asked = *required;
    uint64_t base = 0x23f00001ull;
    if (MotionInterface_IsUserControlled(actor)) {
        MVS_MOTION_RECORD* record = MotionInterface_Record(actor);
        const bool guarding = (asked & 3) == 1 && (asked & 0x500000ull) && record && (record->current.flags & 0x8000u);
        base = guarding ? 0x23f00001ull : 0x33f00001ull;
    }
    uint64_t forbidden = (asked & 0x801ull) == 0x801ull ? base : base | 0x801ull;
    forbidden = Motion_Restrict(asked, 0xfff00000001ull) ? forbidden & ~0x400001ull : forbidden | 0xfff00000001ull;
    if ((asked & 3) == 1 && (asked & 0x700001800001ull) == 0x1800001ull) forbidden |= 0x700000000001ull;
    return forbidden & ~asked & ~1ull;
}
