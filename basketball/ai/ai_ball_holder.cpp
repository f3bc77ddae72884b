// Who carries each ball, and the ball's state word: giving a ball to an
// actor, catching and gathering it, letting it go, and the per-frame care of
// the list of balls (activation, racking, putting back a ball left out of
// play or lost from the world).
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/physics_shapes.h"
#include "basketball/specialevents/courtgeometry.h"
#include "basketball/ai/mvs_catch_states.h"
#include "common/ai/ai_calltrace.h"

namespace {

constexpr float kHolderBallInertia = 59.13386f;
constexpr float kHolderBallMass = 0.6237f;
constexpr float kHolderDeadReleaseSpeedCap = 609.6f;
constexpr float kHolderRackSpacing = 91.44f;
constexpr float kHolderRelocationDelay = 6.0f;
constexpr float kHolderRelocationMargin = 91.44f;
constexpr float kHolderRelocationAxisClear = 243.84f;
constexpr float kHolderWorldX = 7620.0f;
constexpr float kHolderWorldY = 3048.0f;
constexpr float kHolderWorldZ = 9144.0f;

float HolderNow() { return Bhv_GetGameTime(); }

bool HolderIsPlayer(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    return qbl && qbl->AsPlayer();
}

// Lets the ball go from its carrier with the body's motion (a dead ball no
// faster than 609.6 cm/s) in the given state.
void HolderRelease(AI_BALL* ball, int32_t state) {
    if (ball->owner) {
        ball->previous_holder = ball->owner;
        ball->DetachPropFromActor();
    }
    ball->holder = nullptr;
    ball->StoreState(state);
    ball->launch_state = state;
    if (state == AIBALL_STATE_DEAD_BALL) {
        KZVECTOR4& v = ball->body.linear_velocity;
        const float speed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        if (speed > kHolderDeadReleaseSpeedCap) {
            PHYSICS_BODY_STATE motion = ball->body.GetState();
            const float scale = kHolderDeadReleaseSpeedCap / speed;
            motion.linear_velocity = {v.x * scale, v.y * scale, v.z * scale, 0.0f};
            PhysicsBody_SetState(&ball->body, motion);
        }
    }
    ball->flags &= ~AIBALL_FLAG_EXPOSED_BITS;
    ball->contact_radius_scale = 1.0f;
    ball->knock_loose_mask = 0;
    ball->release_time = HolderNow();
    ball->body.SetController(nullptr);
}

void HolderRestoreMass(AI_BALL* ball) {
    ball->body.SetMassProperties(KZVECTOR4{kHolderBallInertia, kHolderBallInertia, kHolderBallInertia,
                                           kHolderBallMass});
}

// The attach steps every kind of carrier shares: release from a carrier,
// mass restored, the prop attached, the reactions of the new carrier.
void HolderAttach(AI_BALL* ball, AI_QBL_ACTOR* actor) {
    if (ball->owner) HolderRelease(ball, AIBALL_STATE_LOOSE);
    HolderRestoreMass(ball);
    ball->AttachPropToActor(actor);
    ball->holder = actor;
    ball->attach_time = HolderNow();
    ball->rebound_predicted = 0;
    AI_OnBallAttached(ball, actor);
}

void HolderResetAfterAttach(AI_BALL* ball) {
    ball->knock_loose_mask = 0;
    ball->shot_book_count = 0;
    ball->shot_book_value = FLT_MAX;
    ball->contact_radius_scale = 1.0f;
}

bool HolderCarriesBall(AI_QBL_ACTOR* actor) { return AI_GetActorBall(actor) != nullptr; }

}  // namespace

void AI_BALL::StoreState(int32_t new_state) {
    if (new_state == state) return;
    if (state == AIBALL_STATE_SHOT && new_state != AIBALL_STATE_IN_NET && HolderIsPlayer(previous_holder))
        EndShot(AI_GetActorAttackDirection(previous_holder->AsQblActor()));
    flags &= ~AIBALL_FLAG_STATE_MARK;
    state = new_state;
}

void AI_BALL::SetState(int32_t new_state) { HolderRelease(this, new_state); }

void AI_BALL::PlaceAndSetState(const PHYSICS_BODY_STATE& motion, int32_t new_state) {
    PhysicsBody_SetState(&body, motion);
    StoreState(new_state);
    body.SetController(nullptr);
}

void AI_BALL::AttachToPlayer(AI_QBL_ACTOR* player) {
    if (!player || !(player->ball_mask & (1u << (ball_id & 31)))) return;
    if (HolderCarriesBall(player)) return;
    bool shot_ended = false;
    if (state == AIBALL_STATE_SHOT && (flags & AIBALL_FLAG_SHOT_COUNTS) && HolderIsPlayer(previous_holder)) {
        EndShot(AI_GetActorAttackDirection(previous_holder->AsQblActor()));
        shot_ended = true;
    }
    HolderAttach(this, player);
    flags &= ~(AIBALL_FLAG_CLEARED_ON_PLAYER_ATTACH | AIBALL_FLAG_EXPOSED_BITS);
    HolderResetAfterAttach(this);
    // The shot ended once already: the carried state is stored plainly.
    if (shot_ended) {
        flags &= ~AIBALL_FLAG_STATE_MARK;
        state = AIBALL_STATE_HELD;
    } else {
        StoreState(AIBALL_STATE_HELD);
    }
}

void AI_BALL::AttachToOfficial(AI_QBL_ACTOR* official) {
    if (!official) return;
    floor_bounce_count = 0;
    if (owner) SetState(AIBALL_STATE_LOOSE);
    HolderAttach(this, official);
    previous_holder = nullptr;
    flags &= ~AIBALL_FLAG_EXPOSED_BITS;
    HolderResetAfterAttach(this);
    StoreState(AIBALL_STATE_HELD);
}

void AI_BALL::AttachToActor(AI_QBL_ACTOR* actor) {
    if (!actor) return;
    HolderAttach(this, actor);
    previous_holder = nullptr;
    flags &= ~AIBALL_FLAG_EXPOSED_BITS;
    HolderResetAfterAttach(this);
    StoreState(AIBALL_STATE_HELD);
}

void AI_BALL::GiveTo(AI_QBL_ACTOR* actor) {
    if (!actor) return;
    if (actor->kind == AI_KIND_COURT_PLAYER) {
        AttachToPlayer(actor);
    } else if (actor->kind == AI_KIND_OFFICIAL) {
        AttachToOfficial(actor);
    } else {
        AttachToActor(actor);
    }
}

void AI_BALL::ReceiveBy(AI_QBL_ACTOR* actor, AI_BALL* ball, uint32_t flags) {
    if (!actor || !ball) return;
    if (!ball->owner) ball->GiveTo(actor);
    if (!actor->AsPlayer() || ball->owner != actor) return;
    if (!(flags & 0x1)) ball->last_player = actor;
    if (ball->previous_holder && ball->previous_holder != actor) AiTrace_Record("AI_BALL::ReceiveBy pass completed");
}

void AI_BALL::GatherBy(AI_QBL_ACTOR* actor) {
    if (!actor || owner) return;
    switch (actor->kind) {
        case AI_KIND_COURT_PLAYER:
            AttachToPlayer(actor);
            if (owner == actor) last_player = actor;
            break;
        case AI_KIND_OFFICIAL:
            AttachToOfficial(actor);
            break;
        case AI_KIND_BENCH_PLAYER:
        case AI_KIND_BALLBOY:
            AttachToActor(actor);
            break;
        default:
            break;
    }
    gather_time = HolderNow();
}

int32_t AI_BALL::GiveOnContact(AI_QBL_ACTOR* actor, AI_BALL* ball) {
    if (!actor || !ball) return 1;
    if (ball->owner) ball->SetState(AIBALL_STATE_LOOSE);
    ball->GiveTo(actor);
    if (!ball->owner) return 1;
    if (actor->AsPlayer()) ball->last_player = actor;
    return 0;
}

void AI_QBL_ACTOR::ReleaseBalls() {
    for (int32_t i = 0; i < AI_GetBallCount(); ++i) {
        AI_BALL* ball = AI_GetBall(i);
        if (ball && ball->owner == this) ball->SetState(AIBALL_STATE_DEAD_BALL);
    }
}

// ---- the list of balls ----

void AI_SetActiveBallCount(int32_t count) {
    const int32_t created = AI_GetCreatedBallCount();
    count = std::clamp(count, 0, created);
    AI_WORLD_FULL* world = AI_GetGameWorld();
    AI_BALL* head = nullptr;
    for (int32_t index = 0; index < created; ++index) {
        AI_BALL* ball = AI_GetTableBall(index);
        if (!ball) continue;
        if (index < count) {
            ball->next_ball = head;
            head = ball;
            ball->flags &= ~(AIBALL_FLAG_PARKED | AIBALL_FLAG_PARKING_MARKS);
            ball->flags |= AIBALL_FLAG_EXPOSED;
            if (world) ball->EnterPhysics(&world->physics);
            ball->knock_loose_mask = -1;
        } else {
            if (ball->owner) ball->SetState(AIBALL_STATE_DEAD_BALL);
            ball->next_ball = nullptr;
            ball->flags |= AIBALL_FLAG_PARKED | AIBALL_FLAG_PARKING_MARKS;
            ball->flags &= ~AIBALL_FLAG_EXPOSED_BITS;
            if (world && ball->body.world) ball->LeavePhysics();
            ball->knock_loose_mask = 0;
        }
        ball->contact_radius_scale = 1.0f;
    }
    AI_SetGameBall(head);
    for (int32_t list = 0; list < 2; ++list)
        for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(list); actor; actor = AI_NextInList(actor))
            actor->game_ball = head;
}

KZVECTOR4 AI_GetRackSpot(int32_t index) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    // A row keeps one spacing clear of the far corner, so that a full row
    // on the standard court holds sixteen balls.
    const float row_length = 2.0f * court->HalfWidth - kHolderRackSpacing;
    const int32_t per_row = static_cast<int32_t>(std::floor(row_length / kHolderRackSpacing)) + 1;
    const int32_t row = index / per_row;
    const int32_t column = index % per_row;
    return KZVECTOR4{court->HalfWidth - static_cast<float>(column) * kHolderRackSpacing, PHY_BALL_RADIUS,
                     court->HalfLength - static_cast<float>(row) * kHolderRackSpacing, 1.0f};
}

void AI_RackFreeBalls() {
    int32_t spot = 0;
    for (AI_BALL* ball = AI_GetGameBall(); ball; ball = ball->next_ball) {
        if (ball->owner) continue;
        PHYSICS_BODY_STATE motion{AI_GetRackSpot(spot++), ball->body.orientation, {}, {}};
        PhysicsBody_SetState(&ball->body, motion);
        ball->StoreState(AIBALL_STATE_AT_REST);
    }
}

void AI_ResetBallsAndRack() {
    for (AI_BALL* ball = AI_GetGameBall(); ball; ball = ball->next_ball) ball->flags = 0;
    AI_RackFreeBalls();
}

namespace {

// A ball left outside the playing area goes back after 6 s, on the court
// enlarged by 91.44 cm and not nearer the long axis than 243.84 cm.
void HolderUpdateRelocation(AI_BALL* ball, float now) {
    constexpr uint32_t kPending = AIBALL_FLAG_OUT_OF_PLAY_A | AIBALL_FLAG_OUT_OF_PLAY_B;
    if ((ball->flags & kPending) != kPending) {
        ball->relocation_deadline = FLT_MAX;
        return;
    }
    ball->relocation_deadline = std::min(ball->relocation_deadline, now + kHolderRelocationDelay);
    if (now < ball->relocation_deadline) return;
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    KZVECTOR4 spot = ball->body.position;
    spot.x = std::clamp(spot.x, -court->HalfWidth - kHolderRelocationMargin, court->HalfWidth + kHolderRelocationMargin);
    spot.z = std::clamp(spot.z, -court->HalfLength - kHolderRelocationMargin,
                        court->HalfLength + kHolderRelocationMargin);
    if (std::fabs(spot.x) < kHolderRelocationAxisClear)
        spot.x = spot.x < 0.0f ? -kHolderRelocationAxisClear : kHolderRelocationAxisClear;
    PhysicsBody_SetState(&ball->body, PHYSICS_BODY_STATE{spot, ball->body.orientation, {}, {}});
    ball->StoreState(AIBALL_STATE_AT_REST);
    ball->flags &= ~kPending;
    ball->relocation_deadline = FLT_MAX;
}

// A ball whose position is undefined or outside the world's box goes back
// to its last sane position at rest.
void HolderKeepInWorld(AI_BALL* ball) {
    const KZVECTOR4& p = ball->body.position;
    const bool lost = std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z) || std::fabs(p.x) > kHolderWorldX ||
                      std::fabs(p.y) > kHolderWorldY || std::fabs(p.z) > kHolderWorldZ;
    if (lost) {
        PhysicsBody_SetState(&ball->body, PHYSICS_BODY_STATE{ball->last_sane_position, ball->body.orientation, {}, {}});
    } else {
        ball->last_sane_position = p;
    }
}

}  // namespace

void AI_UpdateBalls() {
    const float now = HolderNow();
    for (AI_BALL* ball = AI_GetGameBall(); ball; ball = ball->next_ball) {
        HolderUpdateRelocation(ball, now);
        HolderKeepInWorld(ball);
    }
}

// A hand-over may reach the taker while the giver still holds the ball: he
// lets go first, then the taker receives it.
void Actor_TakeBall(AI_ACTOR* actor, AI_BALL* ball, int32_t two_handed) {
    (void)two_handed;
    AI_QBL_ACTOR* taker = actor ? actor->AsQblActor() : nullptr;
    if (!taker || !ball) return;
    if (ball->owner && ball->owner != taker) ball->SetState(AIBALL_STATE_LOOSE);
    AI_BALL::ReceiveBy(taker, ball, 0);
}
