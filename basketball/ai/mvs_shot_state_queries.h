// Small questions the rest of the game asks about a shooting move (is he
// shooting, what kind of shot, how long to the release, which defenders
// stand between shooter and basket) and the small operations the shooting
// moves share. None keeps state of its own.
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_scoring_state.h"

class AI_QBL_ACTOR;
class AI_TEAM;

// The shot record of the actor's current state (the motion-data form).
MVS_SHOT_RECORD* Mvs_GetCurrentShotData(MVS_ACTOR_DATA* data);

// State types 10, 21, 22, 36, 37, 45 and 81 are shooting states.
bool Mvs_IsShootingStateType(int32_t state_type);
int32_t Mvs_IsInShotStateFlag(AI_ACTOR* actor);

bool AI_IsShooting(AI_ACTOR* actor);
bool AI_IsShootingShotKind0(AI_ACTOR* actor);
// Layup (1) and dunk (2); the game flow declares them too.
bool AI_IsShootingShotKind1(const AI_QBL_ACTOR* shooter);
bool AI_IsShootingShotKind2(const AI_QBL_ACTOR* shooter);
bool AI_IsShootingMoveKind16To26(AI_ACTOR* actor);
int32_t AI_GetShootingMoveKind(AI_ACTOR* actor);
bool AI_IsShootingPackageFlagged(AI_ACTOR* actor);

bool Mvs_CanLeaveShotMove(AI_ACTOR* actor);
int32_t Mvs_MapSideCode(int32_t code);
int32_t Mvs_GetShotKindFromFlags(uint32_t animation_flags, int32_t value);
float Mvs_GetShotMissOffset(int64_t package_flags, uint32_t move_flags, float quality);
void Mvs_InitRateRamp(float* ramp, float a, float b, float c);
float Mvs_RandomReleaseDelay();
int32_t Mvs_CountDefendersBeyond(AI_ACTOR* actor, float radius);

// Game seconds until the current animation reaches the time, the release
// (token 33) or the landing (token 34); 0 outside a shooting state.
float Mvs_GetTimeToAnimTime(AI_ACTOR* actor, float animation_time);
float Mvs_GetTimeToRelease(AI_ACTOR* actor);
float Mvs_GetTimeToLanding(AI_ACTOR* actor);

// The opponent of the actor's team nearest to the point among those within
// the radius whose place lies within max_angle of the line from the point
// toward the basket the actor's team attacks; null for none.
AI_ACTOR* Mvs_FindOpponentNearLine(AI_ACTOR* actor, const KZVECTOR4& point, float radius, int32_t max_angle);
AI_ACTOR* Mvs_FindOpponentNearLineFromActor(AI_ACTOR* actor, float radius, int32_t max_angle);
bool Mvs_HasOpponentNearLine(AI_ACTOR* actor, const KZVECTOR4& point, float radius, int32_t max_angle);
bool Mvs_HasOpponentNearLineFromActor(AI_ACTOR* actor, float radius, int32_t max_angle);
// Whether an opponent stands within 121.92 cm in front, toward the basket.
bool Mvs_IsDefenderInFront(AI_ACTOR* actor);

// Signed angle at the point between the target and the offense's basket.
int32_t Mvs_GetAngleOffBasketDirection(const KZVECTOR4& point, const KZVECTOR4& target);
bool Mvs_IsTargetOnNegativeSide(const KZVECTOR4& point, const KZVECTOR4& target);
void Mvs_CountDefendersBySide(const KZVECTOR4& point, int32_t* positive_count, int32_t* other_count);
bool Mvs_IsOutrunning(AI_ACTOR* actor, AI_ACTOR* other);

// The shot stick relative to the heading to the offense's basket, or the
// default when the stick is within 0.3.
int32_t Mvs_GetStickShotDirection(AI_ACTOR* actor, int32_t default_direction, float* out_magnitude);

// The move may end early once it is over: true when it did.
bool Mvs_TryEndFinish(AI_ACTOR* actor);
// What a layup or dunk does as it commits to its release.
void Mvs_PrepareShotRelease(AI_ACTOR* actor);
// The held ball's fumble roll: its chance is 0, but it draws each call.
void Mvs_RollHeldBallFumble(AI_ACTOR* player);
