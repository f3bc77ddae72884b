#include "basketball/ai/mvs_court_choice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/world_start.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr float CHOICE_CROWD_CAP = 0.5f;
constexpr float CHOICE_EQUAL_WEIGHTS = 1.0f / 8388608.0f;

float ChoiceFlatDistanceSq(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

int32_t ChoiceAngleGap(int32_t a, int32_t b) { return std::abs(AI_AngleDifference(static_cast<uint32_t>(a) & 0xffffu, static_cast<uint32_t>(b) & 0xffffu)); }

void ChoiceCrowdByOpponents(float* weights, const DIRECTION_CANDIDATES& candidates, AI_ACTOR* actor,
                            int32_t basket_heading) {
    const AI_QBL_ACTOR* qbl = actor->AsQblActor();
    const AI_TEAM* opponents = qbl && qbl->team ? qbl->team->opponent : nullptr;
    if (!opponents) return;
    for (const AI_PLAYER* opponent : opponents->slots) {
        if (!opponent) continue;
        const float distance = std::sqrt(ChoiceFlatDistanceSq(opponent->position, actor->position));
        if (!(distance < candidates.radius)) continue;
        const float factor = Mvs_CrowdFactor(distance, candidates.radius);
        const int32_t toward = static_cast<int32_t>(
            AI_HeadingOf(opponent->position.x - actor->position.x, opponent->position.z - actor->position.z));
        for (int32_t i = 0; i < candidates.count; ++i) {
            const DIRECTION_CANDIDATE& entry = candidates.entries[i];
            if (ChoiceAngleGap(toward - basket_heading, entry.offset) < entry.tolerance) weights[i] *= factor;
        }
    }
}

}  // namespace

float Mvs_CrowdFactor(float distance, float radius) {
    if (!(radius > 0.0f)) return CHOICE_CROWD_CAP;
    return std::clamp(1.0f - distance / radius, 0.0f, CHOICE_CROWD_CAP);
}

void Mvs_WeighDirections(float* out_weights, const DIRECTION_CANDIDATES& candidates, AI_ACTOR* actor) {
    const int32_t count = std::clamp(candidates.count, 0, DIRECTION_CANDIDATE_LIMIT);
    for (int32_t i = 0; i < count; ++i) out_weights[i] = candidates.entries[i].weight;
    const KZVECTOR4 from = actor->position;
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    const float basket_distance_sq = ChoiceFlatDistanceSq(from, basket);
    const int32_t basket_heading = static_cast<int32_t>(AI_HeadingOf(basket.x - from.x, basket.z - from.z));
    ChoiceCrowdByOpponents(out_weights, candidates, actor, basket_heading);
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float limit_x = court->HalfWidth - DIRECTION_EDGE_MARGIN;
    const float limit_z = court->HalfLength - DIRECTION_EDGE_MARGIN;
    for (int32_t i = 0; i < count; ++i) {
        const float radians =
            static_cast<float>((basket_heading + candidates.entries[i].offset) & 0xffff) * (6.2831853f / 65536.0f);
        // Headings count from +z toward +x.
        const KZVECTOR4 point{from.x + candidates.radius * std::sin(radians), from.y,
                              from.z + candidates.radius * std::cos(radians), 1.0f};
        if (std::fabs(point.x) > limit_x || std::fabs(point.z) > limit_z) {
            out_weights[i] = 0.0f;
            continue;
        }
        if (basket_distance_sq > DIRECTION_FAR_FROM_BASKET_SQ && ChoiceFlatDistanceSq(point, basket) > basket_distance_sq)
            out_weights[i] *= DIRECTION_AWAY_FACTOR;
    }
}

int32_t Mvs_PickHighestWeight(const float* weights, int32_t count) {
    int32_t chosen = -1;
    int32_t ties = 0;
    float best = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        if (chosen < 0 || weights[i] - best >= CHOICE_EQUAL_WEIGHTS) {
            chosen = i;
            best = weights[i];
            ties = 1;
        } else if (std::fabs(weights[i] - best) < CHOICE_EQUAL_WEIGHTS) {
            ++ties;
            if (KZRandom_Next(AI_GetRandom()) % static_cast<uint64_t>(ties) == 0) chosen = i;
        }
    }
    return chosen;
}

uint64_t Mvs_PickOpenDirection(const DIRECTION_CANDIDATES& candidates, AI_ACTOR* actor) {
    float weights[DIRECTION_CANDIDATE_LIMIT] = {};
    const int32_t count = std::clamp(candidates.count, 0, DIRECTION_CANDIDATE_LIMIT);
    Mvs_WeighDirections(weights, candidates, actor);
    const int32_t index = Mvs_PickHighestWeight(weights, count);
    if (index < 0) return 0;
    uint32_t weight_bits = 0;
    std::memcpy(&weight_bits, &weights[index], sizeof(weight_bits));
    return (static_cast<uint64_t>(static_cast<uint32_t>(candidates.entries[index].value)) << 32) | weight_bits;
}
