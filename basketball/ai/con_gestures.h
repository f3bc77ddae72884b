// Stick gestures: each user slot keeps a short history of the zones its
// sticks passed through and how long they stayed; a caller scores the recent
// history against its patterns (a sequence of zone sets, each with a
// minimum hold) to recognise stick moves, and may run the action bound to
// the best pattern.
#pragma once

#include <cstdint>

class AI_ACTOR;
struct CON_CONTROLLER;

constexpr int32_t CON_GESTURE_INPUTS = 6;
constexpr int32_t CON_GESTURE_STREAMS = 2;
constexpr int32_t CON_GESTURE_DEPTH = 8;
constexpr uint32_t CON_GESTURE_VALID = 0x80;
// History durations count 24 s as 2^24 units.
constexpr float CON_GESTURE_UNITS_PER_SECOND = 16777216.0f / 24.0f;

struct CON_GESTURE_HISTORY {
    // Newest first: bits 0-4 zone, bit 7 valid, bits 8-31 duration.
    uint32_t entries[CON_GESTURE_INPUTS][CON_GESTURE_STREAMS][CON_GESTURE_DEPTH];
    AI_ACTOR* player;
    uint32_t streamDirection[CON_GESTURE_STREAMS];
    uint32_t words[2];
    int32_t enabled;
};

struct CON_GESTURE_PATTERN;
using CON_GESTURE_CALLBACK = void (*)(AI_ACTOR* player, CON_GESTURE_PATTERN* pattern, int32_t action);

struct CON_GESTURE_ACTION {
    uint32_t buttonMask;
    CON_GESTURE_CALLBACK callback;
};

struct CON_GESTURE_PATTERN {
    float score;  // written by the match
    float window;  // seconds of history considered
    float threshold;
    // Bits 0-11 the zones that satisfy the step, bits 12-15 the minimum hold
    // in 1/60 s; 0 ends the steps.
    uint16_t steps[8];
    CON_GESTURE_ACTION actions[4];
};

uint32_t Con_MakeGestureEntry(int32_t zone, float seconds);
CON_GESTURE_HISTORY* Con_GetGestureHistory(int32_t slot);
void Con_ClearGestureHistories();
uint32_t Con_GetStreamDirection(const CON_CONTROLLER* controller, int32_t stream);
CON_GESTURE_HISTORY* Con_EnableGestures(const CON_CONTROLLER* controller);
CON_GESTURE_HISTORY* Con_DisableGestures(const CON_CONTROLLER* controller);
void Con_BindGestureHistory(const CON_CONTROLLER* controller, AI_ACTOR* actor);

// matched / (matched + penalty) for one pattern over one history (newest first).
float Con_ScoreGesture(const CON_GESTURE_PATTERN* pattern, const uint32_t history[CON_GESTURE_DEPTH]);
int32_t Con_MatchGestures(const CON_CONTROLLER* controller, int32_t input, int32_t stream,
                          CON_GESTURE_PATTERN* patterns, int32_t count, uint32_t button_mask, bool run_actions);
