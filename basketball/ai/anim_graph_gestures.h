// Stick reading shared by the graph states: the gesture tracker (a tap, a
// release after a push, a spin of the stick), how far a blend space sits
// between two entries, the window in which a node may align the actor's
// heading, and the move a graph move code stands for.
#pragma once

#include <cstdint>

struct ANM_ANIMATION;
class AI_ACTOR;

enum ANIM_GRAPH_GESTURE_STATE : int32_t {
    ANIM_GESTURE_NONE = 0,
    ANIM_GESTURE_TAP = 1,
    ANIM_GESTURE_RELEASE = 2,
    ANIM_GESTURE_SPIN = 3,
    ANIM_GESTURE_SPIN_HELD = 4,
};

struct ANIM_GRAPH_GESTURE {
    int32_t state = ANIM_GESTURE_NONE;
    float startTime = 0.0f;
    int32_t lastDirection = 0;
    int32_t accumulatedTurn = 0;
    int32_t slowFrames = 0;
    float trackedMagnitude = 0.0f;
    int32_t trackedDirection = 0;
};

// One frame of the tracker with the stick (magnitude, 16-bit direction), the
// game time, the frame time and game rule 8 (spins held more loosely).
void AnimGraph_TrackStickGesture(ANIM_GRAPH_GESTURE* gesture, int32_t motion_class, float magnitude, int32_t direction,
                                 float now, float frame_time, bool loose_spins);

// The weight of the upper of two blend entries: by value, or by angle from
// the lower entry's angle (negated angles in a mirrored walk); 0..1.
float AnimGraph_GetBlendWeightByValue(float lower, float upper, float value);
float AnimGraph_GetBlendWeightByAngle(int32_t lower, int32_t upper, int32_t angle, bool mirrored);

// Whether a node may align the heading at the time: the last token 82
// (open) or 83 (closed) at or before it decides; before any of them the
// window is open only in a clip without such tokens.
bool AnimGraph_GetAlignWindowState(const ANM_ANIMATION* animation, float time);

// The move type a graph move code starts (-1 none).
int32_t AnimGraph_GetMoveTypeOfCode(int32_t code);

// Where a transition's window enters its target: the mirrored flag (the
// cursor's, flipped by the transition's flag bit 0), the heading (the signed
// offset byte in 1/254 turns, negated when the cursor is mirrored, plus the
// actor's direction less the playing clip's root direction), the start time
// (entry frame at 60 Hz in the target's time scale, at most its length) and
// the blend time from the window word.
struct ANIM_GRAPH_WINDOW_ENTRY {
    int32_t mirrored;
    int32_t heading;
    float start;
    float blend;
};
ANIM_GRAPH_WINDOW_ENTRY AnimGraph_GetWindowEntry(const uint8_t window[2], uint32_t window_word, uint32_t transition_flags,
                                                 const ANM_ANIMATION* target, int32_t cursor_mirrored,
                                                 int32_t actor_direction, int32_t root_direction);

// What the candidate choice reads of one candidate entry of a transition.
struct ANIM_GRAPH_CANDIDATE_VIEW {
    uint32_t nodeFlags;
    int32_t specialType;     // 0 for a plain node
    int32_t isStateSpecial;  // the node is the state's own special node of its type
};
// The chosen entry's index, or -1: entries whose node flags under the mask
// equal the value; a special entry (unless specials are ignored) must be
// the state's own and beats every plain one; among equals each is equally
// likely (one draw per entry after the first).
int32_t AnimGraph_PickCandidate(const ANIM_GRAPH_CANDIDATE_VIEW* entries, int32_t count, uint32_t mask, uint32_t value,
                                bool ignore_specials, float (*draw)());

// Turns the actor (and his steering direction) toward a wanted turn by at
// most rate x dt; answers the turn taken.
int32_t AnimGraph_TurnToward(AI_ACTOR* actor, int32_t wanted, float rate, float dt);
