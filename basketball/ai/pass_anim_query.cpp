#include "basketball/ai/pass_anim_query.h"

#include <cmath>

namespace {

constexpr uint64_t kPassNearMaskA = 0x30023bc610ull;
constexpr uint64_t kPassNearMaskF = 0x30021b8600ull;
constexpr uint64_t kPassNearMaskA2 = 0x30023bc700ull;
constexpr uint64_t kPassNearMaskF2 = 0x30021b8700ull;
constexpr uint64_t kPassFarDrop = 0x3000000000ull;  // bits 36-37
constexpr float kPassFeetToCm = 30.48f;

}  // namespace

PassQueryWords PassAnim_SplitQueryFlags(uint64_t preferred, uint64_t base, float release_to_aim_distance,
                                        bool mask_variant, bool held) {
    uint64_t mask_a = mask_variant ? kPassNearMaskA2 : kPassNearMaskA;
    uint64_t mask_f = mask_variant ? kPassNearMaskF2 : kPassNearMaskF;
    if (release_to_aim_distance > PASS_QUERY_NEAR_DISTANCE) {
        mask_a &= ~kPassFarDrop;
        mask_f &= ~kPassFarDrop;
    }
    PassQueryWords words{preferred & mask_a, preferred & ~mask_a, base & mask_f, base & ~mask_f};
    if (!held && (words.w2 & 0x60000000ull) == 0x60000000ull && (words.w2 & 0x10)) {
        words.w2 &= ~0x10ull;
        words.w1 |= 0x10;
    }
    return words;
}

int32_t PassAnim_DegreesToUnits(float degrees) {
    return static_cast<int32_t>(std::lround(degrees * 32768.0f * 2.0f * 0.0027777778f));
}

bool Angle_IsInArc(uint32_t angle, int32_t width_below, int32_t width_above, int32_t centre) {
    const uint32_t low = static_cast<uint32_t>(centre - width_below) & 0xffffu;
    const uint32_t high = static_cast<uint32_t>(centre + width_above) & 0xffffu;
    if (low == high) return true;
    // Measured from the arc's low end around the circle, so that an arc
    // across heading 0 keeps its inside (swapping its ends would take the
    // rest of the circle instead).
    return ((angle - low) & 0xffffu) <= ((high - low) & 0xffffu);
}

bool PassAnim_EntryFits(const PassAnimEntryLimits& entry, float passing_value, bool unlimited, float pass_distance,
                        uint32_t needed_turn) {
    const float limit = unlimited ? 3.402823466e38f : passing_value;
    const float slack = unlimited ? 10.0f : 0.0f;
    if ((entry.flags & 0x10) && limit < entry.release_time) return false;
    if (entry.release_time > limit) return false;
    if (pass_distance < entry.min_feet * kPassFeetToCm) return false;
    if (pass_distance > entry.max_feet * kPassFeetToCm + slack) return false;
    return Angle_IsInArc(needed_turn, PassAnim_DegreesToUnits(entry.width_below_degrees),
                         PassAnim_DegreesToUnits(entry.width_above_degrees),
                         PassAnim_DegreesToUnits(entry.centre_degrees));
}

float PassAnim_AngleError(float preferred_degrees, float pass_degrees) {
    const int32_t preferred = static_cast<int32_t>(preferred_degrees);
    float error = std::fabs(static_cast<float>(preferred) - pass_degrees);
    if (preferred == 180 || preferred == -180) error = std::fmin(error, std::fabs(static_cast<float>(preferred) + pass_degrees));
    return error;
}

bool PassAnim_CollectIfBest(PassBestList* list, const void* entry, float error) {
    if (error < list->best) {
        list->best = error;
        list->entries[0] = entry;
        list->count = 1;
        return true;
    }
    if (error == list->best && list->count < PassBestList::CAPACITY) {
        list->entries[list->count++] = entry;
        return true;
    }
    return false;
}
