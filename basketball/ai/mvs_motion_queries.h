// Small questions to an actor's locomotion (is it free moving, how long has
// its node run, which way is it going) and the requests it takes (step,
// stop, turn, move to a point). Each answers a neutral value for an actor
// that is not in its locomotion state.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
struct MVS_MOTION_MODEL_ENTRY;

bool Mvs_Model_IsFreeMoving(const MVS_MOTION_MODEL_ENTRY* model);
bool Mvs_Model_IsFreeMovingSide2(const MVS_MOTION_MODEL_ENTRY* model);
bool Mvs_Model_IsGuard(const MVS_MOTION_MODEL_ENTRY* model);
bool Mvs_Model_IsScreening(const MVS_MOTION_MODEL_ENTRY* model);

bool Mvs_IsInLocomotion(AI_ACTOR* actor);
bool Mvs_IsInGuardModel(AI_ACTOR* actor);
int32_t Mvs_GetModelTurnClass(AI_ACTOR* actor);
float Mvs_GetMotionNodeValueForModes(AI_ACTOR* actor, uint32_t mode_mask);
bool Mvs_Motion_IsLocked(AI_ACTOR* actor);
float Mvs_Motion_GetDefaultBlendTime();
int32_t Mvs_Motion_GetSpeedClass(AI_ACTOR* actor);
int32_t Mvs_Motion_GetDesiredFacing(AI_ACTOR* actor);
uint32_t Mvs_Motion_GetRequestKind(AI_ACTOR* actor);

// The request word of a turn request: the type's mask with the kind's side
// bits (a, b the type's two side values), mirrored for the mirrored types.
uint32_t Mvs_Motion_TurnRequestValue(int32_t type, int32_t kind);
bool Mvs_Motion_SetRequest(AI_ACTOR* actor, int32_t type, int32_t kind);
void Mvs_Motion_SetRequestKind(AI_ACTOR* actor, int32_t kind);
void Mvs_Motion_ResetIdleTimer(AI_ACTOR* actor, int32_t restart);
uint64_t Mvs_Motion_GetRequestClass(AI_ACTOR* actor);
uint64_t Mvs_Motion_ClassOfRequestBits(uint32_t bits);

bool Mvs_Motion_NeedsMoveTo(AI_ACTOR* actor, const KZVECTOR4& point, int32_t force, float radius);
bool Mvs_Motion_SetDestination(AI_ACTOR* actor, const KZVECTOR4& point, int32_t kind, int32_t tag, float tolerance,
                               int32_t force, float test_radius, uint64_t tag2);
bool Mvs_Motion_MoveTo(AI_ACTOR* actor, const KZVECTOR4& point, int32_t kind, int32_t tag);
void Mvs_Motion_ClearDestination(AI_ACTOR* actor, int32_t all);
