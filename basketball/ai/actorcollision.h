// The actors' collision query: a sphere swept against the collision parts of
// the court actors, in the frame of the body that stands for them.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

struct ACTOR_COLLISION_QUERY {
    int32_t mode;   // 0: a sweep
    uint32_t mask;  // actor collision part kinds, bits 1-7
    float radius;
    KZVECTOR4 start;
    KZVECTOR4 displacement;
};

struct ACTOR_COLLISION_RESULT {
    float fraction;
    KZVECTOR4 centre;
    KZVECTOR4 normal;
    float depth;
    const void* part;
};

// Non-zero when the sweep hits a part; fills the result.
int32_t ActorCollision_SweepQuery(const ACTOR_COLLISION_QUERY* query, ACTOR_COLLISION_RESULT* result);

class AI_ACTOR;
// Masks the actor's collisions against the part kinds in the mask until the
// game clock passes the given time (window kind picks the actor's slot).
void ColActorData_SetIgnoreWindow(AI_ACTOR* actor, int32_t window_kind, uint32_t mask, double until);
