#include "basketball/gameflow/gametips.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

#include "basketball/gameflow/teamtipstats.h"
#include "qbl/gamemodes/gamemode.h"

namespace {

bool GameTipsAlways(const TEAM_TIP_STATS*) { return true; }

bool GameTipsNotInCareer(const TEAM_TIP_STATS*) { return !GameMode_IsCareerMode(); }

constexpr GAMETIPS_ROW GameTipsRow(GAMETIPS_CONDITION condition, int32_t priority, uint32_t picture, uint32_t text) {
    return {condition, priority, picture, {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, text};
}

// The rows whose conditions need nothing but the game: the general hints
// with their pictures. Row 0 is the empty row.
constexpr GAMETIPS_ROW kGameTipsTable[] = {
    {nullptr, 0, GAMETIPS_NO_PICTURE, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0x00000000u},
    GameTipsRow(&GameTipsNotInCareer, 0, 0x361B9712u, 0x149803AEu),
    GameTipsRow(&GameTipsAlways, 0, 0x9814782Fu, 0x607C52CEu),
    {&GameTipsAlways, 0, GAMETIPS_NO_PICTURE, {12, 2, -1, 0, 0, 0, 0, 0, 0, 0}, 0xFE4D921Eu},
    GameTipsRow(&GameTipsAlways, 0, 0x78EBBB53u, 0x5AD03B6Au),
    GameTipsRow(&GameTipsAlways, 0, 0x08F15380u, 0x72E98881u),
    GameTipsRow(&GameTipsAlways, 0, 0x1EE4090Bu, 0xCA501215u),
};

constexpr int32_t kGameTipsShownBits = 32;

}  // namespace

const GAMETIPS_ROW* GameTips_GetTable() { return kGameTipsTable; }
int32_t GameTips_GetRowCount() { return static_cast<int32_t>(std::size(kGameTipsTable)); }

bool GameTips_WasShown(const TEAM_TIP_STATS* record, int32_t row) {
    if (!record || row < 0 || row >= 3 * kGameTipsShownBits) return false;
    return (record->shown_tips[row / kGameTipsShownBits] >> (row % kGameTipsShownBits)) & 1u;
}

void GameTips_MarkShown(TEAM_TIP_STATS* record, int32_t row) {
    if (!record || row < 0 || row >= 3 * kGameTipsShownBits) return;
    record->shown_tips[row / kGameTipsShownBits] |= 1u << (row % kGameTipsShownBits);
}

int32_t GameTips_Pick(const TEAM_TIP_STATS* record, const GAMETIPS_ROW* rows, int32_t count, float random) {
    if (!rows) return 0;
    std::vector<int32_t> best;
    int32_t best_priority = -1;
    for (int32_t row = 1; row < count; ++row) {
        const GAMETIPS_ROW& tip = rows[row];
        if (!tip.condition || GameTips_WasShown(record, row) || !tip.condition(record)) continue;
        if (tip.priority > best_priority) {
            best.clear();
            best_priority = tip.priority;
        }
        if (tip.priority == best_priority) best.push_back(row);
    }
    if (best.empty()) return 0;
    const auto n = static_cast<int32_t>(best.size());
    const int32_t pick = std::clamp(static_cast<int32_t>(random * static_cast<float>(n)), 0, n - 1);
    return best[static_cast<size_t>(pick)];
}
