// The recorded flight of a shot: sampled body states of the ball's predicted
// path (32 a second, 3 s) with the contacts it makes, as the rebounders read
// it.
#pragma once

#include <cstdint>

#include "basketball/ai/physics_body.h"

class AI_BALL;

constexpr int32_t SHOT_FLIGHT_SAMPLES = 96;
constexpr float SHOT_FLIGHT_RATE = 32.0f;

struct SHOT_FLIGHT_RECORD {
    const AI_BALL* ball = nullptr;
    // Game-clock time of the first sample.
    float start_time = 0.0f;
    int32_t contacts = 0;
    float first_contact_time = 0.0f;
    int32_t made = 0;
    int32_t sample_count = 0;
    PHYSICS_BODY_STATE samples[SHOT_FLIGHT_SAMPLES];
};

bool ShotFlight_Exists(const AI_BALL* ball);
int32_t ShotFlight_GetContacts();
// Seconds from now.
float ShotFlight_GetFirstContactTime();
bool ShotFlight_IsMade();
// Seconds from now to the first sample falling (vertical speed <= 0) at or
// below the height; false when none does.
bool ShotFlight_GetTimeToFallThrough(float height, float* time);
// The state `time` seconds from now, interpolated between samples; false for
// a negative time, without a record or beyond its end.
bool ShotFlight_SampleBody(float time, PHYSICS_BODY_STATE* out);
// The record the queries answer from (null: no record).
void ShotFlight_SetRecord(const SHOT_FLIGHT_RECORD* record);
