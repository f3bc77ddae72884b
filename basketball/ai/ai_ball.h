// The basketball: a prop whose body the game's physics world simulates, with
// the state word and the flight bookkeeping that the ball listener, the
// forces and the replay read.
#pragma once

#include <cstdint>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/physics_events.h"

class AI_QBL_ACTOR;
struct AI_BALL_BODY_CONTACT;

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
// A rim or backboard touch was reported to the game (shot clock, coaching);
// also set on every live-play gain.
constexpr uint32_t AIBALL_FLAG_CONTACT_REPORTED = 1u << 2;
constexpr uint32_t AIBALL_FLAG_BACKBOARD_TOUCHED = 1u << 3;
// The shot in flight counts: grabbing it ends the shot first.
constexpr uint32_t AIBALL_FLAG_SHOT_COUNTS = 1u << 5;
constexpr uint32_t AIBALL_FLAG_CLEARED_ON_PLAYER_ATTACH = 1u << 7;
constexpr uint32_t AIBALL_FLAG_PARKED = (1u << 8) | (1u << 9);
// The gain of this ball from the other team is not a turnover.
constexpr uint32_t AIBALL_FLAG_NO_TURNOVER = 1u << 10;
constexpr uint32_t AIBALL_FLAG_PARKING_MARKS = (1u << 11) | (1u << 13);
constexpr uint32_t AIBALL_FLAG_OUT_OF_BOUNDS = 1u << 12;
constexpr uint32_t AIBALL_FLAG_BACKBOARD_FROM_BEHIND = 1u << 16;
constexpr uint32_t AIBALL_FLAG_OUT_OF_PLAY_A = 1u << 19;
constexpr uint32_t AIBALL_FLAG_OUT_OF_PLAY_B = 1u << 20;
// Bits 21-23: the carried ball is exposed to other actors' bodies.
constexpr uint32_t AIBALL_FLAG_EXPOSED = 1u << 21;
constexpr uint32_t AIBALL_FLAG_EXPOSED_BITS = (1u << 21) | (1u << 22) | (1u << 23);
// A pass that may not bounce: a floor bounce turns it loose.
constexpr uint32_t AIBALL_FLAG_PASS_NO_BOUNCE = 1u << 25;
// Cleared by every change of the state word.
constexpr uint32_t AIBALL_FLAG_STATE_MARK = 1u << 26;

// The ball's state words as the holder changes name them (6 the jump-ball
// toss, 7 loose, 8 dead).
constexpr int32_t AIBALL_STATE_JUMP_TOSS = 6;
constexpr int32_t AIBALL_STATE_LOOSE = 7;
constexpr int32_t AIBALL_STATE_DEAD_BALL = 8;

constexpr int32_t AIBALL_MAX_BALLS = 25;

class AI_BALL : public AI_PROP, public PHYSICS_EVENT_SUBSCRIBER {
    KZ_CLASS("AI_BALL", AI_PROP)

    AI_BALL();
    ~AI_BALL() override;

    // The in-step check of a flight: answers the time within the step at
    // which the ball takes over its own course (the step length or more when
    // it does not), leaving the scratch body in that state.
    float CheckStep(float step_length, PHYSICS_BODY* scratch, PHYSICS_BODY* real);
    // The ball against the court players' bodies within a step: the step
    // time of the touch that took over the ball's course (the end body then
    // holds the ball at that moment), or the step time when none did.
    float TestActorContacts(float step_time, PHYSICS_BODY* end_body, PHYSICS_BODY* start_body);
    // What an actor's touch does: goaltending, a knock loose, a kicked ball,
    // and the ball glancing off the body.
    static void HandleActorContact(AI_QBL_ACTOR* actor, AI_BALL* ball, PHYSICS_BODY* end_body,
                                   PHYSICS_BODY* start_body, const AI_BALL_BODY_CONTACT& contact);
    // The ball glances off a body touched within the step and goes loose.
    void Deflect(AI_QBL_ACTOR* toucher, PHYSICS_BODY* end_body, const PHYSICS_BODY& start_body,
                 const AI_BALL_BODY_CONTACT& contact);
    // 1 when the touch of a shot in flight was called as goaltending or
    // basket interference.
    int32_t CheckGoaltend(AI_QBL_ACTOR* toucher);
    void ChangeStateType(int32_t new_state);
    // Lets the ball go with the body's current motion into a loose-ball state.
    void SetStateWithMotion(int32_t new_state);

    // The holder changes. A release lets the ball go with its current
    // motion in the given state; the attaches give it to an actor's hand
    // (an attach to a player refuses a player whose ball mask lacks it or
    // who carries a ball already).
    void SetState(int32_t new_state);
    // Puts the body exactly at the record and changes the state word
    // without a release.
    void PlaceAndSetState(const PHYSICS_BODY_STATE& motion, int32_t new_state);
    void AttachToPlayer(AI_QBL_ACTOR* player);
    void AttachToOfficial(AI_QBL_ACTOR* official);
    void AttachToActor(AI_QBL_ACTOR* actor);
    // The attach by the actor's kind.
    void GiveTo(AI_QBL_ACTOR* actor);
    // A catch, rebound, save or hand-off (flags bit 0: no credit).
    static void ReceiveBy(AI_QBL_ACTOR* actor, AI_BALL* ball, uint32_t flags);
    // A free ball gathered from the floor.
    void GatherBy(AI_QBL_ACTOR* actor);
    // Contact callback: the ball changes hands on touch; 1 when nobody
    // carries it after.
    static int32_t GiveOnContact(AI_QBL_ACTOR* actor, AI_BALL* ball);
    // Stores a new state word: leaving a shot (3) for anything but the net
    // (9) while a player released it ends the shot first.
    void StoreState(int32_t new_state);
    // The shot code's end of a shot for the team attacking along the
    // direction.
    void EndShot(int32_t attack_direction);
    // The rule calls of a flight: a basket through the hoop at the end
    // (sign of z), the ball out of bounds (flag 1: over the backboard or
    // off its back; end 0 for a wall), the out-of-bounds test after a body
    // touch, and a kicked ball.
    void ScoreBasket(int32_t end);
    void GoOutOfBounds(int32_t flag, int32_t end);
    void CheckOutOfBoundsAfterTouch();
    void ReportKickedBall(AI_QBL_ACTOR* kicker);

    // Puts the ball's body into the world's physics and has the world report
    // its contacts and steps to the ball; and takes it out again.
    void EnterPhysics(PHYSICS_WORLD* physics);
    void LeavePhysics();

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
    // The holder bookkeeping. The releaser is previous_holder: the carrier
    // at the last release, cleared when a non-player takes the ball.
    AI_QBL_ACTOR* last_player = nullptr;
    AI_QBL_ACTOR* shooter = nullptr;
    float attach_time = 0.0f;
    double release_time = 0.0;
    float gather_time = 0.0f;
    int32_t shot_book_count = 0;
    float shot_book_value = 0.0f;
    float expected_catch_time = 0.0f;
    float relocation_deadline = 3.4028235e38f;
    float contact_radius_scale = 1.0f;
    int32_t knock_loose_mask = 0;
    int32_t launch_state = 0;
    KZVECTOR4 last_sane_position{0, 0, 0, 1};
    // The flight's contact bookkeeping: the kind word of the last body
    // touched (1 a basket support), seconds the ball has lain nearly still,
    // and whether an actor contact was handled in the current step.
    int32_t last_body_kind = 0;
    float slow_time = 0.0f;
    int32_t handled_contact = 0;
    // The shot's rebound prediction made at the release: non-zero once
    // made (0 after an attach), the landing point with the game-clock time
    // the ball reaches it (largest float without one), and the come-down
    // time when the ball falls back to rebound height.
    int32_t rebound_predicted = 0;
    KZVECTOR4 rebound_landing{0, 0, 0, 1};
    float rebound_landing_time = 3.4028235e38f;
    float rebound_come_down_time = 0.0f;
    // The world whose physics reports to the ball, or null.
    PHYSICS_WORLD* event_source = nullptr;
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
// Activates the first `count` created balls (clamped) and parks the rest;
// the list then runs from the highest active index down to the game ball.
void AI_SetActiveBallCount(int32_t count);
// Lays every free ball on the floor along the end line at +z, from the
// +x corner toward -x, in rows 91.44 cm apart; the second first clears
// every ball's flags.
void AI_RackFreeBalls();
void AI_ResetBallsAndRack();
// The free balls' rack spot number `index` (0 the first).
KZVECTOR4 AI_GetRackSpot(int32_t index);
// The per-frame pass over the balls: a ball left out of play is put back
// after 6 s, one that left the world's box goes back to its last sane spot.
void AI_UpdateBalls();
// The possession-change reactions of a new carrier.
void AI_OnBallAttached(AI_BALL* ball, AI_QBL_ACTOR* actor);

// The ball table of AI_InitBalls: entry i is ball index i.
int32_t AI_GetCreatedBallCount();
AI_BALL* AI_GetTableBall(int32_t index);
