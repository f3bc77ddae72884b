#include "basketball/ai/anm_shot_tokens.h"

#include <cmath>
#include <limits>

#include "common/ai/anm_animation.h"

namespace {

constexpr float kShotTokensInfinity = std::numeric_limits<float>::infinity();

bool ShotTokensIsBallToken(int32_t type) { return type == 14 || (type >= 22 && type <= 24) || type == 61; }

}  // namespace

const ANM_TOKEN* Anm_FindFirstBallToken(const ANM_ANIMATION* animation) {
    if (!animation) return nullptr;
    for (const ANM_TOKEN* token = Anm_GetFirstToken(animation); token; token = Anm_GetNextToken(animation, token))
        if (ShotTokensIsBallToken(token->type)) return token;
    return nullptr;
}

float Anm_GetFirstBallTokenTime(const ANM_ANIMATION* animation) {
    const ANM_TOKEN* token = Anm_FindFirstBallToken(animation);
    return token ? token->time : 0.0f;
}

float Anm_GetTokenTimeOr(const ANM_ANIMATION* animation, int32_t type, float fallback) {
    const ANM_TOKEN* token = animation ? Anm_FindToken(animation, type) : nullptr;
    return token ? token->time : fallback;
}

float Anm_GetReleaseTime(const ANM_ANIMATION* animation) {
    if (!animation) return kShotTokensInfinity;
    if (const ANM_TOKEN* release = Anm_FindToken(animation, ANM_TOKEN_RELEASE)) return release->time;
    return Anm_FindToken(animation, ANM_TOKEN_LANDING) ? 0.0f : kShotTokensInfinity;
}

float Anm_GetLandTimeOrLength(const ANM_ANIMATION* animation) {
    if (!animation) return 0.0f;
    return Anm_GetTokenTimeOr(animation, ANM_TOKEN_LANDING, animation->duration);
}

float Anm_GetReleaseEndTime(const ANM_ANIMATION* animation) {
    if (!animation) return 0.0f;
    const float release = Anm_GetTokenTimeOr(animation, ANM_TOKEN_RELEASE, 0.0f);
    const ANM_TOKEN* t52 = Anm_FindTokenAfterTime(animation, 52, release);
    const ANM_TOKEN* t35 = Anm_FindTokenAfterTime(animation, 35, release);
    return std::fmax(t52 ? t52->time : 0.0f, t35 ? t35->time : 0.0f);
}

float Mvs_TimeToAnimTime(float current, float rate, float target, float release_time, const MVS_RATE_RAMP_VIEW* ramp) {
    const float d = target - current;
    if (d == 0.0f) return 0.0f;
    if (rate == 0.0f) return d < 0.0f ? -kShotTokensInfinity : kShotTokensInfinity;
    if ((d < 0.0f) != (rate < 0.0f)) return d / rate;
    if (!std::isfinite(release_time) && !ramp) return d / rate;

    float f = 0.0f;
    float g = rate;
    float k = 0.0f;
    if (ramp && ramp->length > 0.0f) {
        f = std::fmin(ramp->length - ramp->spent, release_time - current);
        k = (ramp->end_rate - ramp->start_rate) / ramp->length;
        g = k * f + rate;
    }
    // The animation time where the ramp ends.
    const float h = (g + rate) * 0.5f * f + current;
    float answer;
    if (release_time < target) {
        // After the release the animation runs at rate 1.
        answer = (release_time - h) / g + f + (target - release_time);
    } else if (target >= h) {
        answer = (target - h) / g + f;
    } else {
        // Still inside the ramp: k/2 t^2 + r t - d = 0, the root of d's sign
        // nearest to zero.
        answer = kShotTokensInfinity;
        if (k == 0.0f) {
            answer = d / rate;
        } else {
            const float disc = rate * rate + 2.0f * k * d;
            if (disc >= 0.0f) {
                const float root = std::sqrt(disc);
                const float roots[2] = {(-rate + root) / k, (-rate - root) / k};
                for (float t : roots)
                    if ((t < 0.0f) == (d < 0.0f) && std::fabs(t) < std::fabs(answer)) answer = t;
            }
        }
    }
    return std::isnan(answer) ? d : answer;
}
