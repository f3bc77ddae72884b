// Test support: keeps the game ball's own bookkeeping (state word,
// contacts) in step with its flight as the world's physics reports it, the
// way the game's ball follows its listener.
#pragma once

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ball_listener.h"

class BALL_TEST_BOOKKEEPING : public PHY_BALL_EVENT_LISTENER {
public:
    explicit BALL_TEST_BOOKKEEPING(AI_BALL* ball) : PHY_BALL_EVENT_LISTENER(&ball->body, ball), ball_(ball) {}
    void PhysicsEvent(AI_REF_PTR<::PHYSICS_EVENT> event) override {
        PHY_BALL_EVENT_LISTENER::PhysicsEvent(event);
        WriteBack(ball_);
    }
    void PhysicsBodyUpdated(PHYSICS_BODY* updated, const PHYSICS_BODY_STATE* previous) override {
        PHY_BALL_EVENT_LISTENER::PhysicsBodyUpdated(updated, previous);
        WriteBack(ball_);
    }

private:
    AI_BALL* ball_;
};
