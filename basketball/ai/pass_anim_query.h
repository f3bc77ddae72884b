// The pieces of a pass animation search that do not depend on the graph
// search itself: the split of the query words by pass length, the arc and
// distance filter of a candidate entry and the angle-error score that keeps
// the best entries.
#pragma once

#include <cstdint>

// Passes longer than this leave bits 36-37 out of their query words.
constexpr float PASS_QUERY_NEAR_DISTANCE = 1371.6f;

struct PassQueryWords {
    uint64_t w1 = 0, w2 = 0, w3 = 0, w4 = 0;
};
// Splits the preferred word A and the base word F by the masks of a near or
// far pass (bit 24 of the set-up flags picks the second mask pair).
PassQueryWords PassAnim_SplitQueryFlags(uint64_t preferred, uint64_t base, float release_to_aim_distance,
                                        bool mask_variant, bool held);

// A candidate pass entry's limits.
struct PassAnimEntryLimits {
    uint32_t flags = 0;     // bit 4: the release-time minimum applies
    float release_time = 0.0f;
    float min_feet = 0.0f;
    float max_feet = 0.0f;
    float centre_degrees = 0.0f;
    float preferred_degrees = 0.0f;
    float width_below_degrees = 0.0f;
    float width_above_degrees = 0.0f;
};
// 16-bit units of degrees, rounded half away from zero.
int32_t PassAnim_DegreesToUnits(float degrees);
// Whether the needed turn lies in the arc (an arc with equal ends takes
// every turn).
bool Angle_IsInArc(uint32_t angle, int32_t width_below, int32_t width_above, int32_t centre);
// The first-stage filter: time, distance and arc.
bool PassAnim_EntryFits(const PassAnimEntryLimits& entry, float passing_value, bool unlimited,
                        float pass_distance, uint32_t needed_turn);
// The angle error of an entry's preferred angle against the pass direction
// (both ends of +-180 count).
float PassAnim_AngleError(float preferred_degrees, float pass_degrees);
// Keeps the entries with the lowest error: a lower error restarts the list,
// an equal one joins it while there is room. Answers whether it was kept.
struct PassBestList {
    static constexpr int32_t CAPACITY = 8;
    const void* entries[CAPACITY] = {};
    int32_t count = 0;
    float best = 3.402823466e38f;
};
bool PassAnim_CollectIfBest(PassBestList* list, const void* entry, float error);
