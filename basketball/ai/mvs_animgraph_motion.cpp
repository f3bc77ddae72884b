#include "basketball/ai/mvs_animgraph_motion.h"

#include <algorithm>

namespace {

struct DIRECTION_CLASS_RANGE {
    uint32_t bit;
    int32_t low[3];
    int32_t high[3];
};

// Nine ranges from straight behind (one side) round to straight behind
// (the other side); the three tables differ in how wide the sides are.
const DIRECTION_CLASS_RANGE kDirectionClassRanges[] = {
    {128, {-32768, -32768, -32768}, {-27307, -27307, -27307}},
    {32, {-27307, -27307, -27307}, {-21845, -21845, -18204}},
    {8, {-21845, -21845, -18204}, {-10923, -10012, -9102}},
    {2, {-10923, -10012, -9102}, {-4096, -4096, -4096}},
    {256, {-4096, -4096, -4096}, {4096, 4096, 4096}},
    {1, {4096, 4096, 4096}, {10923, 10012, 9102}},
    {4, {10923, 10012, 9102}, {21845, 21845, 18204}},
    {16, {21845, 21845, 18204}, {27307, 27307, 27307}},
    {64, {27307, 27307, 27307}, {32768, 32768, 32768}},
};

constexpr int32_t kDirectionClassHysteresis = 910;

uint32_t DirectionClass_SwapSides(uint32_t bits) {
    const uint32_t odd = bits & 0x55u, even = bits & 0xaau;
    return (bits & ~0xffu) | (odd << 1) | (even >> 1);
}

}  // namespace

int32_t Mvs_GetDirectionClassTable(int32_t slot_kind, int32_t level) {
    if (slot_kind == 0 || slot_kind == 1 || slot_kind == 12) return level <= 1 ? 0 : 1;
    return 2;
}

uint32_t Mvs_GetDirectionClass(int32_t table, int32_t difference, uint32_t previous, int32_t mirrored) {
    table = std::clamp(table, 0, 2);
    difference = static_cast<int16_t>(static_cast<uint16_t>(difference));
    const uint32_t previous_plain = mirrored ? DirectionClass_SwapSides(previous) : previous;
    for (const DIRECTION_CLASS_RANGE& range : kDirectionClassRanges) {
        if (range.bit == previous_plain && difference >= range.low[table] - kDirectionClassHysteresis &&
            difference <= range.high[table] + kDirectionClassHysteresis) {
            return previous;
        }
    }
    uint32_t found = 256;
    for (const DIRECTION_CLASS_RANGE& range : kDirectionClassRanges) {
        if (difference >= range.low[table] && (difference < range.high[table] || range.high[table] == 32768)) {
            found = range.bit;
            break;
        }
    }
    return mirrored ? DirectionClass_SwapSides(found) : found;
}

int32_t Mvs_GetWantedSpeedLevel(float stick_magnitude, int32_t turbo, uint32_t controller_flags) {
    if (stick_magnitude < 0.4f) return 1;
    if (turbo) return (controller_flags & 0x2000u) ? 5 : 6;
    return stick_magnitude >= 0.625f ? 4 : 3;
}
