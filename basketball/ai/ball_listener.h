// The shot bookkeeping of a ball body while a world simulates it: its flight
// state, its contacts with floor, backboard, rim and actors, whether it left
// the bounds or the play area and whether it went through the hoop.
#pragma once

#include <cstdint>

#include "basketball/ai/physics_world.h"

class AI_BALL;

constexpr uint8_t PHYLISTENER_RISING = 1u << 0;
constexpr uint8_t PHYLISTENER_OUT_OF_BOUNDS = 1u << 1;
constexpr uint8_t PHYLISTENER_OUT_OF_PLAY = 1u << 2;
constexpr uint8_t PHYLISTENER_OUT_OF_PLAY_TOO = 1u << 3;
constexpr uint8_t PHYLISTENER_RIM = 1u << 4;
constexpr uint8_t PHYLISTENER_BACKBOARD = 1u << 5;
constexpr uint8_t PHYLISTENER_BACKBOARD_BEHIND = 1u << 6;

class PHY_BALL_EVENT_LISTENER : public PHYSICS_EVENT_SUBSCRIBER {
public:
    // Starts from the ball's bookkeeping; subscribes when the body is in a world.
    PHY_BALL_EVENT_LISTENER(PHYSICS_BODY* body, const AI_BALL* ball);
    // A fresh shot: state 3, nothing counted.
    explicit PHY_BALL_EVENT_LISTENER(PHYSICS_BODY* body);
    ~PHY_BALL_EVENT_LISTENER() override;
    PHY_BALL_EVENT_LISTENER(const PHY_BALL_EVENT_LISTENER&) = delete;
    PHY_BALL_EVENT_LISTENER& operator=(const PHY_BALL_EVENT_LISTENER&) = delete;

    void PhysicsEvent(AI_REF_PTR<::PHYSICS_EVENT> event) override;
    void PhysicsBodyUpdated(PHYSICS_BODY* updated, const PHYSICS_BODY_STATE* previous) override;

    void Subscribe();
    void Unsubscribe();
    void WriteBack(AI_BALL* ball) const;

    PHYSICS_BODY* body;
    PHYSICS_WORLD* event_source = nullptr;
    int32_t state;
    int32_t floor_bounce_count = 0;
    int32_t backboard_contact_count = 0;
    int32_t rim_contact_count = 0;
    int32_t actor_contact_count = 0;
    double last_rim_contact_time;
    KZVECTOR4 first_rim_contact_velocity;
    uint8_t flags = 0;

private:
    void ClampToPlayArea();
};
