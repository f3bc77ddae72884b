#include "basketball/ai/ball_listener.h"

#include <cmath>
#include <limits>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/ball_flight_rules.h"
#include "basketball/ai/frame_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/settings/gamesettings.h"

namespace {

constexpr float kRadius = 11.92548f;
constexpr double kNoRimTime = -1.7976931348623157e308;
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr int32_t kSettingsWordNoBackboardOut = 76;

struct FLAG_MIRROR {
    uint8_t listener;
    uint32_t ball;
};

constexpr FLAG_MIRROR kMirrors[] = {
    {PHYLISTENER_RISING, AIBALL_FLAG_RISING},
    {PHYLISTENER_OUT_OF_BOUNDS, AIBALL_FLAG_OUT_OF_BOUNDS},
    {PHYLISTENER_OUT_OF_PLAY, AIBALL_FLAG_OUT_OF_PLAY_A},
    {PHYLISTENER_OUT_OF_PLAY_TOO, AIBALL_FLAG_OUT_OF_PLAY_B},
    {PHYLISTENER_RIM, AIBALL_FLAG_RIM_TOUCHED},
    {PHYLISTENER_BACKBOARD, AIBALL_FLAG_BACKBOARD_TOUCHED},
    {PHYLISTENER_BACKBOARD_BEHIND, AIBALL_FLAG_BACKBOARD_FROM_BEHIND},
};

float Side(const KZVECTOR4& p) { return p.z >= 0.0f ? 1.0f : -1.0f; }

KZVECTOR4 HoopCentre(float side) { return Vec(0.0f, 304.165f, side * CourtGeometry_Get()->BasketZ); }

void RecomputeMomenta(PHYSICS_BODY* body) {
    body->linear_momentum = body->MomentumOf(body->linear_velocity);
    body->angular_momentum = body->AngularMomentumOf(body->angular_velocity);
}

}  // namespace

PHY_BALL_EVENT_LISTENER::PHY_BALL_EVENT_LISTENER(PHYSICS_BODY* watched, const AI_BALL* ball)
    : body(watched),
      state(ball->state),
      floor_bounce_count(ball->floor_bounce_count),
      backboard_contact_count(ball->backboard_contact_count),
      rim_contact_count(ball->rim_contact_count),
      actor_contact_count(ball->actor_contact_count),
      last_rim_contact_time(kNoRimTime),
      first_rim_contact_velocity(ball->first_rim_contact_velocity) {
    for (const FLAG_MIRROR& mirror : kMirrors) {
        if (ball->flags & mirror.ball) flags |= mirror.listener;
    }
    Subscribe();
}

PHY_BALL_EVENT_LISTENER::PHY_BALL_EVENT_LISTENER(PHYSICS_BODY* watched)
    : body(watched),
      state(AIBALL_STATE_SHOT),
      last_rim_contact_time(kNoRimTime),
      first_rim_contact_velocity{kInfinity, kInfinity, kInfinity, kInfinity} {
    Subscribe();
}

PHY_BALL_EVENT_LISTENER::~PHY_BALL_EVENT_LISTENER() { Unsubscribe(); }

void PHY_BALL_EVENT_LISTENER::Subscribe() {
    if (event_source || !body->world) return;
    if (body->world->Events().AddSubscriber(this)) event_source = body->world;
}

void PHY_BALL_EVENT_LISTENER::Unsubscribe() {
    if (!event_source) return;
    event_source->Events().RemoveSubscriber(this);
    event_source = nullptr;
}

void PHY_BALL_EVENT_LISTENER::WriteBack(AI_BALL* ball) const {
    ball->state = state;
    ball->floor_bounce_count = floor_bounce_count;
    ball->backboard_contact_count = backboard_contact_count;
    ball->rim_contact_count = rim_contact_count;
    ball->actor_contact_count = actor_contact_count;
    if (last_rim_contact_time != kNoRimTime) ball->last_rim_contact_time = last_rim_contact_time;
    const KZVECTOR4& v = first_rim_contact_velocity;
    if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w)) {
        ball->first_rim_contact_velocity = v;
    }
    for (const FLAG_MIRROR& mirror : kMirrors) {
        if (mirror.listener == PHYLISTENER_BACKBOARD_BEHIND) continue;
        if (flags & mirror.listener) {
            ball->flags |= mirror.ball;
        } else {
            ball->flags &= ~mirror.ball;
        }
    }
    // "From behind" is only ever true together with a backboard contact.
    if ((flags & PHYLISTENER_BACKBOARD) && (flags & PHYLISTENER_BACKBOARD_BEHIND)) {
        ball->flags |= AIBALL_FLAG_BACKBOARD_FROM_BEHIND;
    } else if (!(flags & PHYLISTENER_BACKBOARD)) {
        ball->flags &= ~AIBALL_FLAG_BACKBOARD_FROM_BEHIND;
    }
}

void PHY_BALL_EVENT_LISTENER::PhysicsEvent(AI_REF_PTR<::PHYSICS_EVENT> event) {
    PHYSICS_COLLISION_EVENT* collision = KZ_Cast<PHYSICS_COLLISION_EVENT>(event.Get());
    if (!collision || !collision->contact || collision->contact->first_body != body) return;
    const PHYSICS_MATERIAL* other = collision->second_material;
    if (!other) return;
    const KZVECTOR4& p = body->position;
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    if (other->name == PHY_MATERIAL_FLOOR) {
        if (body->linear_velocity.y >= 33.02f) {
            ++floor_bounce_count;
        } else {
            state = AIBALL_STATE_ROLLING;
        }
        if (std::fabs(p.x) > court->HalfWidth || std::fabs(p.z) > court->HalfLength) flags |= PHYLISTENER_OUT_OF_BOUNDS;
    } else if (other->name == PHY_MATERIAL_BACKBOARD) {
        ++backboard_contact_count;
        flags |= PHYLISTENER_BACKBOARD;
        const bool behind = Side(p) * collision->normal.z >= -1.1920929e-7f;
        flags = behind ? (flags | PHYLISTENER_BACKBOARD_BEHIND) : (flags & ~PHYLISTENER_BACKBOARD_BEHIND);
        if (behind && std::fabs(p.z) > court->BoardBackZ) flags |= PHYLISTENER_OUT_OF_BOUNDS;
        if (state == AIBALL_STATE_SHOT && collision->normal.x * collision->normal.x > 0.99f)
            state = AIBALL_STATE_MISSED;
        if (state == AIBALL_STATE_PASS) state = AIBALL_STATE_DEAD;
    } else if (other->name == PHY_MATERIAL_RIM) {
        if (state == AIBALL_STATE_IN_NET) return;
        if (rim_contact_count++ == 0) first_rim_contact_velocity = body->linear_velocity;
        last_rim_contact_time = collision->time;
        flags |= PHYLISTENER_RIM;
        if (state == AIBALL_STATE_PASS) state = AIBALL_STATE_DEAD;
    } else if (other->name == PHY_MATERIAL_ACTORS) {
        ++actor_contact_count;
        state = state == AIBALL_STATE_SHOT ? AIBALL_STATE_MISSED : AIBALL_STATE_DEAD;
    }
}

void PHY_BALL_EVENT_LISTENER::PhysicsBodyUpdated(PHYSICS_BODY* updated, const PHYSICS_BODY_STATE* previous) {
    if (updated != body) return;
    KZVECTOR4& p = body->position;
    KZVECTOR4& v = body->linear_velocity;
    if ((flags & PHYLISTENER_RISING) && v.y < 0.0f) flags &= ~PHYLISTENER_RISING;
    const float side = Side(p);
    const KZVECTOR4 hoop = HoopCentre(side);
    switch (state) {
        case AIBALL_STATE_AT_REST:
            body->linear_velocity = body->linear_momentum = Vec(0, 0, 0);
            body->angular_velocity = body->angular_momentum = Vec(0, 0, 0);
            break;
        case AIBALL_STATE_ROLLING:
            if (Length3(v) < 5.0f && Length3(body->angular_velocity) < 0.2f) state = AIBALL_STATE_AT_REST;
            break;
        case AIBALL_STATE_SHOT: {
            if (p.y < 261.62f && v.y < 0.0f) {
                state = AIBALL_STATE_MISSED;
            } else if (flags & (PHYLISTENER_RIM | PHYLISTENER_BACKBOARD)) {
                const float dx = p.x - hoop.x, dz = p.z - hoop.z;
                const bool away = dx * v.x + dz * v.z > 0.0f;
                if (dx * dx + dz * dz >= 1299.998f && away && side * v.z < 0.0f) state = AIBALL_STATE_MISSED;
            }
            break;
        }
        case AIBALL_STATE_MISSED:
            if (p.y <= 228.6f) state = AIBALL_STATE_DEAD;
            break;
        case AIBALL_STATE_IN_NET: {
            BallFlight_SlowInNet(body);
            if (p.y <= 274.32f) state = AIBALL_STATE_THROUGH_NET;
            break;
        }
        default:
            break;
    }
    if (state == AIBALL_STATE_HELD) return;

    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const KZVECTOR4& before = previous->position;
    if (!GameSettings_GetWord(kSettingsWordNoBackboardOut) && std::fabs(before.x) < 91.44f && before.y > 391.16f) {
        const float back = court->BoardBackZ;
        const bool crossed_behind = std::fabs(before.z) < back + kRadius && std::fabs(p.z) >= back + kRadius;
        const bool crossed_over = std::fabs(before.z) > back && std::fabs(p.z) <= back && std::fabs(before.x) < 45.72f;
        if (crossed_behind || crossed_over) flags |= PHYLISTENER_OUT_OF_BOUNDS;
    }

    const bool near_hoop = Length3(before - hoop) <= 23.495f || Length3(p - hoop) <= 23.495f;
    if (near_hoop && p.y >= 257.81f && p.y <= 300.99f && before.y > 300.99f) {
        BallFlight_SlowThroughRim(body);
        state = AIBALL_STATE_IN_NET;
    }

    if (p.y < kRadius) p.y = kRadius;
    ClampToPlayArea();
}

void PHY_BALL_EVENT_LISTENER::ClampToPlayArea() {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    KZVECTOR4& p = body->position;
    KZVECTOR4& v = body->linear_velocity;
    float z_min = -court->PlayAreaHalfZ, z_max = court->PlayAreaHalfZ;
    if (GameType_GetRuleFlag(5)) {
        // Half court: the half behind the offense's attacking direction is out.
        if (AI_GetOffenseDirection() > 0) {
            z_min = 0.0f;
        } else {
            z_max = 0.0f;
        }
    }
    bool left = false;
    auto clamp_axis = [&left](float* coordinate, float velocity, float lo, float hi) {
        if (*coordinate < lo) {
            *coordinate = lo;
            if (velocity <= 0.0f) left = true;
        } else if (*coordinate > hi) {
            *coordinate = hi;
            if (velocity >= 0.0f) left = true;
        }
    };
    const KZVECTOR4 unclamped = p;
    clamp_axis(&p.x, v.x, -court->PlayAreaHalfX, court->PlayAreaHalfX);
    clamp_axis(&p.z, v.z, z_min, z_max);
    if (!left) {
        p = unclamped;
        return;
    }
    AI_WORLD_FULL* world = AI_GetGameWorld();
    if (world && (world->flags & AI_WORLD_FLAG_HOLD_BALL_IN_PLAY)) {
        v = Vec(0.0f, v.y, 0.0f);
        RecomputeMomenta(body);
    } else {
        p = unclamped;
        flags |= PHYLISTENER_OUT_OF_PLAY | PHYLISTENER_OUT_OF_PLAY_TOO;
    }
}
