// The actor's motion request: the controller's stick shaped by a critically
// damped velocity spring into the desired speed and direction, the body lean
// that speed changes start, and the foot lock that keeps a planted foot in
// place while the actor turns.
#pragma once

#include <cstdint>

class AI_ACTOR;
class MVS_ACTOR_DATA;

// Motion flag bits of the motion data.
constexpr uint32_t MVS_MOTION_LOCOMOTION_RUNNING = 1u << 0;
constexpr uint32_t MVS_MOTION_LEAN_APPLIED = 1u << 1;
constexpr uint32_t MVS_MOTION_SPEED_UP_LEAN = 1u << 2;
constexpr uint32_t MVS_MOTION_SLOW_DOWN_LEAN = 1u << 3;
constexpr uint32_t MVS_MOTION_NO_NEW_LEAN = 1u << 4;

// Controller input flag: stop at once.
constexpr uint32_t MVS_INPUT_STOP_NOW = 0x10u;

// Game motion-data flag bits read by the request.
constexpr uint64_t MVS_QBL_REQUEST_UPDATED = 1ull << 26;
constexpr uint64_t MVS_QBL_FAST_STIFFNESS = 1ull << 27;
constexpr uint64_t MVS_QBL_NO_GAIT_CLAMP = 1ull << 29;
constexpr uint64_t MVS_QBL_HAND_OVER_REAL_VELOCITY = 1ull << 53;
constexpr uint64_t MVS_QBL_SNAP_TO_STICK = 1ull << 61;

// Foot nodes of the skeleton.
constexpr int32_t MVS_FOOT_NODE_A = 6;
constexpr int32_t MVS_FOOT_NODE_B = 9;

void Mvs_SetDesiredMotion(MVS_ACTOR_DATA* data, float speed, uint32_t direction);
void Mvs_SetDesiredMotionNoRate(MVS_ACTOR_DATA* data, float speed, uint32_t direction);
void Mvs_SetDesiredSpeed(MVS_ACTOR_DATA* data, float speed);
void Mvs_SetDesiredDirection(MVS_ACTOR_DATA* data, uint32_t direction);
void Mvs_GetDesiredMotion(AI_ACTOR* actor, float* speed, uint32_t* direction);
void Mvs_ResetRequestSpring(MVS_ACTOR_DATA* data);

// The spring's stiffness for the actor this frame (per second squared).
float Mvs_GetRequestStiffness(AI_ACTOR* actor, float stick_speed);
// Shapes the controller's stick into the desired motion; the first step of
// the actor's motion update.
void Mvs_UpdateMotionRequest(AI_ACTOR* actor, float dt);
// The motion a state leaves behind, for the next state to start from.
void Mvs_GetHandOverMotion(AI_ACTOR* actor, float* speed, uint32_t* direction);

// A change of desired speed of more than 0.01 starts the matching lean.
void Mvs_StartLeanForSpeedChange(AI_ACTOR* actor, float delta, uint32_t direction);
void Mvs_StartSpeedUpLean(AI_ACTOR* actor, uint32_t direction);
void Mvs_StartSlowDownLean(AI_ACTOR* actor, uint32_t direction);
// The lean envelope: weight of a lean at its progress 0..1.
float Mvs_LeanEnvelope(float progress);
// Pose pass: steps the lean; 1 when the actor was changed.
int32_t Mvs_ApplyLean(AI_ACTOR* actor, float dt);
// Pose pass: keeps a planted foot in place by moving the body; 1 when moved.
int32_t Mvs_UpdateFootPlant(AI_ACTOR* actor);

void Mvs_TurnTowardDesired(AI_ACTOR* actor, float rate);
void Mvs_PivotOnFoot(AI_ACTOR* actor, int32_t angle);
void Mvs_SetFootPlantPhase(AI_ACTOR* actor, int32_t phase);
bool Mvs_IsFootPlanted(AI_ACTOR* actor);
void Mvs_SetLocomotionFlags(AI_ACTOR* actor, int32_t apply_lean);
void Mvs_ClearPendingFlags(AI_ACTOR* actor);
void Mvs_ResetFootAndLean(MVS_ACTOR_DATA* data);
