#include "basketball/ai/bhv_rebound.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_ball_handler.h"
#include "basketball/ai/bhv_boxout.h"
#include "basketball/ai/bhv_freethrow.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_locomotion.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/flow_services.h"
#include "basketball/ai/mvs_shot_queries.h"
#include "basketball/ai/possession_services.h"
#include "basketball/ai/defense_action_services.h"
#include "basketball/ai/defense_target.h"
#include "basketball/ai/teamai_utility.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_shots.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr int32_t kReboundLivePlay = 10;
constexpr int32_t kReboundHalfCourtRule = 5;
constexpr int32_t kReboundOneOnOneRule = 10;
constexpr int32_t kReboundBattleState = 47;
constexpr float kReboundRefreshPeriod = 0.4f;
constexpr float kReboundHoldLow = 152.4f;
constexpr float kReboundHoldHigh = 335.28f;
constexpr float kReboundFreeThrowHigh = 731.52f;
constexpr float kReboundReactHeight = 274.32f;
constexpr float kReboundStandOff = 106.68f;
constexpr float kReboundSlowBall = 30.48f;
constexpr float kReboundDropReach = 304.8f;
constexpr float kReboundDropOut = 243.84f;
constexpr float kReboundDropOutCrashing = 457.2f;
constexpr float kReboundManLookAhead = 0.1f;
constexpr float kReboundBandRadius = 45.72f;
constexpr float kReboundKeepOutRadius = 30.48f;
constexpr float kReboundHoldRadius = 3.048f;
constexpr float kReboundBoardMargin = 121.92f;
constexpr float kReboundCrashBallLow = 243.84f;
constexpr float kReboundInactiveDistance = 15240.0f;
constexpr float kReboundCurveSpan = 701.04f;

float g_rebound_next_refresh = 0.0f;

struct REBOUND_CURVE {
    float a;
    float sure_near, sure_far, may_near, may_far;
};
constexpr REBOUND_CURVE kReboundCurves[] = {
    {0.25f, 121.92f, 292.608f, 243.84f, 426.72f},
    {0.62f, 170.688f, 365.76f, 304.8f, 518.16f},
    {0.8f, 219.456f, 438.912f, 365.76f, 609.6f},
    {1.0f, 365.76f, 512.064f, 548.64f, 701.04f},
};

struct REBOUND_SHARE {
    float threshold;
    int32_t crashers;
    int32_t safeties;
};
constexpr REBOUND_SHARE kReboundShares[] = {{0.75f, 4, 1}, {0.333f, 3, 1}, {0.167f, 3, 2}, {0.0f, 2, 3}};

float ReboundNow() { return Bhv_GetGameTime(); }
float ReboundRandom() { return KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())); }

float ReboundFloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

KZVECTOR4 ReboundFloor(const KZVECTOR4& p) { return KZVECTOR4{p.x, 0.0f, p.z, 1.0f}; }

KZVECTOR4 ReboundBasket() { return ReboundFloor(AI_GetOffenseBasketPosition()); }

float ReboundBackboardDepth() { return CourtGeometry_Get()->HalfLength - kReboundBoardMargin; }

// The point at `distance` from `from` toward `to` (from itself when equal).
KZVECTOR4 ReboundToward(const KZVECTOR4& from, const KZVECTOR4& to, float distance) {
    const float d = ReboundFloorDistance(from, to);
    if (d <= 0.0f) return ReboundFloor(from);
    return KZVECTOR4{from.x + (to.x - from.x) * distance / d, 0.0f, from.z + (to.z - from.z) * distance / d, 1.0f};
}

float ReboundCurve(float a, float o, bool sure) {
    const float t = std::clamp(o / kReboundCurveSpan, 0.0f, 1.0f);
    auto at = [t, sure](const REBOUND_CURVE& c) {
        return sure ? c.sure_near + (c.sure_far - c.sure_near) * t : c.may_near + (c.may_far - c.may_near) * t;
    };
    constexpr int32_t count = sizeof(kReboundCurves) / sizeof(kReboundCurves[0]);
    if (a <= kReboundCurves[0].a) return at(kReboundCurves[0]);
    for (int32_t i = 1; i < count; ++i) {
        if (a > kReboundCurves[i].a) continue;
        const float share = (a - kReboundCurves[i - 1].a) / (kReboundCurves[i].a - kReboundCurves[i - 1].a);
        return at(kReboundCurves[i - 1]) + (at(kReboundCurves[i]) - at(kReboundCurves[i - 1])) * share;
    }
    return at(kReboundCurves[count - 1]);
}

float ReboundRating(AI_QBL_ACTOR* actor, int32_t attribute) {
    AI_PLAYER* player = actor ? actor->AsPlayer() : nullptr;
    return player ? AI_GetPlayerAttribute(player, attribute) : 0.0f;
}

int32_t ReboundSlotOf(const AI_QBL_ACTOR* actor) {
    const AI_PLAYER* player = actor ? const_cast<AI_QBL_ACTOR*>(actor)->AsPlayer() : nullptr;
    return player ? player->position_slot : 0;
}

void ReboundAssignTarget(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* target) {
    Bhv_ClearBoxOutTarget(target);
    Bhv_SetBoxOutTarget(ReboundSlotOf(defender), target);
}

bool ReboundIsTarget(const AI_QBL_ACTOR* actor) {
    for (int32_t slot = 1; slot <= BHV_BOXOUT_TARGETS; ++slot)
        if (Bhv_GetBoxOutTarget(slot) == actor) return true;
    return false;
}

}  // namespace

float Rebound_GetPairScore(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* attacker) {
    static const MATH_POINT kDistance[] = {{0.0f, 1.0f}, {609.6f, 0.01f}};
    static const MATH_POINT kAngle[] = {{10923.0f, 1.0f}, {16384.0f, 0.7f}, {32768.0f, 0.01f}};
    const float d = ReboundFloorDistance(defender->position, attacker->position);
    const uint32_t angle = AI_GetAngleOffBasketLine(defender->position, attacker->position);
    return 0.75f * Math_LookupPiecewiseLinear(d, kDistance, 2) +
           0.25f * Math_LookupPiecewiseLinear(static_cast<float>(angle), kAngle, 3);
}

namespace {

KZVECTOR4 ReboundLandingPoint(AI_BALL* ball) {
    KZVECTOR4 point = ball->body.position;
    AI_PredictBallPosition(&point, ball, 1.0f / 15.0f);
    return ReboundFloor(point);
}

// Whether one of the actor's team-mates other than him goes for the ball.
bool ReboundGoesForBall(AI_QBL_ACTOR* actor) {
    if (BHV_REBOUNDBOXOUT* box = Bhv_GetTopAs<BHV_REBOUNDBOXOUT>(actor)) return box->crash != 0;
    if (BHV_CRASHBOARDS* crash = Bhv_GetTopAs<BHV_CRASHBOARDS>(actor)) return crash->go_for_ball != 0;
    return false;
}

void ReboundStopGoing(AI_QBL_ACTOR* actor) {
    if (BHV_REBOUNDBOXOUT* box = Bhv_GetTopAs<BHV_REBOUNDBOXOUT>(actor)) box->crash = 0;
    if (BHV_CRASHBOARDS* crash = Bhv_GetTopAs<BHV_CRASHBOARDS>(actor)) crash->go_for_ball = 0;
}

void ReboundSharedEnd(AI_QBL_ACTOR* actor) {
    if (actor == nullptr || actor->controller == nullptr) return;
    actor->controller->input.inputFlags &= ~BHV_BOXOUT_COMMAND_FLAG;
    if (BHV_ACTOR_DATA* stack = Bhv_GetStack(actor)) stack->saved_command = actor->controller->input;
}

// On a free throw the lane slots pair up across the lane: 1 with 5, 2 with 6.
AI_QBL_ACTOR* ReboundLanePartner(const AI_QBL_ACTOR* defender) {
    static const int32_t kPairs[4][2] = {{1, 5}, {5, 1}, {2, 6}, {6, 2}};
    for (const auto& pair : kPairs)
        if (FreeThrow_GetLaneSlot(pair[0]) == defender) return FreeThrow_GetLaneSlot(pair[1]);
    return nullptr;
}

}  // namespace

void AI_ResetBoxOutRefresh() {
    for (int32_t slot = 1; slot <= BHV_BOXOUT_TARGETS; ++slot) Bhv_SetBoxOutTarget(slot, nullptr);
    g_rebound_next_refresh = 0.0f;
}

float Rebound_GetSureCrashDistance(float a, float o) { return ReboundCurve(a, o, true); }
float Rebound_GetMayCrashDistance(float a, float o) { return ReboundCurve(a, o, false); }

// ---- the pairing

void AI_UpdateBoxOutTargets() {
    const float now = ReboundNow();
    if (now < g_rebound_next_refresh) return;
    g_rebound_next_refresh = now + kReboundRefreshPeriod;
    GAME_FLOW_STATE& flow = *GameFlow_GetState();
    for (AI_PLAYER* defender = flow.defense ? flow.defense->player_lists[0] : nullptr; defender;
         defender = defender->next_teammate) {
        AI_QBL_ACTOR* battled =
            Mvs_GetActorStateType(defender) == kReboundBattleState ? AI_GetBodyUpPartner(defender) : nullptr;
        if (battled) {
            ReboundAssignTarget(defender, battled);
        } else if (flow.free_throw_flag) {
            AI_QBL_ACTOR* partner = ReboundLanePartner(defender);
            if (partner && partner->AsPlayer()) ReboundAssignTarget(defender, partner);
        }
    }
    const KZVECTOR4 basket = ReboundBasket();
    AI_PLAYER* attackers[8] = {};
    float keys[8] = {};
    int32_t count = 0;
    for (AI_PLAYER* a = flow.offense ? flow.offense->player_lists[0] : nullptr; a && count < 8; a = a->next_teammate) {
        const float d = ReboundFloorDistance(a->position, basket);
        attackers[count] = a;
        keys[count++] = a->IsActive() ? d * d : kReboundInactiveDistance * kReboundInactiveDistance;
    }
    for (int32_t i = 1; i < count; ++i)
        for (int32_t j = i; j > 0 && keys[j] < keys[j - 1]; --j) {
            std::swap(keys[j], keys[j - 1]);
            std::swap(attackers[j], attackers[j - 1]);
        }
    for (int32_t i = 0; i < count; ++i) {
        AI_PLAYER* attacker = attackers[i];
        if (ReboundIsTarget(attacker)) continue;
        AI_PLAYER* winner = nullptr;
        float best = -1.0f;
        for (AI_PLAYER* d = flow.defense ? flow.defense->player_lists[0] : nullptr; d; d = d->next_teammate) {
            if (Bhv_GetBoxOutTarget(d->position_slot) != nullptr) continue;
            const float score = Rebound_GetPairScore(d, attacker);
            if (score > best) best = score, winner = d;
        }
        if (winner) ReboundAssignTarget(winner, attacker);
    }
}

// ---- the box-out

REBOUND_BOXOUT_SPOT Rebound_GetBoxOutSpot(const KZVECTOR4& man, float man_radius, const KZVECTOR4& centre, float low,
                                          float high, const KZVECTOR4& basket) {
    const float x = man.x - centre.x;
    const float z = man.z - centre.z;
    float length = std::sqrt(x * x + z * z);
    float dx = x;
    float dz = z;
    if (length <= 0.0f) {
        // A man standing on the centre gives no direction: use the one from
        // the basket out to the centre (or out of the basket's end).
        dx = centre.x - basket.x;
        dz = centre.z - basket.z;
        const float fallback = std::sqrt(dx * dx + dz * dz);
        if (fallback > 0.0f) {
            dx /= fallback;
            dz /= fallback;
        } else {
            dx = 0.0f;
            dz = basket.z > 0.0f ? -1.0f : 1.0f;
        }
        length = 1.0f;
    }
    const float l = std::sqrt(x * x + z * z) - man_radius;
    const float k = std::min(std::max(l, low), high);
    REBOUND_BOXOUT_SPOT out{KZVECTOR4{centre.x + dx * k / length, 0.0f, centre.z + dz * k / length, 1.0f}, 0.0f};
    const bool holds_man = k == l;
    const float from_basket = ReboundFloorDistance(out.spot, basket);
    if (holds_man) {
        out.radius = kReboundHoldRadius;
    } else if (from_basket >= kReboundHoldLow || from_basket <= 0.01f) {
        out.radius = kReboundBandRadius;
    } else {
        out.spot = ReboundToward(basket, out.spot, kReboundHoldLow);
        out.radius = kReboundKeepOutRadius;
    }
    Court_ClampPointToBounds(&out.spot, -30.48f);
    const float depth = ReboundBackboardDepth();
    out.spot.z = std::clamp(out.spot.z, -depth, depth);
    return out;
}

int32_t BHV_REBOUNDBOXOUT::Update(AI_QBL_ACTOR* actor) {
    AI_BALL* ball = AI_GetGameBall();
    if (ball == nullptr || actor == nullptr) return BHV_RESULT_FINISHED;
    GAME_FLOW_STATE& flow = *GameFlow_GetState();
    if (ball->state == AIBALL_STATE_SHOT) {
        Bhv_SetBoxOutLatch(1);
    } else if (Bhv_GetBoxOutLatch()) {
        if (GameType_GetGameState() != kReboundLivePlay || ball->state != AIBALL_STATE_MISSED) return BHV_RESULT_FINISHED;
    } else if (ball->state == AIBALL_STATE_HELD) {
        AI_QBL_ACTOR* carrier = ball->holder ? ball->holder->AsQblActor() : nullptr;
        if (!(carrier && (Mvs_IsInPumpFakeState(carrier) || Mvs_IsInShotState(carrier)))) return BHV_RESULT_FINISHED;
    }
    const int32_t slot = ReboundSlotOf(actor);
    AI_QBL_ACTOR* target = Bhv_GetBoxOutTarget(slot);
    if (target && !target->AsPlayer()) {
        Bhv_ClearBoxOutTarget(target);
        target = nullptr;
    }
    AI_QBL_ACTOR* battled = Mvs_GetActorStateType(actor) == kReboundBattleState ? AI_GetBodyUpPartner(actor) : nullptr;
    if ((battled && battled != target) || target == nullptr) {
        AI_UpdateBoxOutTargets();
        target = Bhv_GetBoxOutTarget(slot);
    }
    const KZVECTOR4 basket = ReboundBasket();
    if (target && ReboundFloorDistance(target->position, actor->position) > kReboundDropReach) {
        const float out = Bhv_IsActorTopBehaviour(target, Bhv_IsCrashBoards) ? kReboundDropOutCrashing : kReboundDropOut;
        if (ReboundFloorDistance(target->position, basket) > out) {
            Bhv_ClearBoxOutTarget(target);
            target = nullptr;
        }
    }
    const KZVECTOR4 landing = ReboundLandingPoint(ball);
    const bool reacting_now =
        ball->state == AIBALL_STATE_SHOT &&
        (ball->body.linear_velocity.y < 0.0f && ball->body.position.y <= kReboundReactHeight);
    if (reacting_now) {
        if (!engaged) boxout_distance = ReboundFloorDistance(actor->position, landing);
        if (!crash) crash = AI_ShouldGoForRebound(actor, target, landing, 2);
    }
    engaged = reacting_now ? 1 : 0;

    REBOUND_BOXOUT_SPOT spot{};
    if (crash) {
        const KZVECTOR4& v = ball->body.linear_velocity;
        const float across = std::sqrt(v.x * v.x + v.z * v.z);
        const float to_landing = ReboundFloorDistance(actor->position, landing);
        spot.spot = across >= kReboundSlowBall  ? landing
                    : to_landing < kReboundStandOff ? ReboundFloor(actor->position)
                                                    : ReboundToward(actor->position, landing, to_landing - kReboundStandOff);
        spot.radius = kReboundBandRadius;
    } else if (target) {
        KZVECTOR4 man = target->position;
        man.x += target->velocity.x * kReboundManLookAhead;
        man.z += target->velocity.z * kReboundManLookAhead;
        const bool free_throw = flow.free_throw_flag != 0;
        const KZVECTOR4 centre = engaged ? landing : basket;
        const float low = engaged ? kReboundStandOff : kReboundHoldLow;
        float high = engaged ? std::max(kReboundStandOff, boxout_distance) : kReboundHoldHigh;
        if (free_throw) high = kReboundFreeThrowHigh;
        spot = Rebound_GetBoxOutSpot(man, Col_GetActorRadius(target), centre, low, high, basket);
    } else {
        spot = Rebound_GetBoxOutSpot(actor->position, 0.0f, basket, boxout_distance, boxout_distance, basket);
    }
    const int32_t kind =
        ReboundFloorDistance(spot.spot, actor->position) >= kReboundHoldLow ? BHV_MOVE_STEERED : BHV_MOVE_STRAIGHT;
    BHV_MOVE_REQUEST request;
    Bhv_MoveTowardPoint(&request, actor, spot.spot, 1.0f, spot.radius, kind, 0.0f);
    UpdateBoxOutFlag(actor, ball, target);
    if (CON_CONTROLLER* controller = actor->controller) {
        CON_COMMAND& command = controller->input;
        if ((command.inputFlags & BHV_BOXOUT_COMMAND_FLAG) && command.stickSpeed > 0.625f) command.stickSpeed = 1.0f;
    }
    return 0;
}

void BHV_REBOUNDBOXOUT::End(AI_QBL_ACTOR* actor) { ReboundSharedEnd(actor); }

// ---- going for the ball

int32_t AI_ShouldGoForRebound(AI_QBL_ACTOR* player, AI_QBL_ACTOR* man, const KZVECTOR4& landing, int32_t limit) {
    (void)man;
    if (player == nullptr || player->team == nullptr) return 0;
    AI_PLAYER* going[8] = {};
    int32_t count = 0;
    for (AI_PLAYER* mate = player->team->player_lists[0]; mate && count < 8; mate = mate->next_teammate)
        if (mate != player && ReboundGoesForBall(mate)) going[count++] = mate;
    if (count < limit) return 1;
    const float mine = ReboundFloorDistance(player->position, landing);
    AI_PLAYER* farthest = nullptr;
    float farthest_distance = -1.0f;
    for (int32_t i = 0; i < count; ++i) {
        const float d = ReboundFloorDistance(going[i]->position, landing);
        if (d <= mine) return 0;
        if (d > farthest_distance) farthest_distance = d, farthest = going[i];
    }
    if (farthest) ReboundStopGoing(farthest);
    return 1;
}

// ---- crashing the boards

BHV_CRASHBOARDS::BHV_CRASHBOARDS(AI_QBL_ACTOR* player, int32_t hold, int32_t near, int32_t options)
    : hold_mode(hold) {
    if (hold || near) {
        keep_distance = 167.64f;
        speed = 1.0f;
    } else {
        const float drawn = 121.92f + ReboundRandom() * 182.88f;
        keep_distance = player ? std::min(AI_GetDistanceToBasket(player), drawn) : drawn;
        speed = 0.635f;
    }
    hold_end = ReboundNow() + 2.5f;
    if (!(options & 1)) {
        static const MATH_POINT kPutback[] = {{0, 0}, {15, 0.05f}, {50, 0.25f}, {75, 0.45f}, {99, 0.85f}};
        const float p = Math_LookupPiecewiseLinear(ReboundRating(player, 66) * 100.0f, kPutback, 5);
        putback_try = ReboundRandom() < p ? 1 : 0;
    }
}

int32_t Bhv_PushCrashBoards(AI_QBL_ACTOR* player, int32_t hold, int32_t near, int32_t options) {
    if (player == nullptr || !AI_IsActorOnOffense(player)) return 0;
    return Bhv_PushActorBehaviour(player, AI_New<BHV_CRASHBOARDS>(player, hold, near, options));
}

void BHV_CRASHBOARDS::End(AI_QBL_ACTOR* actor) { ReboundSharedEnd(actor); }

int32_t BHV_CRASHBOARDS::Update(AI_QBL_ACTOR* actor) {
    AI_BALL* ball = AI_GetGameBall();
    if (ball == nullptr) return BHV_RESULT_FINISHED;
    const float now = ReboundNow();
    if (hold_mode && (now > hold_end || ball->state != AIBALL_STATE_HELD)) hold_mode = 0;
    if (AI_GetActorBall(actor)) return BHV_RESULT_FINISHED;
    if (hold_mode) {
        AI_ACTOR* handler = AI_GetGameBallHandler();
        AI_QBL_ACTOR* shooter = handler ? handler->AsQblActor() : nullptr;
        if (shooter && shooter->AsPlayer() && (Mvs_IsInPumpFakeState(shooter) || !Mvs_IsInShotState(shooter)))
            return BHV_RESULT_FINISHED;
    } else if (ball->state != AIBALL_STATE_SHOT && ball->state != AIBALL_STATE_MISSED) {
        return BHV_RESULT_FINISHED;
    }
    const KZVECTOR4 landing = ReboundLandingPoint(ball);
    const KZVECTOR4 basket = ReboundBasket();
    if (!go_for_ball && !hold_mode && ball->body.position.y < kReboundCrashBallLow)
        go_for_ball = AI_ShouldGoForRebound(actor, nullptr, landing, 2);
    KZVECTOR4 spot;
    float wanted = 1.0f;
    float radius = kReboundBandRadius;
    int32_t kind = BHV_MOVE_STRAIGHT;
    if (hold_mode) {
        spot = ReboundToward(basket, actor->position, 91.44f);
        radius = 76.2f;
        kind = BHV_MOVE_STEERED;
    } else if (ball->body.position.y < kReboundCrashBallLow) {
        const KZVECTOR4& p = ball->body.position;
        const KZVECTOR4& v = ball->body.linear_velocity;
        spot = KZVECTOR4{p.x + 0.5f * v.x, 0.0f, p.z + 0.5f * v.z, 1.0f};
    } else if (go_for_ball) {
        spot = landing;
    } else {
        spot = ReboundToward(basket, actor->position, keep_distance);
        wanted = speed;
        radius = 76.2f;
        kind = BHV_MOVE_STEERED;
    }
    if (ReboundFloorDistance(actor->position, basket) < 91.44f ||
        std::fabs(actor->position.z) > ReboundBackboardDepth())
        radius = kReboundBandRadius;
    if (now < wait_until) wanted = 0.0f;
    Court_ClampPointToBounds(&spot, -182.88f);
    spot.y = 0.0f;
    const int32_t result = Bhv_CommandMoveTowardPoint(actor, spot, wanted, 0, radius, kind);
    if (actor->controller) {
        if (result & 1) actor->controller->input.inputFlags |= BHV_BOXOUT_COMMAND_FLAG;
        if (ball->flags & AIBALL_FLAG_CLEARED_ON_PLAYER_ATTACH)
            actor->controller->input.inputFlags &= ~BHV_BOXOUT_COMMAND_FLAG;
    }
    return 0;
}

// ---- roles and reaction delays

void AI_AssignReboundRoles(AI_TEAM* team) {
    AI_ClearReboundRoles();
    if (team == nullptr) return;
    if (GameType_GetRuleFlag(kReboundOneOnOneRule)) {
        for (AI_PLAYER* p = team->player_lists[0]; p; p = p->next_teammate) AI_SetReboundRole(p->position_slot, 1);
        return;
    }
    const bool half_court = GameType_GetRuleFlag(kReboundHalfCourtRule) != 0;
    const int32_t fallback = half_court ? AI_REBOUND_ROLE_CRASH_SOFT : AI_REBOUND_ROLE_WALK_BACK;
    AI_PLAYER* players[8] = {};
    int32_t count = 0;
    for (AI_PLAYER* p = team->player_lists[0]; p && count < 8; p = p->next_teammate) players[count++] = p;
    const float crash_tendency = AI_GetTeamCrashTendency(team);
    const REBOUND_SHARE* share = &kReboundShares[3];
    for (const REBOUND_SHARE& row : kReboundShares)
        if (crash_tendency > row.threshold) {
            share = &row;
            break;
        }
    for (int32_t i = 0; i < count; ++i) AI_SetReboundRole(players[i]->position_slot, fallback);
    if (!half_court) {
        AI_PLAYER* deep[8] = {};
        for (int32_t i = 0; i < count; ++i) deep[i] = players[i];
        auto back = [](AI_PLAYER* p) {
            const float extra = Bhv_IsActorTopBehaviour(p, Bhv_IsCrashBoards) ? 914.4f : 0.0f;
            const float own_z = -static_cast<float>(AI_GetActorAttackDirection(p)) * CourtGeometry_Get()->BasketZ;
            return std::fabs(p->position.z - own_z) + extra;
        };
        std::stable_sort(deep, deep + count, [&back](AI_PLAYER* a, AI_PLAYER* b) { return back(a) < back(b); });
        const int32_t n = std::min(share->safeties, count);
        std::stable_sort(deep, deep + n, [](AI_PLAYER* a, AI_PLAYER* b) { return a->position.x < b->position.x; });
        static const int32_t kSafetyRoles[3][3] = {{5, 0, 0}, {6, 4, 0}, {6, 5, 4}};
        for (int32_t i = 0; i < n; ++i) AI_SetReboundRole(deep[i]->position_slot, kSafetyRoles[n - 1][i]);
    }
    const KZVECTOR4 basket = ReboundBasket();
    AI_BALL* ball = AI_GetGameBall();
    const float o = ball ? ReboundFloorDistance(ball->body.position, basket) : 0.0f;
    static const MATH_POINT kTendencyShift[] = {{0.0f, -0.2f}, {0.5f, 0.0f}, {1.0f, 0.2f}};
    const float u = Math_LookupPiecewiseLinear(crash_tendency, kTendencyShift, 3);
    AI_PLAYER* order[8] = {};
    float distance[8] = {};
    for (int32_t i = 0; i < count; ++i) order[i] = players[i];
    auto predicted = [&basket](AI_PLAYER* p) {
        const KZVECTOR4 ahead{p->position.x + 0.4f * p->velocity.x, 0.0f, p->position.z + 0.4f * p->velocity.z, 1.0f};
        return ReboundFloorDistance(ahead, basket);
    };
    std::stable_sort(order, order + count, [&predicted](AI_PLAYER* a, AI_PLAYER* b) { return predicted(a) < predicted(b); });
    for (int32_t i = 0; i < count; ++i) distance[i] = predicted(order[i]);
    int32_t left = std::min(share->crashers, count);
    for (int32_t i = 0; i < count && left > 0 && !half_court; ++i) {
        if (AI_GetReboundRole(order[i]->position_slot) != AI_REBOUND_ROLE_WALK_BACK) continue;
        const float a = ReboundRating(order[i], 17) + u;
        const float sure = Rebound_GetSureCrashDistance(a, o);
        const float may = Rebound_GetMayCrashDistance(a, o);
        const float d = distance[i];
        if (d < sure) {
            AI_SetReboundRole(order[i]->position_slot, AI_REBOUND_ROLE_CRASH_HARD);
            --left;
        } else if (d < may) {
            const float p = std::clamp(1.0f - (d - sure) / (may - sure), 0.0f, 1.0f);
            AI_SetReboundRole(order[i]->position_slot,
                              ReboundRandom() < p ? AI_REBOUND_ROLE_CRASH_HARD : AI_REBOUND_ROLE_CRASH_SOFT);
            --left;
        }
    }
}

void AI_SetReboundReactionDelays(AI_BALL* ball) {
    for (int32_t side = 0; side < 2; ++side) {
        AI_TEAM* team = AI_GetTeam(side);
        for (AI_PLAYER* p = team ? team->player_lists[0] : nullptr; p; p = p->next_teammate) {
            BHV_ACTOR_DATA* stack = Bhv_GetStack(p);
            if (stack == nullptr) continue;
            stack->rebound_reaction_delay = AI_IsActorOnOffense(p) ? AI_GetReboundReaction(p, ball)
                                                                  : Rebound_GetDefenderReactionDelay(p, ball);
        }
    }
}

float AI_GetReboundReactionDelay(const AI_QBL_ACTOR* actor) {
    const BHV_ACTOR_DATA* stack = Bhv_GetStack(actor);
    return stack ? stack->rebound_reaction_delay : 0.0f;
}
