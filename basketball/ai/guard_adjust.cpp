#include "basketball/ai/guard_adjust.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/defense_help_plan.h"
#include "basketball/ai/guard_context.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

float GuardAdjustDirection() { return static_cast<float>(AI_GetOffenseDirection()); }

bool GuardAdjustOffenseModeOne() {
    const AI_TEAM* offense = AI_GetOffenseTeam();
    return offense && offense->game_record && offense->game_record->mode_word == 1;
}

// A piecewise-linear curve over (x, y) points, holding its end values.
float GuardAdjustCurve(const float (*points)[2], int32_t count, float x) {
    if (x <= points[0][0]) return points[0][1];
    for (int32_t i = 1; i < count; ++i) {
        if (x <= points[i][0]) {
            const float t = (x - points[i - 1][0]) / (points[i][0] - points[i - 1][0]);
            return points[i - 1][1] + t * (points[i][1] - points[i - 1][1]);
        }
    }
    return points[count - 1][1];
}

}  // namespace

KZVECTOR4 Guard_GetAttackedBasket() { return KZVECTOR4{0, 0, GuardAdjustDirection() * CourtGeometry_Get()->BasketZ, 1}; }

float Guard_FloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) { return std::hypot(a.x - b.x, a.z - b.z); }

KZVECTOR4 Guard_PredictPosition(const AI_ACTOR* actor, float t) {
    const float s = std::clamp(t, 0.0f, 1.0f);
    return KZVECTOR4{actor->position.x + actor->velocity.x * s, actor->position.y, actor->position.z + actor->velocity.z * s, 1};
}

int32_t Guard_GetSpeedLevel(AI_ACTOR* actor) {
    const MVS_QBL_ACTOR_DATA* data = actor ? Mvs_GetQblData(actor) : nullptr;
    return data ? data->motion_level : 0;
}

int32_t Guard_GetTier(AI_ACTOR* actor) {
    const MVS_QBL_ACTOR_DATA* data = actor ? Mvs_GetQblData(actor) : nullptr;
    return data ? std::clamp(data->anim_speed_class, 0, 6) : 0;
}

float Guard_GetMotionValue(const AI_ACTOR* actor) {
    return actor ? std::hypot(actor->velocity.x, actor->velocity.z) / 457.2f : 0.0f;
}

int32_t Guard_GetStateType(const AI_ACTOR* actor) {
    const auto* qbl = dynamic_cast<const AI_QBL_ACTOR*>(actor);
    return qbl ? Mvs_GetActorStateType(qbl) : 0;
}

float Def_GetRaceMargin(const AI_ACTOR* p, const AI_ACTOR* q, float t, float k) {
    const KZVECTOR4 basket = Guard_GetAttackedBasket();
    const KZVECTOR4 pp = Guard_PredictPosition(p, t);
    const KZVECTOR4 qq = Guard_PredictPosition(q, t);
    const float c = Guard_FloorDistance(pp, basket);
    const float e = Guard_FloorDistance(qq, basket);
    const float g = Guard_FloorDistance(pp, qq);
    return g + c - e - (e - c) * k;
}

void Guard_KeepBasketRadius(KZVECTOR4* point, const DEF_GUARD_CONTEXT* context) {
    if (context->skip) return;
    const float a = context->basketRadius;
    const float b = context->basketRadiusExtra;
    const KZVECTOR4 basket = Guard_GetAttackedBasket();
    if (a > 0.0f) {
        const float dx = point->x - basket.x, dz = point->z - basket.z;
        const float length = std::hypot(dx, dz);
        const float radius = a + b;
        if (length > 0.0f) *point = KZVECTOR4{basket.x + dx / length * radius, 0, basket.z + dz / length * radius, 1};
        return;
    }
    // Within b - a of the attacked end line.
    const float d = GuardAdjustDirection();
    const float end_line = d * CourtGeometry_Get()->HalfLength;
    const float limit = b - a;
    if (std::abs(end_line - point->z) > limit) point->z = end_line - d * limit;
}

float Guard_GetDepthLimit(int32_t slot_index, bool offense_mode_one) {
    static const float kNormal[5] = {548.64f, 701.04f, 701.04f, 762.0f, 822.96f};
    static const float kModeOne[5] = {579.12f, 762.0f, 853.44f, 975.36f, 1005.84f};
    const int32_t i = std::clamp(slot_index, 0, 4);
    return offense_mode_one ? kModeOne[i] : kNormal[i];
}

void Guard_LimitDepthBySlot(KZVECTOR4* point, const DEF_GUARD_CONTEXT* context) {
    if (context->skip) return;
    if (context->targetActor) return Guard_KeepBasketRadius(point, context);
    const float d = GuardAdjustDirection();
    const float limit = Guard_GetDepthLimit(DefenseHelp_DefenderSlotIndex(context->man), GuardAdjustOffenseModeOne());
    if (d * point->z < limit) point->z = d * limit;
}

bool Guard_IsManThreat(AI_ACTOR* man, float distance) {
    if (!man) return false;
    // A man farther from the attacked end line than the lane's length is no
    // threat; near the basket the speed and his rating decide.
    const float d = GuardAdjustDirection();
    if (d * man->position.z < CourtGeometry_Get()->FreeThrowLineZ) return false;
    if (Guard_GetSpeedLevel(man) <= 3) return true;
    const float t = std::clamp((distance - 304.8f) * 0.4f / 213.36f + 0.3f, 0.3f, 0.7f);
    return AI_GetActorAttribute(man, 4) >= t;
}

void Guard_PointTowardBasket(const AI_ACTOR* actor, KZVECTOR4* out) {
    const KZVECTOR4 basket = Guard_GetAttackedBasket();
    const float dx = basket.x - actor->position.x, dz = basket.z - actor->position.z;
    const float length = std::hypot(dx, dz);
    const float s = length > 0.0f ? 182.88f / length : 0.0f;
    *out = KZVECTOR4{actor->position.x + dx * s, 0, actor->position.z + dz * s, 1};
}

bool Guard_IsFarFromBall(const KZVECTOR4& point, const AI_ACTOR* defender, const AI_ACTOR* ball_actor) {
    if (!defender) return false;
    if (!ball_actor) {
        const AI_BALL* ball = AI_GetGameBall();
        return ball && Guard_FloorDistance(defender->position, ball->body.position) > 609.6f;
    }
    // Near a help line the defender may leave a point far from the ball
    // while the ball is near the basket; the help lines are not drawn yet,
    // so no man counts as near one.
    (void)point;
    return false;
}

void Guard_StayBetweenManAndBasket(KZVECTOR4* point, const DEF_GUARD_CONTEXT* context) {
    const AI_ACTOR* man = context->man;
    const AI_ACTOR* defender = context->defender;
    if (!man || !defender) return;
    const int32_t state = Guard_GetStateType(man);
    if (state != 22 && state != 21) return;
    const KZVECTOR4 basket = Guard_GetAttackedBasket();
    auto project = [](const KZVECTOR4& from, const KZVECTOR4& to, const KZVECTOR4& p) {
        const float dx = to.x - from.x, dz = to.z - from.z;
        const float length_sq = dx * dx + dz * dz;
        const float t = length_sq > 0.0f ? ((p.x - from.x) * dx + (p.z - from.z) * dz) / length_sq : 0.0f;
        return KZVECTOR4{from.x + t * dx, 0, from.z + t * dz, 1};
    };
    const float to_basket_x = basket.x - defender->position.x, to_basket_z = basket.z - defender->position.z;
    const float along = (point->x - defender->position.x) * to_basket_x + (point->z - defender->position.z) * to_basket_z;
    if (along < 0.0f && Guard_FloorDistance(defender->position, basket) > 121.92f)
        *point = project(defender->position, basket, *point);
    *point = project(man->position, basket, *point);
}

int32_t Guard_GetRecoverPoint(AI_ACTOR* defender, bool no_prediction, KZVECTOR4* out) {
    if (!defender) return 0;
    const KZVECTOR4 p = Guard_PredictPosition(defender, 0.05f);
    KZVECTOR4 point = p;
    const AI_ACTOR* man = AI_GetMatchupOpponent(defender);
    if (man && !GuardAdjustOffenseModeOne()) {
        const KZVECTOR4 q = Guard_PredictPosition(man, 0.05f);
        const float f = Guard_FloorDistance(q, Guard_GetAttackedBasket());
        const float w = std::clamp((914.4f - f) / (914.4f - 731.52f), 0.0f, 1.0f);
        point = KZVECTOR4{p.x + w * (q.x - p.x), 0, p.z + w * (q.z - p.z), 1};
        if (w >= 1.0f) {
            if (out) *out = point;
            return 0;
        }
    }
    if (out) *out = point;
    return DefenseHelp_GetHelpIndex(point, no_prediction ? 0 : DefenseHelp_GetDefenderIndex(defender));
}

float Def_GetHelpNeed(AI_ACTOR* possessor, AI_ACTOR* defender) {
    static const float kPossessor[][2] = {{0.4f, 0.15f}, {0.6f, 0.35f}, {0.8f, 0.75f}, {1.0f, 1.0f}};
    static const float kDefender[][2] = {{0.35f, 0.35f}, {0.5f, 0.2f}, {0.7f, 0.0f}, {0.85f, 0.0f}, {0.99f, -0.1f}};
    if (!possessor) return 0.0f;
    float need = GuardAdjustCurve(kPossessor, 4, AI_GetActorAttribute(possessor, 134));
    // The roster's game count term reads 0 until the roster links that record.
    if (defender) need += GuardAdjustCurve(kDefender, 5, AI_GetActorAttribute(defender, 135));
    return std::clamp(need, 0.0f, 1.0f);
}
