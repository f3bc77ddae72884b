// Swept sphere tests: a sphere whose centre moves along a straight segment
// (start c0, displacement d) against a plane, another sphere, a torus and a
// box. Each answers the fractions of the segment at which the sphere
// touches, or one contact at fraction 0 with a depth when it already
// overlaps. Fractions are not clamped: the contact cache rejects the ones
// outside the step.
#pragma once

#include <cstdint>

#include "basketball/ai/physics_math.h"

struct PHY_SPHERE_CONTACT {
    KZVECTOR4 point;
    KZVECTOR4 normal;
    float time;
    float depth;
};

int32_t Phy_SpherePlaneContact(const KZVECTOR4& centre, const KZVECTOR4& displacement, float radius,
                               const KZVECTOR4& plane_point, const KZVECTOR4& plane_normal, PHY_SPHERE_CONTACT* out);
// Second sphere fixed at other_centre; entry and exit are both reported.
int32_t Phy_SphereSphereContacts(const KZVECTOR4& centre, const KZVECTOR4& displacement, float radius,
                                 const KZVECTOR4& other_centre, float other_radius, PHY_SPHERE_CONTACT out[2]);
int32_t Phy_SphereTorusContacts(const KZVECTOR4& centre, const KZVECTOR4& displacement, float radius,
                                const KZVECTOR4& torus_centre, const KZVECTOR4& axis, float tube_radius,
                                float ring_radius, PHY_SPHERE_CONTACT out[4]);
// In the box's own frame: the box spans [box_min, box_max].
int32_t Phy_SphereBoxContacts(const KZVECTOR4& centre, const KZVECTOR4& displacement, float radius,
                              const KZVECTOR4& box_min, const KZVECTOR4& box_max, PHY_SPHERE_CONTACT out[2]);
