#include "basketball/ai/ball_kinematics.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/physics_body.h"
#include "basketball/ai/physics_math.h"
#include "basketball/ai/physics_shapes.h"
#include "basketball/ai/world_start.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/math/kzmatrix.h"
#include "kzlibrary/math/kzquat.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr float kBallKinRadius = 11.92548f;
constexpr float kBallKinAngleToRadians = 3.14159265f / 32768.0f;

struct BallKinDeflectionTerms {
    float spin_loss;
    float push_gain;
    float damping;
};
constexpr BallKinDeflectionTerms kBallKinDeflectionTable[6] = {
    {0.05f, 0.75f, 0.18f}, {0.05f, 0.75f, 0.18f}, {0.15f, 0.75f, 0.25f},
    {0.1f, 0.75f, 0.2f},   {0.05f, 0.75f, 0.18f}, {0.05f, 0.75f, 0.18f},
};

struct BallKinRimTarget {
    uint32_t name;
    float speed;
    float height;
    int32_t angle_min;
    int32_t angle_max;
};
constexpr BallKinRimTarget kBallKinRimTargets[6] = {
    {0, 0, 3, 0, 5461},        {0, 600, 2, 1820, 3641},  {0, 900, 10, 0, 5461},
    {0, 700, 5, 32768, 32768}, {0, 0, 10, 16384, 21845}, {0, 900, 30, 0, 3641},
};

const BALL_CONTACT_MATERIAL kBallKinPredictorFloor{0.8f, 0.9f, 0.02f, 0.5f, 1.25f, 0.79f};

float BallKinClamp(float value, float low, float high) { return std::min(std::max(value, low), high); }

KZVECTOR4 BallKinBasketCentre(int32_t offense_direction) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    return Vec(0.0f, PHY_RIM_CENTRE_HEIGHT, static_cast<float>(offense_direction) * court->BasketZ);
}

// Velocity and momentum together, so the two never disagree.
void BallKinSetVelocity(PHYSICS_BODY* body, const KZVECTOR4& velocity) {
    body->linear_velocity = velocity;
    body->linear_momentum = velocity * body->GetMass();
}

void BallKinSetSpin(PHYSICS_BODY* body, const KZVECTOR4& spin) {
    body->angular_velocity = spin;
    body->angular_momentum = MatrixTimes(body->world_inertia, spin);
}

// Uniform over the sphere: height uniform in [-1, 1], azimuth uniform.
KZVECTOR4 BallKinRandomDirection() {
    const float y = Ball_RandomUnit() * 2.0f - 1.0f;
    const float azimuth = Ball_RandomUnit() * 6.2831853f;
    const float ring = std::sqrt(std::max(0.0f, 1.0f - y * y));
    return Vec(ring * std::cos(azimuth), y, ring * std::sin(azimuth));
}

float BallKinHorizontalDistance(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

void BallKinCopyState(PHYSICS_BODY_STATE* out, const PHYSICS_BODY& source) { *out = source.GetState(); }

}  // namespace

uint32_t Ball_RandomWord() { return static_cast<uint32_t>(KZRandom_Next(AI_GetRandom())); }
float Ball_RandomUnit() { return KZRandom_ToUnitFloat(KZRandom_Next(AI_GetRandom())); }

const BALL_CONTACT_MATERIAL& Ball_GetPredictorFloorMaterial() { return kBallKinPredictorFloor; }

void Ball_Advance(PHYSICS_BODY* body, const PHYSICS_BODY& source, float dt, bool keep_orientation, bool gravity) {
    if (body != &source) *body = source;
    if (dt == 0.0f) return;
    body->position = body->position + body->linear_velocity * dt;
    if (gravity) {
        body->position.y -= 0.5f * BALL_GRAVITY * dt * dt;
        body->linear_momentum.y -= BALL_GRAVITY * dt * body->GetMass();
    }
    body->linear_velocity = body->linear_momentum * body->GetInverseMass();
    if (!keep_orientation) body->SetOrientation(KZQuat_Integrate(body->orientation, body->angular_velocity, dt));
}

void Ball_AdvanceWithGravity(PHYSICS_BODY* body, const PHYSICS_BODY& source, float dt, bool keep_orientation) {
    Ball_Advance(body, source, dt, keep_orientation, true);
}

float Ball_SpeedFromDrop(float height) { return std::sqrt(2.0f * BALL_GRAVITY * height); }

void Ball_SetFlightState(PHYSICS_BODY* body, const PHYSICS_BODY& source, const KZVECTOR4& position,
                         const KZVECTOR4& velocity, const KZVECTOR4& angular_velocity,
                         const BALL_DEFLECTION_REQUEST& request) {
    Ball_AdvanceWithGravity(body, source, request.time_step, false);
    body->position = position;
    BallKinSetVelocity(body, velocity);
    BallKinSetSpin(body, angular_velocity);
    Ball_Advance(body, *body, 0.0f, false, true);
}

namespace {

// Step 2 of a deflection: the surface bounce and the pusher's shove.
KZVECTOR4 BallKinDeflectedVelocity(const KZVECTOR4& v, const BALL_DEFLECTION_REQUEST& request,
                                   const BallKinDeflectionTerms& terms) {
    const float g = Length3(v);
    KZVECTOR4 h = v;
    if (g > 0.0f) {
        const float k = 1.0f - terms.damping;
        const float t = Dot3(request.normal, v);
        const float u = -Dot3(request.push_direction, v);
        const float term = t <= 0.0f ? -t : u;
        if ((t < 0.0f || u > 0.0f) && term != 0.0f) {
            h = v + request.normal * ((2.0f - terms.spin_loss) * term);
            h = h - h * (std::sin(1.5707963f * u / g) * k);
        } else {
            h = v * (k * k) + request.normal * (g * terms.damping);
        }
    }
    const KZVECTOR4& w = request.pusher_velocity;
    const float pusher_speed = Length3(w);
    const float along = Dot3(w, request.push_direction);
    if (pusher_speed > 0.0f && along > 0.0f) {
        h = h + w * (along * terms.push_gain / pusher_speed);
        const float limit = std::max(g, pusher_speed);
        const float length = Length3(h);
        if (length > limit) h = h * (limit / length);
    }
    return h;
}

}  // namespace

void Ball_Deflect(PHYSICS_BODY* body, const PHYSICS_BODY& source, const BALL_DEFLECTION_REQUEST& request) {
    Ball_AdvanceWithGravity(body, source, request.time_step, false);
    body->position = request.position;
    const int32_t kind = std::clamp(request.kind, 0, 5);
    const KZVECTOR4 v = body->linear_velocity;
    KZVECTOR4 h = BallKinDeflectedVelocity(v, request, kBallKinDeflectionTable[kind]);

    const float spin_speed = Ball_RandomUnit() * 12.566371f;
    BallKinSetSpin(body, BallKinRandomDirection() * spin_speed);

    // A hand never makes the ball much faster than it came: an absurd result
    // (or NaN from a degenerate request) keeps the incoming velocity.
    const float g = Length3(v);
    const float length = Length3(h);
    if ((length > 1219.2f && length >= 2.0f * g) || std::isnan(length)) h = v;
    h.y = v.y + std::min(h.y - v.y, 400.0f);
    h.y = std::min(h.y, 500.0f);
    BallKinSetVelocity(body, h);
    Ball_Advance(body, *body, 0.0f, false, true);
}

void Ball_RandomiseVelocity(PHYSICS_BODY* body, float maximum_speed, float minimum_speed) {
    const float maximum = maximum_speed > 0.0f ? maximum_speed : 365.76f;
    const float minimum = minimum_speed > 0.0f ? minimum_speed : 243.84f;
    const KZVECTOR4 v = body->linear_velocity;
    const float speed = Length3(v);
    const float curve = BallKinClamp(2.0f + (speed - 457.2f) * (1.1f - 2.0f) / (1219.2f - 457.2f), 1.1f, 2.0f);
    const float target = std::max(minimum, speed * curve);
    KZVECTOR4 scaled = v;
    scaled.x *= 0.75f + 0.35f * Ball_RandomUnit();
    scaled.y *= 0.75f + 0.35f * Ball_RandomUnit();
    scaled.z *= 0.75f + 0.35f * Ball_RandomUnit();
    BallKinSetVelocity(body, Normalized3(scaled) * std::min(maximum, target));
}

void Ball_ApplyContactFriction(PHYSICS_BODY* body, const KZVECTOR4& normal, float normal_impulse,
                               const BALL_CONTACT_MATERIAL& material) {
    const KZVECTOR4 r = normal * -kBallKinRadius;
    const float budget = normal_impulse * material.friction;
    const KZVECTOR4 c = body->linear_velocity + Cross3(body->angular_velocity, r) * material.spin_transfer;
    const KZVECTOR4 tangential = c - normal * Dot3(normal, c);

    // Effective mass K = 1/m I - [r] I^-1 [r]; the impulse J = -K^-1 c_t.
    const KZMATRIX& inverse_inertia = body->world_inverse_inertia;
    KZMATRIX k = MatrixIdentity();
    for (int column = 0; column < 3; ++column) {
        KZVECTOR4 axis = Vec(column == 0, column == 1, column == 2);
        const KZVECTOR4 response = Cross3(MatrixTimes(inverse_inertia, Cross3(axis, r)), r);
        for (int row = 0; row < 3; ++row) {
            const float lane = row == 0 ? response.x : row == 1 ? response.y : response.z;
            k.m[row][column] = (row == column ? body->GetInverseMass() : 0.0f) - lane;
        }
    }
    KZMATRIX k_inverse{};
    if (!KZMatrix_Invert3x3(&k_inverse, k)) return;
    KZVECTOR4 impulse = MatrixTimes(k_inverse, tangential) * -1.0f;
    impulse = impulse - normal * Dot3(normal, impulse);
    const float impulse_length = Length3(impulse);
    if (impulse_length > budget) impulse = impulse_length > 0.0f ? impulse * (budget / impulse_length) : impulse;

    body->linear_momentum = body->linear_momentum + impulse;
    body->linear_velocity = body->linear_momentum * body->GetInverseMass();
    body->angular_momentum = body->angular_momentum + Cross3(r, impulse);

    const float remaining = budget - std::min(budget, Length3(impulse));
    if (remaining > 0.0f) {
        const float limit = material.rolling * kBallKinRadius * remaining;
        const float along = Dot3(body->angular_momentum, normal);
        const float reduced = along > 0.0f ? std::max(0.0f, along - limit) : std::min(0.0f, along + limit);
        body->angular_momentum = body->angular_momentum + normal * (reduced - along);
    }
    body->angular_velocity = MatrixTimes(body->world_inverse_inertia, body->angular_momentum);
}

float Ball_ClampToRimRadius(PHYSICS_BODY_STATE* state, int32_t offense_direction) {
    const KZVECTOR4 centre = BallKinBasketCentre(offense_direction);
    const float distance = BallKinHorizontalDistance(state->position, centre);
    if (distance <= BALL_RIM_CLAMP_RADIUS) return distance;
    const float keep = BALL_RIM_CLAMP_RADIUS / distance;
    state->position.x = centre.x + (state->position.x - centre.x) * keep;
    state->position.z = centre.z + (state->position.z - centre.z) * keep;
    return BALL_RIM_CLAMP_RADIUS;
}

namespace {

int32_t BallKinAngleOf(float radians) { return static_cast<int32_t>(std::lround(radians / kBallKinAngleToRadians)); }

// The 16-bit angle of the line from the rim tube that grazes the ball.
int32_t BallKinTangentAngle(float across, float up, bool inner) {
    const float reach = std::sqrt(across * across + up * up);
    const float grazing = BallKinAngleOf(std::asin(BallKinClamp(12.56048f / std::max(reach, 1e-6f), -1.0f, 1.0f)));
    const int32_t heading = static_cast<int32_t>(AI_HeadingOf(across, up) & 0xFFFFu);
    const int32_t signed_heading = heading >= 32768 ? heading - 65536 : heading;
    return inner ? signed_heading + static_cast<int32_t>(grazing) : signed_heading - static_cast<int32_t>(grazing);
}

}  // namespace

void Ball_LaunchOffRim(PHYSICS_BODY_STATE* out, const PHYSICS_BODY& source, int32_t offense_direction,
                       float* energy_out) {
    BallKinCopyState(out, source);
    const float r = Ball_ClampToRimRadius(out, offense_direction);
    const float height = out->position.y - 304.16498f;
    int32_t t = BallKinTangentAngle(r - 23.495f, height, true);
    const int32_t u = BallKinTangentAngle(r + 23.495f, height, false);
    if (t < u) {
        const float first = t + Ball_RandomUnit() * static_cast<float>(u - t);
        const float second = t + Ball_RandomUnit() * static_cast<float>(u - t);
        t = static_cast<int32_t>((first + second) * 0.5f);
    }
    const KZVECTOR4& v = out->linear_velocity;
    const float a = BallKinClamp((Length3(v) - 250.0f) * 0.0016666667f, 0.0f, 1.0f);
    const int32_t b = static_cast<int16_t>(static_cast<uint16_t>(16384 - t));
    const float b_degrees = static_cast<float>(b) * 360.0f / 65536.0f;
    const float c = BallKinClamp((b_degrees - 20.0f) * 0.03f + 0.25f, 0.25f, 1.0f);
    const float d = BallKinClamp(c * (v.y > 0.0f ? 0.5f : 1.0f) * a, 0.0f, 1.0f);
    const float e = BallKinClamp(300.0f + 700.0f * d, 300.0f, 1000.0f);
    const KZVECTOR4 centre = BallKinBasketCentre(offense_direction);
    const float g = static_cast<float>(AI_HeadingOf(centre.x - out->position.x, centre.z - out->position.z)) *
                    kBallKinAngleToRadians;
    const float b_radians = static_cast<float>(b) * kBallKinAngleToRadians;
    out->linear_velocity =
        Vec(std::sin(g) * std::cos(b_radians) * e, -std::sin(b_radians) * e, std::cos(g) * std::cos(b_radians) * e);
    if (energy_out != nullptr) *energy_out = d;
}

void Ball_LaunchTowardRim(PHYSICS_BODY_STATE* out, const PHYSICS_BODY& source, const AI_ACTOR* actor,
                          int32_t offense_direction) {
    (void)actor;
    BallKinCopyState(out, source);
    Ball_ClampToRimRadius(out, offense_direction);
    const BallKinRimTarget& row = kBallKinRimTargets[Ball_RandomWord() % 6u];
    const KZVECTOR4 centre = BallKinBasketCentre(offense_direction);
    const float toward = static_cast<float>(AI_HeadingOf(centre.x - out->position.x, centre.z - out->position.z));
    const float spread =
        static_cast<float>(row.angle_min) + Ball_RandomUnit() * static_cast<float>(row.angle_max - row.angle_min);
    const float sign = (Ball_RandomWord() & 1u) != 0 ? -1.0f : 1.0f;
    const float angle = (toward + sign * spread) * kBallKinAngleToRadians;
    const KZVECTOR4 target = Vec(centre.x + BALL_RIM_CLAMP_RADIUS * std::sin(angle), 304.8f + row.height,
                                 centre.z + BALL_RIM_CLAMP_RADIUS * std::cos(angle));
    const float speed = row.speed > 0.0f ? row.speed : 700.0f;
    out->linear_velocity = Normalized3(target - out->position) * speed;
}

void Ball_BeginFlight(AI_BALL* ball, int32_t made, bool bank_shot) {
    ball->flags = (ball->flags & ~BALL_FLIGHT_CLEARED_FLAGS) | BALL_FLAG_RISING;
    if (bank_shot) ball->flags |= BALL_FLAG_BANK_SHOT;
    ball->floor_bounce_count = 0;
    ball->backboard_contact_count = 0;
    ball->rim_contact_count = 0;
    ball->actor_contact_count = 0;
    ball->made = made;
}

// The ball at a contact with a surface of normal n, from the state before the
// step: moved to the contact point and, unless already leaving, bounced.
void PHYSICS_BODY::Bounce(const PHYSICS_BODY& before, float a, float b, float c, const KZVECTOR4& n,
                          const BALL_CONTACT_MATERIAL& material, bool always_damp) {
    const KZVECTOR4 contact = before.position + (position - before.position) * b;
    Ball_AdvanceWithGravity(this, before, a, false);
    position = contact + n * 0.005f;
    float vn = Dot3(linear_velocity, n);
    if (vn > 0.0f) return;
    vn = std::min(vn, -c * material.approach_scale);
    const float impulse = -(material.restitution + 1.0f) * vn * GetMass();
    linear_momentum = linear_momentum + n * impulse;
    linear_velocity = linear_momentum * GetInverseMass();
    const float leaving = Dot3(linear_velocity, n);
    if ((always_damp || leaving <= 5.0f) && n.y >= 0.8660254f) {
        const float hop = 2.0f * leaving * n.y / BALL_GRAVITY;
        const float damping = std::min(1.0f + 0.2f * leaving, 2.0f);
        linear_momentum = linear_momentum + (linear_velocity - n * leaving) * (-0.1f * hop / damping);
        linear_velocity = linear_momentum * GetInverseMass();
    }
    Ball_ApplyContactFriction(this, n, impulse, material);
}
