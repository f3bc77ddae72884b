// Moving the ball without a physics world: a ballistic advance, the state set
// at a release, launches off and onto the rim, hand deflections and the
// friction and spin response at a contact. Centimetres, seconds, radians per
// second; gravity pulls along -y. Every random draw comes from the AI's own
// generator so lockstep peers stay identical.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class PHYSICS_BODY;
struct PHYSICS_BODY_STATE;
class AI_ACTOR;
class AI_BALL;
struct KZRANDOM;

constexpr float BALL_GRAVITY = 975.36f;
constexpr float BALL_RIM_CLAMP_RADIUS = 22.86f;

// A contact record: restitution, friction, rolling resistance, spin
// transfer, the scale of the minimum approach speed, and a sixth value the
// ball code does not read.
struct BALL_CONTACT_MATERIAL {
    float restitution;
    float friction;
    float rolling;
    float spin_transfer;
    float approach_scale;
    float reserved;
};

// The floor as the analytic ball predictor sees it.
const BALL_CONTACT_MATERIAL& Ball_GetPredictorFloorMaterial();

struct BALL_DEFLECTION_REQUEST {
    KZVECTOR4 position;
    KZVECTOR4 normal;
    KZVECTOR4 push_direction;
    KZVECTOR4 pusher_velocity;
    float time_step;
    int32_t kind;  // 0..5
};

// Copies the source's state into the body and advances it by dt (dt 0 only
// copies).
void Ball_Advance(PHYSICS_BODY* body, const PHYSICS_BODY& source, float dt, bool keep_orientation, bool gravity);
void Ball_AdvanceWithGravity(PHYSICS_BODY* body, const PHYSICS_BODY& source, float dt, bool keep_orientation);
// The speed gained by falling that height.
float Ball_SpeedFromDrop(float height);
void Ball_SetFlightState(PHYSICS_BODY* body, const PHYSICS_BODY& source, const KZVECTOR4& position,
                         const KZVECTOR4& velocity, const KZVECTOR4& angular_velocity,
                         const BALL_DEFLECTION_REQUEST& request);
void Ball_Deflect(PHYSICS_BODY* body, const PHYSICS_BODY& source, const BALL_DEFLECTION_REQUEST& request);
// Non-positive limits fall back to 365.76 (maximum) and 243.84 (minimum).
void Ball_RandomiseVelocity(PHYSICS_BODY* body, float maximum_speed, float minimum_speed);
void Ball_ApplyContactFriction(PHYSICS_BODY* body, const KZVECTOR4& normal, float normal_impulse,
                               const BALL_CONTACT_MATERIAL& material);
// Pulls a ball farther than 22.86 cm from the basket axis in to that radius;
// answers the horizontal distance to the axis afterwards.
float Ball_ClampToRimRadius(PHYSICS_BODY_STATE* state, int32_t offense_direction);
void Ball_LaunchOffRim(PHYSICS_BODY_STATE* out, const PHYSICS_BODY& source, int32_t offense_direction,
                       float* energy_out);
// The actor's animation speed hint (token 68) is not read yet: a row without
// its own speed launches at 700 cm/s.
void Ball_LaunchTowardRim(PHYSICS_BODY_STATE* out, const PHYSICS_BODY& source, const AI_ACTOR* actor,
                          int32_t offense_direction);

// The ball flags a new flight clears, and the ones it sets.
constexpr uint32_t BALL_FLAG_RISING = 0x1u;
constexpr uint32_t BALL_FLAG_BANK_SHOT = 0x10u;
constexpr uint32_t BALL_FLIGHT_CLEARED_FLAGS = 0x1009Au;
// Starts a flight: contact bookkeeping cleared, made flag and bank bit from
// the launch.
void Ball_BeginFlight(AI_BALL* ball, int32_t made, bool bank_shot);

// The AI's generator as the ball code draws from it.
uint32_t Ball_RandomWord();
float Ball_RandomUnit();
