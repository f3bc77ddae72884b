// Small operations on an actor's motion data that the actor loop, the actor
// set-up and several states share: the foot contact flags the rules read
// (a foot in the air, out of bounds, in the backcourt), the air timed flag,
// the per-kind motion-mode types, and the reach window that keeps a defender
// from reaching for the same ball handler every frame.
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_state.h"

class MVS_QBL_ACTOR_DATA;

// Foot bits of MVS_QBL_ACTOR_DATA::qbl_flags. Foot A is skeleton node 9,
// foot B node 6.
constexpr uint64_t MVS_FOOT_A_LOW = 1ull << 40;
constexpr uint64_t MVS_FOOT_A_AIR = 1ull << 41;
constexpr uint64_t MVS_FOOT_A_OUT = 1ull << 42;
constexpr uint64_t MVS_FOOT_A_BACKCOURT = 1ull << 43;
constexpr uint64_t MVS_FOOT_B_LOW = 1ull << 44;
constexpr uint64_t MVS_FOOT_B_AIR = 1ull << 45;
constexpr uint64_t MVS_FOOT_B_OUT = 1ull << 46;
constexpr uint64_t MVS_FOOT_B_BACKCOURT = 1ull << 47;
// Holds both low bits as they are (a state that poses the feet itself).
constexpr uint64_t MVS_FOOT_LOW_FROZEN = 1ull << 54;
// The air timed flag: set when a fall or a mid-air collision throws the actor
// off his feet; it counts for MVS_AIR_TIMED_SECONDS after its stamp.
constexpr uint64_t MVS_QBL_AIR_TIMED_FLAG = 1ull << 0;
constexpr double MVS_AIR_TIMED_SECONDS = 10.0;

// A foot joint is low at or below 13 cm and stops being low above 15 cm:
// the gap keeps the bit from flickering on a shuffling foot.
constexpr float MVS_FOOT_LOW_SET_HEIGHT = 13.0f;
constexpr float MVS_FOOT_LOW_CLEAR_HEIGHT = 15.0f;
// A floor point above this height is in the air.
constexpr float MVS_FOOT_AIR_HEIGHT = 5.08f;

// The low bits from the two joints' heights (unless frozen).
void Mvs_ApplyFootLowHeights(MVS_QBL_ACTOR_DATA* data, float height_a, float height_b);
void Mvs_UpdateFootLowFlags(AI_ACTOR* actor, MVS_ACTOR_DATA* data);

// The air, out-of-bounds and backcourt bits from the four floor points
// (foot A toe, heel, foot B toe, heel). attack_direction is the team's
// (+1 or -1), 0 for an actor without a team (its backcourt bits stay).
void Mvs_ApplyFootContactPoints(MVS_QBL_ACTOR_DATA* data, const KZVECTOR4 points[4], int32_t attack_direction,
                                float half_width, float half_length);
void Mvs_UpdateFootContactFlags(AI_ACTOR* actor, MVS_ACTOR_DATA* data);

// The game clock's time (0 without a game world).
double Mvs_GetGameClockTime();

// Sets the air timed flag and stamps it with the game clock.
void AI_SetTimedFlag(MVS_ACTOR_DATA* data);
void Mvs_SetActorTimedFlag(AI_ACTOR* actor);
// The air timed flag; it is cleared for good (stamp +infinity) once more
// than 10 s of game clock have passed since its stamp.
int32_t AI_IsTimedFlagActive(MVS_ACTOR_DATA* data);
int32_t AI_IsTimedFlagActive(AI_ACTOR* actor);
bool AI_IsTimedFlagActive(const AI_QBL_ACTOR* actor);
void Mvs_ClearActorTimedFlag(AI_ACTOR* actor);

// Reach window of a ball handler: one reach per defender per 0.1 s.
constexpr double MVS_REACH_WINDOW_SECONDS = 0.1;
void Reach_MarkTry(MVS_ACTOR_DATA* handler_data, AI_ACTOR* actor);
int32_t Reach_CanTry(MVS_ACTOR_DATA* handler_data, AI_ACTOR* actor);

// Stores the motion-mode type word.
void Mvs_SetMotionModeType(MVS_ACTOR_DATA* data, int32_t type);
// The motion-mode type a new actor of its kind starts with: 2 for kind 8,
// 1 for kind 14, 0 otherwise.
int32_t Mvs_GetKindMotionModeType(AI_ACTOR* actor);

// Ends the AI world's motion: the deferred objects go first, then every
// actor of the four actor lists loses its motion data.
void Mvs_DestroyAllMotionData();

// 1 when the state is a mid-air collision state (consumes the reference).
int32_t Mvs_IsMidairCollisionState(AI_REF_PTR<MVS_STATE> state);
