// What a ball's flight asks of its neighbours at a contact (the basket's
// rim and net reactions, the contact sounds and notices, the team AI's and
// coaching's notices) and the two velocity rules of a ball through the
// hoop that the real ball and the flight prediction share.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_BALL;
class AI_QBL_ACTOR;
class PHYSICS_BODY;
class PHYSICS_COLLISION_EVENT;

enum BALL_CONTACT_SOUND : int32_t {
    BALL_CONTACT_RIM = 0,
    BALL_CONTACT_BACKBOARD = 1,
};

// The net: horizontal momentum at most 370 x mass, falling no faster than
// 800 cm/s, the spin capped by the depth below the rim; velocities follow.
void BallFlight_SlowInNet(PHYSICS_BODY* body);
// Down through the ring: horizontal speed at most 152.4 cm/s, a fall faster
// than 365.76 cm/s slowed by a tenth, the spin to 0.6; momenta follow.
void BallFlight_SlowThroughRim(PHYSICS_BODY* body);
// The length of the contact's impulse (momentum change of the moving body).
float BallFlight_ImpulseLength(const PHYSICS_COLLISION_EVENT& event);
// The kind word of the body part a capsule contact names (1 a basket
// support), 0 when it names none.
int32_t BallFlight_BodyKind(const PHYSICS_COLLISION_EVENT& event);

// The basket's reaction: kind 0 a rim touch, 1 the net; end the z sign.
void Basket_RimReaction(int32_t kind, int32_t end, const KZVECTOR4& velocity);
void Ball_PlayContactSound(AI_BALL* ball, BALL_CONTACT_SOUND sound);
// The game's notices of a rim and a backboard contact with the impulse
// length (shot clock, coaching, presentation).
void Ball_OnRimContactNotice(AI_BALL* ball, float impulse);
void Ball_OnBackboardContactNotice(AI_BALL* ball, float impulse);
void TeamAi_OnBallBounce(AI_BALL* ball);
void TeamAi_OnMadeBasket(AI_BALL* ball);
void Coaching_OnBallSettled(AI_BALL* ball);
// The ball came up through the net: a violation on the shooter's side.
void AI_CallBallFromBelowViolation(AI_BALL* ball, AI_QBL_ACTOR* shooter);
