#include "basketball/specialevents/difficulty.h"

#include <algorithm>
#include <array>

namespace {

struct DIFFICULTY_ENTRY {
    float UserShift;
    float ComputerShift;
};

// The project's own table. The player ratings proper (attributes 0-39:
// shooting, finishing, passing, defence, rebounding and the physical
// ratings) carry the difficulty: a tenth of the scale for the computer, a
// little less for the user so that the hardest level stays winnable. The
// tendencies and the derived values (40-135) move half as far; attribute 136
// (the overall) is derived elsewhere and left alone.
constexpr int kCoreRatings = 40;
constexpr int kOverall = 136;
constexpr DIFFICULTY_ENTRY kCore = {0.08f, 0.10f};
constexpr DIFFICULTY_ENTRY kTendency = {0.04f, 0.05f};
constexpr DIFFICULTY_ENTRY kFixed = {0.0f, 0.0f};

constexpr std::array<DIFFICULTY_ENTRY, DIFFICULTY_ATTRIBUTE_COUNT> BuildTable() {
    std::array<DIFFICULTY_ENTRY, DIFFICULTY_ATTRIBUTE_COUNT> table{};
    for (int i = 0; i < DIFFICULTY_ATTRIBUTE_COUNT; ++i) table[i] = i < kCoreRatings ? kCore : kTendency;
    table[kOverall] = kFixed;
    return table;
}

constexpr std::array<DIFFICULTY_ENTRY, DIFFICULTY_ATTRIBUTE_COUNT> kTable = BuildTable();

bool IsAttribute(int attribute) { return attribute >= 0 && attribute < DIFFICULTY_ATTRIBUTE_COUNT; }

}  // namespace

float Difficulty_GetUserShift(int attribute) { return IsAttribute(attribute) ? kTable[attribute].UserShift : 0.0f; }

float Difficulty_GetComputerShift(int attribute) {
    return IsAttribute(attribute) ? kTable[attribute].ComputerShift : 0.0f;
}

void AI_ApplyDifficultyToAttribute(float* value, int attribute, int computer_column, float level, int computer_side) {
    if (!value || !IsAttribute(attribute)) return;
    const DIFFICULTY_ENTRY& entry = kTable[attribute];
    float shift = computer_column ? entry.ComputerShift : entry.UserShift;
    // -1 at the easiest level, +1 at the hardest, 0 at the default.
    float pull = (std::clamp(level, 0.0f, 1.0f) - DIFFICULTY_DEFAULT_LEVEL) * 2.0f;
    float delta = shift * pull * (computer_side ? 1.0f : -1.0f);
    // No pull leaves the value exactly as it came, even outside 0..1.
    if (delta == 0.0f) return;
    *value = std::clamp(*value + delta, 0.0f, 1.0f);
}
