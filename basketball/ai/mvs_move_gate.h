// Whether a player takes move requests in the current game state: live play
// does, the set pieces before it do not, and the stoppages right after live
// play keep him moving for a moment so a stop does not freeze him mid-stride.
#pragma once

#include <cstdint>

// What the gate reads of the game; kept apart from the game type so the
// rule can be shown case by case.
struct MVS_MOVE_GATE_FACTS {
    int32_t game_state = 0;
    int32_t previous_game_state = 0;
    float time_in_state = 0.0f;
    bool dunk_contest = false;
    bool frontcourt_rule = false;  // rule flag 5, or the half-court ball in the frontcourt
    bool is_player = true;
};
// How long after live play a stoppage still lets players move.
constexpr float MVS_MOVE_GATE_GRACE = 1.0f;
int32_t Mvs_CanTakeMoveRequest(const MVS_MOVE_GATE_FACTS& facts);

// Whether the half-court game's ball is in the frontcourt.
bool AI_IsHalfCourtBallInFrontcourt();
