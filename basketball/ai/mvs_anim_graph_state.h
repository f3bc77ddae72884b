// The base of every state that plays an animation graph: it keeps the
// graph's current slot and the input the state's request decision fills,
// and decides which of a slot's transitions may fire this frame.
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_state_identity.h"

// Request bits that only moves carry: for a short while after a transition
// nothing else may fire a conditional transition, so one push of the stick
// cannot chain two transitions.
constexpr uint32_t MVS_GRAPH_MOVE_REQUEST_BITS = 0x1fffe0u;
constexpr float MVS_GRAPH_SWITCH_SETTLE_TIME = 0.067f;

struct MVS_ANIM_GRAPH_INPUT {
    uint32_t request = 0;
    uint32_t secondaryRequest = 0;
    int32_t angle = 0;
    // Set: no conditional transition may be taken this frame.
    int32_t hold = 0;
};

class MVS_ANIM_GRAPH_BASE_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(MVS_ANIM_GRAPH_BASE_STATE, MVS_QBL_STATE)

    // Seconds since the last transition; holds the input while the settle
    // time runs and the request carries no move bit.
    void AdvanceSwitchTime(float dt, MVS_ANIM_GRAPH_INPUT* input);
    void NoteTransition() { switchTime = 0.0f; }

    AI_ACTOR* partner = nullptr;
    int32_t currentSlot = -1;
    int32_t mirrored = 0;
    int32_t postUpArmed = 0;
    float countdown = 0.0f;
    float switchTime = 0.0f;
    MVS_ANIM_GRAPH_INPUT buffered{};
    float stickMagnitude = 0.0f;
    uint32_t stickDirection = 0;
    int32_t turbo = 0;
};

// A transition's triggers sit every spacing frames (60 Hz) from its first
// frame, slowed by the speed scale. The index of the trigger in [a, b],
// wrapping a looping animation of the duration; -1 when none.
int32_t AnimGraph_FindTrigger(int32_t spacing_frames, int32_t first_frame, int32_t trigger_count, float speed_scale,
                              int32_t loops, float duration, float a, float b);
float AnimGraph_GetTriggerTime(int32_t spacing_frames, int32_t first_frame, float speed_scale, int32_t index);
// A transition's chance in 127ths: 127 passes without drawing, 0 never
// passes, others pass when chance/127 exceeds the draw (drawn only then).
bool AnimGraph_PassesChance(int32_t chance, float (*draw)());
