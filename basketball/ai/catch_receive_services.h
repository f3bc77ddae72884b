// What the catching and receiving behaviours ask of the motion layer and the
// game flow beyond what those modules offer today.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_BALL;
class AI_QBL_ACTOR;
class BHV_CATCH;

// Tries to start the catch motion for a pushed catch; true when it started.
bool Mvs_TryStartCatch(AI_QBL_ACTOR* receiver, AI_BALL* ball, const BHV_CATCH& catch_behaviour);
// Forgets the actor's pending arrival request.
void Mvs_CancelArrivalRequest(AI_QBL_ACTOR* actor);
// Asks the locomotion layer to stop the actor on the point.
void Mvs_RequestMoveToPoint(AI_QBL_ACTOR* actor, const KZVECTOR4& point, int32_t arrival_mode, float arrival_time,
                            float distance_limit);
// Locomotion hint bits (hint 8: a catch is coming).
void Mvs_SetLocomotionHint(AI_QBL_ACTOR* actor, int32_t hint, bool on);
// Whether the actor stands fully inside the court lines.
bool AI_IsInsideCourtLines(const AI_QBL_ACTOR* actor);
// Armed while the offence has not yet brought the ball across half court.
bool AI_BackCourtState();
void AI_SetBackCourtStateForTest(bool armed);
