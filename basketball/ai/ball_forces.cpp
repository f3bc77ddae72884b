#include "basketball/ai/ball_forces.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/ai_report.h"

namespace {

constexpr MATH_POINT kRadialNet[] = {{0.0f, 0.0f}, {11.8f, 0.5f}, {21.14f, 1.0f}, {30.48f, 0.5f}};
constexpr MATH_POINT kVerticalNet[] = {{200.0f, 7.5f}, {350.0f, 15.0f}, {500.0f, 7.5f}};
constexpr float kRadialGain = 10.0f;

}  // namespace

void PHY_COMPUTE_FORCES::ComputeForces(PHYSICS_BODY* body, KZVECTOR4* force, KZVECTOR4* torque) {
    *force = Vec(0.0f, -PHY_GRAVITY * body->GetMass(), 0.0f, 0.0f);
    *torque = Vec(0, 0, 0, 0);
    // Only the live ball feels the net: flight bodies are plain bodies.
    AI_BALL* ball = AiBall_FromBody(body);
    if (!ball || ball->state != AIBALL_STATE_IN_NET) return;
    const KZVECTOR4& p = body->position;
    const float side = p.z >= 0.0f ? 1.0f : -1.0f;
    const float basket_z = std::fabs(CourtGeometry_Get()->BasketZ);
    *force = *force + PhyForces_NetForce(-p.x, PHY_RIM_HEIGHT - p.y, side * basket_z - p.z, body->linear_velocity);
}

KZVECTOR4 PhyForces_NetForce(float dx, float depth, float dz, const KZVECTOR4& velocity) {
    const float d = std::max(std::sqrt(dx * dx + dz * dz), 0.001f);
    const KZVECTOR4 toward_axis = Vec(dx / d, 0.0f, dz / d);
    const float radial = Math_LookupPiecewiseLinear(std::max(depth, 0.0f), kRadialNet, 4);
    const float vertical = Math_LookupPiecewiseLinear(std::fabs(velocity.y), kVerticalNet, 3);
    KZVECTOR4 force = toward_axis * (-kRadialGain * radial * Dot3(velocity, toward_axis));
    force.y += -vertical * velocity.y;
    force.w = 0.0f;
    return force;
}

int32_t PHY_COLLISION_FILTER::ShouldCollide(PHYSICS_BODY* a, PHYSICS_BODY* b) {
    AI_BALL* ball = AiBall_FromBody(a);
    PHYSICS_BODY* other = b;
    if (!ball) {
        ball = AiBall_FromBody(b);
        other = a;
    }
    if (!ball) return 1;
    const PHYSICS_MATERIAL* material = Phy_GetBodyMaterial(other);
    if (!material) return 1;
    if (material->name == PHY_MATERIAL_ACTORS) return ball->may_hit_actors ? 1 : 0;
    if (material->name == PHY_MATERIAL_BACKBOARD) return ball->backboard_ignore_count > 0 ? 0 : 1;
    return 1;
}

AI_REF_PTR<PHYSICS_COMPUTE_FORCES> Phy_CreateComputeForces() {
    PHY_COMPUTE_FORCES* forces = AI_New<PHY_COMPUTE_FORCES>();
    if (!forces) AI_Report(u"The force source could not be made: the AI heap has no room");
    return AI_REF_PTR<PHYSICS_COMPUTE_FORCES>(forces);
}

AI_REF_PTR<PHYSICS_COLLISION_FILTER> Phy_CreateCollisionFilter() {
    PHY_COLLISION_FILTER* filter = AI_New<PHY_COLLISION_FILTER>();
    if (!filter) AI_Report(u"The collision filter could not be made: the AI heap has no room");
    return AI_REF_PTR<PHYSICS_COLLISION_FILTER>(filter);
}
