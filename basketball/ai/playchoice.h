// How the computer coach chooses set plays: the pieces of the choice that
// depend only on the play data and the numbers handed in (the parts that
// need the team AI's records come with it).
#pragma once

#include <cstdint>

struct KZRANDOM;

// A player's four ranked play-focus kinds from his focus word (4 bits each,
// highest priority first); a kind equal to an earlier one counts as 0.
void Player_GetFocusKinds(uint32_t focus_word, int32_t kinds[4]);

// A player as the fit choice sees him: his roster position (0..4) and
// whether he is unconstrained (position slot 1, or flagged for any play).
struct PLAY_FIT_PLAYER {
    int32_t position;
    bool unconstrained;
};

// Chooses a play of the team's playbook whose type bit is in the mask.
// Plays whose focus (second) position equals their ball-holder slot are
// skipped for a constrained focus (second) player; plays whose positions
// match the players form a group of weight 0.6, the others one of 0.4, and
// each candidate replaces the choice with probability w / (n x W) (n the
// candidates of its group so far, W the weights of the groups seen so far).
// The reference carries the focus position in bits 20-22 and the second's in
// bits 23-25; 0 when nothing qualifies.
uint32_t Play_ChooseByFit(int team_id, uint32_t type_mask, const PLAY_FIT_PLAYER& focus,
                          const PLAY_FIT_PLAYER* second, KZRANDOM* random);

// The chance that the coach calls a play now: 1 when forced; else the
// team's call frequency, read through the default curve when both control
// bits are clear; late in a close game (period 4 or later, margin at most 9,
// under 420 s on the clock) at least the late-game ramp from 0.6 at 420 s to
// 1.0 at 120 s. `end_of_game` tells whether the end-of-game library takes
// over (margin at most 0 and at most 150 s left).
float Team_GetPlayCallChance(float frequency, uint32_t control_bits, bool forced, int period, int margin,
                             float clock_seconds, bool* end_of_game);
