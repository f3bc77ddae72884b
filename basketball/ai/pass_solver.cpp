#include "basketball/ai/pass_solver.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ball_forces.h"
#include "basketball/ai/physics_events.h"
#include "basketball/ai/physics_math.h"
#include "basketball/ai/physics_shapes.h"
#include "basketball/ai/physics_world.h"
#include "basketball/ai/shot_solver.h"
#include "basketball/specialevents/courtgeometry.h"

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

namespace {

// The bank pass's two-leg model of a flight: free to the glass, its velocity
// there scaled per component by the measured rebound, free again to the end.
struct BankPassModel {
    KZVECTOR4 launch;
    KZVECTOR4 contact;
    KZVECTOR4 acceleration;
    KZVECTOR4 acceleration_after;
    KZVECTOR4 rebound;
    float side;
    float flight_time;
};

float BankFiniteOrZero(float value) { return std::isfinite(value) ? value : 0.0f; }

// The time the launch velocity reaches the glass: the positive root below the
// flight time of the plane's distance along its normal; negative when none.
float BankContactTime(const BankPassModel& model, float vz) {
    const float a = -model.side * model.acceleration.z * 0.5f;
    const float b = -model.side * vz;
    const float c = -model.side * (model.launch.z - model.contact.z);
    float roots[2] = {-1.0f, -1.0f};
    if (a == 0.0f) {
        if (b != 0.0f) roots[0] = -c / b;
    } else {
        const float discriminant = b * b - 4.0f * a * c;
        if (discriminant >= 0.0f) {
            const float root = std::sqrt(discriminant);
            roots[0] = (-b - root) / (2.0f * a);
            roots[1] = (-b + root) / (2.0f * a);
        }
    }
    float best = -1.0f;
    for (float t : roots)
        if (t > 0.0f && t < model.flight_time && (best < 0.0f || t < best)) best = t;
    return best;
}

// Newton steps on the model, one component at a time; answers the refined
// launch velocity.
KZVECTOR4 BankRefineVelocity(const BankPassModel& model, KZVECTOR4 v, const KZVECTOR4& target) {
    const float big_t = model.flight_time;
    for (int32_t step = 0; step < 8; ++step) {
        const float t = BankContactTime(model, v.z);
        if (t < 0.0f) break;
        const float rest = big_t - t;
        const float lanes_v[3] = {v.x, v.y, v.z};
        const float lanes_a[3] = {model.acceleration.x, model.acceleration.y, model.acceleration.z};
        const float lanes_after[3] = {model.acceleration_after.x, model.acceleration_after.y,
                                      model.acceleration_after.z};
        const float lanes_r[3] = {model.rebound.x, model.rebound.y, model.rebound.z};
        const float lanes_launch[3] = {model.launch.x, model.launch.y, model.launch.z};
        const float lanes_target[3] = {target.x, target.y, target.z};
        // The contact time moves only with vz: d t / d vz from the plane
        // equation a t^2 / 2 + vz t + (launch - contact) = 0.
        const float closing = lanes_a[2] * t + lanes_v[2];
        const float dt_dvz = BankFiniteOrZero(-t / closing);
        float delta[3];
        for (int i = 0; i < 3; ++i) {
            const float at_contact = lanes_v[i] + lanes_a[i] * t;
            const float arrival = lanes_launch[i] + lanes_v[i] * t + lanes_a[i] * t * t * 0.5f +
                                  (lanes_r[i] * at_contact + lanes_after[i] * rest * 0.5f) * rest;
            float slope = t + lanes_r[i] * rest;
            if (i == 2) {
                const float by_time =
                    at_contact + lanes_r[i] * lanes_a[i] * rest - lanes_r[i] * at_contact - lanes_after[i] * rest;
                slope += by_time * dt_dvz;
            }
            delta[i] = BankFiniteOrZero(-(arrival - lanes_target[i]) / slope);
        }
        v = Vec(v.x + delta[0], v.y + delta[1], v.z + delta[2]);
        if (delta[0] * delta[0] + delta[1] * delta[1] + delta[2] * delta[2] < 0.0001f) break;
    }
    return v;
}

KZVECTOR4 BankSpin(const KZVECTOR4& v) { return Normalized3(Vec(-v.z, 0.0f, v.x)) * kPassPi; }

void BankWrite(PHYSICS_BODY_STATE* out, const PHYSICS_BODY& ball, const KZVECTOR4& v) {
    *out = PHYSICS_BODY_STATE{ball.position, ball.orientation, v, BankSpin(v)};
}

// Flies the written launch once through the real court, glass plane gone:
// the rims and the board's edges may stop what the endless plane let by.
bool BankVerifyOnCourt(PassFlight* flight, PHYSICS_BODY* plane, const PHYSICS_BODY_STATE& launch,
                       const KZVECTOR4& target, float flight_time) {
    flight->world.RemoveBody(plane);
    PHYSICS_BODY court[6];
    Phy_AddCourtBodies(&flight->world, court);
    PhysicsBody_SetState(&flight->ball, launch);
    flight->world.AdvanceTo(flight->world.GetTime() + flight_time);
    const bool arrived = LengthSquared3(target - flight->ball.position) <= PASS_ARRIVAL_TOLERANCE_SQUARED;
    for (PHYSICS_BODY& body : court) flight->world.RemoveBody(&body);
    return arrived;
}

float BankFirstGuessRestitution() {
    const float board = Phy_GetBackboardCollision()->material->Restitution();
    const float ball = Phy_GetBallCollision()->material->Restitution();
    return std::max(std::min(board, ball), 0.1f);
}

}  // namespace

int32_t Phy_SolveBankPass(PHYSICS_BODY_STATE* out, const PHYSICS_BODY& ball, float flight_time,
                          const KZVECTOR4& target, KZVECTOR4* contact_point) {
    const float side = target.z < 0.0f ? -1.0f : 1.0f;
    const float face = side * CourtGeometry_Get()->BoardFrontZ;
    PassFlight flight(ball, false);
    PHYSICS_BODY plane;
    Phy_PlaceBankPlane(&plane, side);
    flight.world.AddBody(&plane);
    BankPassModel model{};
    model.launch = flight.ball.position;
    model.side = side;
    model.flight_time = flight_time;
    model.acceleration = Phy_GetBodyAcceleration(&flight.ball);
    // Aim at the target's image behind the glass, stretched by the rebound.
    KZVECTOR4 image = target;
    image.z = face + (face - target.z) / BankFirstGuessRestitution();
    KZVECTOR4 v = PassBallisticGuess(model.launch, image, model.acceleration, flight_time);
    bool found = false;
    g_pass_flight_count = 0;
    for (int32_t flights = 0; flights < 16; ++flights) {
        flight.Place(v, BankSpin(v));
        BankWrite(out, flight.ball, v);
        model.acceleration = Phy_GetBodyAcceleration(&flight.ball);
        const double end = flight.world.GetTime() + flight_time;
        AI_REF_PTR<PHYSICS_EVENT> event = flight.world.AdvanceToNextEvent(end);
        ++g_pass_flight_count;
        PHYSICS_BODY_STATE before{};
        PHYSICS_BODY_STATE after{};
        if (!PassReadImpact(event, &before, &after)) {
            flight.Restore();
            break;
        }
        model.acceleration_after = Phy_GetBodyAcceleration(&flight.ball);
        flight.world.SetCollisionsOff(1);
        flight.world.AdvanceTo(end);
        flight.world.SetCollisionsOff(0);
        model.contact = before.position;
        if (contact_point != nullptr) *contact_point = before.position;
        model.rebound = Vec(BankFiniteOrZero(after.linear_velocity.x / before.linear_velocity.x),
                            BankFiniteOrZero(after.linear_velocity.y / before.linear_velocity.y),
                            BankFiniteOrZero(after.linear_velocity.z / before.linear_velocity.z));
        const KZVECTOR4 refined = BankRefineVelocity(model, v, target);
        const KZVECTOR4 miss = target - flight.ball.position;
        const float change = LengthSquared3(refined - v);
        v = refined;
        flight.Restore();
        BankWrite(out, flight.ball, v);
        if (LengthSquared3(miss) <= PASS_ARRIVAL_TOLERANCE_SQUARED) {
            found = BankVerifyOnCourt(&flight, &plane, *out, target, flight_time);
            break;
        }
        if (change < 0.01f) break;
    }
    if (plane.world != nullptr) flight.world.RemoveBody(&plane);
    if (found) return 1;
    Phy_SolveDirectFlight(out, ball, flight_time, target, 1);
    return 0;
}
