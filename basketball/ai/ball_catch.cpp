#include "basketball/ai/ball_catch.h"

#include <cmath>
#include <cstdint>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/rebound_services.h"
#include "basketball/ai/shot_flight.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr float kCatchHalfGravity = 487.68f;
constexpr float kCatchNever = 3.4028235e38f;

float CatchNow() {
    const AI_CLOCK* clock = AI_GetGameClock();
    return clock ? static_cast<float>(clock->time) : 0.0f;
}

void CatchRefreshInterest() {
    const AI_TEAM* offense = AI_GetOffenseTeam();
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor))
        Ball_RefreshReboundInterest(actor, offense && actor->team == offense);
}

}  // namespace

float Ball_GetFallTimeToHeight(float y0, float vy, float height) {
    const float discriminant = vy * vy - 4.0f * kCatchHalfGravity * (height - y0);
    if (discriminant < 0.0f) return 0.0f;
    return (vy + std::sqrt(discriminant)) / (2.0f * kCatchHalfGravity);
}

KZVECTOR4 Ball_GetRandomReboundSpot(const AI_BALL* ball) {
    const float basket_z = static_cast<float>(AI_GetOffenseDirection()) * CourtGeometry_Get()->BasketZ;
    const KZVECTOR4 at = ball ? ball->body.position : KZVECTOR4{0, 0, 0, 1};
    float vx = at.x;
    float vz = at.z - basket_z;
    // A ball right above the basket has no direction of its own: it comes
    // off toward the court.
    if (std::hypot(vx, vz) <= 0.0f) vz = basket_z > 0.0f ? -1.0f : 1.0f;
    KZRANDOM* random = KZRandom_GetGlobal();
    const auto degrees = static_cast<float>(20u + KZRandom_Next(random) % 31u);
    const float sign = (KZRandom_Next(random) & 1u) ? 1.0f : -1.0f;
    const float turn = sign * degrees * 3.14159265f / 180.0f;
    const float turned_x = vx * std::cos(turn) + vz * std::sin(turn);
    const float turned_z = vz * std::cos(turn) - vx * std::sin(turn);
    const float u = KZRandom_ToUnitFloat(KZRandom_Next(random));
    const float scale = (121.92f + (4.0f * u - 1.0f) * 30.48f) / std::hypot(turned_x, turned_z);
    return KZVECTOR4{turned_x * scale, 0.0f, basket_z + turned_z * scale, 1.0f};
}

void Ball_PredictCatchPoint(AI_BALL* ball) {
    if (!ball) return;
    bool made = (ball->state == AIBALL_STATE_SHOT && ball->made) || ball->state == AIBALL_STATE_IN_NET;
    bool found = false;
    float t = 0.0f;
    float base = 0.0f;
    if (ShotFlight_Exists(ball)) {
        const int32_t contacts = ShotFlight_GetContacts();
        const float height = contacts < 1 ? BALL_CATCH_HEIGHT : BALL_CATCH_HEIGHT_AFTER_CONTACT;
        found = ShotFlight_GetTimeToFallThrough(height, &t);
        if (ShotFlight_IsMade()) made = true;
        base = contacts < 1 ? t : ShotFlight_GetFirstContactTime();
    }
    if (!found) {
        const PHYSICS_BODY_STATE body = ball->body.GetState();
        t = Ball_GetFallTimeToHeight(body.position.y, body.linear_velocity.y, BALL_CATCH_HEIGHT);
        base = t;
    }
    if (t <= 0.0f) t = 0.0f;
    const float now = CatchNow();
    ball->rebound_come_down_time = ball->flags & AIBALL_FLAG_CLEARED_ON_PLAYER_ATTACH ? now : now + base;
    CatchRefreshInterest();
    if (found && !made) {
        PHYSICS_BODY_STATE sample{};
        if (ShotFlight_SampleBody(t, &sample)) {
            ball->rebound_landing = sample.position;
            ball->rebound_landing.w = 0.0f;
            ball->rebound_landing_time = now + t;
            ball->rebound_predicted = BALL_PREDICTION_SAMPLED;
            return;
        }
    }
    ball->rebound_landing = Ball_GetRandomReboundSpot(ball);
    ball->rebound_landing_time = kCatchNever;
    ball->rebound_predicted = made ? BALL_PREDICTION_SAMPLED : BALL_PREDICTION_ESTIMATED;
}
