#include "basketball/ai/body_geometry.h"

#include <cmath>

#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/collision_data.h"

namespace {

constexpr float kGeometryTangentMargin = 15.24f;
constexpr float kGeometryTriangleEpsilon = 1.0e-6f;

KZVECTOR4 GeometrySub(const KZVECTOR4& a, const KZVECTOR4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }
float GeometryDot(const KZVECTOR4& a, const KZVECTOR4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
KZVECTOR4 GeometryCross(const KZVECTOR4& a, const KZVECTOR4& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

bool GeometryInside(float value, float low, float high) { return value >= low && value <= high; }

// Where the ray crosses the plane `axis` = `plane` within the length, and
// whether that point lies inside the box's other extents.
bool GeometryCrossesFace(const GEO_BOX& box, const GEO_RAY& ray, float length, bool ignore_height, int32_t axis,
                         float plane) {
    const float origin = axis == 0 ? ray.origin.x : ray.origin.z;
    const float direction = axis == 0 ? ray.direction.x : ray.direction.z;
    if (direction == 0.0f) return false;
    const float t = (plane - origin) / direction;
    if (t < 0.0f || t > length) return false;
    const float m = box.margin;
    const KZVECTOR4 at{ray.origin.x + ray.direction.x * t, ray.origin.y + ray.direction.y * t,
                       ray.origin.z + ray.direction.z * t, 1.0f};
    const bool other_flat = axis == 0 ? GeometryInside(at.z, box.minimum.z - m, box.maximum.z + m)
                                      : GeometryInside(at.x, box.minimum.x - m, box.maximum.x + m);
    const bool height = ignore_height || GeometryInside(at.y, box.minimum.y - m, box.maximum.y + m);
    return other_flat && height;
}

}  // namespace

bool Col_TangentHeadingFor(const KZVECTOR4& avoider, float avoider_radius, uint32_t avoider_heading,
                           const KZVECTOR4& obstacle, float obstacle_radius, uint32_t* heading) {
    const float r = obstacle_radius + avoider_radius;
    const float ex = obstacle.x - avoider.x;
    const float ez = obstacle.z - avoider.z;
    const float g = ex * ex + ez * ez;
    if (g < r * r) {
        *heading = 0;
        return true;
    }
    const float wide = r + kGeometryTangentMargin;
    if (g <= wide * wide) return false;
    const uint32_t toward = AI_HeadingOf(ex, ez);
    const float half_angle = std::asin(wide / std::sqrt(g)) * (65536.0f / 6.2831853f);
    const int16_t side = static_cast<int16_t>(static_cast<uint16_t>(avoider_heading - toward));
    const int32_t offset = static_cast<int32_t>(std::lround(half_angle));
    *heading = static_cast<uint32_t>(static_cast<int32_t>(toward) + (side < 1 ? -offset : offset)) & 0xFFFFu;
    return true;
}

bool Col_GetTangentHeading(AI_QBL_ACTOR* avoider, AI_QBL_ACTOR* obstacle, uint32_t* heading) {
    if (!avoider || !obstacle || !heading) return false;
    return Col_TangentHeadingFor(avoider->position, Col_GetActorRadius(avoider), static_cast<uint32_t>(avoider->direction),
                                 obstacle->position, Col_GetActorRadius(obstacle), heading);
}

bool Geo_SegmentHitsBox(const GEO_BOX& box, const GEO_RAY& ray, float length, bool ignore_height) {
    const float m = box.margin;
    const KZVECTOR4 end{ray.origin.x + ray.direction.x * length, ray.origin.y + ray.direction.y * length,
                        ray.origin.z + ray.direction.z * length, 1.0f};
    const bool end_inside = GeometryInside(end.x, box.minimum.x - m, box.maximum.x + m) &&
                            GeometryInside(end.z, box.minimum.z - m, box.maximum.z + m) &&
                            (ignore_height || GeometryInside(end.y, box.minimum.y - m, box.maximum.y + m));
    if (end_inside) return true;
    return GeometryCrossesFace(box, ray, length, ignore_height, 0, box.minimum.x - m) ||
           GeometryCrossesFace(box, ray, length, ignore_height, 0, box.maximum.x + m) ||
           GeometryCrossesFace(box, ray, length, ignore_height, 2, box.minimum.z - m) ||
           GeometryCrossesFace(box, ray, length, ignore_height, 2, box.maximum.z + m);
}

bool Geo_RayHitsTriangle(const GEO_TRIANGLE& triangle, const GEO_RAY& ray, GEO_HIT* hit) {
    const KZVECTOR4 edge1 = GeometrySub(triangle.corners[1], triangle.corners[0]);
    const KZVECTOR4 edge2 = GeometrySub(triangle.corners[2], triangle.corners[0]);
    const KZVECTOR4 p = GeometryCross(ray.direction, edge2);
    float det = GeometryDot(edge1, p);
    if (std::fabs(det) < kGeometryTriangleEpsilon) return false;
    if (det < 0.0f && !(triangle.flags & GEO_TRIANGLE_TWO_SIDED)) return false;
    // Work with a positive determinant so the barycentric bounds read the same.
    const float sign = det < 0.0f ? -1.0f : 1.0f;
    det *= sign;
    const KZVECTOR4 s = GeometrySub(ray.origin, triangle.corners[0]);
    const float u = GeometryDot(s, p) * sign;
    if (u < 0.0f || u > det) return false;
    const KZVECTOR4 q = GeometryCross(s, edge1);
    const float v = GeometryDot(ray.direction, q) * sign;
    if (v < 0.0f || u + v > det) return false;
    const float distance = GeometryDot(edge2, q) * sign / det;
    if (distance < 0.0f || distance >= hit->distance) return false;
    if (triangle.flags & GEO_TRIANGLE_ANSWER_ONLY) return true;
    hit->distance = distance;
    hit->point = {ray.origin.x + ray.direction.x * distance, ray.origin.y + ray.direction.y * distance,
                  ray.origin.z + ray.direction.z * distance, 1.0f};
    KZVECTOR4 normal = GeometryCross(edge1, edge2);
    const float length = std::sqrt(GeometryDot(normal, normal));
    if (length > 0.0f) normal = {normal.x / length, normal.y / length, normal.z / length, 0.0f};
    hit->normal = normal;
    return true;
}
