// Root motion (the body's path across the floor and its turn) and attachment
// tracks (a prop or point carried by a bone), sampled from animation records
// with the same interval search and Hermite weights as the bone keys.
#pragma once

#include <cstdint>

#include "common/ai/anm_animation.h"

struct ANM_ROOT_SAMPLE {
    float x;  // cm in the animation's own frame; cm/s as a velocity
    float z;
    int32_t angle;  // 65536 a turn, not wrapped; units/s as a velocity
    float time;
};
static_assert(sizeof(ANM_ROOT_SAMPLE) == 16);

struct alignas(16) ANM_TRACK_SAMPLE {
    KZVECTOR4 rotation;     // as a velocity: angular velocity (rad/s)
    KZVECTOR4 translation;  // as a velocity: linear velocity
    int32_t bone;
};

void Anm_GetRootSample(const ANM_ANIMATION* anim, float time, ANM_ROOT_SAMPLE* out);
void Anm_GetRootSampleWithVelocity(const ANM_ANIMATION* anim, float time, float velocity_scale, ANM_ROOT_SAMPLE* out,
                                   ANM_ROOT_SAMPLE* out_velocity);
int32_t Anm_GetRootDirectionAtTime(const ANM_ANIMATION* anim, float time);
// From a to b in the root's frame at a.
void Anm_GetRootMotionDelta(const ANM_ANIMATION* anim, float a, float b, ANM_ROOT_SAMPLE* out);
// sample(b) - sample(a), unrotated; answers the z difference.
float Anm_GetRootMotionBetween(const ANM_ANIMATION* anim, float a, float b, ANM_ROOT_SAMPLE* out);
void Anm_LerpRootSamples(const ANM_ROOT_SAMPLE* a, const ANM_ROOT_SAMPLE* b, float weight_a, float weight_b,
                         ANM_ROOT_SAMPLE* out);
// The caller checks the index against the track count first.
void Anm_SampleTrack(const ANM_ANIMATION* anim, float time, float velocity_scale, int32_t track,
                     ANM_TRACK_SAMPLE* out, ANM_TRACK_SAMPLE* out_velocity);
void Anm_LerpTrackSamples(const ANM_TRACK_SAMPLE* a, const ANM_TRACK_SAMPLE* a_velocity, const ANM_TRACK_SAMPLE* b,
                          const ANM_TRACK_SAMPLE* b_velocity, float t, ANM_TRACK_SAMPLE* out,
                          ANM_TRACK_SAMPLE* out_velocity);
