#include "basketball/gameflow/courtspot_masks.h"

#include <algorithm>
#include <initializer_list>

#include "basketball/ai/ai_player.h"

namespace {

constexpr uint32_t kSpotMaskLeft = 0x552A90u;
constexpr uint32_t kSpotMaskRight = kSpotMaskLeft << 1;
// Centre spots and the bits above the spot numbers stay where they are.
constexpr uint32_t kSpotMaskKept = 0xFF00804Fu;
constexpr int32_t kSpotsPerSideLimit = 3;

constexpr uint32_t SpotBits(std::initializer_list<int32_t> spots) {
    uint32_t mask = 0;
    for (int32_t spot : spots) mask |= 1u << spot;
    return mask;
}

struct SPOT_MASK_TABLES {
    uint32_t near_masks[COURTSPOT_MASK_COUNT];
    uint32_t wide_masks[COURTSPOT_MASK_COUNT];
};

// The fixed left and centre rows; the right rows are filled at start-up.
SPOT_MASK_TABLES MakeFixedRows() {
    SPOT_MASK_TABLES tables{};
    tables.near_masks[6] = SpotBits({7, 8, 15});
    tables.near_masks[7] = SpotBits({6, 9, 16});
    tables.near_masks[9] = SpotBits({7, 11, 16});
    tables.near_masks[11] = SpotBits({9, 13});
    tables.near_masks[13] = SpotBits({11, 18});
    tables.near_masks[15] = SpotBits({6, 20, 21});
    tables.near_masks[16] = SpotBits({7, 9, 20});
    tables.near_masks[18] = SpotBits({13, 22});
    tables.near_masks[20] = SpotBits({15, 16, 22});
    tables.near_masks[22] = SpotBits({18, 20});
    tables.wide_masks[7] = SpotBits({15, 20});
    tables.wide_masks[9] = SpotBits({20});
    tables.wide_masks[11] = SpotBits({16});
    tables.wide_masks[15] = SpotBits({7, 8});
    tables.wide_masks[16] = SpotBits({11});
    tables.wide_masks[18] = SpotBits({16});
    tables.wide_masks[20] = SpotBits({7, 9, 18, 21, 23});
    tables.wide_masks[22] = SpotBits({11, 13, 16, 18, 21, 23});
    return tables;
}

SPOT_MASK_TABLES g_SpotMasks = MakeFixedRows();

bool IsSpot(int32_t spot) { return spot >= 0 && spot < COURTSPOT_MASK_COUNT; }
bool IsLeftSpot(int32_t spot) { return IsSpot(spot) && (kSpotMaskLeft >> spot) & 1u; }
bool IsRightSpot(int32_t spot) { return IsSpot(spot) && (kSpotMaskRight >> spot) & 1u; }

}  // namespace

int32_t CourtSpot_Mirror(int32_t spot) {
    if (IsLeftSpot(spot)) return spot + 1;
    return IsRightSpot(spot) ? spot - 1 : spot;
}

uint32_t CourtSpot_MirrorMask(uint32_t mask) {
    return (mask & kSpotMaskKept) | ((mask & kSpotMaskLeft) << 1) | ((mask >> 1) & kSpotMaskLeft);
}

void CourtSpot_InitTables() {
    for (int32_t spot = 0; spot < COURTSPOT_MASK_COUNT; ++spot) {
        if (!IsRightSpot(spot)) continue;
        g_SpotMasks.near_masks[spot] = CourtSpot_MirrorMask(g_SpotMasks.near_masks[spot - 1]);
        g_SpotMasks.wide_masks[spot] = CourtSpot_MirrorMask(g_SpotMasks.wide_masks[spot - 1]);
    }
}

uint32_t CourtSpot_GetNearMask(int32_t spot) { return IsSpot(spot) ? g_SpotMasks.near_masks[spot] : 0u; }
uint32_t CourtSpot_GetWideMask(int32_t spot) { return IsSpot(spot) ? g_SpotMasks.wide_masks[spot] : 0u; }

void OffenseAlignment_TakeSpot(OFFENSE_ALIGNMENT_BLOCK* block, const AI_PLAYER* player, const KZVECTOR4& position,
                               int32_t spot, int32_t wide) {
    if (!block || !IsSpot(spot)) return;
    if (IsLeftSpot(spot) && ++block->left_count >= kSpotsPerSideLimit) block->free_spots &= ~kSpotMaskLeft;
    if (IsRightSpot(spot) && ++block->right_count >= kSpotsPerSideLimit) block->free_spots &= ~kSpotMaskRight;
    uint32_t blocked = (1u << spot) | CourtSpot_GetNearMask(spot);
    if (wide) blocked |= CourtSpot_GetWideMask(spot);
    const int32_t slot = std::clamp((player ? player->position_slot : 1) - 1, 0, OFFENSE_ALIGNMENT_SLOTS - 1);
    block->taken_slots |= 1u << slot;
    block->positions[slot] = position;
    block->spots[slot] = spot;
    block->free_spots &= ~blocked;
    block->second_free_spots &= wide ? ~blocked : ~(1u << spot);
}

#include "kzlibrary/core/kzlibrary_lists.h"
KZ_REGISTER_INIT_FUNCTION(CourtSpot_InitTables, 0);
