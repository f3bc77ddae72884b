#include "basketball/ai/guard_context.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/con_slots.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/defense_help_plan.h"
#include "basketball/ai/defense_pressure.h"
#include "basketball/ai/guard_adjust.h"
#include "basketball/ai/matchups.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

constexpr int32_t kGuardContextInboundState = 8;
constexpr int32_t kGuardContextLiveState = 10;
constexpr int32_t kGuardContextDeferredFreeThrowState = 18;

KZVECTOR4 GuardContextUnit(float x, float z) {
    const float length = std::hypot(x, z);
    return length > 0.0f ? KZVECTOR4{x / length, 0, z / length, 0} : KZVECTOR4{0, 0, 0, 0};
}

float GuardContextDot(const KZVECTOR4& a, const KZVECTOR4& b) { return a.x * b.x + a.z * b.z; }

float GuardContextRadius(AI_ACTOR* actor) {
    auto* qbl = dynamic_cast<AI_QBL_ACTOR*>(actor);
    return qbl ? Col_GetActorRadius(qbl) : 0.0f;
}

// The ball point: the ball handler, or the ball while nobody holds it.
KZVECTOR4 GuardContextBallPoint() {
    if (const AI_ACTOR* handler = AI_GetGameBallHandler()) return handler->position;
    const AI_BALL* ball = AI_GetGameBall();
    return ball ? ball->body.position : KZVECTOR4{0, 0, 0, 1};
}

float GuardContextLerpClamped(float x, float x0, float x1, float y0, float y1) {
    const float t = std::clamp((x - x0) / (x1 - x0), 0.0f, 1.0f);
    return y0 + t * (y1 - y0);
}

// Three-point curve, clamped at its ends.
float GuardContextCurve3(float x, const float (&xs)[3], const float (&ys)[3]) {
    if (x <= xs[1]) return GuardContextLerpClamped(x, xs[0], xs[1], ys[0], ys[1]);
    return GuardContextLerpClamped(x, xs[1], xs[2], ys[1], ys[2]);
}

bool GuardContextHasFivePerSide() {
    for (int32_t side = 0; side < 2; ++side) {
        const AI_TEAM* team = AI_GetTeam(side);
        int32_t count = 0;
        for (AI_PLAYER* p = team ? team->player_lists[0] : nullptr; p; p = p->next_teammate) ++count;
        if (count < 5) return false;
    }
    return true;
}

}  // namespace

uint32_t GuardContext_GetHelpZoneMask(int32_t ball_index) {
    static const uint32_t kMasks[10] = {360, 360, 832, 962, 768, 770, 14, 12, 62, 44};
    return ball_index >= 0 && ball_index < 10 ? kMasks[ball_index] : 0u;
}

void Def_BuildGuardContext(DEF_GUARD_CONTEXT* context, AI_ACTOR* defender, AI_ACTOR* man, int32_t value) {
    *context = DEF_GUARD_CONTEXT{};
    if (!man) return;
    const KZVECTOR4 basket = Guard_GetAttackedBasket();
    const KZVECTOR4 ball = GuardContextBallPoint();
    const float direction = static_cast<float>(AI_GetOffenseDirection());
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    context->defender = defender;
    context->man = man;
    context->callValue = value;
    context->ballPoint = ball;
    context->basketDirection = GuardContextUnit(basket.x - man->position.x, basket.z - man->position.z);
    context->ballDirection = GuardContextUnit(ball.x - man->position.x, ball.z - man->position.z);
    const float speed = std::hypot(man->velocity.x, man->velocity.z);
    context->manMotionDirection = speed > 0.0f ? GuardContextUnit(man->velocity.x, man->velocity.z)
                                               : [man] {
                                                     const float a = Heading_ToRadians(man->direction);
                                                     return KZVECTOR4{std::sin(a), 0, std::cos(a), 0};
                                                 }();
    context->threat = defender ? Defense_GetAggressiveness(defender, man) : 0.0f;
    context->defenderManDistance = defender ? Guard_FloorDistance(defender->position, man->position) : 0.0f;
    context->manSpeedRatio = std::max(0.0f, speed / 457.2f);
    context->manToBasket = Guard_FloorDistance(man->position, basket);
    context->baselineDistance = court->HalfLength - man->position.z * direction;
    context->manToBall = Guard_FloorDistance(man->position, ball);
    context->motionTowardBasket = GuardContextDot(context->manMotionDirection, context->basketDirection);
    context->motionTowardBasketScaled = context->motionTowardBasket * context->manToBasket;
    if (defender) {
        const KZVECTOR4 offset{man->position.x - defender->position.x, 0, man->position.z - defender->position.z, 0};
        context->motionTowardDefender = GuardContextDot(context->manMotionDirection, GuardContextUnit(offset.x, offset.z));
        context->motionTowardDefenderScaled = GuardContextDot(context->manMotionDirection, offset);
    }
    // How openly the man approaches the basket: his motion toward it at his speed.
    context->openness = std::clamp(context->motionTowardBasket * context->manSpeedRatio, 0.0f, 1.0f);
    context->extraGap = GuardContextRadius(defender) + GuardContextRadius(man);
    context->extraGapCopy = context->extraGap;
    context->ballSide = std::clamp(ball.x / 762.0f, -1.0f, 1.0f);
    context->ballToBasket = Guard_FloorDistance(ball, basket);
    context->depthFactor = std::clamp((context->baselineDistance - 213.36f) / 243.84f, 0.0f, 1.0f);
    context->manHeadingToBasket = AI_HeadingOf(basket.x - man->position.x, basket.z - man->position.z);
    context->manHeadingToBall = AI_HeadingOf(ball.x - man->position.x, ball.z - man->position.z);
    context->onBall = ball.z * direction > court->FreeThrowLineZ ? 1 : 0;
    const DEFENSE_HELP_SET* set = DefenseHelp_GetSet(DefenseHelp_GetCurrentKind());
    context->assigned = defender && set && set->actors[2] == defender ? 1 : 0;
    GuardContext_SetBasketRadius(context);
}

bool GuardContext_IsInHelpZone(AI_ACTOR* defender) {
    const int32_t index = Guard_GetRecoverPoint(defender, false, nullptr);
    return (GuardContext_GetHelpZoneMask(DefenseHelp_GetPlan()->ballIndex) >> index) & 1u;
}

bool GuardContext_IsSideForce(AI_ACTOR* defender, AI_ACTOR* attacker) {
    AI_ACTOR* handler = AI_GetGameBallHandler();
    if (!defender || !handler || !handler->controller || handler->controller->slot < 0) return false;
    const auto* handler_qbl = dynamic_cast<const AI_QBL_ACTOR*>(handler);
    const auto* defender_qbl = dynamic_cast<const AI_QBL_ACTOR*>(defender);
    if (!handler_qbl || !defender_qbl || handler_qbl->team == defender_qbl->team) return false;
    const DEFENSE_HELP_RESULT* result = DefenseHelp_GetResult(DefenseHelp_GetCurrentKind());
    if (!result || result->helpIndex == 0 || DefenseHelp_GetSet(0)->actors[2] != defender) return false;
    const int32_t index = Guard_GetRecoverPoint(defender, false, nullptr);
    if (index != 1 && (index < 6 || index > 9)) return false;
    if (Def_GetPressureLevel(defender, handler) < 2) return false;
    if (std::abs(handler->position.x) < 289.56f) return false;
    if (attacker && (attacker->position.x > 0.0f) == (handler->position.x > 0.0f)) return false;
    if (attacker && Defense_GetAggressiveness(defender, attacker) > 0.6f) return false;
    // The handler's drive across the court, as a share of his speed.
    const float speed = std::hypot(handler->velocity.x, handler->velocity.z);
    const float lateral = speed > 0.0f ? std::abs(handler->velocity.x) / speed : 0.0f;
    const bool on_attacker_side = attacker && (defender->position.x > 0.0f) == (attacker->position.x > 0.0f);
    return lateral > (on_attacker_side ? 0.5f : 0.4f);
}

bool GuardContext_ClampLateral(KZVECTOR4* position, const DEF_GUARD_CONTEXT* context) {
    const float x = position->x;
    const float b = std::clamp((std::abs(x) - 243.84f) * 152.4f / 365.76f + 182.88f, 182.88f, 335.28f);
    const float s = context->ballSide;
    const float d = s > 0.0f ? std::max(x, -b) : std::min(x, b);
    const float e = std::clamp(1.0f - 0.8f * context->threat, 0.2f, 1.0f);
    position->x = x + (d - x) * std::abs(s) * e;
    if (!GuardContextHasFivePerSide() || !context->man) return false;
    const AI_ACTOR* man = context->man;
    const KZVECTOR4 o = Guard_PredictPosition(man, 0.3f);
    if (GuardContext_IsSideForce(context->defender, context->man)) {
        const float offset = std::abs(o.x) - 289.56f;
        if (offset > 0.0f) {
            const KZVECTOR4 basket = Guard_GetAttackedBasket();
            const KZVECTOR4 along = GuardContextUnit(basket.x - o.x, basket.z - o.z);
            const KZVECTOR4 across{along.z, 0, -along.x, 0};
            const float side = GuardContextDot(KZVECTOR4{position->x - o.x, 0, position->z - o.z, 0}, across) >= 0 ? 1.0f : -1.0f;
            const float t = GuardContextDot(KZVECTOR4{position->x - o.x, 0, position->z - o.z, 0}, along);
            *position = KZVECTOR4{o.x + along.x * t + across.x * side * offset, 0, o.z + along.z * t + across.z * side * offset, 1};
        } else {
            position->x = position->x > 0.0f ? -289.56f : 289.56f;
        }
        return true;
    }
    return false;
}

bool GuardContext_IsBeaten(AI_ACTOR* defender, AI_ACTOR* attacker, const KZVECTOR4& record_point, uint32_t record_flags) {
    if (!defender || !attacker) return false;
    const int32_t state = GameType_GetGameState();
    if (state == kGuardContextDeferredFreeThrowState) return false;
    if (state == kGuardContextInboundState && static_cast<float>(AI_GetOffenseDirection()) * attacker->position.z < 0.0f)
        return false;
    const KZVECTOR4 offset{attacker->position.x - defender->position.x, 0, attacker->position.z - defender->position.z, 0};
    const float separation = std::hypot(offset.x, offset.z);
    if (separation < 91.44f) return false;
    const float away = GuardContextDot(attacker->velocity, GuardContextUnit(offset.x, offset.z));
    if (away < -91.44f) return false;
    const float v = 0.0f;  // the slow-recovery test of the motion states does not hold here
    const float w = std::clamp(365.76f - 152.4f * (away - 121.92f) / 335.28f, 213.36f, 365.76f) - v;
    if ((record_flags & 0x44u) == 0x44u && Guard_FloorDistance(record_point, defender->position) > w) return true;
    const KZVECTOR4 basket = Guard_GetAttackedBasket();
    const float defender_to_basket = Guard_FloorDistance(defender->position, basket);
    const float point_to_basket = Guard_FloorDistance(record_point, basket);
    if (!(defender_to_basket > 457.2f - v || defender_to_basket - point_to_basket > 213.36f - v)) return false;
    const float drive = Guard_GetMotionValue(attacker) > 0.3f ? 1.0f : 0.0f;
    return Guard_FloorDistance(attacker->position, basket) - defender_to_basket < v - 60.96f + drive * 91.44f;
}

bool GuardContext_ShouldStayHome(const DEF_GUARD_CONTEXT* context, const KZVECTOR4& position) {
    const AI_ACTOR* man = context->man;
    if (!man) return false;
    if (GameType_GetGameState() != kGuardContextLiveState) return false;
    if (context->callValue != 0 || GuardContext_IsSideForce(context->defender, context->man)) return true;
    // A man well away from the point who is not driving at the basket.
    const float distance = Guard_FloorDistance(man->position, position);
    const float drive = context->motionTowardBasket * context->manSpeedRatio;
    return distance > 182.88f && drive <= -0.1f;
}

void GuardContext_ApplyCushion(KZVECTOR4* position, const DEF_GUARD_CONTEXT* context) {
    const AI_ACTOR* d = context->defender;
    const AI_ACTOR* a = context->man;
    if (!d || !a) return;
    const float distance = Guard_FloorDistance(d->position, a->position);
    if (distance > 274.32f || distance <= 0.0f) return;
    const uint32_t to_defender = AI_HeadingOf(d->position.x - a->position.x, d->position.z - a->position.z);
    const uint32_t to_position = AI_HeadingOf(position->x - a->position.x, position->z - a->position.z);
    const float degrees = static_cast<float>(std::abs(static_cast<int16_t>(to_defender - to_position))) * 360.0f / 65536.0f;
    const float e = GuardContextCurve3(degrees, {30.0f, 45.0f, 60.0f}, {1.0f, 0.6f, 0.0f});
    if (e <= 0.0f) return;
    const float radius = Guard_FloorDistance(*position, a->position);
    const float shortfall = distance - radius;
    if (shortfall <= 0.0f) return;
    const KZVECTOR4 unit = GuardContextUnit(d->position.x - a->position.x, d->position.z - a->position.z);
    position->x += unit.x * shortfall * e;
    position->z += unit.z * shortfall * e;
}

void GuardContext_GetGuardSpot(KZVECTOR4* position, const DEF_GUARD_CONTEXT* context) {
    const AI_ACTOR* a = context->man;
    if (!a) return;
    const float speed = std::hypot(a->velocity.x, a->velocity.z);
    const float lead = GuardContextCurve3(speed, {274.32f, 457.2f, 548.64f}, {0.15f, 0.17f, 0.2f});
    *position = Guard_PredictPosition(a, lead);
    GuardContext_ApplyCushion(position, context);
    Guard_KeepBasketRadius(position, context);
}

void GuardContext_AddRadiusTowardTarget(KZVECTOR4* position, const DEF_GUARD_CONTEXT* context) {
    const AI_ACTOR* man = context->man;
    if (!man) return;
    // The man heads for where he is going: his velocity stands for his target.
    const KZVECTOR4 unit = GuardContextUnit(man->velocity.x, man->velocity.z);
    position->x += unit.x * context->extraGap;
    position->z += unit.z * context->extraGap;
}
