// Launches for passes that must arrive at a point after a given flight time:
// a free flight, a bounce pass that meets the floor once and a bank pass off
// the glass. Each starts from the closed-form throw, flies it and corrects
// until the ball arrives within an inch; a bounce or bank that cannot be found
// falls back to the free flight.
#pragma once

#include <cstdint>

#include "basketball/ai/physics_body.h"
#include "basketball/ai/solver_math.h"

// Arrival within 2.54 cm.
constexpr float PASS_ARRIVAL_TOLERANCE_SQUARED = 6.4516f;

// The launch spin of a pass: backspin about the horizontal axis across the
// flight at 0, 720 or 1440 degrees per second by kind.
KZVECTOR4 Phy_PassSpin(const KZVECTOR4& launch_velocity, int32_t spin_kind);

// The flights each solver flew, for callers and tests that want to see the
// correction at work.
int32_t Phy_GetLastPassFlightCount();

void Phy_SolveDirectFlight(PHYSICS_BODY_STATE* out, const PHYSICS_BODY& ball, float flight_time,
                           const KZVECTOR4& target, int32_t spin_kind);
// 1 with a one-bounce launch; 0 with the direct flight written instead.
int32_t Phy_SolveBouncePass(PHYSICS_BODY_STATE* out, const PHYSICS_BODY& ball, float flight_time,
                            const KZVECTOR4& target, int32_t spin_kind);

// 1 with a launch off the glass of the target's half (checked against the
// whole court); 0 with the direct flight (spin kind 1) written instead. The
// contact point, when asked for, is where the ball last met the glass.
int32_t Phy_SolveBankPass(PHYSICS_BODY_STATE* out, const PHYSICS_BODY& ball, float flight_time,
                          const KZVECTOR4& target, KZVECTOR4* contact_point);

// The bounce pass as three equations in the launch velocity: the position at
// the flight time minus the target, for a flight that is free until it
// reaches the bounce height, turns its velocity there by M and dv, and is
// free again.
class PHY_BOUNCE_PASS_TARGET_FUNCTION : public MATH_FUNCTION {
public:
    void Evaluate(const float* x, float* f, MATH_MATRIX* j) override;
    int32_t EquationCount() const override { return 3; }
    int32_t VariableCount() const override { return 3; }

    KZVECTOR4 target{};
    KZVECTOR4 launch{};
    KZVECTOR4 acceleration{};
    KZVECTOR4 bounce_multiplier{1.0f, -0.8f, 1.0f, 0.0f};
    KZVECTOR4 bounce_change{};
    float bounce_height = 11.92548f;
    float flight_time = 0.0f;
};
