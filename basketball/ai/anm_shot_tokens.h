// What the shooting moves read from their animations' tokens: the release
// (33) and landing (34) times, the first ball-contact token, the end of the
// release window, and the game time until the animation reaches a time.
#pragma once

#include <cstdint>

struct ANM_ANIMATION;
struct ANM_TOKEN;

constexpr int32_t ANM_TOKEN_RELEASE = 33;
constexpr int32_t ANM_TOKEN_LANDING = 34;
constexpr int32_t ANM_TOKEN_RELEASE_START = 41;

// The first token of type 14, 22, 23, 24 or 61, or null.
const ANM_TOKEN* Anm_FindFirstBallToken(const ANM_ANIMATION* animation);
// That token's time, 0 without one.
float Anm_GetFirstBallTokenTime(const ANM_ANIMATION* animation);
// Token 33's time; 0 when there is only a token 34; +infinity otherwise.
float Anm_GetReleaseTime(const ANM_ANIMATION* animation);
// Token 34's time, else the animation's length.
float Anm_GetLandTimeOrLength(const ANM_ANIMATION* animation);
// The later of the first token 52 and the first token 35 from the release
// time on (0 for a missing one).
float Anm_GetReleaseEndTime(const ANM_ANIMATION* animation);
// The time of the first token of the type, or the fallback without one.
float Anm_GetTokenTimeOr(const ANM_ANIMATION* animation, int32_t type, float fallback);

// The playback-rate ramp of a move: start rate, end rate, time spent in it
// and its length (0 for none).
struct MVS_RATE_RAMP_VIEW {
    float start_rate;
    float end_rate;
    float spent;
    float length;
};

// Game seconds until an animation playing at `rate` from `current` reaches
// `target`. With a release time and a ramp, the rate follows the ramp until
// the release and is 1 after it (pass release_time = +infinity and a null
// ramp for a plain animation).
float Mvs_TimeToAnimTime(float current, float rate, float target, float release_time, const MVS_RATE_RAMP_VIEW* ramp);
