// A called set play's five roles: which players take them, whether they
// stand on the play's start spots so the play may begin, and the walking
// orders that bring them there.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_PLAYER;
class AI_TEAM;

constexpr int32_t PLAY_ROLE_COUNT = 5;
// Slot fields of a play reference.
constexpr int32_t PLAY_REF_FIRST_SHIFT = 20;
constexpr int32_t PLAY_REF_SECOND_SHIFT = 23;
constexpr int32_t PLAY_REF_INBOUNDER_SHIFT = 26;
// The reference a call falls back to outside an inbound when none is chosen.
constexpr uint32_t PLAY_REF_FALLBACK = 69;

// The world's current play: its reference, the role players in role order,
// the roles' start spots (valid or not), the role holding the ball and the
// roles taking part in the current step (five bits).
struct PLAY_STATE {
    uint32_t reference;
    AI_PLAYER* role_players[PLAY_ROLE_COUNT];
    KZVECTOR4 start_spots[PLAY_ROLE_COUNT];
    int32_t spots_valid;
    int32_t ball_role;
    uint32_t step_role_mask;
    // The current play step (0: none) and the game time of the last call.
    int32_t step = 0;
    float call_time = 3.4028235e38f;
};
PLAY_STATE* Play_GetState();
void Play_ClearState();

inline int32_t PlayRef_GetSlot(uint32_t reference, int32_t shift) { return static_cast<int32_t>((reference >> shift) & 7u); }
inline uint32_t PlayRef_WithSlot(uint32_t reference, int32_t shift, int32_t slot) {
    return (reference & ~(7u << shift)) | (static_cast<uint32_t>(slot & 7) << shift);
}

uint32_t Play_AssignRoles(AI_TEAM* team, AI_PLAYER** roles, uint32_t reference, AI_PLAYER* designated);
uint32_t Play_StartCall(AI_TEAM* team, PLAY_STATE* state, uint32_t reference);
void Play_FillRoles(AI_PLAYER** roles, AI_TEAM* team);
bool Play_ArePlayersSet(AI_TEAM* team, bool* user_moved);
int32_t Play_GetMoveSpeedKind(const AI_TEAM* team, AI_PLAYER* player, const KZVECTOR4& target);
void Play_SendPlayerToSpot(AI_PLAYER* player, AI_TEAM* team, const KZVECTOR4& target, int32_t first_flag);
void Play_SendPlayersToSpots(AI_TEAM* team, bool skip_ball_role);
