#include "basketball/gameflow/ballflight.h"

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_ball.h"
#include "common/history/history_hooks.h"

namespace {
BALLFLIGHT_TRACKER g_BallFlight{};
}  // namespace

const BALLFLIGHT_TRACKER* BallFlight_GetTracker() { return &g_BallFlight; }

void BallFlight_Reset() { g_BallFlight = BALLFLIGHT_TRACKER{}; }

bool BallFlight_ShouldTrack(const AI_BALL* ball) {
    if (!ball) return false;
    switch (ball->state) {
        case 2: case 3: case 4: case 7: case 8:
            return !(g_BallFlight.tracking && g_BallFlight.ball == ball);
        default:
            return false;
    }
}

void BallFlight_StartTracking(AI_BALL* ball) {
    if (!ball) return;
    BALLFLIGHT_TRACKER& tracker = g_BallFlight;
    if (tracker.ball != ball || !tracker.tracking) {
        tracker.ball = ball;
        tracker.tracking = 1;
    }
    tracker.base = ball->body.GetState();
    tracker.accumulated = 0.0;
    tracker.extra[0] = tracker.extra[1] = 0.0f;
    tracker.start_time = History_GetWorldTime();
    tracker.first_sample = tracker.base;
    tracker.sample_count = 1;
    tracker.next_count = 1;
    tracker.counters[0] = tracker.counters[1] = 0;
    tracker.values[0] = tracker.values[1] = 0.0f;
    for (BALLFLIGHT_SAMPLE& sample : tracker.samples) sample.weight = 0;
}
