// Who a computer coach's call is run for, and whether a call suits the game
// state: weighted draws over a team's court players made in one pass, each
// candidate replacing the choice with probability w / S (S the weights met so
// far). The draws work on values the caller reads from the players, so the
// same choice serves the play call and the situation choice.
#pragma once

#include <cstdint>

struct KZRANDOM;

// Call kind 5 (a focus call) with its index in bits 4-7 and the focus
// player's lineup position in bits 20-22.
constexpr uint32_t PLAY_CALL_KIND_FOCUS = 5;
uint32_t PlayCall_MakeFocusCall(uint32_t index, int32_t position);
// The focus call that hands the ball to one player late in a possession.
constexpr uint32_t PLAY_CALL_LATE_FOCUS = (4u << 4) | PLAY_CALL_KIND_FOCUS;

// Rhythm level 0..4 (2 neutral) as a multiplier of a player's value; levels
// outside the range read as neutral.
float PlayCall_GetRhythmMultiplier(int32_t rhythm_level);

// One court player as the focus choice sees him.
struct PLAY_FOCUS_CANDIDATE {
    // Ball-use value (0..100) times the rhythm multiplier.
    float value;
    // Lineup position 1..5; bit min(max(position - 1, 0), 4) of a slot mask.
    int32_t position;
    // The career player of a career game: weighed against the others at the end.
    bool career_player;
};

// The index of the chosen candidate, -1 when none. Without targeting the
// values (scaled to 0..1) are shaped by the focus curve; only the three best
// by value can be chosen, and with the rank flag the third weighs 0 and the
// second a third. A career player whose slot is allowed is taken with chance
// max(v / (v + S), 0.15).
int32_t PlayCall_ChooseFocusCandidate(const PLAY_FOCUS_CANDIDATE* candidates, int32_t count, bool rank_flag,
                                      uint32_t slot_mask, bool targeting, KZRANDOM* random);

// A screener's pick-and-roll tendencies from his raw attributes 75, 76 and
// 108: roll, pop and third share (summing to 1 unless 75 and 76 are both 0).
void Player_GetPickAndRollSplit(float attribute75, float attribute76, float attribute108, float* roll, float* pop,
                                float* third);

// Whether a call suits the current game state: focus calls outside the
// dead ball before an inbound (state 8), inbound plays only then, other plays
// only outside it; nothing for 0 or a play missing from the play data.
bool PlayCall_IsUsable(uint32_t reference);

// What the coach's situation choice does for a play situation (0..7) with
// the time left in the possession.
enum PLAY_SITUATION_CALL : int32_t {
    PLAY_SITUATION_NONE = 0,
    PLAY_SITUATION_STAR_PLAY,         // from the end-of-game library
    PLAY_SITUATION_SHORT_CLOCK_CALL,  // a focus call for the best guard
    PLAY_SITUATION_LAST_SHOT_PLAY,    // from the end-of-game library
    PLAY_SITUATION_LATE_FOCUS_CALL,   // PLAY_CALL_LATE_FOCUS, no playbook read
};
PLAY_SITUATION_CALL Team_GetSituationCall(int32_t situation, float possession_time_left);

// A weighted draw in one pass where the running sum is taken as at least
// 0.001: the index chosen, -1 for no candidates.
int32_t PlayCall_ChooseWeighted(const float* weights, int32_t count, KZRANDOM* random);

// AI attribute 134 (0..1) as a rating: times 100, rounded, clamped to 25..99.
int32_t PlayCall_GetAttribute134Rating(float attribute134);

// A player's weight in the team's weighted choice by kind: 0 raw attribute
// 86; 1 15 - i for his first focus slot i (1..4) holding the screener kind,
// his lineup position when none does; 2 his attribute-134 rating; others 0.
struct PLAY_WEIGHTED_PLAYER {
    float attribute86;
    uint32_t focus_word;
    int32_t position;
    float attribute134;
};
float PlayCall_GetWeightedPlayerWeight(const PLAY_WEIGHTED_PLAYER& player, int32_t kind);

// The short-handed pick-and-roll: focus call 0 with the handler's lineup
// position in bits 20-22 and the screener's in bits 23-25.
uint32_t PlayCall_MakeShortHandedPickAndRoll(int32_t handler_position, int32_t screener_position);
