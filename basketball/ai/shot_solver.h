// Launch solving for shots: the launch angle a shot should leave at, the
// velocity that carries the ball through an aim point at that angle (directly
// or off the glass), and a simulation of a launched shot's fate.
#pragma once

#include <cstdint>

#include "basketball/ai/physics_body.h"

class PHYSICS_BODY;

// A shot's launch: the ball's state, whether the decision was a make and
// whether the found launch is a bank shot.
struct SHOT_LAUNCH {
    PHYSICS_BODY_STATE state;
    int32_t make;
    int32_t bank;
};

// The 16-bit launch angle from the vertical.
uint32_t Phy_GetShotLaunchAngle(const KZVECTOR4& ball_position, const KZVECTOR4& aim, int32_t shot_index, bool bank,
                                bool close);
// Sets the body's velocity so that it passes the aim point; 0 (body
// unchanged) when no finite flight exists.
int32_t Phy_SolveLaunchForAngle(PHYSICS_BODY* body, const KZVECTOR4& aim, uint32_t angle);
int32_t Phy_SolveDirectShot(PHYSICS_BODY* body, const KZVECTOR4& aim, uint32_t angle, float spin_rate,
                            int32_t shot_index);
int32_t Phy_SolveBankShot(PHYSICS_BODY* body, const KZVECTOR4& aim, uint32_t angle, float spin_rate,
                          int32_t shot_index);
// Flies the body at the basket of side s (±1) until its shot is decided.
void Phy_SimulateShotOutcome(SHOT_LAUNCH* out, const PHYSICS_BODY& body, int32_t side);

// What a simulated shot did: the listener's final state, its contact counts
// and flags (PHYLISTENER_*).
struct SHOT_FLIGHT_RESULT {
    int32_t state;
    int32_t rim_contacts;
    int32_t backboard_contacts;
    uint8_t flags;
};
void Phy_FlyShot(SHOT_FLIGHT_RESULT* out, const PHYSICS_BODY& body, int32_t side);

// Makes the body the glass of side s (±1) as an endless plane with the
// backboard's material on the board's front face, facing the court: the
// surface the bank solvers aim at.
void Phy_PlaceBankPlane(PHYSICS_BODY* plane, float side);

// Force times inverse mass of a body under the game's force model: the
// acceleration the closed-form first guesses of the solvers use.
KZVECTOR4 Phy_GetBodyAcceleration(PHYSICS_BODY* body);

// The launch spin for a shot index and rate: about the vertical for index 6,
// else backspin about the horizontal axis across the flight.
KZVECTOR4 Phy_ShotSpin(const KZVECTOR4& launch_velocity, float rate, int32_t shot_index);
