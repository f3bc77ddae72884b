// Spreading the offense before a set piece: two players placed by the
// set-up (a post entry or a two-man action) and the others on free court
// spots so that no side holds more than three and neighbouring spots stay
// empty. And moving the five to the points of a formation, mirrored when
// most of them stand on the other side.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_PLAYER;
class AI_TEAM;

// One plan: the planned point and spot of each position slot (index = slot
// minus 1), the free spots, the spots for a second choice, the assigned
// slots (bit s-1 for slot s) and how many stand on each side.
struct SPACING_PLAN {
    KZVECTOR4 points[5];
    int32_t spots[5];
    uint32_t free_mask;
    uint32_t second_mask;
    uint32_t assigned_mask;
    int32_t right_count;
    int32_t left_count;
};

// The wide neighbours of a spot (0 for most).
uint32_t SpacingPlan_GetWideNeighbours(int32_t spot);
// The player's slot index: his position slot minus 1, held to 0-4.
int32_t SpacingPlan_GetSlotIndex(const AI_PLAYER* player);
// No slot assigned, spots 0-5 never offered, no side counted.
void SpacingPlan_Reset(SPACING_PLAN* plan);
void SpacingPlan_AssignSpot(SPACING_PLAN* plan, AI_PLAYER* player, int32_t spot, bool wide);
// A post entry from the passer to the post player; a nonzero requested
// spot asks for the passer's side to decide.
void SpacingPlan_SetUpPostEntry(SPACING_PLAN* plan, AI_TEAM* team, AI_PLAYER* passer, AI_PLAYER* post,
                                int32_t* requested_spot);
void SpacingPlan_SetUpPair(SPACING_PLAN* plan, AI_TEAM* team, AI_PLAYER* first, AI_PLAYER* second);
AI_PLAYER* SpacingPlan_PlacePostPlayer(SPACING_PLAN* plan, AI_TEAM* team);
void SpacingPlan_AssignRemaining(SPACING_PLAN* plan, AI_TEAM* team);

// A formation to move to: its actors (the ball player first), the target
// point of each, a flag word, whether it moved and two scales.
struct FORMATION_TARGET {
    KZVECTOR4 point;
    uint32_t words[4];
};
struct FORMATION_SET {
    AI_PLAYER* actors[5];
    FORMATION_TARGET targets[5];
    uint32_t flags;
    int32_t moved;
    float scales[2];
};
void Formation_MoveTeamTo(FORMATION_SET* set, KZVECTOR4 points[5], AI_PLAYER* ball_player, bool mirror);
bool Formation_ShouldMirror(const KZVECTOR4 points[5]);
void Formation_MovePlayerTo(AI_PLAYER* player, const KZVECTOR4& target);
// Set once a formation move was made (the game flow reads and clears it).
bool* Formation_GetMoveDoneFlag();
