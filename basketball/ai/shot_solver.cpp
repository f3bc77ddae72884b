#include "basketball/ai/shot_solver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "basketball/ai/ball_forces.h"
#include "basketball/ai/ball_listener.h"
#include "basketball/ai/physics_math.h"
#include "basketball/ai/physics_shapes.h"
#include "basketball/ai/physics_world.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

struct ShotAngleRow {
    float distance, low, high, angle_low, angle_high;
};

constexpr ShotAngleRow kShotJumpTable[] = {{40, -20, 50, 80, 55},  {100, -60, 50, 60, 55},  {200, -60, 50, 45, 45},
                                           {740, -60, 50, 45, 45}, {1200, -60, 50, 40, 40}, {2300, -60, 50, 35, 35}};
constexpr ShotAngleRow kShotCloseTable[] = {{40, -50, 50, 55, 45}, {200, -50, 50, 55, 45}};
constexpr ShotAngleRow kShotBankTable[] = {
    {30, -30, 50, 55.5f, 45}, {60, -40, 50, 50, 40},      {120, -60, 50, 45, 37.5f}, {200, -60, 50, 42.5f, 35},
    {740, -60, 50, 40, 35},   {1200, -60, 50, 37.5f, 35}, {2300, -60, 50, 35, 30}};
constexpr float kShotKindOffsets[7] = {0, -5, 5, 15, 20, -40, 0};
constexpr int kShotMaxFlightSteps = 600;  // 10 s of flight: every shot is decided long before

float ShotRowAngle(const ShotAngleRow& row, float height) {
    const float span = row.high - row.low;
    const float f = span != 0.0f ? std::clamp((height - row.low) / span, 0.0f, 1.0f) : 0.0f;
    return row.angle_low + (row.angle_high - row.angle_low) * f;
}

template <size_t N>
float ShotTableAngle(const ShotAngleRow (&table)[N], float distance, float height) {
    if (distance <= table[0].distance) return ShotRowAngle(table[0], height);
    for (size_t i = 1; i < N; ++i) {
        if (distance <= table[i].distance) {
            const float f = (distance - table[i - 1].distance) / (table[i].distance - table[i - 1].distance);
            const float a = ShotRowAngle(table[i - 1], height);
            return a + (ShotRowAngle(table[i], height) - a) * f;
        }
    }
    return ShotRowAngle(table[N - 1], height);
}

float ShotHorizontalDistance(const KZVECTOR4& a, const KZVECTOR4& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}

void ShotPlace(PHYSICS_BODY* body, const PHYSICS_BODY_STATE& state) { PhysicsBody_SetState(body, state); }

// A flight world holding only the ball (and, for bank shots, the glass as an
// endless plane) in which the solvers measure where a launch really goes.
struct ShotFlight {
    PHYSICS_WORLD world;
    PHYSICS_BODY ball;
    PHYSICS_BODY bank_plane;

    explicit ShotFlight(const PHYSICS_BODY& source) : ball(source) {
        world.SetForceSource(Phy_CreateComputeForces().Get());
        ball.collision = Phy_GetBallCollision();
        world.AddBody(&ball);
    }
    ~ShotFlight() {
        world.RemoveBody(&ball);
        if (bank_plane.world != nullptr) world.RemoveBody(&bank_plane);
    }
    void AddBankPlane(float side) {
        Phy_PlaceBankPlane(&bank_plane, side);
        world.AddBody(&bank_plane);
    }
    // Steps until the ball is at or below the height while falling: the
    // positions before and after the last step; false if it never got there.
    bool FlyDownTo(float height, KZVECTOR4* before, KZVECTOR4* after) {
        *after = ball.position;
        for (int step = 0; step < kShotMaxFlightSteps; ++step) {
            *before = ball.position;
            world.Step(world.GetStepLength());
            *after = ball.position;
            if (ball.position.y <= height && ball.linear_velocity.y <= 0.0f) return true;
        }
        return false;
    }
};

using ShotRefine = KZVECTOR4 (*)(const KZVECTOR4& miss);
KZVECTOR4 ShotMissAsIs(const KZVECTOR4& miss) { return miss; }
KZVECTOR4 ShotMissMirrored(const KZVECTOR4& miss) { return Vec(miss.x, miss.y, -miss.z); }

// The iteration the direct and bank solvers share: fly, measure the miss at
// the aim's height, move the solved target by it and solve again.
int32_t ShotRefineLaunch(PHYSICS_BODY* body, const KZVECTOR4& aim, KZVECTOR4 target, uint32_t angle, float spin_rate,
                         int32_t shot_index, int32_t iterations, bool bank, ShotRefine refine) {
    if (!Phy_SolveLaunchForAngle(body, target, angle)) return 0;
    PhysicsBody_SetState(body, PHYSICS_BODY_STATE{body->position, body->orientation, body->linear_velocity,
                                                  Phy_ShotSpin(body->linear_velocity, spin_rate, shot_index)});
    ShotFlight flight(*body);
    if (bank) flight.AddBankPlane(aim.z < 0.0f ? -1.0f : 1.0f);
    for (int32_t i = 0; i < iterations; ++i) {
        PHYSICS_BODY_STATE launch = body->GetState();
        ShotPlace(&flight.ball, launch);
        KZVECTOR4 before{};
        KZVECTOR4 after{};
        flight.FlyDownTo(aim.y, &before, &after);
        if (before.y < aim.y) {
            launch.linear_velocity.y *= 1.05f;
            ShotPlace(body, launch);
            continue;
        }
        const float f = after.y != before.y ? std::clamp((aim.y - before.y) / (after.y - before.y), 0.0f, 1.0f) : 0.0f;
        const KZVECTOR4 crossing = before + (after - before) * f;
        const KZVECTOR4 miss = refine(aim - crossing);
        const KZVECTOR4 old_velocity = launch.linear_velocity;
        ShotPlace(body, launch);
        target = target + miss;
        if (!Phy_SolveLaunchForAngle(body, target, angle)) return 0;
        PhysicsBody_SetState(body, PHYSICS_BODY_STATE{body->position, body->orientation, body->linear_velocity,
                                                      Phy_ShotSpin(body->linear_velocity, spin_rate, shot_index)});
        const KZVECTOR4 change = body->linear_velocity - old_velocity;
        if (LengthSquared3(aim - crossing) < 1.0f || LengthSquared3(change) < 0.01f) break;
    }
    return 1;
}

}  // namespace

void Phy_PlaceBankPlane(PHYSICS_BODY* plane, float side) {
    static const COLLISION_SHAPE plane_shape{COLLISION_SHAPE_PLANE, 0.0f, 0.0f, {}};
    static const COLLISION_DESCRIPTION plane_description{&plane_shape, Phy_GetBackboardCollision()->material};
    plane->collision = &plane_description;
    plane->position = Vec(0.0f, 0.0f, side * CourtGeometry_Get()->BoardFrontZ, 1.0f);
    // The plane's normal is its local y: a quarter turn about x makes it
    // face the court.
    const float half = (side > 0.0f ? -0.5f : 0.5f) * 1.5707963f;
    plane->SetOrientation(KZQUAT{std::sin(half), 0.0f, 0.0f, std::cos(half)});
}

KZVECTOR4 Phy_GetBodyAcceleration(PHYSICS_BODY* body) {
    AI_REF_PTR<PHYSICS_COMPUTE_FORCES> forces = Phy_CreateComputeForces();
    KZVECTOR4 force{};
    KZVECTOR4 torque{};
    forces->ComputeForces(body, &force, &torque);
    return force * body->GetInverseMass();
}

KZVECTOR4 Phy_ShotSpin(const KZVECTOR4& launch_velocity, float rate, int32_t shot_index) {
    if (shot_index == 6) return Vec(0.0f, rate, 0.0f);
    return Normalized3(Vec(-launch_velocity.z, 0.0f, launch_velocity.x)) * rate;
}

uint32_t Phy_GetShotLaunchAngle(const KZVECTOR4& ball_position, const KZVECTOR4& aim, int32_t shot_index, bool bank,
                                bool close) {
    float distance = ShotHorizontalDistance(ball_position, aim);
    const float height = ball_position.y - 304.8f;
    float angle;
    if (close) {
        angle = ShotTableAngle(kShotCloseTable, distance, height);
    } else if (bank) {
        if (std::fabs(ball_position.x) < 182.88f) {
            const float side = aim.z > 0.0f ? 1.0f : -1.0f;
            distance = std::min(distance, std::fabs(ball_position.z - side * CourtGeometry_Get()->BoardFrontZ));
        }
        angle = ShotTableAngle(kShotBankTable, distance, height);
    } else {
        angle = ShotTableAngle(kShotJumpTable, distance, height);
        // These bounds are as tuned (metres where the tables use cm): only
        // shots from within a few cm get the kind's offset.
        if (distance > 1.82f && distance < 9.14f) angle += kShotKindOffsets[std::clamp(shot_index, 0, 6)];
    }
    return static_cast<uint32_t>(std::lround((90.0f - angle) * 65536.0f / 360.0f)) & 0xFFFFu;
}

int32_t Phy_SolveLaunchForAngle(PHYSICS_BODY* body, const KZVECTOR4& aim, uint32_t angle) {
    // A horizontal launch would need an infinite weight on the height: no
    // finite flight, and NaN must not reach the ball.
    if (angle == 16384u) return 0;
    const float radians = static_cast<float>(angle) * (3.14159265f / 32768.0f);
    const float tau = std::sin(radians) / std::cos(radians);
    const KZVECTOR4 a = Phy_GetBodyAcceleration(body);
    const KZVECTOR4 d = aim - body->position;
    const KZVECTOR4 q = Vec(1.0f, -tau * tau, 1.0f);
    auto weighted = [&q](const KZVECTOR4& u, const KZVECTOR4& v) {
        return u.x * q.x * v.x + u.y * q.y * v.y + u.z * q.z * v.z;
    };
    const float qa = weighted(a, a);
    const float qb = 4.0f * weighted(d, a);
    const float qc = 4.0f * weighted(d, d);
    float best = -1.0f;
    if (qa == 0.0f) {
        if (qb == 0.0f) return 0;
        best = -qc / qb;
    } else {
        const float discriminant = qb * qb - 4.0f * qa * qc;
        if (discriminant > 0.0f) {
            const float root = std::sqrt(discriminant);
            const float q_term = qb >= 0.0f ? -(qb + root) * 0.5f : -(qb - root) * 0.5f;
            const float candidates[2] = {q_term / qa, q_term != 0.0f ? qc / q_term : -1.0f};
            for (float s : candidates) best = std::max(best, s);
        } else if (discriminant == 0.0f) {
            best = -qb / (2.0f * qa);
        } else {
            return 0;
        }
    }
    if (!(best > 0.0f) || !std::isfinite(best)) return 0;
    const float t = std::sqrt(best);
    const KZVECTOR4 v = d * (1.0f / t) - a * (t * 0.5f);
    if (!std::isfinite(Length3(v))) return 0;
    body->linear_velocity = Vec(v.x, v.y, v.z);
    body->linear_momentum = body->MomentumOf(body->linear_velocity);
    return 1;
}

int32_t Phy_SolveDirectShot(PHYSICS_BODY* body, const KZVECTOR4& aim, uint32_t angle, float spin_rate,
                            int32_t shot_index) {
    return ShotRefineLaunch(body, aim, aim, angle, spin_rate, shot_index, 4, false, ShotMissAsIs);
}

int32_t Phy_SolveBankShot(PHYSICS_BODY* body, const KZVECTOR4& aim, uint32_t angle, float spin_rate,
                          int32_t shot_index) {
    const float restitution = std::max(
        std::min(Phy_GetBackboardCollision()->material->Restitution(), Phy_GetBallCollision()->material->Restitution()),
        0.1f);
    const float side = aim.z < 0.0f ? -1.0f : 1.0f;
    const float face = side * CourtGeometry_Get()->BoardFrontZ;
    KZVECTOR4 image = aim;
    image.z = face + (face - aim.z) / restitution;
    return ShotRefineLaunch(body, aim, image, angle, spin_rate, shot_index, 16, true, ShotMissMirrored);
}

void Phy_FlyShot(SHOT_FLIGHT_RESULT* out, const PHYSICS_BODY& body, int32_t side) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float s = side < 0 ? -1.0f : 1.0f;
    PHYSICS_WORLD world;
    world.SetForceSource(Phy_CreateComputeForces().Get());
    world.SetCollisionFilter(Phy_CreateCollisionFilter().Get());
    PHYSICS_BODY floor;
    floor.collision = Phy_GetFloorCollision();
    PHYSICS_BODY board;
    board.collision = Phy_GetBackboardCollision();
    board.position = Vec(0.0f, PHY_BACKBOARD_CENTRE_HEIGHT, s * court->BoardMiddleZ, 1.0f);
    PHYSICS_BODY rim;
    rim.collision = Phy_GetRimCollision();
    rim.position = Vec(0.0f, PHY_RIM_CENTRE_HEIGHT, s * court->BasketZ, 1.0f);
    PHYSICS_BODY flight(body);
    flight.collision = Phy_GetBallCollision();
    world.AddBody(&floor);
    world.AddBody(&board);
    world.AddBody(&rim);
    world.AddBody(&flight);
    PHY_BALL_EVENT_LISTENER listener(&flight);
    listener.Subscribe();
    for (int step = 0; step < kShotMaxFlightSteps && listener.state == 3; ++step) world.Step(world.GetStepLength());
    out->state = listener.state;
    out->rim_contacts = listener.rim_contact_count;
    out->backboard_contacts = listener.backboard_contact_count;
    out->flags = listener.flags;
    listener.Unsubscribe();
    world.RemoveBody(&flight);
    world.RemoveBody(&rim);
    world.RemoveBody(&board);
    world.RemoveBody(&floor);
}

void Phy_SimulateShotOutcome(SHOT_LAUNCH* out, const PHYSICS_BODY& body, int32_t side) {
    SHOT_FLIGHT_RESULT flight{};
    Phy_FlyShot(&flight, body, side);
    out->state = body.GetState();
    out->make = flight.state == 9 ? 1 : 0;
    out->bank = flight.backboard_contacts > 0 ? 1 : 0;
}
