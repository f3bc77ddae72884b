#include "basketball/gameflow/possession_trackers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/teamtipstats.h"

namespace {

constexpr int32_t kPossessionActionOffset = 20;
constexpr int32_t kPossessionActionBytes = 8;

uint8_t g_PossessionScratch[POSSESSION_SCRATCH_BYTES];
float g_PossessionStart[2] = {0.0f, 0.0f};

TEAM_TIP_STATS* PossessionActiveRecord(int32_t side) {
    TEAM_TIP_STATS* record = GameStats_GetTipStats(side);
    return record && record->active == 1 ? record : nullptr;
}

uint8_t* PossessionActionByte(TEAM_TIP_STATS* record, int32_t slot) {
    return &record->possessions[record->possession_index][kPossessionActionOffset + slot * kPossessionActionBytes];
}

}  // namespace

void Possession_Begin(int32_t side, float period_time_left) {
    if (side == 0 || side == 1) g_PossessionStart[side] = period_time_left;
}

void Possession_Close(int32_t side) {
    TEAM_TIP_STATS* record = PossessionActiveRecord(side);
    if (!record) return;
    // A possession in which the period clock has not moved (rounded to the
    // nearest second, halves to even) stays open for the next actions.
    const float elapsed = g_PossessionStart[side] - GameClock_GetPeriodTimeLeft();
    if (std::nearbyint(elapsed) <= 0.0f) return;
    record->possession_index = (record->possession_index + 1) % TIPSTATS_POSSESSIONS;
    std::memset(g_PossessionScratch, 0, sizeof g_PossessionScratch);
    g_PossessionStart[side] = GameClock_GetPeriodTimeLeft();
}

bool Possession_CloseIfFull(int32_t side) {
    TEAM_TIP_STATS* record = PossessionActiveRecord(side);
    if (!record) return false;
    for (int32_t slot = 0; slot < TIPSTATS_POSSESSION_ACTIONS; ++slot) {
        if ((*PossessionActionByte(record, slot) & 0x1F) == 0) return false;
    }
    Possession_Close(side);
    return true;
}

int32_t Possession_GetIndex(int32_t side) {
    const TEAM_TIP_STATS* record = GameStats_GetTipStats(side);
    return record ? record->possession_index : 0;
}

int32_t Possession_GetActionKind(int32_t side, int32_t slot) {
    TEAM_TIP_STATS* record = GameStats_GetTipStats(side);
    if (!record || slot < 0 || slot >= TIPSTATS_POSSESSION_ACTIONS) return 0;
    return *PossessionActionByte(record, slot) & 0x1F;
}

void Possession_SetActionKind(int32_t side, int32_t slot, int32_t kind) {
    TEAM_TIP_STATS* record = GameStats_GetTipStats(side);
    if (!record || slot < 0 || slot >= TIPSTATS_POSSESSION_ACTIONS) return;
    uint8_t* byte = PossessionActionByte(record, slot);
    *byte = static_cast<uint8_t>((*byte & ~0x1F) | (kind & 0x1F));
}

const uint8_t* Possession_GetScratch() { return g_PossessionScratch; }

int32_t Possession_PackTimeLeft(float seconds) { return std::max(static_cast<int32_t>(std::lround(seconds)), 1); }
