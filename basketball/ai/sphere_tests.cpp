#include "basketball/ai/sphere_tests.h"

#include "basketball/ai/ai_math.h"

#include <algorithm>
#include <cmath>

namespace {

KZVECTOR4 Along(const KZVECTOR4& c0, const KZVECTOR4& d, float t) { return c0 + d * t; }

// Roots of |c0 + t d - b|^2 = R^2.
int32_t SphereRoots(const KZVECTOR4& c0, const KZVECTOR4& d, const KZVECTOR4& b, float reach, double roots[2]) {
    const KZVECTOR4 offset = c0 - b;
    return Math_SolveQuadraticDouble(Dot3(d, d), 2.0 * Dot3(d, offset), Dot3(offset, offset) - double(reach) * reach,
                                     roots);
}

int32_t ClassifyAxis(float value, float lo, float hi) { return value < lo ? -1 : (value > hi ? 1 : 0); }

float Lane(const KZVECTOR4& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }
void SetLane(KZVECTOR4* v, int axis, float value) {
    if (axis == 0)
        v->x = value;
    else if (axis == 1)
        v->y = value;
    else
        v->z = value;
}

struct BOX_REGION {
    int32_t side[3];
    int32_t outside;
    bool operator==(const BOX_REGION& o) const {
        return side[0] == o.side[0] && side[1] == o.side[1] && side[2] == o.side[2];
    }
};

BOX_REGION Classify(const KZVECTOR4& p, const KZVECTOR4& lo, const KZVECTOR4& hi) {
    BOX_REGION region{};
    for (int axis = 0; axis < 3; ++axis) {
        region.side[axis] = ClassifyAxis(Lane(p, axis), Lane(lo, axis), Lane(hi, axis));
        if (region.side[axis] != 0) ++region.outside;
    }
    return region;
}

// The corner (or edge point) of the box on the given sides; lanes of inside
// axes take the point's own value.
KZVECTOR4 RegionAnchor(const BOX_REGION& region, const KZVECTOR4& p, const KZVECTOR4& lo, const KZVECTOR4& hi) {
    KZVECTOR4 anchor = p;
    for (int axis = 0; axis < 3; ++axis) {
        if (region.side[axis] < 0) SetLane(&anchor, axis, Lane(lo, axis));
        if (region.side[axis] > 0) SetLane(&anchor, axis, Lane(hi, axis));
    }
    return anchor;
}

struct BOX_SWEEP {
    const KZVECTOR4& c0;
    const KZVECTOR4& d;
    float r;
    const KZVECTOR4& lo;
    const KZVECTOR4& hi;
    PHY_SPHERE_CONTACT* out;
    int32_t count;

    void Add(float t, const KZVECTOR4& normal) {
        if (count >= 2) return;
        const KZVECTOR4 centre = Along(c0, d, t);
        out[count++] = PHY_SPHERE_CONTACT{centre - normal * r, normal, t, 0.0f};
    }

    // The cylinder of radius r around the edge of the region (its one inside axis).
    void Edge(const BOX_REGION& region) {
        int axis = 0;
        while (axis < 3 && region.side[axis] != 0) ++axis;
        KZVECTOR4 c0p = c0, dp = d;
        SetLane(&c0p, axis, 0.0f);
        SetLane(&dp, axis, 0.0f);
        KZVECTOR4 anchor = RegionAnchor(region, c0, lo, hi);
        SetLane(&anchor, axis, 0.0f);
        double roots[2];
        const int32_t n = SphereRoots(c0p, dp, anchor, r, roots);
        for (int32_t i = 0; i < n; ++i) {
            const float t = static_cast<float>(roots[i]);
            const KZVECTOR4 centre = Along(c0, d, t);
            if (!(Classify(centre, lo, hi) == region)) continue;
            KZVECTOR4 radial = centre - RegionAnchor(region, centre, lo, hi);
            Add(t, Normalized3(radial));
        }
    }

    void Corner(const BOX_REGION& region) {
        const KZVECTOR4 corner = RegionAnchor(region, c0, lo, hi);
        double roots[2];
        const int32_t n = SphereRoots(c0, d, corner, r, roots);
        for (int32_t i = 0; i < n; ++i) {
            const float t = static_cast<float>(roots[i]);
            const KZVECTOR4 centre = Along(c0, d, t);
            const KZVECTOR4 normal = Normalized3(centre - corner);
            if (Dot3(normal, d) > 0.0f) continue;
            const BOX_REGION at = Classify(centre, lo, hi);
            if (at == region) {
                Add(t, normal);
            } else if (at.outside == 2) {
                Edge(at);
            }
        }
    }
};

}  // namespace

int32_t Phy_SpherePlaneContact(const KZVECTOR4& c0, const KZVECTOR4& d, float r, const KZVECTOR4& q, const KZVECTOR4& n,
                               PHY_SPHERE_CONTACT* out) {
    const float s = Dot3(c0 - q, n);
    if (s < r) {
        *out = PHY_SPHERE_CONTACT{c0 - n * s, n, 0.0f, r - s};
        return 1;
    }
    const float approach = Dot3(n, d);
    if (approach == 0.0f) return 0;
    const float t = (r - s) / approach;
    *out = PHY_SPHERE_CONTACT{Along(c0, d, t) - n * r, n, t, 0.0f};
    return 1;
}

int32_t Phy_SphereSphereContacts(const KZVECTOR4& c0, const KZVECTOR4& d, float r, const KZVECTOR4& b, float rb,
                                 PHY_SPHERE_CONTACT out[2]) {
    const float reach = r + rb;
    const KZVECTOR4 offset = c0 - b;
    const float distance_squared = LengthSquared3(offset);
    if (distance_squared <= reach * reach) {
        const KZVECTOR4 normal = Normalized3(offset);
        const float depth = LengthSquared3(normal) > 0.0f ? reach - std::sqrt(distance_squared) : 0.0f;
        out[0] = PHY_SPHERE_CONTACT{b + normal * rb, normal, 0.0f, depth};
        return 1;
    }
    double roots[2];
    const int32_t n = SphereRoots(c0, d, b, reach, roots);
    for (int32_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(roots[i]);
        const KZVECTOR4 centre = Along(c0, d, t);
        const KZVECTOR4 normal = Normalized3(centre - b);
        out[i] = PHY_SPHERE_CONTACT{centre - normal * r, normal, t, 0.0f};
    }
    return n;
}

int32_t Phy_SphereTorusContacts(const KZVECTOR4& c0, const KZVECTOR4& d, float r, const KZVECTOR4& q,
                                const KZVECTOR4& axis, float a, float b, PHY_SPHERE_CONTACT out[4]) {
    auto nearest_ring_point = [&](const KZVECTOR4& p) {
        const KZVECTOR4 offset = p - q;
        KZVECTOR4 planar = offset - axis * Dot3(offset, axis);
        if (LengthSquared3(planar) == 0.0f) {
            // On the axis every ring point is nearest: take one perpendicular.
            planar = std::fabs(axis.x) < 0.9f ? Cross3(axis, Vec(1, 0, 0)) : Cross3(axis, Vec(0, 0, 1));
        }
        return q + Normalized3(planar) * b;
    };
    const KZVECTOR4 e = nearest_ring_point(c0);
    const KZVECTOR4 surface = e + Normalized3(c0 - e) * a;
    const float gap = Length3(c0 - surface);
    if (gap <= r) {
        out[0] = PHY_SPHERE_CONTACT{surface, Normalized3(c0 - surface), 0.0f, r - gap};
        return 1;
    }
    double bounding[2];
    if (SphereRoots(c0, d, q, a + b + r, bounding) == 0) return 0;

    // (|p|^2 + R^2 - A^2)^2 = 4 R^2 (|p|^2 - (p.n)^2) with p = o + t d, the
    // tube grown by the sphere's radius.
    const KZVECTOR4 o = c0 - q;
    const double A = Dot3(d, d), B = 2.0 * Dot3(o, d), C = Dot3(o, o);
    const double s0 = Dot3(o, axis), s1 = Dot3(d, axis);
    const double tube = double(a) + r, ring = b;
    const double K = ring * ring - tube * tube, R4 = 4.0 * ring * ring;
    const double coefficients[5] = {
        (C + K) * (C + K) - R4 * (C - s0 * s0),
        2.0 * B * (C + K) - R4 * (B - 2.0 * s0 * s1),
        B * B + 2.0 * A * (C + K) - R4 * (A - s1 * s1),
        2.0 * A * B,
        A * A,
    };
    double roots[4];
    const int32_t n = Math_SolvePolynomial(coefficients, 4, roots);
    int32_t count = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (!std::isfinite(roots[i])) continue;
        const float t = static_cast<float>(roots[i]);
        const KZVECTOR4 centre = Along(c0, d, t);
        const KZVECTOR4 normal = Normalized3(centre - nearest_ring_point(centre));
        out[count++] = PHY_SPHERE_CONTACT{centre - normal * r, normal, t, 0.0f};
    }
    return count;
}

int32_t Phy_SphereBoxContacts(const KZVECTOR4& c0, const KZVECTOR4& d, float r, const KZVECTOR4& lo,
                              const KZVECTOR4& hi, PHY_SPHERE_CONTACT out[2]) {
    KZVECTOR4 k = c0;
    for (int axis = 0; axis < 3; ++axis) SetLane(&k, axis, std::clamp(Lane(c0, axis), Lane(lo, axis), Lane(hi, axis)));
    const BOX_REGION start = Classify(c0, lo, hi);
    if (start.outside == 0) {
        // Inside: the nearest face, ties going to z before y before x.
        int best_axis = 2;
        float best_distance = 0.0f;
        int best_side = -1;
        for (int axis = 2; axis >= 0; --axis) {
            const float to_lo = Lane(c0, axis) - Lane(lo, axis);
            const float to_hi = Lane(hi, axis) - Lane(c0, axis);
            const float distance = std::min(to_lo, to_hi);
            if (axis == 2 || distance < best_distance) {
                best_axis = axis;
                best_distance = distance;
                best_side = to_hi < to_lo ? 1 : -1;
            }
        }
        KZVECTOR4 normal = Vec(0, 0, 0);
        SetLane(&normal, best_axis, float(best_side));
        KZVECTOR4 point = c0;
        SetLane(&point, best_axis, best_side > 0 ? Lane(hi, best_axis) : Lane(lo, best_axis));
        out[0] = PHY_SPHERE_CONTACT{point, normal, 0.0f, best_distance + r};
        return 1;
    }
    const float gap_squared = LengthSquared3(c0 - k);
    if (gap_squared < r * r) {
        KZVECTOR4 normal;
        if (start.outside == 1) {
            normal = Vec(float(start.side[0]), float(start.side[1]), float(start.side[2]));
        } else {
            normal = Normalized3(c0 - k);
        }
        out[0] = PHY_SPHERE_CONTACT{k, normal, 0.0f, r - std::sqrt(gap_squared)};
        return 1;
    }

    // Slabs of the box grown by r: entry and exit of the infinite line.
    double t_enter = -INFINITY, t_exit = INFINITY;
    for (int axis = 0; axis < 3; ++axis) {
        const double origin = Lane(c0, axis), step = Lane(d, axis);
        const double low = double(Lane(lo, axis)) - r, high = double(Lane(hi, axis)) + r;
        if (step == 0.0) {
            if (origin < low || origin > high) return 0;
            continue;
        }
        double t0 = (low - origin) / step, t1 = (high - origin) / step;
        if (t0 > t1) std::swap(t0, t1);
        t_enter = std::max(t_enter, t0);
        t_exit = std::min(t_exit, t1);
    }
    if (!(t_enter <= t_exit) || !std::isfinite(t_enter)) return 0;

    BOX_SWEEP sweep{c0, d, r, lo, hi, out, 0};
    bool handled_any = false;
    BOX_REGION previous{};
    for (double t : {t_enter, t_exit}) {
        if (!std::isfinite(t)) continue;
        const KZVECTOR4 centre = Along(c0, d, static_cast<float>(t));
        const BOX_REGION region = Classify(centre, lo, hi);
        if (handled_any && region == previous) continue;
        handled_any = true;
        previous = region;
        if (region.outside == 1) {
            const KZVECTOR4 normal = Vec(float(region.side[0]), float(region.side[1]), float(region.side[2]));
            sweep.Add(static_cast<float>(t), normal);
        } else if (region.outside == 2) {
            sweep.Edge(region);
        } else if (region.outside == 3) {
            sweep.Corner(region);
        }
    }
    return sweep.count;
}
