#include "basketball/ai/pass_helpers.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/math/kzmath.h"

namespace {

constexpr float kPassHelpersAngleToRadians = 6.2831853f / 65536.0f;

float PassHelpers_FloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// Turns toward the target cost more reaction time: A for the general case,
// B for a target on the defending side when the caller asks for it.
const MATH_POINT kPassHelpersReactionCurveA[] = {{16384, 0.36f}, {24576, 0.4f}, {32768, 0.425f}};
const MATH_POINT kPassHelpersReactionCurveB[] = {{13653, 0.4f}, {24576, 0.5f}, {32768, 0.525f}};

// Three-point line of the normal rules.
constexpr float kPassHelpersArcRadius = 723.9f;
constexpr float kPassHelpersCornerLine = 670.56f;
constexpr float kPassHelpersCornerRegion = 1005.84f;

}  // namespace

float Pass_ScaleDistance(float distance, float reference, int32_t fixed) {
    float scale = 1.2f;
    if (!fixed) scale = std::clamp(1.4f - 0.2f * (reference - 609.6f) / 762.0f, 1.2f, 1.4f);
    return std::min(distance * scale, PASS_MAX_SCALED_DISTANCE);
}

float Motion_TimeToCover(const KZVECTOR4& a, const KZVECTOR4& b, float speed) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) / speed;
}

float Motion_RateToReach(const KZVECTOR4& from, const KZVECTOR4& to, float speed, float offset, float scale, float pad,
                         float delay) {
    const float time = (PassHelpers_FloorDistance(from, to) - pad) / speed + offset - delay;
    return scale / std::max(time, 0.001f);
}

void Motion_OffsetByHeading(KZVECTOR4* point, uint32_t heading, float distance) {
    const float radians = static_cast<float>(heading & 0xffffu) * kPassHelpersAngleToRadians;
    point->x += std::sin(radians) * distance;
    point->z += std::cos(radians) * distance;
}

float Actor_GetReactionDelay(AI_ACTOR* actor, const KZVECTOR4& target, const KZVECTOR4& point, int32_t side_flag) {
    const float distance = PassHelpers_FloorDistance(point, target);
    if (distance <= 182.88f) return 0.36f;
    const uint32_t heading = AI_HeadingOf(target.x - point.x, target.z - point.z);
    const float turn = static_cast<float>(std::abs(AI_AngleDifference(heading, Mvs_GetActorDirection(actor))));
    const bool defending_side = side_flag && static_cast<float>(AI_GetOffenseDirection()) * target.z < 0.0f;
    const float delay = defending_side ? Math_LookupPiecewiseLinear(turn, kPassHelpersReactionCurveB, 3)
                                       : Math_LookupPiecewiseLinear(turn, kPassHelpersReactionCurveA, 3);
    if (distance >= 365.76f) return delay;
    return 0.36f + (delay - 0.36f) * 0.6f;
}

void Motion_LimitTurnSpeed(int32_t turn, float* speed, KZVECTOR4* direction) {
    if (std::abs(turn) <= 8192) return;
    *speed = std::min(*speed, 152.4f);
    const float length = std::sqrt(direction->x * direction->x + direction->y * direction->y + direction->z * direction->z);
    if (length == 0.0f) return;
    const float rescale = 152.4f / length;
    direction->x *= rescale;
    direction->y *= rescale;
    direction->z *= rescale;
}

int32_t Court_PushBeyondThreePointLine(KZVECTOR4* out, const KZVECTOR4& point, float inner_margin, float outer_margin,
                                       float corner_margin) {
    *out = point;
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    const float attack = static_cast<float>(AI_GetOffenseDirection());
    if (point.z * attack > kPassHelpersCornerRegion) {
        const float band_start = std::max(kPassHelpersCornerLine - inner_margin, 0.0f);
        const float band_end = kPassHelpersCornerLine + corner_margin;
        const float across = std::fabs(point.x);
        if (across < band_start || across > band_end) return 0;
        out->x = point.x < 0.0f ? -band_end : band_end;
        return 1;
    }
    const float dx = point.x - basket.x;
    const float dz = point.z - basket.z;
    const float radius = std::sqrt(dx * dx + dz * dz);
    if (radius <= kPassHelpersArcRadius - inner_margin || radius >= kPassHelpersArcRadius + outer_margin) return 0;
    if (radius == 0.0f) return 0;
    const float stretch = (kPassHelpersArcRadius + outer_margin) / radius;
    out->x = basket.x + dx * stretch;
    out->z = basket.z + dz * stretch;
    return 1;
}

SHOT_TIMING_WINDOW Shot_GetTimingWindowForDifficulty(float difficulty) {
    static const MATH_POINT kEarly[] = {{0, -0.35f}, {0.25f, -0.25f}, {0.5f, -0.24f}, {0.75f, -0.23f}, {1, -0.22f}};
    static const MATH_POINT kSlightlyEarly[] = {
        {0, -0.03f}, {0.25f, -0.02f}, {0.5f, -0.015f}, {0.75f, -0.013f}, {1, -0.01f}};
    static const MATH_POINT kSlightlyLate[] = {{0, 0.03f}, {0.25f, 0.02f}, {0.5f, 0.015f}, {0.75f, 0.013f}, {1, 0.01f}};
    static const MATH_POINT kLate[] = {{0, 0.35f}, {0.25f, 0.25f}, {0.5f, 0.24f}, {0.75f, 0.23f}, {1, 0.22f}};
    return {Math_LookupPiecewiseLinear(difficulty, kEarly, 5), Math_LookupPiecewiseLinear(difficulty, kSlightlyEarly, 5),
            Math_LookupPiecewiseLinear(difficulty, kSlightlyLate, 5), Math_LookupPiecewiseLinear(difficulty, kLate, 5)};
}

namespace {

float PassClampFloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}

}  // namespace

float Pass_ClampTargetToCourt(KZVECTOR4* point, const KZVECTOR4& target, const KZVECTOR4& reference,
                              bool ignore_frontcourt, bool direct_clamp) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float direction = AI_GetOffenseDirection() < 0 ? -1.0f : 1.0f;
    const float end_bound = court->HalfLength - 167.64f;
    // The z range in the attack frame (depth = direction x z).
    float low = -end_bound;
    const float high = end_bound;
    if (!ignore_frontcourt && reference.z * direction > -15.24f) low = 152.4f;
    *point = target;
    const float depth = target.z * direction;
    const float bound = depth > high ? high : depth < low ? low : depth;
    const float dx = target.x - reference.x;
    const float dz = target.z - reference.z;
    if (!direct_clamp && bound != depth && dz != 0.0f && std::fabs(dx) <= 1.7f * std::fabs(dz)) {
        const float t = (bound * direction - reference.z) / dz;
        point->x = reference.x + dx * t;
    }
    point->z = bound * direction;
    const bool near_end = court->HalfLength - std::fabs(point->z) < 457.2f;
    const float x_bound = court->HalfWidth - (near_end ? 91.44f : 121.92f);
    point->x = std::clamp(point->x, -x_bound, x_bound);
    return x_bound;
}

bool AI_IsPointBlockedByActor(KZVECTOR4* point, const KZVECTOR4& start, const AI_ACTOR* blocker,
                              const KZVECTOR4& reference, const KZVECTOR4& other) {
    if (!blocker) return false;
    const float dx = point->x - reference.x;
    const float dz = point->z - reference.z;
    if (dx * dx + dz * dz > 60.96f * 60.96f) return false;
    if (PassClampFloorDistance(start, reference) <= PassClampFloorDistance(blocker->position, reference)) return false;
    if (PassClampFloorDistance(blocker->position, other) >= PassClampFloorDistance(start, other)) return false;
    const auto heading = [&reference](const KZVECTOR4& p) {
        return static_cast<int32_t>(KZMath_Atan2Angle16(p.x - reference.x, p.z - reference.z));
    };
    const int32_t difference = std::abs(static_cast<int16_t>(static_cast<uint16_t>(heading(blocker->position) - heading(start))));
    if (difference >= 10923) return false;
    const float length = PassClampFloorDistance(start, reference);
    point->x += (start.x - reference.x) * 60.96f / length;
    point->z += (start.z - reference.z) * 60.96f / length;
    return true;
}
