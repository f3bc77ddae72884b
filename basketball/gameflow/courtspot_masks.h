// The spot masks the offense alignment uses to keep its players apart: for
// each of the 24 court spots, the spots that become unavailable when it is
// taken (near) and those blocked in addition in the wide variant. Left and
// centre rows are fixed; each right row is the mirror of the left spot
// below it, filled at start-up.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_PLAYER;

constexpr int32_t COURTSPOT_MASK_COUNT = 24;
constexpr int32_t OFFENSE_ALIGNMENT_SLOTS = 5;

// The part of an offense alignment the spot taking fills.
struct OFFENSE_ALIGNMENT_BLOCK {
    KZVECTOR4 positions[OFFENSE_ALIGNMENT_SLOTS];  // by player slot 0-4
    int32_t spots[OFFENSE_ALIGNMENT_SLOTS];
    uint32_t free_spots;
    uint32_t second_free_spots;
    uint32_t taken_slots;  // bit k for slot k
    int32_t left_count;
    int32_t right_count;
};

// The spot on the other side of the lane (centre spots are their own).
int32_t CourtSpot_Mirror(int32_t spot);
uint32_t CourtSpot_MirrorMask(uint32_t mask);
void CourtSpot_InitTables();
uint32_t CourtSpot_GetNearMask(int32_t spot);
uint32_t CourtSpot_GetWideMask(int32_t spot);
// Takes the spot for the player's position slot and removes the spots it
// blocks from the free masks; a third spot on one side closes that side.
void OffenseAlignment_TakeSpot(OFFENSE_ALIGNMENT_BLOCK* block, const AI_PLAYER* player, const KZVECTOR4& position,
                               int32_t spot, int32_t wide);
