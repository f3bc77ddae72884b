// Choosing an open direction for a player: candidate directions around his
// line to the basket, weighed down by nearby opponents, by the court's
// edges and, far from the basket, by leading away from it.
#pragma once

#include <cstdint>

class AI_ACTOR;

constexpr int32_t DIRECTION_CANDIDATE_LIMIT = 16;
struct DIRECTION_CANDIDATE {
    float weight;
    // 16-bit angle off the heading to the basket, and how near an opponent's
    // heading must come to it to crowd it.
    int32_t offset;
    int32_t tolerance;
    int32_t value;
};
struct DIRECTION_CANDIDATES {
    float radius;
    int32_t count;
    DIRECTION_CANDIDATE entries[DIRECTION_CANDIDATE_LIMIT];
};

// Keeps this far from the court's lines, cm.
constexpr float DIRECTION_EDGE_MARGIN = 60.96f;
// Beyond this squared distance to the basket, leading away costs a quarter.
constexpr float DIRECTION_FAR_FROM_BASKET_SQ = 491457.06f;
constexpr float DIRECTION_AWAY_FACTOR = 0.75f;

// The factor an opponent at that distance puts on a crowded direction:
// 1 - distance / radius, at most 0.5.
float Mvs_CrowdFactor(float distance, float radius);
void Mvs_WeighDirections(float* out_weights, const DIRECTION_CANDIDATES& candidates, AI_ACTOR* actor);
// The index of the highest weight; weights within 2^-23 are equal, and
// among equal highest ones each is as likely.
int32_t Mvs_PickHighestWeight(const float* weights, int32_t count);
// The chosen entry's value in the high 32 bits, its final weight's bits in
// the low 32.
uint64_t Mvs_PickOpenDirection(const DIRECTION_CANDIDATES& candidates, AI_ACTOR* actor);
