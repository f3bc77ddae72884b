#include "basketball/ai/pass_planning.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_math.h"
#include "kzlibrary/math/kzmath.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr float kLaneNudge = 60.96f;
constexpr int32_t kLaneAngle = 10923;
constexpr float kBehindActorReach = 30.48f;
constexpr float kBehindReferenceReach = 106.68f;
constexpr int32_t kBagSize = 10;
constexpr int32_t kBagRefillAt = 2;

float PlanningFloorDistanceSquared(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

int32_t PlanningHeading(const KZVECTOR4& from, const KZVECTOR4& to) {
    return static_cast<int32_t>(KZMath_Atan2Angle16(to.x - from.x, to.z - from.z));
}


void PlanningRefill(SHOT_BAG* bag) {
    bag->count = kBagSize;
    for (int32_t i = 0; i < kBagSize; ++i) bag->ranges[i] = static_cast<uint8_t>(i);
}

}  // namespace

int32_t Pass_AdjustLane(KZVECTOR4* point, const KZVECTOR4& target, const AI_ACTOR* actor, const KZVECTOR4& lane_point,
                        const KZVECTOR4& reference) {
    if (PlanningFloorDistanceSquared(*point, lane_point) >= kLaneNudge) return 0;
    if (PlanningFloorDistanceSquared(target, lane_point) <= PlanningFloorDistanceSquared(actor->position, lane_point)) return 0;
    if (PlanningFloorDistanceSquared(reference, target) <= PlanningFloorDistanceSquared(reference, actor->position)) return 0;
    const int32_t to_actor = PlanningHeading(lane_point, actor->position);
    const int32_t to_target = PlanningHeading(lane_point, target);
    if (std::abs(AI_AngleDifference(static_cast<uint32_t>(to_actor), static_cast<uint32_t>(to_target))) >= kLaneAngle) return 0;
    const float length = std::sqrt(PlanningFloorDistanceSquared(target, lane_point));
    if (length <= 0.0f) return 0;
    point->x += (target.x - lane_point.x) / length * kLaneNudge;
    point->z += (target.z - lane_point.z) / length * kLaneNudge;
    return 1;
}

int32_t Actor_IsBehindPoint(const AI_ACTOR* actor, const KZVECTOR4& point, const KZVECTOR4& reference) {
    if (PlanningFloorDistanceSquared(actor->position, point) <= kBehindActorReach * kBehindActorReach) return 1;
    if (PlanningFloorDistanceSquared(reference, point) <= kBehindReferenceReach * kBehindReferenceReach) return 1;
    const float dot = (reference.x - point.x) * (actor->position.x - point.x) +
                      (reference.z - point.z) * (actor->position.z - point.z);
    return dot <= 0.0f ? 1 : 0;
}

float Pass_GetAngleFactor(int32_t body_heading, int32_t pass_heading, int32_t type) {
    static constexpr MATH_POINT kTurnCurve[] = {{90.0f, 1.0f}, {180.0f, 2.0f}};
    if (type != 4 && type != 5) return 1.0f;
    const float degrees = static_cast<float>(std::abs(AI_AngleDifference(static_cast<uint32_t>(pass_heading), static_cast<uint32_t>(body_heading)))) * 360.0f / 65536.0f;
    return Math_LookupPiecewiseLinear(degrees, kTurnCurve, 2);
}

float PassDanger_Lateral(float x) { return std::clamp((std::fabs(x) - 15.24f) / 91.44f - 1.0f, -1.0f, 0.0f); }

float PassDanger_Depth(float d) { return std::clamp((d - 121.92f) / 121.92f, 0.0f, 1.0f); }

float PassDanger_Beyond(float d, float length) { return std::clamp(1.0f - (d - length) / 60.96f, 0.0f, 1.0f); }

float ShotContest_Lateral(float x) { return std::clamp((std::fabs(x) - 45.72f) / 259.08f - 1.0f, -1.0f, 0.0f); }

float ShotContest_Depth(float d) { return std::clamp((d - 152.4f) / 335.28f, 0.0f, 1.0f); }

float Shot_GetReleaseQualityFactor(float quality) {
    static constexpr MATH_POINT kQualityCurve[] = {{0.2f, 0.15f}, {0.4f, 0.45f}, {0.5f, 0.6f}, {0.6f, 1.0f}};
    return Math_LookupPiecewiseLinear(quality, kQualityCurve, 4);
}

void Shot_ClassifyReleaseInWindow(const SHOT_TIMING_WINDOW& window, float quality, float offset, int32_t* band,
                                  float* out_offset) {
    const float f = Shot_GetReleaseQualityFactor(quality);
    *out_offset = offset;
    if (offset < window.early * f) {
        *band = 1;
    } else if (offset < window.slightly_early * f) {
        *band = 2;
    } else if (offset < window.slightly_late * f) {
        if (quality >= 0.37f) {
            *band = 3;
        } else if (offset >= 0.0f) {
            *band = 4, *out_offset = window.slightly_late * f + 0.001f;
        } else {
            *band = 2, *out_offset = window.slightly_early * f - 0.001f;
        }
    } else if (offset < window.late * f) {
        *band = 4;
    } else {
        *band = 5;
    }
}

float Shot_DrawFromBag(SHOT_BAG* bag, KZRANDOM* random) {
    if (bag->count <= kBagRefillAt) PlanningRefill(bag);
    const int32_t pick = static_cast<int32_t>(KZRandom_Next(random) % static_cast<uint64_t>(bag->count));
    const int32_t range = bag->ranges[pick];
    bag->ranges[pick] = bag->ranges[--bag->count];
    const float within = KZRandom_ToUnitFloat(KZRandom_Next(random));
    return (static_cast<float>(range) + within) / static_cast<float>(kBagSize);
}
