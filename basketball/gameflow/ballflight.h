// The ball-flight tracker: from the moment a ball is shot, passed or loose,
// it keeps the ball's physics state at the start of the flight and a table of
// samples along it, which the flight's later questions read.
#pragma once

#include <cstdint>

#include "basketball/ai/physics_body.h"

class AI_BALL;

constexpr int32_t BALLFLIGHT_SAMPLES = 96;

struct BALLFLIGHT_SAMPLE {
    PHYSICS_BODY_STATE state;
    float time;
    int32_t weight;
};

struct BALLFLIGHT_TRACKER {
    AI_BALL* ball;
    int32_t tracking;
    PHYSICS_BODY_STATE base;
    double accumulated;
    float start_time;  // world seconds
    float extra[2];
    PHYSICS_BODY_STATE first_sample;
    int32_t sample_count;
    int32_t next_count;
    int32_t counters[2];
    float values[2];
    BALLFLIGHT_SAMPLE samples[BALLFLIGHT_SAMPLES];
};

const BALLFLIGHT_TRACKER* BallFlight_GetTracker();
// Starts a flight of the ball from its body's present state.
void BallFlight_StartTracking(AI_BALL* ball);
// Whether the world's ball step should start tracking the game ball: in
// states 2, 3, 4, 7 and 8 when it is not tracked already.
bool BallFlight_ShouldTrack(const AI_BALL* ball);
void BallFlight_Reset();
