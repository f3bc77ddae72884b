// Resolving a running play's pending option (pass or hand-off, move, screen)
// on the play-runner state. These helpers change only the state; what the
// players' behaviours must do about it (drop a pass, end a screen) comes
// back as a list of effects so the live runner applies it and the preview
// and option analysis can ignore it.
#pragma once

#include <cstdint>

#include "basketball/ai/playsteps.h"

// The behaviour changes a resolved option asks for.
struct PLAY_OPTION_EFFECTS {
    // The word the play continues at; 0 when it continues where it was.
    int32_t ContinueAt = 0;
    // The option slot's pass behaviour (on top) is to be dropped.
    bool DropOptionPass = false;
    // The option slot's run-off-screen behaviour (on top) is to be dropped.
    bool DropOptionRunOffScreen = false;
    // Bit n: slot n's screen ends (its screen behaviour gets result 6).
    uint32_t EndedScreens = 0;
};

// The result word a screen behaviour gets when its screen is no longer needed.
constexpr int32_t kPlayScreenResultReleased = 6;

// The slot 0..4 whose player is the actor, -1 when none (or no table).
int32_t PlayRunner_GetSlotOfActor(const void* const slot_actors[5], const void* actor);

// The readiness of a step for the actor: 1 (wait) when he does not hold the
// ball; else 0 (ready) when his slot is idle, 2 (fail) once the step has
// waited 10 s beyond its delay, 1 otherwise. An actor outside the play reads
// no slot: he is ready only when the ball holder's own slot is idle.
int PlayStep_GetReadiness(int32_t actor_slot, bool holds_ball, const PLAY_RUNNER_STATE* state, float elapsed,
                          float delay);

// The receiver in `slot` takes the pending option: he becomes the ball
// holder, other receivers go back to moving and every option is cleared.
PLAY_OPTION_EFFECTS PlayRunner_ChooseOption(PLAY_RUNNER_STATE* state, int32_t slot);

// The hold time ran out on a pending pass or hand-off: the play gives up the
// pass and continues at the option slot's branch. Nothing for a pending
// move or screen, nor without a branch.
PLAY_OPTION_EFFECTS PlayRunner_TakePendingPass(PLAY_RUNNER_STATE* state);

// The player in `slot` reached option entry `entry` of his paths: the play
// takes that branch. Nothing when the entry is not loaded, no option is
// pending or the entry has no branch.
PLAY_OPTION_EFFECTS PlayRunner_ResolveOption(PLAY_RUNNER_STATE* state, int32_t slot, int32_t entry);
