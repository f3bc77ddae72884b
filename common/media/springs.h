// Critically damped springs that ease a value toward a moving target: a
// four-float vector, a float and a 16-bit angle. Long steps are cut into
// sub-steps sized by how far the value still has to go, so a stiff spring
// stays stable at any frame time.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

struct VECTOR_SPRING {
    KZVECTOR4 target;
    KZVECTOR4 value;
    KZVECTOR4 rate;
    float stiffness;
    float damping;
};

struct SCALAR_SPRING {
    float target;
    float value;
    float rate;
    float stiffness;
    float damping;
};

// A spring over a 16-bit angle; the value moves along the shorter way round.
struct ANGLE_SPRING {
    int32_t target;
    int32_t value;
    float rate;
    float stiffness;
    float damping;
};

void VectorSpring_Step(VECTOR_SPRING* spring, float dt);
void ScalarSpring_Init(SCALAR_SPRING* spring, float value, float stiffness, float damping);
void ScalarSpring_Step(SCALAR_SPRING* spring, float dt);
void AngleSpring_Init(ANGLE_SPRING* spring, int32_t value, float stiffness, float damping);
void AngleSpring_Step(ANGLE_SPRING* spring, float dt);
