// The force model of the simulation (gravity, and the net's drag on the
// ball in the net) and the collision filter of the game's worlds.
#pragma once

#include "basketball/ai/physics_world.h"

constexpr float PHY_GRAVITY = 975.36f;
constexpr float PHY_RIM_HEIGHT = 304.8f;

class PHY_COMPUTE_FORCES : public PHYSICS_COMPUTE_FORCES {
    KZ_CLASS("PHY_COMPUTE_FORCES", PHYSICS_COMPUTE_FORCES)
    void ComputeForces(PHYSICS_BODY* body, KZVECTOR4* force, KZVECTOR4* torque) override;
};

// Keeps the ball off the actors while it may not hit them, and off the
// backboards while its ignore counter runs.
class PHY_COLLISION_FILTER : public PHYSICS_COLLISION_FILTER {
    KZ_CLASS("PHY_COLLISION_FILTER", PHYSICS_COLLISION_FILTER)
    int32_t ShouldCollide(PHYSICS_BODY* a, PHYSICS_BODY* b) override;
};

AI_REF_PTR<PHYSICS_COMPUTE_FORCES> Phy_CreateComputeForces();
AI_REF_PTR<PHYSICS_COLLISION_FILTER> Phy_CreateCollisionFilter();

// The net's force on a ball at the horizontal offset (dx, dz) from the
// basket's axis, depth below the rim, moving with the velocity.
KZVECTOR4 PhyForces_NetForce(float dx, float depth, float dz, const KZVECTOR4& velocity);
