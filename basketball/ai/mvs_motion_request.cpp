#include "basketball/ai/mvs_motion_request.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/physics_math.h"
#include "kzlibrary/math/kzmath.h"
#include "kzlibrary/math/kzquat.h"

namespace {

constexpr float kRequestAngleToRadians = 6.2831853f / 65536.0f;
constexpr float kRequestMaxStep = 1.0f / 30.0f;
constexpr float kLeanShortTime = 0.6f;
constexpr float kLeanLongTime = 1.2f;
constexpr float kLeanSpringStiffness = 750.0f;
constexpr float kLeanSpringDamping = 55.0f;
constexpr float kLeanStartThreshold = 0.01f;
constexpr int32_t kLiveGameState = 10;

int32_t RequestAngleDifference(uint32_t a, uint32_t b) { return static_cast<int16_t>(static_cast<uint16_t>(a - b)); }

KZVECTOR4 RequestUnitVector(uint32_t direction) {
    const float angle = static_cast<float>(direction & 0xffffu) * kRequestAngleToRadians;
    return Vec(std::sin(angle), 0.0f, std::cos(angle));
}

uint32_t RequestDirectionOf(const KZVECTOR4& v) {
    return static_cast<uint32_t>(static_cast<int32_t>(KZMath_Atan2Angle16(v.x, v.z))) & 0xffffu;
}

AI_PLAYER* RequestPlayerOf(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    return qbl ? qbl->AsPlayer() : nullptr;
}

int32_t RequestKindOf(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    return qbl ? qbl->kind : 0;
}

// A team is on offense while one of its players holds the game ball.
bool RequestTeamOnOffense(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    AI_ACTOR* handler = AI_GetGameBallHandler();
    AI_QBL_ACTOR* holder = handler ? handler->AsQblActor() : nullptr;
    return qbl && holder && qbl->team && holder->team == qbl->team;
}

bool RequestIsUserControlled(AI_ACTOR* actor) {
    const CON_CONTROLLER* controller = actor->controller;
    return controller && controller->slot >= 0 && !controller->aiOverride;
}

// The four-point envelope of a lean's weight over its progress.
constexpr MATH_POINT kLeanEnvelope[] = {{0.0f, 0.0f},  {0.2f, 0.8f}, {0.35f, 1.0f}, {0.45f, 1.0f},
                                        {0.6f, 0.45f}, {0.8f, 0.0f}, {1.0f, 0.0f}};

KZVECTOR4 RequestFootPoint(AI_ACTOR* actor, int32_t node) {
    if (!actor->world_matrices || !actor->skeleton) {
        KZVECTOR4 points[4];
        AnimActor_GetFootPoints(actor, points);
        return node == MVS_FOOT_NODE_A ? points[1] : points[3];
    }
    const int32_t bone = AnimSkeleton_GetNamedBone(actor->skeleton, node);
    if (bone < 0) return actor->position;
    const KZMATRIX& m = actor->world_matrices[bone];
    return Vec(m.m[3][0] + 14.0f * m.m[2][0] - 6.0f * m.m[1][0], m.m[3][1] + 14.0f * m.m[2][1] - 6.0f * m.m[1][1],
               m.m[3][2] + 14.0f * m.m[2][2] - 6.0f * m.m[1][2], 1.0f);
}

}  // namespace

void Mvs_SetDesiredMotion(MVS_ACTOR_DATA* data, float speed, uint32_t direction) {
    const float clamped = std::clamp(speed, 0.0f, 1.0f);
    data->desired_speed = clamped;
    data->desired_direction = direction & 0xffffu;
    data->velocity_spring.value = RequestUnitVector(direction) * clamped;
}

void Mvs_SetDesiredMotionNoRate(MVS_ACTOR_DATA* data, float speed, uint32_t direction) {
    Mvs_SetDesiredMotion(data, speed, direction);
    data->velocity_spring.rate = Vec(0, 0, 0);
}

void Mvs_SetDesiredSpeed(MVS_ACTOR_DATA* data, float speed) {
    Mvs_SetDesiredMotionNoRate(data, speed, data->desired_direction);
}

void Mvs_SetDesiredDirection(MVS_ACTOR_DATA* data, uint32_t direction) {
    Mvs_SetDesiredMotionNoRate(data, std::clamp(Length3(data->velocity_spring.value), 0.0f, 1.0f), direction);
}

void Mvs_GetDesiredMotion(AI_ACTOR* actor, float* speed, uint32_t* direction) {
    const MVS_ACTOR_DATA* data = actor ? actor->motion_data : nullptr;
    *speed = data ? data->desired_speed : 0.0f;
    *direction = data ? data->desired_direction : 0u;
}

void Mvs_ResetRequestSpring(MVS_ACTOR_DATA* data) {
    data->velocity_spring = VECTOR_SPRING{Vec(0, 0, 0), Vec(0, 0, 0), Vec(0, 0, 0), 300.0f, 2.0f * std::sqrt(300.0f)};
}

float Mvs_GetRequestStiffness(AI_ACTOR* actor, float stick_speed) {
    const int32_t kind = RequestKindOf(actor);
    if (kind == AI_KIND_OFFICIAL) return AI_ActorHasBall(actor) ? 150.0f : 280.0f;
    AI_PLAYER* player = RequestPlayerOf(actor);
    if (!player) return 225.0f;
    if (!GameType_IsActive() || GameType_GetGameState() != kLiveGameState) return 250.0f;
    const MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    const uint64_t flags = data ? data->qbl_flags : 0;
    const float rating = AI_GetPlayerAttribute(player, 32);
    const bool on_offense = RequestTeamOnOffense(actor);
    float high = 0.0f, low = 0.0f, factor = 0.0f;
    if (AI_GetGameBallHandler() == actor) {
        factor = AI_GetPlayerAttribute(player, 12);
        high = 350.0f, low = 150.0f;
    } else {
        factor = AI_GetPlayerAttribute(player, on_offense ? 32 : 25);
        if (flags & MVS_QBL_FAST_STIFFNESS) {
            high = 650.0f, low = 500.0f;
        } else {
            // Without an assigned opponent to follow, the player is never
            // guarding the ball handler here.
            if (!(flags & MVS_QBL_REQUEST_UPDATED) && !RequestIsUserControlled(actor) && on_offense) return 300.0f;
            const float m = std::clamp((stick_speed - 0.4f) * 1.6666666f, 0.0f, 1.0f);
            high = 550.0f - 100.0f * m, low = 400.0f - 100.0f * m;
        }
    }
    if (RequestIsUserControlled(actor)) high *= 1.2f, low *= 1.2f;
    return low + (high - low) * std::min(1.0f, rating * (0.6f * factor + 0.5f));
}

void Mvs_UpdateMotionRequest(AI_ACTOR* actor, float dt) {
    MVS_ACTOR_DATA* data = actor ? actor->motion_data : nullptr;
    const CON_CONTROLLER* controller = actor ? actor->controller : nullptr;
    if (!data || !controller) return;
    MVS_QBL_ACTOR_DATA* qbl = Mvs_GetQblData(actor);
    const float stick = controller->input.stickSpeed;
    const uint32_t stick_direction = controller->input.stickDirection & 0xffffu;
    if (controller->input.inputFlags & MVS_INPUT_STOP_NOW) {
        Mvs_SetDesiredMotionNoRate(data, 0.0f, stick_direction);
    } else if (qbl && RequestPlayerOf(actor) && (qbl->qbl_flags & MVS_QBL_SNAP_TO_STICK)) {
        qbl->qbl_flags &= ~MVS_QBL_SNAP_TO_STICK;
        Mvs_SetDesiredMotionNoRate(data, stick, stick_direction);
    } else {
        KZVECTOR4 target = RequestUnitVector(stick_direction) * stick;
        const KZVECTOR4 heading = RequestUnitVector(data->desired_direction);
        const float current = data->desired_speed;
        // A stick pulled backwards while moving asks for a full-speed reversal.
        if (current > 0.399f && Dot3(heading * current, target) < 0.0f) target = -heading;
        target.w = 0.0f;
        VECTOR_SPRING& spring = data->velocity_spring;
        const float stiffness = Mvs_GetRequestStiffness(actor, stick);
        if (std::fabs(stiffness - spring.stiffness) > 0.01f) {
            spring.stiffness = stiffness;
            spring.damping = 2.0f * std::sqrt(stiffness);
        }
        spring.target = target;
        VectorSpring_Step(&spring, std::min(dt, kRequestMaxStep));
        const float length = Length3(spring.value);
        const uint32_t direction = RequestDirectionOf(spring.value);
        const float delta = length - current;
        Mvs_SetDesiredMotion(data, length, direction);
        Mvs_StartLeanForSpeedChange(actor, delta, direction);
    }
    if (qbl) qbl->qbl_flags &= ~MVS_QBL_REQUEST_UPDATED;
}

void Mvs_StartLeanForSpeedChange(AI_ACTOR* actor, float delta, uint32_t direction) {
    if (delta > kLeanStartThreshold) Mvs_StartSpeedUpLean(actor, direction);
    if (delta < -kLeanStartThreshold) Mvs_StartSlowDownLean(actor, direction);
}

float Mvs_LeanEnvelope(float progress) {
    return Math_LookupPiecewiseLinear(progress, kLeanEnvelope, static_cast<int32_t>(std::size(kLeanEnvelope)));
}

namespace {

// The two leans mirror each other: a short forward lean when speeding up, a
// longer dip when slowing down; reversing one starts the other at the
// matching point of its envelope.
struct LEAN_KIND {
    uint32_t bit;
    uint32_t other_bit;
    float length;
    float other_length;
    float height;
    float angle;
    bool speeding_up;
};
constexpr LEAN_KIND kSpeedUpLean{MVS_MOTION_SPEED_UP_LEAN, MVS_MOTION_SLOW_DOWN_LEAN, kLeanShortTime, kLeanLongTime,
                                 1.27f, 1274.0f, true};
constexpr LEAN_KIND kSlowDownLean{MVS_MOTION_SLOW_DOWN_LEAN, MVS_MOTION_SPEED_UP_LEAN, kLeanLongTime, kLeanShortTime,
                                  -5.08f, -2185.0f, false};

void LeanStart(AI_ACTOR* actor, uint32_t direction, const LEAN_KIND& kind) {
    MVS_ACTOR_DATA* data = actor ? actor->motion_data : nullptr;
    if (!data || !(data->motion_flags & MVS_MOTION_LOCOMOTION_RUNNING)) return;
    if (!(data->motion_flags & kind.bit) || data->lean_timer <= 0.0f) {
        data->motion_flags |= kind.bit;
        if (data->motion_flags & kind.other_bit) {
            data->motion_flags &= ~kind.other_bit;
            data->lean_timer = (kind.other_length - data->lean_timer) / kind.other_length * kind.length;
        } else if (data->motion_flags & MVS_MOTION_NO_NEW_LEAN) {
            const float share = kind.speeding_up ? 1.0f - data->desired_speed : data->desired_speed;
            data->lean_timer = share * kind.length;
        }
    }
    const float weight = Mvs_LeanEnvelope((kind.length - data->lean_timer) / kind.length);
    data->motion_flags &= ~MVS_MOTION_NO_NEW_LEAN;
    data->lean_direction = static_cast<int32_t>(direction & 0xffffu);
    data->lean_height.target = kind.height * weight;
    data->lean_angle.target = static_cast<int32_t>(kind.angle * weight);
}

}  // namespace

void Mvs_StartSpeedUpLean(AI_ACTOR* actor, uint32_t direction) { LeanStart(actor, direction, kSpeedUpLean); }

void Mvs_StartSlowDownLean(AI_ACTOR* actor, uint32_t direction) { LeanStart(actor, direction, kSlowDownLean); }

namespace {

constexpr float kLeanAngleToRadians = 6.28318531f / 65536.0f;
constexpr int32_t kLeanSpineSlots[3] = {1, 4, 7};

// Tilts the spine chain toward the lean direction: the first node takes the
// rotation, the two below it the rotation that leaves their world
// orientation as it was, so only the body between them leans.
bool LeanRotateSpine(AI_ACTOR* actor, int32_t angle, int32_t direction) {
    ANIMATION_ANIMATOR* animator = actor->animator;
    if (!animator || !actor->skeleton) return false;
    if (!(animator->flags & ANIMATOR_POSE_VALID)) animator->UpdatePose(KZStringCrcConst("mvs_motion_request.cpp"), __LINE__);
    ANM_POSE_SLOT* slots = animator->current.pose.slots;
    if (!slots) return false;
    int32_t bones[3];
    for (int32_t i = 0; i < 3; ++i) {
        bones[i] = AnimSkeleton_GetNamedBone(actor->skeleton, kLeanSpineSlots[i]);
        if (bones[i] < 0 || bones[i] >= AnimPose_SlotCount(&animator->current.pose)) return false;
    }
    const float relative = static_cast<float>(static_cast<int16_t>(static_cast<uint16_t>(direction - actor->direction))) *
                           kLeanAngleToRadians;
    // Rotating about up x lean carries the top of the body toward the lean.
    const KZVECTOR4 axis = Vec(std::cos(relative), 0.0f, -std::sin(relative));
    const KZQUAT tilt = KZQuat_FromAxisAngle(axis, static_cast<float>(angle) * kLeanAngleToRadians);
    const KZQUAT before = slots[bones[0]].rotation;
    const KZQUAT after = KZQuat_Multiply(tilt, before);
    slots[bones[0]].rotation = after;
    const KZQUAT undo = KZQuat_Multiply(KZQUAT{-after.x, -after.y, -after.z, after.w}, before);
    for (int32_t i = 1; i < 3; ++i) slots[bones[i]].rotation = KZQuat_Multiply(undo, slots[bones[i]].rotation);
    return true;
}

// The feet keep to the floor while the body rises or dips with the lean.
void LeanOffsetFeet(AI_ACTOR* actor, float height) {
    for (AI_FOOT_OFFSET& foot : actor->pose_corrections.feet) {
        foot.offset = Vec(0.0f, -height, 0.0f);
        foot.weight = 1.0f;
        foot.source = AI_FOOT_OFFSET_BY_LEAN;
    }
}

}  // namespace

int32_t Mvs_ApplyLean(AI_ACTOR* actor, float dt) {
    MVS_ACTOR_DATA* data = actor ? actor->motion_data : nullptr;
    if (!data) return 0;
    if (actor->animator && !(actor->animator->flags & ANIMATOR_POSE_VALID))
        actor->animator->UpdatePose(KZStringCrcConst("mvs_motion_request.cpp"), __LINE__);
    constexpr uint32_t kAnyLean = MVS_MOTION_SPEED_UP_LEAN | MVS_MOTION_SLOW_DOWN_LEAN;
    if ((data->motion_flags & MVS_MOTION_NO_NEW_LEAN) && (data->motion_flags & kAnyLean)) {
        // No speed change asked for a lean since the last pass: it ends.
        data->lean_timer = 0.0f;
        data->lean_height.value = data->lean_height.target = 0.0f;
        data->lean_angle.value = data->lean_angle.target = 0;
        data->motion_flags &= ~kAnyLean;
    }
    if (data->lean_timer > 0.0f) data->lean_timer -= dt;
    const float step = std::min(dt, 1.0f / 60.0f);
    ScalarSpring_Step(&data->lean_height, step);
    AngleSpring_Step(&data->lean_angle, step);
    int32_t changed = 0;
    if (data->motion_flags & MVS_MOTION_LEAN_APPLIED) {
        if (data->lean_angle.value != 0 && LeanRotateSpine(actor, data->lean_angle.value, data->lean_direction))
            changed = 1;
        if (std::fabs(data->lean_height.value) > 0.01f) {
            AnimActor_MoveBy(actor, Vec(0, data->lean_height.value, 0), 0);
            LeanOffsetFeet(actor, data->lean_height.value);
            changed = 1;
        }
    }
    data->motion_flags |= MVS_MOTION_NO_NEW_LEAN;
    return changed;
}

namespace {

constexpr float kPlantOffsetShare = 0.3f;
constexpr float kPlantBodyShare = 0.75f;

// Moves the body by most of a planted foot's drift so the foot stays put;
// the first time, the foot's placement offset takes up part of it.
void FootPlantCorrectDrift(AI_ACTOR* actor, MVS_ACTOR_DATA* data, const KZVECTOR4& drift, int32_t which) {
    AI_FOOT_OFFSET& foot = actor->pose_corrections.feet[which];
    const bool offset_unset = foot.offset.x == 0.0f && foot.offset.y == 0.0f && foot.offset.z == 0.0f;
    if (foot.weight == 0.0f || (foot.weight == 1.0f && offset_unset)) {
        foot.offset = Vec(drift.x * kPlantOffsetShare, 0.0f, drift.z * kPlantOffsetShare);
        foot.weight = 1.0f;
        foot.source = AI_FOOT_OFFSET_BY_PLANT;
        KZVECTOR4& planted = which == AI_FOOT_OFFSET_B ? data->foot_point_b : data->foot_point_a;
        planted = planted + foot.offset;
    }
    const KZVECTOR4 move = Vec(drift.x * kPlantBodyShare, 0.0f, drift.z * kPlantBodyShare);
    AnimActor_MoveBy(actor, move, 0);
    data->foot_point_a = data->foot_point_a + move;
    data->foot_point_b = data->foot_point_b + move;
}

}  // namespace

int32_t Mvs_UpdateFootPlant(AI_ACTOR* actor) {
    MVS_ACTOR_DATA* data = actor ? actor->motion_data : nullptr;
    if (!data) return 0;
    const KZVECTOR4 a = RequestFootPoint(actor, MVS_FOOT_NODE_A);
    const KZVECTOR4 b = RequestFootPoint(actor, MVS_FOOT_NODE_B);
    const bool root_motion = actor->animator && (actor->animator->flags & 2u);
    if (data->plant_phase == 2 && root_motion) {
        const KZVECTOR4 drift = data->foot_point_b - b;
        data->foot_point_b = b, data->foot_point_a = a;
        FootPlantCorrectDrift(actor, data, drift, AI_FOOT_OFFSET_B);
        return 1;
    }
    if (data->plant_phase == 3 && root_motion) {
        data->foot_point_b = b;
        const KZVECTOR4 drift = data->foot_point_a - a;
        data->foot_point_a = a;
        FootPlantCorrectDrift(actor, data, drift, AI_FOOT_OFFSET_A);
        return 1;
    }
    if (data->plant_phase >= 0 && data->plant_phase <= 3) {
        data->foot_point_b = b;
        data->plant_phase = 1;
        data->foot_point_a = a;
        data->plant_weight_b = 0.0f;
    }
    return 0;
}

void Mvs_TurnTowardDesired(AI_ACTOR* actor, float rate) {
    MVS_ACTOR_DATA* data = actor ? actor->motion_data : nullptr;
    if (!data || data->desired_speed <= 0.0f) return;
    const AI_CLOCK* clock = AI_GetGameClock();
    const float last_step = clock ? clock->last_step : 0.0f;
    const int32_t step = static_cast<int32_t>(rate * last_step);
    const int32_t turn =
        std::clamp(RequestAngleDifference(data->desired_direction, data->steering_direction), -step, step);
    Mvs_PivotOnFoot(actor, turn);
    data->steering_direction = (data->steering_direction + static_cast<uint32_t>(turn)) & 0xffffu;
    Mvs_TurnActorBy(actor, turn);
    data->last_turn = turn;
}

void Mvs_PivotOnFoot(AI_ACTOR* actor, int32_t angle) {
    MVS_ACTOR_DATA* data = actor ? actor->motion_data : nullptr;
    if (!data || (data->plant_weight_a <= 0.0f && data->plant_weight_b <= 0.0f)) return;
    bool pivot_on_a = data->plant_weight_a > 0.0f;
    if (data->plant_weight_a > 0.0f && data->plant_weight_b > 0.0f) {
        const uint32_t moving = RequestDirectionOf(actor->velocity);
        const int32_t m = std::abs(RequestAngleDifference(moving, static_cast<uint32_t>(actor->direction))) <= 0x4000 ? 1 : -1;
        pivot_on_a = angle * m < 0;
    }
    const KZVECTOR4 pivot = RequestFootPoint(actor, pivot_on_a ? MVS_FOOT_NODE_A : MVS_FOOT_NODE_B);
    const KZVECTOR4 f = Vec(pivot.x - actor->position.x, 0.0f, pivot.z - actor->position.z);
    const float radians = static_cast<float>(angle) * kRequestAngleToRadians;
    const float c = std::cos(radians), s = std::sin(radians);
    // A turn by +a carries +z toward +x, as the direction convention does.
    const KZVECTOR4 rotated = Vec(f.x * c + f.z * s, 0.0f, -f.x * s + f.z * c);
    AnimActor_MoveBy(actor, f - rotated, 0);
}

void Mvs_SetFootPlantPhase(AI_ACTOR* actor, int32_t phase) {
    if (!actor || !actor->motion_data) return;
    actor->motion_data->plant_phase = phase;
    actor->motion_data->plant_weight_b = 0.0f;
}

bool Mvs_IsFootPlanted(AI_ACTOR* actor) {
    return actor && actor->motion_data && actor->motion_data->plant_phase != 0 && actor->motion_data->plant_phase != 1;
}

void Mvs_SetLocomotionFlags(AI_ACTOR* actor, int32_t apply_lean) {
    if (!actor || !actor->motion_data) return;
    uint32_t& flags = actor->motion_data->motion_flags;
    flags = (flags | MVS_MOTION_LOCOMOTION_RUNNING) & ~MVS_MOTION_LEAN_APPLIED;
    if (apply_lean & 1) flags |= MVS_MOTION_LEAN_APPLIED;
}

void Mvs_ClearPendingFlags(AI_ACTOR* actor) {
    if (actor && actor->motion_data) {
        actor->motion_data->motion_flags &= ~(MVS_MOTION_LOCOMOTION_RUNNING | MVS_MOTION_LEAN_APPLIED);
    }
}

void Mvs_ResetFootAndLean(MVS_ACTOR_DATA* data) {
    data->foot_point_a = data->foot_point_b = Vec(0, 0, 0, 1);
    data->motion_flags = MVS_MOTION_NO_NEW_LEAN;
    data->plant_phase = 0;
    data->plant_weight_a = data->plant_weight_b = 0.0f;
    data->lean_timer = 0.0f;
    data->lean_direction = 0;
    AngleSpring_Init(&data->lean_angle, 0, kLeanSpringStiffness, kLeanSpringDamping);
    ScalarSpring_Init(&data->lean_height, 0.0f, kLeanSpringStiffness, kLeanSpringDamping);
}

void Mvs_GetHandOverMotion(AI_ACTOR* actor, float* speed, uint32_t* direction) {
    MVS_ACTOR_DATA* data = actor->motion_data;
    const CON_CONTROLLER* controller = actor->controller;
    const float stick = controller ? controller->input.stickSpeed : 0.0f;
    const uint32_t stick_direction = controller ? controller->input.stickDirection & 0xffffu : 0u;
    MVS_QBL_ACTOR_DATA* qbl = Mvs_GetQblData(actor);
    const uint64_t flags = qbl ? qbl->qbl_flags : 0;
    if (stick <= 0.0f) {
        *speed = 0.0f;
        *direction = Mvs_GetActorDirection(actor) & 0xffffu;
    } else if (!(data->flags & MVS_FLAG_REQUEST_LOCK) || !(flags & MVS_QBL_HAND_OVER_REAL_VELOCITY)) {
        *speed = data->desired_speed;
        *direction = data->desired_direction;
        return;
    } else {
        const KZVECTOR4 v = Vec(actor->velocity.x, 0.0f, actor->velocity.z) * 0.004f;
        const float along = Dot3(v, RequestUnitVector(stick_direction));
        *speed = std::clamp(std::max(along, Length3(v) * 0.5f), 0.0f, stick);
        *direction = stick_direction;
        if (RequestPlayerOf(actor) && qbl && qbl->gait_band > 1 && Length3(v) > 0.0f) *direction = RequestDirectionOf(v);
    }
    if (RequestPlayerOf(actor) && !(flags & MVS_QBL_NO_GAIT_CLAMP) && qbl) {
        static constexpr float kBandLow[7] = {0.0f, 0.0f, 0.4f, 0.4f, 0.9f, 0.9f, 0.9f};
        static constexpr float kBandHigh[7] = {1.0f, 0.399f, 0.899f, 0.899f, 1.0f, 1.0f, 1.0f};
        const int32_t band = std::clamp(qbl->gait_band, 1, 6);
        float lo = kBandLow[band], hi = kBandHigh[band];
        const float c = data->desired_speed;
        if (stick < c) lo = std::min({std::max(c - 0.01f, 0.0f), hi, c});
        if (stick > c) lo = std::max(lo, c), hi = std::max(hi, std::min(c + 0.01f, 1.0f));
        *speed = std::clamp(*speed, lo, hi);
    }
}
