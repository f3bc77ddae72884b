// The game ball's predicted flight: a ring of states 1/32 s apart, up to 3 s
// ahead, extended a little every frame so that rebounders, catchers and the
// camera can sample where the ball will be at the cost of one interpolation.
#pragma once

#include <cstdint>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/physics_body.h"

constexpr int32_t BALL_FUTURE_ENTRIES = 96;
constexpr int32_t BALL_FUTURE_STEPS_PER_FRAME = 16;
constexpr float BALL_FUTURE_STEP = 1.0f / 32.0f;

struct BALL_FUTURE_ENTRY {
    float time = 0.0f;
    PHYSICS_BODY body;
    int32_t ball_state = 0;
    int32_t rim_count = 0;
    int32_t backboard_count = 0;
    int32_t floor_bounce_count = 0;
    int32_t out_of_bounds = 0;
};

struct BALL_FUTURE {
    int32_t active = 0;
    AI_BALL* watched_ball = nullptr;
    AI_BALL predicted_ball;
    float start_clock = 0.0f;
    float now = 0.0f;
    float end = 0.0f;
    int32_t count = 0;
    int32_t next = 0;
    int32_t latest_rim_count = 0;
    int32_t latest_backboard_count = 0;
    float latest_rim_contact_time = 0.0f;
    int32_t made = 0;
    BALL_FUTURE_ENTRY entries[BALL_FUTURE_ENTRIES];
};

// A looked-up future state: the body and the counters of its entry.
using BALL_FUTURE_SAMPLE = BALL_FUTURE_ENTRY;

BALL_FUTURE* BallFuture_Get();
// Watches the ball's new flight from its current state.
void BallFuture_Start(AI_BALL* ball);
// Adds up to 16 steps of 1/32 s, never overwriting an entry still ahead of now.
void BallFuture_Extend(AI_BALL* ball, float dt);
// 1 when the prediction reaches x seconds ahead; otherwise the newest state
// and how far short of x it falls (0 for a negative x or an unwatched ball).
int32_t BallFuture_Lookup(BALL_FUTURE_SAMPLE* out, float* seconds_short, const AI_BALL* ball, float seconds_ahead);
void BallFuture_Reset();
