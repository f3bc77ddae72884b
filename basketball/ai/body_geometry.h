// Geometric tests of the action-support code: the heading that takes an
// actor past another's body, a ray (or a swept segment) against a widened
// box, a triangle and a floor edge.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;

// The heading past the obstacle's body on the side the avoider already
// turns to: true with the heading, or true with heading 0 when the bodies
// overlap; false inside the 15.24 cm margin around the obstacle.
bool Col_GetTangentHeading(AI_QBL_ACTOR* avoider, AI_QBL_ACTOR* obstacle, uint32_t* heading);
// The same from positions, radii and the avoider's current heading.
bool Col_TangentHeadingFor(const KZVECTOR4& avoider, float avoider_radius, uint32_t avoider_heading,
                           const KZVECTOR4& obstacle, float obstacle_radius, uint32_t* heading);

struct GEO_BOX {
    KZVECTOR4 minimum;
    KZVECTOR4 maximum;
    float margin;
};
struct GEO_RAY {
    KZVECTOR4 origin;
    KZVECTOR4 direction;
};
// The ray's end (origin + length x direction) lies in the box widened by
// its margin, or the ray crosses an x or z face of it within the length at
// a point inside the other extents (the height left out when asked).
bool Geo_SegmentHitsBox(const GEO_BOX& box, const GEO_RAY& ray, float length, bool ignore_height);

// Triangle flags: 0x1 only answer (the hit is left alone), 0x2 two-sided.
constexpr uint32_t GEO_TRIANGLE_ANSWER_ONLY = 0x1;
constexpr uint32_t GEO_TRIANGLE_TWO_SIDED = 0x2;
struct GEO_TRIANGLE {
    KZVECTOR4 corners[3];
    uint32_t flags;
};
struct GEO_HIT {
    float distance;  // in: the nearest accepted so far
    KZVECTOR4 point;
    KZVECTOR4 normal;
};
// A hit nearer than the stored one; back faces only for two-sided
// triangles, nothing for a ray in the triangle's plane.
bool Geo_RayHitsTriangle(const GEO_TRIANGLE& triangle, const GEO_RAY& ray, GEO_HIT* hit);
