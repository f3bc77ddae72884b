// The game ball's side of the physics: turning the simulated flight into
// basketball facts (rim, backboard, floor and body touches, a shot that can
// no longer score, a made basket, out of bounds, a ball stuck on the rim).
#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_replay.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/ball_flight_rules.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/evt_game_ball.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/evt_game_violations.h"
#include "basketball/ai/physics_math.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/ai/physics_shapes.h"
#include "basketball/ai/physics_world.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/settings/gamesettings.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr int32_t kFlightLivePlay = 10;
constexpr int32_t kFlightSupportKind = 1;
constexpr int32_t kFlightAlleyOopCatch = 10;
constexpr int32_t kFlightAlleyOopFinish = 11;
constexpr int32_t kFlightSettingNoBackboardOut = 76;
constexpr int32_t kFlightHalfCourtRule = 5;
constexpr float kFlightBounceSpeed = 33.02f;
constexpr float kFlightDeadShotHeight = 261.62f;
constexpr float kFlightLooseHeight = 228.6f;
constexpr float kFlightNetDoneHeight = 274.32f;
constexpr float kFlightRimAwaySquared = 1299.9977f;
constexpr float kFlightRimHeight = 304.165f;
constexpr float kFlightRingRadius = 23.495f;
constexpr float kFlightRingLow = 257.81f;
constexpr float kFlightRingHigh = 300.99f;
constexpr float kFlightOverBoardHeight = 391.16f;
constexpr float kFlightPassOverdue = 0.3f;
constexpr float kFlightStillSpeedSquared = 232.2576f;
constexpr float kFlightStuckSeconds = 1.0f;
constexpr float kFlightNudgeSpeed = 30.48f;
constexpr float kFlightRollPerCm = 0.083854064f;
constexpr float kFlightEdgeNormal = 0.99f;
constexpr float kFlightNormalTolerance = -1.19209e-7f;

float FlightSide(float z) { return z >= 0.0f ? 1.0f : -1.0f; }
int32_t FlightEnd(float z) { return z >= 0.0f ? 1 : -1; }

bool FlightReleasedByPlayer(const AI_BALL* ball) {
    AI_QBL_ACTOR* releaser = ball->previous_holder ? ball->previous_holder->AsQblActor() : nullptr;
    return releaser && releaser->AsPlayer();
}

void FlightEndShotAsDead(AI_BALL* ball) {
    if (FlightReleasedByPlayer(ball))
        ball->EndShot(AI_GetActorAttackDirection(ball->previous_holder->AsQblActor()));
    ball->ChangeStateType(AIBALL_STATE_MISSED);
}

void FlightOnRim(AI_BALL* ball, const PHYSICS_COLLISION_EVENT& event) {
    if (ball->state == AIBALL_STATE_IN_NET) {
        Ball_PlayContactSound(ball, BALL_CONTACT_RIM);
        return;
    }
    if (ball->rim_contact_count++ == 0) ball->first_rim_contact_velocity = ball->body.linear_velocity;
    ball->last_rim_contact_time = event.time;
    ball->flags |= AIBALL_FLAG_RIM_TOUCHED;
    Basket_RimReaction(0, FlightEnd(ball->body.position.z), ball->body.linear_velocity);
    Ball_OnRimContactNotice(ball, BallFlight_ImpulseLength(event));
    ball->flags |= AIBALL_FLAG_CONTACT_REPORTED;
}

void FlightOnBody(AI_BALL* ball, const PHYSICS_COLLISION_EVENT& event) {
    ++ball->actor_contact_count;
    ball->last_body_kind = BallFlight_BodyKind(event);
    if (ball->state == AIBALL_STATE_SHOT) {
        FlightEndShotAsDead(ball);
    } else {
        ball->ChangeStateType(AIBALL_STATE_LOOSE);
    }
    if (GameType_GetGameState() != kFlightLivePlay) return;
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const KZVECTOR4& p = ball->body.position;
    const bool outside = std::fabs(p.x) > court->HalfWidth || std::fabs(p.z) > court->HalfLength;
    const bool behind_support = ball->last_body_kind == kFlightSupportKind && std::fabs(p.z) > court->BoardBackZ;
    if (outside || behind_support) ball->CheckOutOfBoundsAfterTouch();
}

void FlightOnBackboard(AI_BALL* ball, const PHYSICS_COLLISION_EVENT& event) {
    ++ball->backboard_contact_count;
    const KZVECTOR4& p = ball->body.position;
    const float side = FlightSide(p.z);
    const bool from_behind = side * event.normal.z >= kFlightNormalTolerance;
    ball->flags |= AIBALL_FLAG_BACKBOARD_TOUCHED;
    if (from_behind) ball->flags |= AIBALL_FLAG_BACKBOARD_FROM_BEHIND;
    Ball_PlayContactSound(ball, BALL_CONTACT_BACKBOARD);
    Ball_OnBackboardContactNotice(ball, BallFlight_ImpulseLength(event));
    ball->flags |= AIBALL_FLAG_CONTACT_REPORTED;
    if (from_behind && std::fabs(p.z) > CourtGeometry_Get()->BoardBackZ) ball->GoOutOfBounds(1, FlightEnd(p.z));
    if (ball->state == AIBALL_STATE_SHOT && event.normal.x * event.normal.x > kFlightEdgeNormal)
        FlightEndShotAsDead(ball);
}

void FlightOnFloor(AI_BALL* ball) {
    if (ball->body.linear_velocity.y >= kFlightBounceSpeed) {
        ++ball->floor_bounce_count;
        if (ball->state == AIBALL_STATE_PASS && (ball->flags & AIBALL_FLAG_PASS_NO_BOUNCE))
            ball->ChangeStateType(AIBALL_STATE_LOOSE);
        TeamAi_OnBallBounce(ball);
    } else {
        ball->ChangeStateType(AIBALL_STATE_ROLLING);
        if (FlightReleasedByPlayer(ball)) ball->last_player = ball->previous_holder->AsQblActor();
        Coaching_OnBallSettled(ball);
    }
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const KZVECTOR4& p = ball->body.position;
    if (std::fabs(p.x) > court->HalfWidth || std::fabs(p.z) > court->HalfLength) ball->GoOutOfBounds(0, FlightEnd(p.z));
}

void FlightRecordContact(AI_BALL* ball, const PHYSICS_COLLISION_EVENT& event) {
    const PHYSICS_WORLD* physics = ball->body.world;
    if (physics == nullptr) return;
    const float step = physics->GetStepLength();
    float fraction = step > 0.0f ? static_cast<float>((event.time - (physics->GetTime() - step)) / step) : 1.0f;
    fraction = fraction < 0.0f ? 0.0f : (fraction > 1.0f ? 1.0f : fraction);
    const KZQUAT& q = ball->body.orientation;
    AiReplay_RecordBallSample(ball, ball->body.position, {q.x, q.y, q.z, q.w}, fraction);
}

// ---- body updates by state

void FlightUpdateShot(AI_BALL* ball) {
    const KZVECTOR4& p = ball->body.position;
    const KZVECTOR4& v = ball->body.linear_velocity;
    if (p.y < kFlightDeadShotHeight && v.y < 0.0f) {
        ball->ChangeStateType(AIBALL_STATE_MISSED);
        return;
    }
    if (!(ball->flags & (AIBALL_FLAG_RIM_TOUCHED | AIBALL_FLAG_BACKBOARD_TOUCHED))) return;
    const float side = FlightSide(p.z);
    const float dx = p.x;
    const float dz = p.z - side * CourtGeometry_Get()->BasketZ;
    const bool far_enough = dx * dx + dz * dz >= kFlightRimAwaySquared;
    const bool moving_away = dx * v.x + dz * v.z > 0.0f;
    const bool toward_mid_court = side * v.z < 0.0f;
    if (far_enough && moving_away && toward_mid_court) ball->ChangeStateType(AIBALL_STATE_MISSED);
}

void FlightUpdatePass(AI_BALL* ball) {
    const AI_QBL_ACTOR* receiver = Ball_GetPassReceiver();
    if (receiver == nullptr || ball->expected_catch_time == 0.0f) return;
    const int32_t receiver_state = Mvs_GetActorStateType(receiver);
    if (receiver_state == kFlightAlleyOopCatch || receiver_state == kFlightAlleyOopFinish) return;
    if (Bhv_GetGameTime() > ball->expected_catch_time + kFlightPassOverdue)
        ball->ChangeStateType(AIBALL_STATE_LOOSE);
}

void FlightUpdateInNet(AI_BALL* ball) {
    BallFlight_SlowInNet(&ball->body);
    if (ball->body.position.y > kFlightNetDoneHeight) return;
    ball->ChangeStateType(AIBALL_STATE_THROUGH_NET);
    Basket_RimReaction(1, FlightEnd(ball->body.position.z), ball->body.linear_velocity);
    TeamAi_OnMadeBasket(ball);
}

void FlightUpdateByState(AI_BALL* ball) {
    PHYSICS_BODY& body = ball->body;
    switch (ball->state) {
        case AIBALL_STATE_AT_REST:
            body.linear_velocity = body.linear_momentum = KZVECTOR4{0, 0, 0, 0};
            body.angular_velocity = body.angular_momentum = KZVECTOR4{0, 0, 0, 0};
            break;
        case AIBALL_STATE_ROLLING:
            if (Length3(body.linear_velocity) < 5.0f && Length3(body.angular_velocity) < 0.2f)
                ball->ChangeStateType(AIBALL_STATE_AT_REST);
            break;
        case AIBALL_STATE_SHOT:
            FlightUpdateShot(ball);
            break;
        case AIBALL_STATE_MISSED:
            if (body.position.y <= kFlightLooseHeight) ball->ChangeStateType(AIBALL_STATE_LOOSE);
            break;
        case AIBALL_STATE_PASS:
            FlightUpdatePass(ball);
            break;
        case AIBALL_STATE_IN_NET:
            FlightUpdateInNet(ball);
            break;
        default:
            break;
    }
}

// ---- the rules that hold for any free ball

void FlightCheckOverBackboard(AI_BALL* ball, const KZVECTOR4& before) {
    if (GameSettings_GetWord(kFlightSettingNoBackboardOut)) return;
    if (before.y <= kFlightOverBoardHeight || std::fabs(before.x) >= 91.44f) return;
    const KZVECTOR4& p = ball->body.position;
    const float back = CourtGeometry_Get()->BoardBackZ;
    const bool crossed_outward = std::fabs(before.z) < back + PHY_BALL_RADIUS && std::fabs(p.z) >= back + PHY_BALL_RADIUS;
    const bool crossed_inward = std::fabs(before.z) > back && std::fabs(p.z) <= back && std::fabs(before.x) < 45.72f;
    if (crossed_outward || crossed_inward) ball->GoOutOfBounds(1, FlightEnd(p.z));
}

void FlightCheckThroughRim(AI_BALL* ball, const KZVECTOR4& before) {
    const KZVECTOR4& p = ball->body.position;
    const float basket_z = FlightSide(p.z) * CourtGeometry_Get()->BasketZ;
    auto within_ring = [basket_z](const KZVECTOR4& at) {
        const float dz = at.z - basket_z;
        return at.x * at.x + dz * dz <= kFlightRingRadius * kFlightRingRadius;
    };
    if (!within_ring(before) && !within_ring(p)) return;
    const bool before_in_ring = before.y >= kFlightRingLow && before.y <= kFlightRingHigh;
    const bool now_in_ring = p.y >= kFlightRingLow && p.y <= kFlightRingHigh;
    if (before_in_ring && p.y > kFlightRingHigh) {
        AI_CallBallFromBelowViolation(ball, ball->shooter);
    } else if (now_in_ring && before.y > kFlightRingHigh) {
        BallFlight_SlowThroughRim(&ball->body);
        ball->ScoreBasket(FlightEnd(p.z));
        ball->ChangeStateType(AIBALL_STATE_IN_NET);
    }
}

void FlightClampToWalls(AI_BALL* ball) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    KZVECTOR4& p = ball->body.position;
    KZVECTOR4& v = ball->body.linear_velocity;
    float z_min = -court->PlayAreaHalfZ;
    float z_max = court->PlayAreaHalfZ;
    if (GameType_GetRuleFlag(kFlightHalfCourtRule)) {
        if (AI_GetOffenseDirection() > 0) {
            z_min = 0.0f;
        } else {
            z_max = 0.0f;
        }
    }
    const float x = std::fmax(-court->PlayAreaHalfX, std::fmin(court->PlayAreaHalfX, p.x));
    const float z = std::fmax(z_min, std::fmin(z_max, p.z));
    const bool out_x = x != p.x && v.x * (p.x - x) > 0.0f;
    const bool out_z = z != p.z && v.z * (p.z - z) > 0.0f;
    if (!out_x && !out_z) return;
    AI_WORLD_FULL* world = AI_GetGameWorld();
    if (world && (world->flags & AI_WORLD_FLAG_HOLD_BALL_IN_PLAY)) {
        p.x = x;
        p.z = z;
        v = KZVECTOR4{0.0f, v.y, 0.0f, 0.0f};
        ball->body.linear_momentum = ball->body.MomentumOf(v);
    } else {
        ball->flags |= AIBALL_FLAG_OUT_OF_PLAY_A | AIBALL_FLAG_OUT_OF_PLAY_B;
    }
    ball->GoOutOfBounds(0, 0);
}

float FlightStepLength(const AI_BALL* ball) {
    return ball->body.world ? ball->body.world->GetStepLength() : PHYSICS_STEP_LENGTH;
}

void FlightNudgeStuckBall(AI_BALL* ball) {
    const bool may_stick =
        ball->state == AIBALL_STATE_SHOT || ball->state == AIBALL_STATE_MISSED || ball->state == AIBALL_STATE_LOOSE;
    KZVECTOR4& v = ball->body.linear_velocity;
    if (!may_stick || Dot3(v, v) >= kFlightStillSpeedSquared) {
        ball->slow_time = 0.0f;
        return;
    }
    ball->slow_time += FlightStepLength(ball);
    if (ball->slow_time <= kFlightStuckSeconds) return;
    ball->slow_time = 0.0f;
    const KZVECTOR4& p = ball->body.position;
    const float basket_z = CourtGeometry_Get()->BasketZ;
    const bool on_rim_or_board = std::fabs(p.x) < 91.44f && p.y > 284.48f && p.y < kFlightOverBoardHeight &&
                                 std::fabs(p.z) > basket_z - 24.13f;
    KZVECTOR4 push{};
    if (on_rim_or_board) {
        push = KZVECTOR4{(p.x >= 0.0f ? 1.0f : -1.0f) * kFlightNudgeSpeed, 0.0f, 0.0f, 0.0f};
    } else {
        const uint32_t heading = static_cast<uint32_t>(KZRandom_Next(KZRandom_GetGlobal()) & 0xFFFFu);
        const float angle = static_cast<float>(heading) * (6.28318531f / 65536.0f);
        push = KZVECTOR4{std::sin(angle) * kFlightNudgeSpeed, 0.0f, std::cos(angle) * kFlightNudgeSpeed, 0.0f};
    }
    v = KZVECTOR4{push.x, v.y, push.z, 0.0f};
    // Rolling without slipping: the spin axis is horizontal, across the push.
    ball->body.angular_velocity = KZVECTOR4{push.z * kFlightRollPerCm, 0.0f, -push.x * kFlightRollPerCm, 0.0f};
    ball->body.linear_momentum = ball->body.MomentumOf(v);
    ball->body.angular_momentum = ball->body.AngularMomentumOf(ball->body.angular_velocity);
}

}  // namespace

void AI_BALL::PhysicsEvent(AI_REF_PTR<::PHYSICS_EVENT> event) {
    PHYSICS_COLLISION_EVENT* collision = KZ_Cast<PHYSICS_COLLISION_EVENT>(event.Get());
    if (collision == nullptr || !collision->contact) return;
    const PHYSICS_CONTACT_DATA& contact = *collision->contact;
    const bool first_is_ball = contact.first_body == &body;
    if (!first_is_ball && contact.second_body != &body) return;
    const PHYSICS_MATERIAL* other = first_is_ball ? collision->second_material : collision->first_material;
    if (other == nullptr) return;
    const bool rim_or_board = other->name == PHY_MATERIAL_RIM || other->name == PHY_MATERIAL_BACKBOARD;
    if (other->name == PHY_MATERIAL_RIM) {
        FlightOnRim(this, *collision);
    } else if (other->name == PHY_MATERIAL_ACTORS) {
        FlightOnBody(this, *collision);
    } else if (other->name == PHY_MATERIAL_BACKBOARD) {
        FlightOnBackboard(this, *collision);
    } else if (other->name == PHY_MATERIAL_FLOOR) {
        FlightOnFloor(this);
    }
    if (rim_or_board && state == AIBALL_STATE_PASS) ChangeStateType(AIBALL_STATE_LOOSE);
    FlightRecordContact(this, *collision);
}

void AI_BALL::PhysicsBodyUpdated(PHYSICS_BODY* updated, const PHYSICS_BODY_STATE* previous) {
    if (updated != &body || previous == nullptr) return;
    handled_contact = 0;
    if (body.linear_velocity.y < 0.0f) flags &= ~AIBALL_FLAG_RISING;
    FlightUpdateByState(this);
    if (state == AIBALL_STATE_HELD) return;
    const KZVECTOR4 before = previous->position;
    FlightCheckOverBackboard(this, before);
    FlightCheckThroughRim(this, before);
    if (body.position.y < PHY_BALL_RADIUS) body.position.y = PHY_BALL_RADIUS;
    FlightClampToWalls(this);
    FlightNudgeStuckBall(this);
}

void AI_BALL::ScoreBasket(int32_t end) { EVT_ShotMade(this, end); }

void AI_BALL::GoOutOfBounds(int32_t flag, int32_t end) { Ball_OnOutOfBounds(this, flag, end); }

void AI_BALL::CheckOutOfBoundsAfterTouch() { Ball_CheckOutOfBounds(this, 0); }

void AI_BALL::ReportKickedBall(AI_QBL_ACTOR* kicker) { EVT_KickedBallViolation(kicker, this); }
