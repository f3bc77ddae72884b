#include "basketball/ai/anm_court_helpers.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/animation_actor.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {
constexpr float kLateralHalfSpan = 762.0f;
}  // namespace

float Defense_GetLateralRatio(const ANIMATION_ACTOR* actor) {
    float x = 0.0f;
    if (actor) {
        x = actor->position.x;
    } else if (const AI_BALL* ball = AI_GetGameBall()) {
        x = ball->body.position.x;
    }
    const float ratio = (x + kLateralHalfSpan) * 2.0f / (2.0f * kLateralHalfSpan) - 1.0f;
    return std::clamp(ratio, -1.0f, 1.0f);
}

int32_t Court_ClampIntoBounds(const KZVECTOR4& point, float margin, float extra, KZVECTOR4* out) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const bool inside = std::fabs(point.x) <= court->HalfWidth + margin && std::fabs(point.z) <= court->HalfLength + margin;
    const float x_limit = std::max(court->HalfWidth + extra, 0.0f);
    const float z_limit = std::max(court->HalfLength + extra, 0.0f);
    *out = {std::clamp(point.x, -x_limit, x_limit), point.y, std::clamp(point.z, -z_limit, z_limit), 1.0f};
    return inside ? 1 : 0;
}
