// Scenes of the physics tests: a court set up on the standard geometry, a
// world with the game's force source and court bodies, and a ball in it.
#pragma once

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ball_forces.h"
#include "basketball/ai/physics_world.h"
#include "basketball/specialevents/courtgeometry.h"

struct COURT_WORLD {
    PHYSICS_WORLD world;
    PHYSICS_BODY court[6];

    explicit COURT_WORLD(bool with_court = true) {
        CourtGeometry_Set(CourtGeometry_Get(), COURT_KIND_STANDARD);
        world.SetForceSource(Phy_CreateComputeForces().Get());
        world.SetCollisionFilter(Phy_CreateCollisionFilter().Get());
        if (with_court) Phy_AddCourtBodies(&world, court);
    }
};

inline PHYSICS_BODY_STATE StateAt(float x, float y, float z, float vx = 0, float vy = 0, float vz = 0) {
    return PHYSICS_BODY_STATE{{x, y, z, 1}, {0, 0, 0, 1}, {vx, vy, vz, 0}, {0, 0, 0, 0}};
}
