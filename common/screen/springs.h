// Damped springs that let a value follow a moving target smoothly: a scalar,
// a 16-bit angle that always turns the short way round, and a four-component
// vector. All three integrate with adaptive sub-steps: the closer the value
// is to its target relative to its speed, the shorter the sub-step, so stiff
// springs stay stable at long frame times. Callers set the target directly.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

struct SPRING_SCALAR {
    float target;
    float current;
    float velocity;
    float stiffness;
    float damping;
};

// 65,536 units a turn; only the low 16 bits of the difference count.
struct SPRING_ANGLE {
    int32_t target;
    int32_t current;
    int32_t velocity;  // angle units a second
    float stiffness;
    float damping;
};

struct SPRING_VECTOR {
    KZVECTOR4 target;
    KZVECTOR4 current;
    KZVECTOR4 velocity;
    float stiffness;
    float damping;
};

void Spring_InitScalar(SPRING_SCALAR* spring, float value, float stiffness, float damping);
void Spring_InitAngle(SPRING_ANGLE* spring, int32_t angle, float stiffness, float damping);
void Spring_InitVector(SPRING_VECTOR* spring, const KZVECTOR4& vector, float stiffness, float damping);
void Spring_SetScalarGains(SPRING_SCALAR* spring, float stiffness, float damping);
void Spring_SetScalarGains(SPRING_ANGLE* spring, float stiffness, float damping);
void Spring_SetVectorGains(SPRING_VECTOR* spring, float stiffness, float damping);
void Spring_UpdateScalar(SPRING_SCALAR* spring, float time_step);
void Spring_UpdateAngle(SPRING_ANGLE* spring, float time_step);
void Spring_UpdateVector(SPRING_VECTOR* spring, float time_step);
