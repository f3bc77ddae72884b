// Services of the motion, locomotion and ball-flight layers that the pass
// set-up, its lead heuristics and its lane analysis ask. The ones whose
// owners are not built yet answer through stand-ins (pass_services_standin.cpp).
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
struct PASS_RECORD;

// Locomotion and motion queries.
bool Mvs_IsInMovingMotionState(AI_ACTOR* actor);
int32_t Mvs_GetMotionMoveKind(AI_ACTOR* actor, bool honour_stop);
// The top speed his movement model gives while catching (cm/s).
float AI_GetCatchRunSpeed(AI_ACTOR* actor);
// The actor's top speed (cm/s).
float AI_GetActorTopSpeed(AI_ACTOR* actor);
// Seconds the actor needs from start to target (turn plus run).
float AI_GetTimeToReachPoint(AI_ACTOR* actor, const KZVECTOR4& start, const KZVECTOR4& target, float* out_speed,
                             float* out_turn_degrees);
// The fastest (minimum 0) or slowest (minimum 1) ball speed of a pass of
// the distance.
float Pass_GetBallSpeedForDistance(float distance, float release_z, uint32_t pass_flags, uint32_t speed_flags,
                                   int32_t minimum);
// The passer's controller pass request (0 none).
int32_t Pass_GetControllerPassRequest(AI_ACTOR* passer);
// The interception risk of a lane and its product risk sum, over the lane
// entries' reach.
struct PASS_LANE_ANALYSIS;
float LaneAnalysis_ComputeRisk(const PASS_LANE_ANALYSIS* analysis);
float LaneAnalysis_ComputeSecondRisk(const PASS_LANE_ANALYSIS* analysis);
// The passing tuning value of a table set (0.5 neutral) and the badges' pass
// modifier.
float Pass_GetTuningValue(int32_t set);
// The kind word of the team's AI record (its offensive set-up kind, 0..7+).
class AI_TEAM;
int32_t TeamAi_GetKindWord(const AI_TEAM* team);
// Test aids of the stand-ins: the catch run speed and top speed every actor
// answers (640.08 cm/s until set).
void PassServices_SetRunSpeeds(float catch_run_speed, float top_speed);
float Badge_GetPassModifier(AI_ACTOR* receiver, float length, float risk, int32_t code);
