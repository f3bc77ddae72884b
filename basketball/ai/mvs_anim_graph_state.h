// The base of every state that plays an animation graph: it keeps the
// graph's current slot and the input the state's request decision fills,
// and decides which of a slot's transitions may fire this frame.
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_state_identity.h"

struct ANIM_GRAPH_SLOT;
struct ANIM_GRAPH_TRANSITION;
struct ANM_ANIMATION;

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

// What a graph state knows of the moment when it tests its transitions.
struct ANIM_GRAPH_SITUATION {
    uint32_t requested = 0;
    uint32_t requestedMirrored = 0;
    uint32_t second = 0;
    // Relative angles (16-bit): the stick to the reference heading, the
    // stick and the velocity to the basket heading, the basket and the ball
    // possessor to the reference heading, the partner's stick to his facing.
    int32_t stickToReference = 0;
    int32_t stickToBasket = 0;
    int32_t velocityToBasket = 0;
    int32_t basketToReference = 0;
    int32_t possessorToReference = 0;
    int32_t partnerStick = 0;
    uint32_t situationMask = 0;
    uint32_t requestedMask = 0;
    // A transition sharing a flag with this word is refused.
    uint32_t excludedFlags = 0;
    uint32_t transitionMask = 0;
    // Nonzero: only the unconditional transitions (ids 0 and 1) may fire.
    uint32_t block = 0;
};

// The state's special nodes by type 1-19 (index 0 unused); null where the
// state has none of a type.
struct ANIM_GRAPH_SPECIAL_NODES {
    const ANIM_GRAPH_SLOT* byType[20] = {};
};

// The arc of directions a transition fires for, as 16-bit angles.
int32_t AnimGraph_GetTransitionArcStart(const ANIM_GRAPH_TRANSITION* transition);
int32_t AnimGraph_GetTransitionArcWidth(const ANIM_GRAPH_TRANSITION* transition);
const ANIM_GRAPH_SLOT* AnimGraph_GetSpecialNode(const ANIM_GRAPH_SPECIAL_NODES* nodes, int32_t type);
// Whether the transition may be taken now: excluded flags, the target's
// flags against the requested mask, the per-id request mask, the angle arc,
// the special node of the target's type and the chance, in that order.
int32_t AnimGraph_TransitionPasses(const ANIM_GRAPH_SPECIAL_NODES* specials, const uint32_t* id_masks,
                                   int32_t mask_count, const ANIM_GRAPH_TRANSITION* transition,
                                   const ANIM_GRAPH_SITUATION* situation, uint32_t node_mask, uint32_t node_value,
                                   int32_t mirrored, float (*draw)());
// The time in the target that matches the current animation's phase (per
// cycle), and back.
float AnimGraph_MatchPhaseForward(const ANM_ANIMATION* current, const ANM_ANIMATION* target, float time, float phase);
float AnimGraph_MatchPhaseBackward(const ANM_ANIMATION* current, const ANM_ANIMATION* target, float time, float phase);
// The move type a graph move code 0-24 reports as started; -1 for none.
int32_t AnimGraph_GetMoveStartType(int32_t move_code);

// A node's transition with the id (bits 0-6 of its id word), or null.
const ANIM_GRAPH_TRANSITION* AnimGraph_FindTransitionById(const ANIM_GRAPH_SLOT* node, int32_t id);
// When the node's clip (playing at time t) lets go: the first trigger of its
// move-on transition (id 1, with a target) while still ahead, else that of
// its exit (id 0), else the clip's end.
float AnimGraph_GetNodeExitTime(const ANIM_GRAPH_SLOT* node, const ANM_ANIMATION* animation, float t);
// The first transition whose id's kind mask (from the state's kind table)
// meets the mask, or null.
const ANIM_GRAPH_TRANSITION* AnimGraph_FindTransitionByMask(const ANIM_GRAPH_SLOT* node, const uint32_t* kind_masks,
                                                            int32_t kind_count, uint32_t mask);
// Whether a node may be entered for the requested flags: its kind mask must
// meet them and miss the situation flags, and a looping node needs a way on.
int32_t AnimGraph_CanUseNode(const ANIM_GRAPH_SLOT* node, uint32_t kind_mask, uint32_t situation_flags,
                             uint32_t requested, const uint32_t* kind_masks, int32_t kind_count);
