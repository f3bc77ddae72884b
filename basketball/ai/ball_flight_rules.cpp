#include "basketball/ai/ball_flight_rules.h"

#include <cmath>

#include "basketball/ai/ai_math.h"
#include "basketball/ai/physics_body.h"
#include "basketball/ai/physics_events.h"
#include "basketball/ai/physics_math.h"

namespace {

constexpr float kNetHorizontalSpeed = 370.0f;
constexpr float kNetFallSpeed = -800.0f;
constexpr float kNetRimHeight = 304.8f;
constexpr MATH_POINT kNetSpinDegrees[] = {{0.0f, 1440.0f}, {20.0f, 1080.0f}};
constexpr float kRingHorizontalSpeed = 152.4f;
constexpr float kRingFastFall = 365.76f;
constexpr float kRingFallScale = 0.9f;
constexpr float kRingSpinScale = 0.6f;
constexpr float kDegreesToRadians = 3.14159265f / 180.0f;

}  // namespace

void BallFlight_SlowInNet(PHYSICS_BODY* body) {
    const float mass = body->GetMass();
    KZVECTOR4& momentum = body->linear_momentum;
    const float horizontal = std::sqrt(momentum.x * momentum.x + momentum.z * momentum.z);
    if (horizontal > kNetHorizontalSpeed * mass) {
        const float scale = kNetHorizontalSpeed * mass / horizontal;
        momentum.x *= scale;
        momentum.z *= scale;
    }
    if (momentum.y < kNetFallSpeed * mass) momentum.y = kNetFallSpeed * mass;
    const float depth = kNetRimHeight - body->position.y;
    const float spin_limit =
        Math_LookupPiecewiseLinear(depth, kNetSpinDegrees, 2) * body->mass_properties.x * kDegreesToRadians;
    const float spin = Length3(body->angular_momentum);
    if (spin > spin_limit && spin > 0.0f) body->angular_momentum = body->angular_momentum * (spin_limit / spin);
    body->linear_velocity = momentum * body->GetInverseMass();
    body->angular_velocity = MatrixTimes(body->world_inverse_inertia, body->angular_momentum);
}

void BallFlight_SlowThroughRim(PHYSICS_BODY* body) {
    KZVECTOR4& v = body->linear_velocity;
    const float horizontal = std::sqrt(v.x * v.x + v.z * v.z);
    if (horizontal > kRingHorizontalSpeed) {
        v.x *= kRingHorizontalSpeed / horizontal;
        v.z *= kRingHorizontalSpeed / horizontal;
    }
    if (std::fabs(v.y) > kRingFastFall) v.y *= kRingFallScale;
    body->angular_velocity = body->angular_velocity * kRingSpinScale;
    body->linear_momentum = body->MomentumOf(body->linear_velocity);
    body->angular_momentum = body->AngularMomentumOf(body->angular_velocity);
}

float BallFlight_ImpulseLength(const PHYSICS_COLLISION_EVENT& event) {
    const PHYSICS_BODY* body = event.contact ? event.contact->first_body : nullptr;
    const float mass = body ? body->GetMass() : 0.0f;
    return Length3(event.after.linear_velocity - event.before.linear_velocity) * mass;
}

int32_t BallFlight_BodyKind(const PHYSICS_COLLISION_EVENT& event) {
    const void* part = event.contact ? event.contact->hit_part : nullptr;
    return part ? *static_cast<const int32_t*>(part) : 0;
}
