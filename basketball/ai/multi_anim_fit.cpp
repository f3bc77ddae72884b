#include "basketball/ai/multi_anim_fit.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/anm_skeleton.h"

namespace {

constexpr float kFitDegreesPerUnit = 360.0f / 65536.0f;
constexpr float kFitUnitsPerDegree = 65536.0f / 360.0f;

struct FitCentroids {
    float offset_x = 0.0f;
    float offset_z = 0.0f;
    float position_x = 0.0f;
    float position_z = 0.0f;
};

FitCentroids FitWeightedCentroids(const MultiAnimFitParticipant* participants, const float* weights, int32_t count) {
    FitCentroids sum;
    float total = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        sum.offset_x += weights[i] * participants[i].offset.x;
        sum.offset_z += weights[i] * participants[i].offset.z;
        sum.position_x += weights[i] * participants[i].position.x;
        sum.position_z += weights[i] * participants[i].position.z;
        total += weights[i];
    }
    return {sum.offset_x / total, sum.offset_z / total, sum.position_x / total, sum.position_z / total};
}

// The running weighted mean of (world heading - animation heading), heaviest
// participant first, in degrees.
float FitMeanAngle(const MultiAnimFitParticipant* participants, const float* weights, int32_t count,
                   const FitCentroids& centre) {
    int32_t order[MULTI_ANIM_FIT_MAX_PARTICIPANTS];
    for (int32_t i = 0; i < count; ++i) order[i] = i;
    std::stable_sort(order, order + count, [weights](int32_t a, int32_t b) { return weights[a] > weights[b]; });
    float angle = 0.0f;
    float running_weight = 0.0f;
    for (int32_t k = 0; k < count; ++k) {
        const MultiAnimFitParticipant& p = participants[order[k]];
        const float w = weights[order[k]];
        if (w == 0.0f) continue;
        running_weight += w;
        const float world_x = p.position.x - centre.position_x;
        const float world_z = p.position.z - centre.position_z;
        const float anim_x = p.offset.x - centre.offset_x;
        const float anim_z = p.offset.z - centre.offset_z;
        // A participant on the centroid has no direction from it: his facing
        // stands in for it.
        const bool at_centre = world_x == 0.0f && world_z == 0.0f;
        const int32_t world_heading = at_centre ? p.facing : MultiAnimFit_HeadingOf(world_x, world_z);
        const int32_t anim_heading = at_centre ? p.offset_angle : MultiAnimFit_HeadingOf(anim_x, anim_z);
        const int32_t estimate = static_cast<int32_t>(std::lround(angle * kFitUnitsPerDegree));
        const int16_t difference = static_cast<int16_t>(world_heading - estimate - anim_heading);
        angle += static_cast<float>(difference) * kFitDegreesPerUnit * w / running_weight;
    }
    return angle;
}

}  // namespace

int32_t MultiAnimFit_HeadingOf(float x, float z) {
    const double turns = std::atan2(static_cast<double>(x), static_cast<double>(z)) / (2.0 * 3.14159265358979323846);
    return static_cast<int32_t>(std::lround(turns * 65536.0)) & 0xffff;
}

MultiAnimFitResult MultiAnim_FitSharedFrame(const MultiAnimFitParticipant* participants, int32_t count, float rate) {
    MultiAnimFitResult result;
    count = std::min(count, MULTI_ANIM_FIT_MAX_PARTICIPANTS);
    if (!participants || count <= 0) return result;
    float weights[MULTI_ANIM_FIT_MAX_PARTICIPANTS];
    float total = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        weights[i] = participants[i].weight;
        total += weights[i];
    }
    if (total == 0.0f) std::fill(weights, weights + count, 1.0f);
    const FitCentroids centre = FitWeightedCentroids(participants, weights, count);
    // std::lround rounds half away from zero, as the frame angle must.
    result.angle =
        static_cast<int32_t>(std::lround(FitMeanAngle(participants, weights, count, centre) * kFitUnitsPerDegree)) &
        0xffff;
    const KZVECTOR4 turned_centre = Anm_TurnXZ({centre.offset_x, 0.0f, centre.offset_z, 0.0f}, result.angle);
    result.origin = {centre.position_x - rate * turned_centre.x, 0.0f, centre.position_z - rate * turned_centre.z, 1.0f};
    for (int32_t i = 0; i < count; ++i) {
        const KZVECTOR4 turned = Anm_TurnXZ({participants[i].offset.x, 0.0f, participants[i].offset.z, 0.0f}, result.angle);
        result.targets[i] = {result.origin.x + rate * turned.x, participants[i].position.y,
                             result.origin.z + rate * turned.z, 1.0f};
        result.facings[i] = (result.angle + participants[i].offset_angle) & 0xffff;
    }
    return result;
}
