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

// The play types (bit per type) a focus kind 0..9 asks for. Kind 3 (screener)
// adds the two-man types his pick-and-roll shares allow.
uint32_t Player_GetFocusPlayTypeMask(int32_t focus_kind, float roll, float pop, float third);

// The next play of the team's playbook from the cursor on whose type is in
// the mask: any such play when `any`; otherwise with a positive second-player
// test one whose second slot differs from its ball-holder slot, with a
// negative test any, with 0 an off-ball play (focus slot not the holder).
// The cursor ends one past the slot looked at last (50 at the end); 0 when
// no play matches.
uint32_t Playbook_FindNextPlay(int team_id, int32_t* cursor, uint32_t type_mask, int32_t second_test, bool any);

// A uniform choice among the inbound library's plays of the given inbound
// kind (4 or 5) and type whose focus slot differs from (flag 0) or equals
// (flag 1) their ball-holder slot; 0 when none.
uint32_t Play_ChooseInboundPlay(int32_t inbound_kind, int32_t play_type, bool focus_is_inbounder, KZRANDOM* random);

// A two-man play for a screener and a ball handler, weighed by the
// screener's roll, pop and third shares: a roll play (types 2 and 5), a pop
// play (type 3, else 5) and a third-option play (type 4).
uint32_t Play_ChooseTwoManPlay(int team_id, const PLAY_FIT_PLAYER& screener, const PLAY_FIT_PLAYER& handler,
                               float roll, float pop, float third, KZRANDOM* random);
