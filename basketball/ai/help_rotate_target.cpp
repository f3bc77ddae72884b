#include "basketball/ai/help_rotate_target.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/guard_adjust.h"
#include "basketball/ai/guard_context.h"
#include "basketball/ai/guard_point.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/teamai_states.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

constexpr float kRotateShortOfBasket = 91.44f;
constexpr float kRotateMaxStep = 243.84f;
float g_rotate_last_weight = 0.0f;

KZVECTOR4 RotatePoint(float x, float z) { return KZVECTOR4{x, 0, z, 1}; }

KZVECTOR4 RotateBallPosition() {
    const AI_BALL* ball = AI_GetGameBall();
    return ball ? ball->body.position : Guard_GetAttackedBasket();
}

KZVECTOR4 RotateMoveToward(const KZVECTOR4& from, const KZVECTOR4& to, float share) {
    return RotatePoint(from.x + (to.x - from.x) * share, from.z + (to.z - from.z) * share);
}

// The ball lies between the defender and the target as seen from the
// basket: same side, smaller angle.
bool RotateBallBetween(const AI_ACTOR* defender, const KZVECTOR4& target, const KZVECTOR4& ball) {
    const KZVECTOR4 basket = Guard_GetAttackedBasket();
    const uint32_t base = AI_HeadingOf(defender->position.x - basket.x, defender->position.z - basket.z);
    const int32_t a = AI_AngleDifference(AI_HeadingOf(target.x - basket.x, target.z - basket.z), base);
    const int32_t b = AI_AngleDifference(AI_HeadingOf(ball.x - basket.x, ball.z - basket.z), base);
    return ((a > 0 && b > 0) || (a < 0 && b < 0)) && std::abs(b) < std::abs(a);
}

// The defender's position projected onto the segment from the point toward
// the basket that stops short of it; within the stop, half way in.
KZVECTOR4 RotateOntoDriveLine(const KZVECTOR4& point, const KZVECTOR4& defender_position) {
    const KZVECTOR4 basket = Guard_GetAttackedBasket();
    const float dx = basket.x - point.x, dz = basket.z - point.z;
    const float length = std::hypot(dx, dz);
    if (length <= kRotateShortOfBasket) return RotateMoveToward(point, basket, 0.5f);
    const float usable = length - kRotateShortOfBasket;
    const float ux = dx / length, uz = dz / length;
    const float along = (defender_position.x - point.x) * ux + (defender_position.z - point.z) * uz;
    const float clamped = std::clamp(along, 0.0f, usable);
    return RotatePoint(point.x + ux * clamped, point.z + uz * clamped);
}

// The guard target on a man, its help flag as asked, shifted along his line
// to the basket by 0.3 s of his speed along it.
DEF_GUARD_TARGET RotateGuardPoint(AI_ACTOR* defender, AI_ACTOR* man, bool help_flag, float* threat, bool shift) {
    DEF_GUARD_CONTEXT context;
    Def_BuildGuardContext(&context, defender, man, 0);
    context.helpFlag = help_flag ? 1 : 0;
    DEF_GUARD_TARGET target{};
    Def_BuildGuardTarget(&target, &context);
    if (threat) *threat = context.threat;
    if (shift) {
        const KZVECTOR4 basket = Guard_GetAttackedBasket();
        const float dx = basket.x - man->position.x, dz = basket.z - man->position.z;
        const float length = std::hypot(dx, dz);
        if (length > 0.0f) {
            const float speed = (man->velocity.x * dx + man->velocity.z * dz) / length;
            target.point.x += 0.3f * speed * dx / length;
            target.point.z += 0.3f * speed * dz / length;
        }
    }
    return target;
}

void RotateFinish(DEF_GUARD_TARGET* target) {
    Court_ClampPointToBounds(&target->point, -30.48f);
    target->flags &= ~1u;
}

int32_t RotateHelpOnly(DEF_GUARD_TARGET* target, AI_ACTOR* defender, AI_ACTOR* help_target) {
    const float j = Guard_FloorDistance(help_target->position, Guard_GetAttackedBasket());
    *target = RotateGuardPoint(defender, help_target, j > 91.44f, nullptr, false);
    const KZVECTOR4 ball = RotateBallPosition();
    if (RotateBallBetween(defender, help_target->position, ball))
        target->point = RotateMoveToward(target->point, ball, 0.5f);
    target->point = RotateOntoDriveLine(target->point, defender->position);
    RotateFinish(target);
    return HELP_ROTATE_HELP_ONLY;
}

float RotateSkillTerm(const AI_ACTOR* help_target, const AI_ACTOR* own_man) {
    const float diff = AI_GetActorAttribute(help_target, 136) - AI_GetActorAttribute(own_man, 136);
    return std::clamp(0.5f + diff * 2.5f, 0.0f, 1.0f);
}

}  // namespace

float Def_GetLastHelpRotateWeight() { return g_rotate_last_weight; }

int32_t Def_ComputeHelpRotateTarget(DEF_GUARD_TARGET* target, AI_ACTOR* defender, AI_ACTOR* own_man,
                                    AI_ACTOR* help_target, int32_t mode) {
    if (!target || !defender || (!own_man && !help_target)) return 0;
    if (!help_target) mode = HELP_ROTATE_OWN_ONLY;
    else if (!own_man) mode = HELP_ROTATE_HELP_ONLY;
    if (mode == HELP_ROTATE_OWN_ONLY) {
        *target = RotateGuardPoint(defender, own_man, false, nullptr, false);
        RotateFinish(target);
        return mode;
    }
    if (mode == HELP_ROTATE_HELP_ONLY) return RotateHelpOnly(target, defender, help_target);
    const KZVECTOR4 basket = Guard_GetAttackedBasket();
    const KZVECTOR4 ball = RotateBallPosition();
    const float j = Guard_FloorDistance(help_target->position, basket);
    float help_threat = 0.0f, own_threat = 0.0f;
    const DEF_GUARD_TARGET help = RotateGuardPoint(defender, help_target, j > 91.44f, &help_threat, true);
    const bool deep = Guard_FloorDistance(defender->position, basket) - Guard_FloorDistance(ball, basket) > 91.44f;
    const DEF_GUARD_TARGET own = RotateGuardPoint(defender, own_man, deep, &own_threat, true);
    KZVECTOR4 help_point = help.point, own_point = own.point;
    const float l = Guard_FloorDistance(own_point, basket), h = Guard_FloorDistance(help_point, basket);
    const float n = std::min(l, h);
    const float margin = std::clamp(60.96f + (n - 365.76f) * 60.96f / 243.84f, 60.96f, 121.92f);
    // The farther point comes in to the nearer one's distance.
    if (l > n && l > 0.0f) own_point = RotateMoveToward(basket, own_point, n / l);
    if (h > n && h > 0.0f) help_point = RotateMoveToward(basket, help_point, n / h);
    const float o = std::clamp(0.5f + (l - h) * 0.5f / margin, 0.0f, 1.0f);
    const float s = RotateSkillTerm(help_target, own_man);
    const float numerator = help_threat * o + 2.0f * s;
    const float denominator = numerator + own_threat * (1.0f - o) + 2.0f * (1.0f - s);
    float t = denominator > 0.0f ? std::clamp(numerator / denominator, 0.0f, 1.0f) : 0.0f;
    switch (mode) {
        case HELP_ROTATE_STAY:
            if (t > 0.15f) mode = HELP_ROTATE_BLEND;
            else t = 0.0f;
            break;
        case HELP_ROTATE_HALF_ROTATE:
        case HELP_ROTATE_ROTATE:
            if (t >= 0.95f && help_target == AI_GetGameBallHandler()) mode = HELP_ROTATE_HELP_ONLY;
            else if (mode == HELP_ROTATE_HALF_ROTATE) t *= 0.5f;
            break;
        case HELP_ROTATE_FULL_HELP:
            if (t >= 0.85f) t = 1.0f;
            else mode = HELP_ROTATE_BLEND;
            break;
        default:
            mode = HELP_ROTATE_BLEND;
            if (t >= 0.95f) mode = HELP_ROTATE_FULL_HELP, t = 1.0f;
            else if (t <= 0.05f) mode = HELP_ROTATE_STAY, t = 0.0f;
            break;
    }
    g_rotate_last_weight = t;
    target->flags = t >= 1.0f ? help.flags : (t <= 0.0f ? own.flags : (help.flags | own.flags));
    target->flags &= ~0x100u;
    if (mode == HELP_ROTATE_HALF_ROTATE || mode == HELP_ROTATE_ROTATE) {
        KZVECTOR4 lane_start = help_target->position;
        if (RotateBallBetween(defender, lane_start, ball)) lane_start = RotateMoveToward(lane_start, ball, 0.5f);
        const KZVECTOR4 on_line = RotateOntoDriveLine(lane_start, own_point);
        KZVECTOR4 point = RotateMoveToward(own_point, on_line, t);
        const float step = Guard_FloorDistance(point, own_point);
        if (t < 0.9f && step > kRotateMaxStep)
            point = RotateMoveToward(own_point, point, kRotateMaxStep / step);
        target->point = point;
    } else {
        const KZVECTOR4 mix = RotateMoveToward(own_man->position, help_target->position, t);
        const float sx = help_point.x - own_point.x, sz = help_point.z - own_point.z;
        const float length_sq = sx * sx + sz * sz;
        const float u = length_sq > 0.0f
                            ? std::clamp(((mix.x - own_point.x) * sx + (mix.z - own_point.z) * sz) / length_sq, 0.0f, 1.0f)
                            : 0.0f;
        KZVECTOR4 point = RotatePoint(own_point.x + sx * u, own_point.z + sz * u);
        const float gap = (1.0f - t) * Guard_FloorDistance(own_point, own_man->position) +
                          t * Guard_FloorDistance(help_point, help_target->position);
        if (gap < 152.4f) {
            float bx = basket.x - point.x, bz = basket.z - point.z;
            const float length = std::hypot(bx, bz);
            if (length > 152.4f) bx *= 152.4f / length, bz *= 152.4f / length;
            const float k = std::abs(1.0f - 2.0f * t);
            point = RotatePoint(point.x + k * bx, point.z + k * bz);
        }
        target->point = point;
    }
    const AI_QBL_ACTOR* qbl = defender->AsQblActor();
    if (qbl && Bhv_IsTopHelpOnSwitch(qbl)) {
        const float away = Guard_FloorDistance(target->point, own_point);
        if (away > 182.88f) target->point = RotateMoveToward(own_point, target->point, 182.88f / away);
    }
    RotateFinish(target);
    return mode;
}
