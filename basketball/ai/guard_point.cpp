#include "basketball/ai/guard_point.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/con_slots.h"
#include "basketball/ai/courtspots.h"
#include "basketball/ai/defense_guard.h"
#include "basketball/ai/defense_help_plan.h"
#include "basketball/ai/defense_pressure.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/guard_adjust.h"
#include "basketball/ai/guard_context.h"
#include "basketball/ai/guard_point_services.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/offense_play_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

constexpr int32_t kGuardPointSides = 2;
constexpr int32_t kGuardPointSlots = 5;
constexpr float kGuardPointFarFromBasket = 30449.52f;

struct GUARD_POINT_DEFENDER_RECORD {
    int32_t postedCopy;
    int32_t shadeSide;
};

DEF_POST_RECORD g_post_records[kGuardPointSides][kGuardPointSlots];
GUARD_POINT_DEFENDER_RECORD g_defender_records[kGuardPointSides][kGuardPointSlots];

int32_t GuardPointSide(const AI_ACTOR* actor) {
    const auto* qbl = dynamic_cast<const AI_QBL_ACTOR*>(actor);
    for (int32_t side = 0; qbl && side < kGuardPointSides; ++side)
        if (qbl->team && AI_GetTeam(side) == qbl->team) return side;
    return -1;
}

const AI_TEAM* GuardPointTeam(const AI_ACTOR* actor) {
    const auto* qbl = dynamic_cast<const AI_QBL_ACTOR*>(actor);
    return qbl ? qbl->team : nullptr;
}

float GuardPointClamp(float value, float low, float high) { return std::clamp(value, low, high); }

KZVECTOR4 GuardPointAlong(const KZVECTOR4& base, uint32_t heading, float distance) {
    const float a = Heading_ToRadians(heading & 0xffffu);
    return KZVECTOR4{base.x + std::sin(a) * distance, 0, base.z + std::cos(a) * distance, 1};
}

int32_t GuardPointAngleUnits(uint32_t a, uint32_t b) { return static_cast<int32_t>(Heading_Difference(a, b)); }

// The defender the team AI holds while its defensive mode is 20.
bool GuardPointIsDesignatedDefender(const AI_ACTOR* defender) {
    const AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(GuardPointTeam(defender));
    return record && record->state == 20 && record->special_defender == defender;
}

bool GuardPointZoneCovered(AI_ACTOR* defender) {
    return Def_IsHelpZoneCovered(GuardPointTeam(defender), Guard_GetRecoverPoint(defender, true, nullptr));
}

float GuardPointTierFactor(int32_t tier) {
    static const float kFactors[7] = {1.0f, 1.0f, 1.0f, 0.9f, 0.5f, 0.2f, 0.05f};
    return kFactors[std::clamp(tier, 0, 6)];
}

// The sag weight H of the guard point: how far toward the sag distance the
// defender stands, from the ball distance, the angle, his zone, his
// aggressiveness and the man's tier.
float GuardPointSagWeight(const DEF_GUARD_CONTEXT* context, bool zone_covered) {
    const float o = context->manToBall;
    const float v = context->threat;
    const float t = o >= 609.6f ? GuardPointClamp(1.0f + (o - 609.6f) * 0.2f / 152.4f, 1.0f, 1.2f)
                                : GuardPointClamp(0.01f + (o - 304.8f) * 0.99f / 304.8f, 0.01f, 1.0f);
    const float degrees = static_cast<float>(GuardPointAngleUnits(context->manHeadingToBasket, context->manHeadingToBall)) *
                          360.0f / 65536.0f;
    const float m = GuardPointClamp(1.0f - (degrees - 135.0f) * 0.75f / 45.0f, 0.25f, 1.0f);
    const float b = zone_covered ? 0.0f : GuardPointClamp(1.0f - (o - 609.6f) * 0.5f / 457.2f, 0.5f, 1.0f);
    const float w = v >= 0.5f ? GuardPointClamp(1.0f - (v - 0.5f) * 1.9f, 0.05f, 1.0f) : GuardPointClamp(1.5f - v, 1.0f, 1.5f);
    const float flag = (Def_GetTeamAiFlagWord(GuardPointTeam(context->defender)) & 0x80u) ? 0.25f : 1.0f;
    const float f = GuardPointClamp(1.1f - (context->ballToBasket - 182.88f) * 0.1f / 304.8f, 1.0f, 1.1f);
    const float e = GuardPointTierFactor(Guard_GetTier(context->man));
    return GuardPointClamp(t * m * (b * w + 1.0f - b) * flag * f * (v * e + 1.0f - v), 0.0f, 1.0f);
}

}  // namespace

DEF_POST_RECORD* Def_GetPostRecord(const AI_ACTOR* man) {
    const int32_t side = GuardPointSide(man);
    return side >= 0 ? &g_post_records[side][DefenseHelp_DefenderSlotIndex(man)] : nullptr;
}

int32_t Def_GetDefenderPostedCopy(const AI_ACTOR* defender) {
    const int32_t side = GuardPointSide(defender);
    return side >= 0 ? g_defender_records[side][DefenseHelp_DefenderSlotIndex(defender)].postedCopy : 0;
}

int32_t* Def_GetShadeSideFlag(const AI_ACTOR* defender) {
    const int32_t side = GuardPointSide(defender);
    return side >= 0 ? &g_defender_records[side][DefenseHelp_DefenderSlotIndex(defender)].shadeSide : nullptr;
}

void Def_ResetGuardRecords() {
    for (int32_t side = 0; side < kGuardPointSides; ++side)
        for (int32_t slot = 0; slot < kGuardPointSlots; ++slot) {
            g_post_records[side][slot] = DEF_POST_RECORD{};
            g_defender_records[side][slot] = GUARD_POINT_DEFENDER_RECORD{};
        }
}

void Def_RefreshPostFlags(const DEF_GUARD_CONTEXT* context) {
    DEF_POST_RECORD* record = Def_GetPostRecord(context->man);
    if (!record) return;
    const int32_t off_basket = GuardPointAngleUnits(context->manHeadingToBall, context->manHeadingToBasket);
    const bool posted = record->words[1] ? context->manToBasket < 213.36f && off_basket > 14564
                                         : context->manToBasket < 182.88f && off_basket > 16384;
    record->words[1] = posted ? 1 : 0;
    record->words[2] = context->manToBasket > kGuardPointFarFromBasket ? 1 : 0;
    const int32_t side = GuardPointSide(context->defender);
    if (side >= 0) g_defender_records[side][DefenseHelp_DefenderSlotIndex(context->defender)].postedCopy = record->words[1];
}

bool Def_ShouldHoldPoint(const DEF_GUARD_CONTEXT* context, const DEF_GUARD_TARGET* target) {
    if (context->threat >= 0.95f && context->defender &&
        Guard_FloorDistance(target->point, context->defender->position) > 152.4f)
        return true;
    if (Guard_GetTier(context->man) <= 3) return false;
    const int32_t state = GameType_GetGameState();
    return state == 10 || (state == 8 && AI_GetBallPossessorPlayer() != nullptr);
}

bool Def_IsManAloneOnSide(const AI_ACTOR*, const AI_ACTOR* man) {
    const AI_TEAM* team = GuardPointTeam(man);
    if (!team) return true;
    const float lane_depth = CourtGeometry_Get()->FreeThrowLineZ;
    const float direction = static_cast<float>(AI_GetOffenseDirection());
    for (AI_PLAYER* p = team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate) {
        if (p == man || (p->position.x >= 0.0f) != (man->position.x >= 0.0f)) continue;
        if (Guard_GetStateType(p) == 71) return false;
        if (Guard_GetMotionValue(p) > 0.0f && direction * p->position.z > lane_depth && std::abs(p->position.x) < 426.72f)
            return false;
    }
    return true;
}

int32_t Def_ComputeGuardPoint(KZVECTOR4* point, DEF_GUARD_CONTEXT* context) {
    AI_ACTOR* defender = context->defender;
    AI_ACTOR* man = context->man;
    const float d = context->manToBasket;
    const float o = context->manToBall;
    const int32_t level = GuardPointIsDesignatedDefender(defender) ? 0 : Def_GetPressureLevel(defender, man);
    const bool zone_covered = GuardPointZoneCovered(defender);
    // Tight gap and sag distance over the man's distance to the basket.
    const float f = level >= 3 ? GuardPointClamp((d - 609.6f) * 121.92f / 152.4f, 0.0f, 121.92f)
                               : GuardPointClamp((d - 457.2f) * 213.36f / 304.8f, 0.0f, 213.36f);
    const float g = d >= 762.0f ? std::min(365.76f + (d - 762.0f) * 91.44f / 457.2f, 457.2f)
                                : GuardPointClamp(91.44f + (d - 457.2f) * 274.32f / 304.8f, 91.44f, 365.76f);
    const float h = GuardPointSagWeight(context, zone_covered);
    const float u = GuardPointClamp(0.5f + (o - 304.8f) * 0.5f / 304.8f, 0.5f, 1.0f);
    float distance = (1.0f - h) * f * u + h * g + context->extraGap;
    if (level == 4) {
        float k = GuardPointClamp((d - 762.0f) * 0.5f / 304.8f, 0.0f, 0.5f);
        if (Guard_GetMotionValue(man) < 0.1f) k = 0.5f;
        distance = std::max(distance * k, 121.92f);
    }
    // Deny a lone man near the basket: stand in front of him.
    if (!zone_covered && Def_IsManAloneOnSide(defender, man) && d < 457.2f) {
        const float m = GuardPointClamp(152.4f - (d - 304.8f) * 30.48f / 152.4f, 121.92f, 152.4f);
        if (m >= distance && Guard_IsManThreat(man, d) && Def_CanFaceForDeny(defender, man, 1)) {
            context->denied = 1;
            distance = 7.62f;
        }
    }
    const bool far_flag = (Def_GetTeamAiFlagWord(GuardPointTeam(defender)) & 0x10u) && Court_IsActorBeyondArc(man);
    const float n = far_flag ? 1.0f : context->openness;
    const float near = GuardPointClamp(1.0f - (d - 426.72f) / 335.28f, 0.0f, 1.0f);
    const float shade = GuardPointClamp((1.0f - ((1.0f - near) * n + near)) / 3.0f, 0.0f, 1.0f / 3.0f);
    const float y = std::min(distance, o - 30.48f);
    const KZVECTOR4 base = *point;
    const KZVECTOR4 w = GuardPointAlong(base, context->manHeadingToBasket, y);
    int32_t* side_flag = Def_GetShadeSideFlag(defender);
    const uint32_t ball_off = static_cast<uint16_t>(context->manHeadingToBall - context->manHeadingToBasket);
    const bool side = ball_off < (side_flag && *side_flag ? 33678u : 31858u);
    if (side_flag) *side_flag = side ? 1 : 0;
    const float turn = static_cast<float>(GuardPointAngleUnits(context->manHeadingToBasket, context->manHeadingToBall)) * shade;
    const uint32_t shaded_heading =
        static_cast<uint32_t>(static_cast<int32_t>(context->manHeadingToBasket) + static_cast<int32_t>(side ? turn : -turn));
    const KZVECTOR4 s = GuardPointAlong(base, shaded_heading, y);
    float dx = s.x - w.x, dz = s.z - w.z;
    if (dx * dx + dz * dz > 8361.274f) {
        const float scale = 91.44f / std::hypot(dx, dz);
        dx *= scale, dz *= scale;
    }
    *point = KZVECTOR4{w.x + dx, 0, w.z + dz, 1};
    return !context->denied && context->assigned ? 1 : 0;
}

int32_t Def_ComputePostFrontPoint(AI_ACTOR* defender, AI_ACTOR* man, KZVECTOR4* point) {
    if (!defender || !man || GuardPointZoneCovered(defender)) return 0;
    *point = man->position;
    const bool fronting = Guard_GetStateType(defender) == 71;
    const float r = Guard_FloorDistance(man->position, Guard_GetAttackedBasket());
    if (!Def_IsManAloneOnSide(defender, man)) return 0;
    if (Guard_GetMotionValue(man) <= 0.0f && !fronting) return 0;
    if (!Guard_IsManThreat(man, r) || r >= (fronting ? 548.64f : 441.96f)) return 0;
    if (!fronting && Def_GetRaceMargin(defender, man, 0.0f, 0.0f) >= 121.92f) return 0;
    if (fronting || !Def_CanFaceForDeny(defender, man, 1)) return 0;
    // The front spot: a step from the man toward the ball point.
    DEF_GUARD_CONTEXT context;
    Def_BuildGuardContext(&context, defender, man, 0);
    *point = KZVECTOR4{man->position.x + context.ballDirection.x * 60.96f, 0,
                       man->position.z + context.ballDirection.z * 60.96f, 1};
    return 1;
}

int32_t Def_ComputeGuardPosition(KZVECTOR4* point, DEF_GUARD_CONTEXT* context) {
    AI_ACTOR* defender = context->defender;
    AI_ACTOR* man = context->man;
    context->denied = 0;
    if (Def_IsPostFrontAllowed(defender, man) && Def_ComputePostFrontPoint(defender, man, point)) {
        context->denied = 1;
        return 0;
    }
    const auto* man_qbl = dynamic_cast<const AI_QBL_ACTOR*>(man);
    if (man_qbl && Mvs_IsFreeMovingOrScreening(man_qbl, 0)) {
        Guard_PointTowardBasket(man, point);
        return 0;
    }
    // Computer men and users alike are met where they will be in 0.2 s.
    *point = Guard_PredictPosition(man, 0.2f);
    const bool far_side = !(Def_GetTeamAiFlagWord(GuardPointTeam(defender)) & 0x80u) && context->ballSide * point->x < 0.0f;
    const DEF_POST_RECORD* post = Def_GetPostRecord(man);
    const DEF_POST_RECORD empty{};
    if (!post) post = &empty;
    if (post->words[1] || context->recoverFlag) {
        GuardContext_AddRadiusTowardTarget(point, context);
        Guard_LimitDepthBySlot(point, context);
        return 0;
    }
    if ((post->words[2] && post->words[0]) || context->helpFlag) {
        GuardContext_AddHelpStep(point, context);
        Guard_LimitDepthBySlot(point, context);
        return 0;
    }
    int32_t result = 0;
    if (far_side && (context->onBall || post->words[3]) && Def_GetHelpClass(GuardPointTeam(defender)) != 1) {
        Def_ComputeGuardPoint(point, context);
        result = GuardContext_ClampLateral(point, context) ? 1 : 0;
    } else if (Def_ComputeGuardPoint(point, context)) {
        result = GuardContext_ClampLateral(point, context) ? 1 : 0;
    }
    Guard_LimitDepthBySlot(point, context);
    return result;
}

void Def_BuildGuardTarget(DEF_GUARD_TARGET* target, DEF_GUARD_CONTEXT* context) {
    *target = DEF_GUARD_TARGET{{0, 0, 0, 1}, 0};
    AI_ACTOR* defender = context->defender;
    AI_ACTOR* man = context->man;
    if (!defender || !man) return;
    Def_RefreshPostFlags(context);
    if (Def_ComputeGuardPosition(&target->point, context)) target->flags |= DEF_GUARD_DENY_POINT | DEF_GUARD_HOLD;
    bool left_lane = false;
    auto* defender_qbl = dynamic_cast<AI_QBL_ACTOR*>(defender);
    const AI_DEFENDER_SLOT* slot = defender_qbl ? AI_GetDefenderSlot(defender_qbl) : nullptr;
    if (slot && slot->three_second_left < 1.3f) left_lane = Def_ExitLane(defender, man, &target->point);
    if (GuardContext_ShouldStayHome(context, target->point)) target->flags |= DEF_GUARD_HOLD | DEF_GUARD_HOLD_OR_DENY;
    else if (Def_ShouldHoldPoint(context, target)) target->flags |= DEF_GUARD_HOLD;
    if (GuardContext_IsBeaten(defender, man, target->point, target->flags)) target->flags |= DEF_GUARD_BEATEN;
    if (context->denied) target->flags |= DEF_GUARD_DENIED | DEF_GUARD_HOLD_OR_DENY;
    (void)left_lane;  // stepping off a driver belongs to game types that are not built
    const float d = Guard_FloorDistance(defender->position, target->point);
    if (target->flags == 0) {
        if (Guard_GetTier(defender) < 3 && Guard_GetTier(man) < 4 && d < 45.72f) target->flags = DEF_GUARD_CLOSE_HOLD;
        if (Guard_IsFarFromBall(target->point, defender, man)) target->flags = DEF_GUARD_MAY_LEAVE;
    }
    const KZVECTOR4 basket = Guard_GetAttackedBasket();
    const float man_basket_sq = (man->position.x - basket.x) * (man->position.x - basket.x) +
                                (man->position.z - basket.z) * (man->position.z - basket.z);
    if (!(target->flags & (DEF_GUARD_BEATEN | DEF_GUARD_HOLD_OR_DENY)) && d < 152.4f && Guard_GetMotionValue(man) > 0.0f &&
        man_basket_sq > 133780.39f)
        target->flags |= DEF_GUARD_CLOSE_OUT;
    Court_ClampPointToBounds(&target->point, -60.96f);
}

void Def_BuildGuardTargetFor(DEF_GUARD_TARGET* target, AI_ACTOR* defender, AI_ACTOR* man) {
    DEF_GUARD_CONTEXT context;
    Def_BuildGuardContext(&context, defender, man, 0);
    Def_BuildGuardTarget(target, &context);
}
