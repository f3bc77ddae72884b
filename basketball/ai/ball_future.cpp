#include "basketball/ai/ball_future.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_world.h"
#include "basketball/ai/ball_forces.h"
#include "basketball/ai/ball_listener.h"
#include "basketball/ai/ball_queries.h"
#include "basketball/ai/physics_math.h"
#include "basketball/ai/physics_shapes.h"
#include "basketball/ai/physics_world.h"

namespace {

BALL_FUTURE g_ball_future;


void BallFutureWriteEntry(BALL_FUTURE_ENTRY* entry, float time, const AI_BALL& ball) {
    entry->time = time;
    entry->body = ball.body;
    entry->ball_state = ball.state;
    entry->rim_count = ball.rim_contact_count;
    entry->backboard_count = ball.backboard_contact_count;
    entry->floor_bounce_count = ball.floor_bounce_count;
    entry->out_of_bounds = (ball.flags & AIBALL_FLAG_OUT_OF_BOUNDS) != 0 ? 1 : 0;
}

// The ring may only overwrite its oldest entry once the one after it lies in
// the past, so every time between now and end keeps two neighbouring entries.
bool BallFutureHasRoom(const BALL_FUTURE& future) {
    if (future.count < BALL_FUTURE_ENTRIES) return true;
    return future.now > future.entries[(future.next + 1) % BALL_FUTURE_ENTRIES].time;
}

void BallFutureStoreStep(BALL_FUTURE* future, const PHYSICS_BODY& flight, const PHY_BALL_EVENT_LISTENER& listener) {
    AI_BALL& predicted = future->predicted_ball;
    predicted.body.position = flight.position;
    predicted.body.SetOrientation(flight.orientation);
    predicted.body.linear_velocity = flight.linear_velocity;
    predicted.body.angular_velocity = flight.angular_velocity;
    predicted.body.linear_momentum = predicted.body.MomentumOf(flight.linear_velocity);
    predicted.body.angular_momentum = predicted.body.AngularMomentumOf(flight.angular_velocity);
    predicted.flight_clock += BALL_FUTURE_STEP;
    listener.WriteBack(&predicted);

    BallFutureWriteEntry(&future->entries[future->next], future->end, predicted);
    future->latest_rim_count = predicted.rim_contact_count;
    future->latest_backboard_count = predicted.backboard_contact_count;
    future->latest_rim_contact_time = static_cast<float>(predicted.last_rim_contact_time);
    if (predicted.state == AIBALL_STATE_IN_NET) future->made = 1;
    future->next = (future->next + 1) % BALL_FUTURE_ENTRIES;
    future->count = std::min(future->count + 1, BALL_FUTURE_ENTRIES);
}

}  // namespace

BALL_FUTURE* BallFuture_Get() { return &g_ball_future; }

void BallFuture_Start(AI_BALL* ball) {
    BALL_FUTURE& future = g_ball_future;
    future.watched_ball = ball;
    future.active = 1;
    Ball_CopyFlightRecord(&future.predicted_ball, *ball);
    future.predicted_ball.flight_clock = 0.0;
    future.now = 0.0f;
    future.end = 0.0f;
    AI_CLOCK* clock = AI_GetGameClock();
    future.start_clock = clock != nullptr ? static_cast<float>(clock->time) : 0.0f;
    for (BALL_FUTURE_ENTRY& entry : future.entries) entry.out_of_bounds = 0;
    BallFutureWriteEntry(&future.entries[0], 0.0f, future.predicted_ball);
    future.count = 1;
    future.next = 1;
    future.latest_rim_count = 0;
    future.latest_backboard_count = 0;
    future.latest_rim_contact_time = 0.0f;
    future.made = 0;
}

void BallFuture_Extend(AI_BALL* ball, float dt) {
    BALL_FUTURE& future = g_ball_future;
    if (!future.active || ball == nullptr || ball != future.watched_ball) return;
    future.now += dt;

    PHYSICS_WORLD world;
    world.SetForceSource(Phy_CreateComputeForces().Get());
    world.SetCollisionFilter(Phy_CreateCollisionFilter().Get());
    PHYSICS_BODY scenery[6];
    Phy_AddCourtBodies(&world, scenery);
    PHYSICS_BODY flight(future.predicted_ball.body);
    flight.collision = Phy_GetBallCollision();
    world.AddBody(&flight);
    PHY_BALL_EVENT_LISTENER listener(&flight, &future.predicted_ball);

    for (int32_t step = 0; step < BALL_FUTURE_STEPS_PER_FRAME && BallFutureHasRoom(future); ++step) {
        world.AdvanceTo(world.GetTime() + BALL_FUTURE_STEP);
        future.end += BALL_FUTURE_STEP;
        BallFutureStoreStep(&future, flight, listener);
    }
    listener.Unsubscribe();
    world.RemoveBody(&flight);
}

int32_t BallFuture_Lookup(BALL_FUTURE_SAMPLE* out, float* seconds_short, const AI_BALL* ball, float seconds_ahead) {
    const BALL_FUTURE& future = g_ball_future;
    *seconds_short = 0.0f;
    if (seconds_ahead < 0.0f || !future.active || ball == nullptr || ball != future.watched_ball) return 0;
    const float t = future.now + seconds_ahead;
    if (t > future.end) {
        const int32_t newest = (future.next + BALL_FUTURE_ENTRIES - 1) % BALL_FUTURE_ENTRIES;
        *seconds_short = future.entries[newest].time - future.now;
        *out = future.entries[newest];
        return 0;
    }
    const int32_t k = static_cast<int32_t>(t * 32.0f) % BALL_FUTURE_ENTRIES;
    const BALL_FUTURE_ENTRY& entry = future.entries[k];
    const BALL_FUTURE_ENTRY& following = future.entries[(k + 1) % BALL_FUTURE_ENTRIES];
    *out = entry;
    const float f = std::clamp((t - entry.time) * 32.0f, 0.0f, 1.0f);
    const PHYSICS_BODY& a = entry.body;
    const PHYSICS_BODY& b = following.body;
    PHYSICS_BODY_STATE state{a.position + (b.position - a.position) * f,
                             QuatSlerpShort(a.orientation, b.orientation, f),
                             a.linear_velocity + (b.linear_velocity - a.linear_velocity) * f,
                             a.angular_velocity + (b.angular_velocity - a.angular_velocity) * f};
    PhysicsBody_SetState(&out->body, state);
    return 1;
}

void BallFuture_Reset() { g_ball_future.active = 0; }
