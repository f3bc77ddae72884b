// The basketball: a prop whose body the game's physics world simulates, with
// the state word and the flight bookkeeping that the ball listener, the
// forces and the replay read.
#pragma once

#include <cstdint>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/physics_events.h"

// One list of state words for every reader of the ball.
enum AIBALL_STATE : int32_t {
    AIBALL_STATE_AT_REST = 0,
    AIBALL_STATE_HELD = 1,
    AIBALL_STATE_ROLLING = 2,
    AIBALL_STATE_SHOT = 3,
    AIBALL_STATE_MISSED = 4,
    AIBALL_STATE_PASS = 5,
    AIBALL_STATE_DEAD = 7,
    AIBALL_STATE_THROUGH_NET = 8,
    AIBALL_STATE_IN_NET = 9,
};

// Flag word bits.
constexpr uint32_t AIBALL_FLAG_RISING = 1u << 0;
constexpr uint32_t AIBALL_FLAG_RIM_TOUCHED = 1u << 1;
constexpr uint32_t AIBALL_FLAG_BACKBOARD_TOUCHED = 1u << 3;
constexpr uint32_t AIBALL_FLAG_OUT_OF_BOUNDS = 1u << 12;
constexpr uint32_t AIBALL_FLAG_BACKBOARD_FROM_BEHIND = 1u << 16;
constexpr uint32_t AIBALL_FLAG_OUT_OF_PLAY_A = 1u << 19;
constexpr uint32_t AIBALL_FLAG_OUT_OF_PLAY_B = 1u << 20;

constexpr int32_t AIBALL_MAX_BALLS = 25;

class AI_BALL : public AI_PROP, public PHYSICS_EVENT_SUBSCRIBER {
    KZ_CLASS("AI_BALL", AI_PROP)

    AI_BALL();
    ~AI_BALL() override;

    // The in-step check of a flight: answers the time within the step at
    // which the ball takes over its own course (the step length or more when
    // it does not), leaving the scratch body in that state.
    float CheckStep(float step_length, PHYSICS_BODY* scratch, PHYSICS_BODY* real);
    void ChangeStateType(int32_t new_state);
    // Lets the ball go with the body's current motion into a loose-ball state.
    void SetStateWithMotion(int32_t new_state);

    void PhysicsEvent(AI_REF_PTR<::PHYSICS_EVENT> event) override;
    void PhysicsBodyUpdated(PHYSICS_BODY* updated, const PHYSICS_BODY_STATE* previous) override;

    int32_t state = AIBALL_STATE_AT_REST;
    AI_ACTOR* holder = nullptr;
    AI_ACTOR* previous_holder = nullptr;
    uint32_t flags = 0;
    int32_t made = 0;
    // The shot's flag byte; the interference rules read bits 1 and 5.
    uint8_t shot_flags = 0;
    int32_t floor_bounce_count = 0;
    int32_t backboard_contact_count = 0;
    int32_t rim_contact_count = 0;
    int32_t actor_contact_count = 0;
    double last_rim_contact_time = 0.0;
    KZVECTOR4 first_rim_contact_velocity{};
    double flight_clock = 0.0;
    int32_t step_check_off = 0;
    float hold_off_time = 0.0f;
    // The hand lock that keeps the ball in the dribbling hand: seconds left
    // (-1 held until released, 0 off) and how strongly the hand holds it.
    float hand_lock_time = 0.0f;
    float hand_lock_weight = 1.0f;
    int32_t ball_id = 0;
    int32_t backboard_ignore_count = 0;
    int32_t may_hit_actors = 1;
    // The next ball of the in-play list (toward index 0).
    AI_BALL* next_ball = nullptr;
};

// The ball whose prop owns this body, or null.
AI_BALL* AiBall_FromBody(PHYSICS_BODY* body);

// The world's game ball and its list of balls.
AI_BALL* AI_GetGameBall();
void AI_SetGameBall(AI_BALL* ball);
int32_t AI_GetBallCount();
AI_BALL* AI_GetBall(int32_t index);
// Adds a ball to the list; false when it holds AIBALL_MAX_BALLS already.
bool AI_RegisterBall(AI_BALL* ball);
void AI_UnregisterBall(AI_BALL* ball);

// Makes the world's balls (at most AIBALL_MAX_BALLS; a larger count is cut
// and reported), links them from the last down to ball 0, makes the last the
// game ball and hands it to every active actor.
void AI_InitBalls(int32_t count);
// Detaches and deletes every ball made by AI_InitBalls; no game ball after.
void AI_DestroyBalls();
// The ball table of AI_InitBalls: entry i is ball index i.
int32_t AI_GetCreatedBallCount();
AI_BALL* AI_GetTableBall(int32_t index);
