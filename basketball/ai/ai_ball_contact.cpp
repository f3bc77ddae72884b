// The ball against the court players' bodies inside a physics step: which
// players are tested, in which order, what a touch does to the ball.
#include <algorithm>
#include <cfloat>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ball_actor_contact.h"
#include "basketball/ai/ball_contact_services.h"
#include "basketball/ai/ball_kinematics.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/evt_game_violations.h"
#include "basketball/ai/physics_body.h"
#include "basketball/ai/physics_shapes.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"

namespace {

constexpr int32_t kBallContactMaxCandidates = 16;
// The releaser's own body does not meet the ball it just let go.
constexpr float kBallContactReleaserGrace = 0.3f;
constexpr float kBallContactRimHeight = 304.8f;

// The game states in which bodies touch the ball: inbound, live play and the
// restarts around them; the jump ball only while the ball is tossed.
bool BallContactStateAllows(const AI_BALL* ball) {
    switch (GameType_GetGameState()) {
        case 8:
        case 10:
        case 11:
        case 13:
        case 14:
        case 18:
            return true;
        case 7:
            return ball->state == AIBALL_STATE_JUMP_TOSS;
        default:
            return false;
    }
}

float BallContactFloorDistanceSquared(const AI_QBL_ACTOR* actor, const KZVECTOR4& point) {
    const float dx = actor->position.x - point.x, dz = actor->position.z - point.z;
    return dx * dx + dz * dz;
}

bool BallContactIsFreshReleaser(const AI_BALL* ball, const AI_QBL_ACTOR* actor) {
    return !ball->holder && ball->previous_holder == actor &&
           Bhv_GetGameTime() - static_cast<float>(ball->release_time) < kBallContactReleaserGrace;
}

// The court players the filter lets touch the ball, nearest first.
int32_t BallContactGatherCandidates(AI_BALL* ball, const KZVECTOR4& point, AI_QBL_ACTOR** out) {
    int32_t count = 0;
    for (AI_PLAYER* player = AI_GetFirstActorOfList(AI_PLAYER_GROUP_COURT_ACTIVE); player;) {
        AI_QBL_ACTOR* next = AI_NextInGroup(player);
        if (count < kBallContactMaxCandidates && BallContact_IsCandidate(player, ball) &&
            !BallContactIsFreshReleaser(ball, player))
            out[count++] = player;
        player = next ? next->AsPlayer() : nullptr;
    }
    std::stable_sort(out, out + count, [&point](AI_QBL_ACTOR* a, AI_QBL_ACTOR* b) {
        return BallContactFloorDistanceSquared(a, point) < BallContactFloorDistanceSquared(b, point);
    });
    return count;
}

bool BallContactIsRestricted(const AI_BALL_CONTACT_RECORD& record) {
    return record.restriction_count > 0 || record.restriction_end_time > Bhv_GetGameTime();
}

bool BallContactBoundsOverlap(const float bounds[4], const KZVECTOR4& point, float radius) {
    return point.x + radius >= bounds[0] && point.x - radius <= bounds[2] && point.z + radius >= bounds[1] &&
           point.z - radius <= bounds[3];
}

bool BallContactIsFoot(int32_t kind) {
    return kind == BALL_CONTACT_PART_LEFT_FOOT || kind == BALL_CONTACT_PART_RIGHT_FOOT;
}

}  // namespace

float AI_BALL::CheckStep(float step_length, PHYSICS_BODY* scratch, PHYSICS_BODY* real) {
    if (handled_contact) return step_length;
    return TestActorContacts(step_length, scratch, real);
}

float AI_BALL::TestActorContacts(float step_time, PHYSICS_BODY* end_body, PHYSICS_BODY* start_body) {
    if ((flags & (1u << 9)) || !end_body || !start_body) return step_time;
    if (!BallContactStateAllows(this)) return step_time;
    const KZVECTOR4 start = start_body->position;
    const KZVECTOR4 end = end_body->position;
    AI_QBL_ACTOR* candidates[kBallContactMaxCandidates];
    const int32_t count = BallContactGatherCandidates(this, start, candidates);
    for (int32_t i = 0; i < count; ++i) {
        AI_QBL_ACTOR* actor = candidates[i];
        AI_BALL_CONTACT_RECORD& record = *AI_GetBallContactRecord(actor);
        const bool plain_touch = !record.callback && !(record.flags & BALL_CONTACT_FLAG_CARRIED_BALL);
        const float radius = PHY_BALL_RADIUS * (holder && plain_touch ? contact_radius_scale : 1.0f);
        BallContact_GetBodyBounds(actor, record.bounds);
        if (!BallContactBoundsOverlap(record.bounds, start, radius)) continue;
        AI_BALL_BODY_CONTACT contact;
        if (!BallContact_TestBody(actor, start, end, radius, step_time, &contact)) continue;
        if (BallContactIsRestricted(record)) contact.parts &= ~record.restricted_ignored_parts;
        if (!contact.parts) continue;
        if (state == AIBALL_STATE_PASS && !BallContact_MayTouchPass(actor, this, contact.parts)) continue;
        int32_t result = 1;
        if ((actor->ball_mask & (1u << (ball_id & 31))) && record.callback && (contact.parts & record.callback_parts))
            result = record.callback(actor, this, end_body, start_body, contact);
        if (result == 0) {
            handled_contact = 1;
            return contact.time;
        }
        const bool knockable = holder && (flags & AIBALL_FLAG_EXPOSED) &&
                               (static_cast<uint32_t>(knock_loose_mask) & contact.parts);
        if (result == 1 && (!holder || knockable)) {
            handled_contact = 1;
            HandleActorContact(actor, this, end_body, start_body, contact);
            return contact.time;
        }
    }
    return step_time;
}

void AI_BALL::HandleActorContact(AI_QBL_ACTOR* actor, AI_BALL* ball, PHYSICS_BODY* end_body,
                                 PHYSICS_BODY* start_body, const AI_BALL_BODY_CONTACT& contact) {
    if (!actor || !ball || !end_body || !start_body) return;
    if ((ball->flags & AIBALL_FLAG_SHOT_COUNTS) && ball->CheckGoaltend(actor)) return;
    bool counted = false;
    if (ball->state == AIBALL_STATE_PASS || ball->state == AIBALL_STATE_LOOSE) {
        counted = Mvs_IsDeliberateTouch(actor);
    } else if (AI_ACTOR* carrier = ball->holder) {
        counted = Mvs_IsDeliberateTouch(actor);
        AI_QBL_ACTOR* carrier_actor = carrier->AsQblActor();
        if (carrier_actor && carrier_actor->AsPlayer() && Mvs_IsBallProtected(carrier_actor)) {
            const bool opponent_on_move = carrier_actor->team != actor->team && AI_IsMotionFlagSet(actor);
            if (Mvs_StartFumble(carrier_actor, opponent_on_move ? -1 : -2)) ball->SetState(AIBALL_STATE_LOOSE);
        } else {
            ball->SetState(AIBALL_STATE_LOOSE);
        }
    }
    if (counted && actor->AsPlayer()) ball->last_player = actor;
    const int32_t game_state = GameType_GetGameState();
    const GAME_FLOW_STATE* flow = GameFlow_GetState();
    const bool kick_rules = game_state == 10 || (game_state == 8 && flow && flow->inbound_phase == 3);
    if (kick_rules && counted && BallContactIsFoot(contact.kind) && !Mvs_ExcusesFootTouch(actor, contact.kind))
        ball->ReportKickedBall(actor);
    // A carried ball the touch could not knock loose stays in the hands.
    if (ball->holder) return;
    ball->Deflect(actor, end_body, *start_body, contact);
}

void AI_BALL::Deflect(AI_QBL_ACTOR* toucher, PHYSICS_BODY* end_body, const PHYSICS_BODY& start_body,
                      const AI_BALL_BODY_CONTACT& contact) {
    BALL_DEFLECTION_REQUEST request{};
    request.position = contact.point;
    request.normal = contact.normal;
    request.push_direction = contact.normal;
    request.pusher_velocity = toucher ? toucher->velocity : KZVECTOR4{0, 0, 0, 0};
    request.time_step = contact.time;
    request.kind = 0;
    Ball_Deflect(end_body, start_body, request);
    if (state != AIBALL_STATE_AT_REST && state != AIBALL_STATE_LOOSE) StoreState(AIBALL_STATE_LOOSE);
}

int32_t AI_BALL::CheckGoaltend(AI_QBL_ACTOR* toucher) {
    // Only a shot coming down over the rim can be goaltended.
    if (state != AIBALL_STATE_SHOT && state != AIBALL_STATE_MISSED) return 0;
    if (body.linear_velocity.y >= 0.0f || body.position.y <= kBallContactRimHeight) return 0;
    return EVT_Goaltend(toucher, this);
}
