#include "basketball/ai/pass_solver.h"

#include <cmath>

#include "basketball/ai/ball_forces.h"
#include "basketball/ai/physics_events.h"
#include "basketball/ai/physics_math.h"
#include "basketball/ai/physics_shapes.h"
#include "basketball/ai/physics_world.h"
#include "basketball/ai/shot_solver.h"

namespace {

constexpr float kPassPi = 3.14159265f;
constexpr MATH_ROOT_SETTINGS kPassRootSettings{10, 100.0f, 0.0001f, 0.001f, 0.0001f};
int32_t g_pass_flight_count = 0;

KZVECTOR4 PassBallisticGuess(const KZVECTOR4& launch, const KZVECTOR4& target, const KZVECTOR4& a, float t) {
    const KZVECTOR4 v = (target - launch) * (1.0f / t) - a * (t * 0.5f);
    return Vec(v.x, v.y, v.z);
}

// A flight world with the ball and, when asked, the floor. Each flight
// starts at the world's current time and lasts the flight time.
struct PassFlight {
    PHYSICS_WORLD world;
    PHYSICS_BODY ball;
    PHYSICS_BODY floor;
    PHYSICS_BODY_STATE launch{};

    PassFlight(const PHYSICS_BODY& source, bool with_floor) : ball(source) {
        world.SetForceSource(Phy_CreateComputeForces().Get());
        ball.collision = Phy_GetBallCollision();
        world.AddBody(&ball);
        if (with_floor) {
            floor.collision = Phy_GetFloorCollision();
            world.AddBody(&floor);
        }
    }
    ~PassFlight() {
        world.RemoveBody(&ball);
        if (floor.world != nullptr) world.RemoveBody(&floor);
    }
    void Place(const KZVECTOR4& velocity, const KZVECTOR4& spin) {
        launch = PHYSICS_BODY_STATE{ball.position, ball.orientation, velocity, spin};
        PhysicsBody_SetState(&ball, launch);
    }
    void Restore() { PhysicsBody_SetState(&ball, launch); }
};

void PassWrite(PHYSICS_BODY_STATE* out, const PHYSICS_BODY& ball, const KZVECTOR4& velocity, int32_t spin_kind) {
    *out = PHYSICS_BODY_STATE{ball.position, ball.orientation, velocity, Phy_PassSpin(velocity, spin_kind)};
}

}  // namespace

int32_t Phy_GetLastPassFlightCount() { return g_pass_flight_count; }

KZVECTOR4 Phy_PassSpin(const KZVECTOR4& launch_velocity, int32_t spin_kind) {
    const float degrees = spin_kind == 1 ? 720.0f : spin_kind == 2 ? 1440.0f : 0.0f;
    return Normalized3(Vec(-launch_velocity.z, 0.0f, launch_velocity.x)) * (degrees * kPassPi / 180.0f);
}

void Phy_SolveDirectFlight(PHYSICS_BODY_STATE* out, const PHYSICS_BODY& ball, float flight_time,
                           const KZVECTOR4& target, int32_t spin_kind) {
    PHYSICS_BODY body(ball);
    KZVECTOR4 v = PassBallisticGuess(body.position, target, Phy_GetBodyAcceleration(&body), flight_time);
    PassFlight flight(ball, false);
    g_pass_flight_count = 0;
    for (int32_t i = 0; i < 8; ++i) {
        flight.Place(v, Phy_PassSpin(v, spin_kind));
        PassWrite(out, flight.ball, v, spin_kind);
        flight.world.AdvanceTo(flight.world.GetTime() + flight_time);
        ++g_pass_flight_count;
        const KZVECTOR4 miss = target - flight.ball.position;
        v = v + Vec(miss.x, miss.y, miss.z) * (1.0f / flight_time);
        flight.Restore();
        PassWrite(out, flight.ball, v, spin_kind);
        if (LengthSquared3(miss) < PASS_ARRIVAL_TOLERANCE_SQUARED) break;
    }
}

void PHY_BOUNCE_PASS_TARGET_FUNCTION::Evaluate(const float* x, float* f, MATH_MATRIX* j) {
    const KZVECTOR4 v = Vec(x[0], x[1], x[2]);
    const KZVECTOR4& a = acceleration;
    const float h = launch.y - bounce_height;
    const float half_a = a.y * 0.5f;
    float t = -1.0f;
    float dt_dvy = 0.0f;
    if (a.y == 0.0f) {
        if (v.y != 0.0f) {
            t = -h / v.y;
            dt_dvy = h / (v.y * v.y);
        }
    } else {
        const float discriminant = v.y * v.y - 2.0f * a.y * h;
        if (discriminant > 0.0f) {
            const float root = std::sqrt(discriminant);
            const float sign = v.y >= 0.0f ? 1.0f : -1.0f;
            const float q = -(v.y + sign * root) * 0.5f;
            const float dq = -(1.0f + sign * v.y / root) * 0.5f;
            const float t1 = q / half_a;
            const float t2 = q != 0.0f ? h / q : -1.0f;
            if (t1 > 0.0f) {
                t = t1;
                dt_dvy = dq / half_a;
            } else if (t2 > 0.0f) {
                t = t2;
                dt_dvy = -h * dq / (q * q);
            }
        } else if (discriminant == 0.0f) {
            t = -v.y / a.y;
            dt_dvy = -1.0f / a.y;
        }
    }
    // Never reaching the bounce height has no answer: a huge residual with a
    // flat slope leaves the root finder no step to take, so it stops without
    // claiming convergence (a NaN would compare as converged).
    if (!(t > 0.0f)) {
        for (int i = 0; i < 3; ++i) f[i] = 1.0e18f;
        if (j != nullptr)
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c) j->At(r, c) = 0.0f;
        return;
    }
    const KZVECTOR4& m = bounce_multiplier;
    const KZVECTOR4 w = Vec(1.0f - m.x, 1.0f - m.y, 1.0f - m.z);
    const float big_t = flight_time;
    const float lanes_v[3] = {v.x, v.y, v.z};
    const float lanes_a[3] = {a.x, a.y, a.z};
    const float lanes_m[3] = {m.x, m.y, m.z};
    const float lanes_w[3] = {w.x, w.y, w.z};
    const float lanes_dv[3] = {bounce_change.x, bounce_change.y, bounce_change.z};
    const float lanes_launch[3] = {launch.x, launch.y, launch.z};
    const float lanes_target[3] = {target.x, target.y, target.z};
    for (int i = 0; i < 3; ++i) {
        const float wa = lanes_w[i] * lanes_a[i];
        f[i] = lanes_launch[i] + big_t * lanes_m[i] * lanes_v[i] + big_t * lanes_dv[i] +
               lanes_a[i] * big_t * big_t * 0.5f - lanes_target[i] +
               t * (lanes_w[i] * lanes_v[i] - big_t * wa - lanes_dv[i]) + t * t * wa;
        if (j == nullptr) continue;
        for (int c = 0; c < 3; ++c) j->At(i, c) = 0.0f;
        j->At(i, i) = t * lanes_w[i] + big_t * lanes_m[i];
        j->At(i, 1) += (2.0f * t * wa + lanes_w[i] * lanes_v[i] - big_t * wa - lanes_dv[i]) * dt_dvy;
    }
}

namespace {

// The impact of a flight's first event, when it is a collision.
bool PassReadImpact(const AI_REF_PTR<PHYSICS_EVENT>& event, PHYSICS_BODY_STATE* before, PHYSICS_BODY_STATE* after) {
    PHYSICS_COLLISION_EVENT* collision = KZ_Cast<PHYSICS_COLLISION_EVENT>(event.Get());
    if (collision == nullptr) return false;
    *before = collision->before;
    *after = collision->after;
    return true;
}

bool PassFiniteVelocity(const float* x) { return std::isfinite(x[0]) && std::isfinite(x[1]) && std::isfinite(x[2]); }

}  // namespace

int32_t Phy_SolveBouncePass(PHYSICS_BODY_STATE* out, const PHYSICS_BODY& ball, float flight_time,
                            const KZVECTOR4& target, int32_t spin_kind) {
    PassFlight flight(ball, true);
    PHY_BOUNCE_PASS_TARGET_FUNCTION function;
    function.target = target;
    function.launch = flight.ball.position;
    function.acceleration = Phy_GetBodyAcceleration(&flight.ball);
    function.flight_time = flight_time;
    const KZVECTOR4 guess = PassBallisticGuess(function.launch, target, function.acceleration, flight_time);
    float unknowns[3] = {guess.x, 0.0f, guess.z};
    Math_FindRoot(unknowns, &function, kPassRootSettings, nullptr, 0.0f, nullptr, nullptr);
    int32_t flights = 0;
    bool lowered = false;
    if (PassFiniteVelocity(unknowns)) {
        KZVECTOR4 v = Vec(unknowns[0], unknowns[1], unknowns[2]);
        for (; flights < 16; ++flights) {
            flight.Place(v, Phy_PassSpin(v, spin_kind));
            PassWrite(out, flight.ball, v, spin_kind);
            function.acceleration = Phy_GetBodyAcceleration(&flight.ball);
            const double end = flight.world.GetTime() + flight_time;
            AI_REF_PTR<PHYSICS_EVENT> event = flight.world.AdvanceToNextEvent(end);
            PHYSICS_BODY_STATE before{};
            PHYSICS_BODY_STATE after{};
            if (PassReadImpact(event, &before, &after)) {
                flight.world.SetCollisionsOff(1);
                flight.world.AdvanceTo(end);
                flight.world.SetCollisionsOff(0);
                const float ratio = before.linear_velocity.y != 0.0f
                                        ? after.linear_velocity.y / before.linear_velocity.y
                                        : function.bounce_multiplier.y;
                function.bounce_multiplier = Vec(1.0f, ratio, 1.0f);
                const KZVECTOR4 change = after.linear_velocity - before.linear_velocity;
                function.bounce_change = Vec(change.x, 0.0f, change.z);
                Math_FindRoot(unknowns, &function, kPassRootSettings, nullptr, 0.1f, nullptr, nullptr);
            } else {
                flight.world.AdvanceTo(end);
            }
            if (!PassFiniteVelocity(unknowns)) break;
            const KZVECTOR4 solved = Vec(unknowns[0], unknowns[1], unknowns[2]);
            const KZVECTOR4 miss = target - flight.ball.position;
            const float change = LengthSquared3(solved - v);
            v = solved;
            flight.Restore();
            PassWrite(out, flight.ball, v, spin_kind);
            if (LengthSquared3(miss) <= PASS_ARRIVAL_TOLERANCE_SQUARED) {
                g_pass_flight_count = flights + 1;
                return 1;
            }
            if (change >= 0.01f) continue;
            // Landing right but at the wrong height: throw it down harder once.
            if (!lowered && miss.x * miss.x + miss.z * miss.z <= PASS_ARRIVAL_TOLERANCE_SQUARED) {
                lowered = true;
                unknowns[1] -= 609.6f;
                v.y = unknowns[1];
                PassWrite(out, flight.ball, v, spin_kind);
                continue;
            }
            break;
        }
    }
    Phy_SolveDirectFlight(out, ball, flight_time, target, spin_kind);
    return 0;
}
