#include "basketball/ai/bhv_boxout.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/actor_queries.h"
#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/defense_action_services.h"
#include "basketball/ai/defense_target.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/mvs_shot_queries.h"
#include "basketball/ai/rangemap.h"
#include "basketball/ai/teamai_defense.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr int32_t kBoxOutGameStateLive = 10;
constexpr int32_t kBoxOutBattleStateType = 47;
constexpr int32_t kBoxOutBodyUpStateType = 3;
constexpr int32_t kBoxOutStealShooterKind = 3;
constexpr int32_t kBoxOutNoStealKind = 4;
constexpr float kBoxOutStealReachSquared = 33445.098f;
constexpr float kBoxOutStealReach = 182.88f;
constexpr int32_t kBoxOutFrontArc = 8192;
constexpr float kBoxOutNearHold = 121.92f;
constexpr float kBoxOutReach = 243.84f;
constexpr float kBoxOutEngagedReach = 304.8f;
constexpr int32_t kBoxOutEngagedHalfAngle = 19115;
constexpr float kBoxOutNearestBasketLimit = 548.64f;
constexpr uint32_t kBoxOutIntentionalFoulControl = 0x100;

AI_QBL_ACTOR* g_boxout_targets[BHV_BOXOUT_TARGETS] = {};
int32_t g_boxout_latch = 0;

const KZVECTOR4 kGuardBreakPoints[3] = {
    {240.0f, 0.0f, 409.0f, 1.0f},
    {0.0f, 0.0f, 263.0f, 1.0f},
    {-240.0f, 0.0f, 409.0f, 1.0f},
};

float BoxOutRandom() { return KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())); }

float BoxOutFloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

CON_COMMAND* BoxOutCommandOf(AI_QBL_ACTOR* actor) {
    return actor && actor->controller ? &actor->controller->input : nullptr;
}

bool BoxOutIsAIDriven(const AI_QBL_ACTOR* actor) { return actor && actor->controller && actor->controller->slot == -1; }

int32_t BoxOutDifference(uint32_t a, uint32_t b) { return std::abs(Defense_HeadingDifference(a, b)); }

}  // namespace

// ---- the box-out behaviour

BHV_REBOUNDBOXOUT::BHV_REBOUNDBOXOUT(AI_QBL_ACTOR* actor) : BHV_BASE(BHV_FLAG_DEFENSIVE) {
    const float drawn = 152.4f + BoxOutRandom() * 182.88f;
    boxout_distance = actor ? std::min(AI_GetDistanceToBasket(actor), drawn) : drawn;
}

void BHV_REBOUNDBOXOUT::UpdateBoxOutFlag(AI_QBL_ACTOR* actor, AI_BALL* ball, AI_QBL_ACTOR* opponent) {
    CON_COMMAND* command = BoxOutCommandOf(actor);
    if (command == nullptr) return;
    const bool boxing = Rebound_IsBoxingOut(actor, opponent, 0) ||
                        (Rebound_IsBoxingOut(actor, opponent, 1) &&
                         AI_GetDistanceToBasket(actor) <= kBoxOutNearestBasketLimit);
    bool set = false;
    if (!boxing || Ball_HasImmediateReboundFlag(ball)) {
        set = false;
    } else if (command->stickSpeed == 0.0f || crash == 0 || command->stickSpeed <= 0.9f) {
        set = true;
    } else {
        set = Anim_IsBoxOutBattleLocked(actor) && Mvs_GetActorStateType(actor) == kBoxOutBattleStateType;
    }
    if (set) {
        command->inputFlags |= BHV_BOXOUT_COMMAND_FLAG;
    } else {
        command->inputFlags &= ~BHV_BOXOUT_COMMAND_FLAG;
    }
}

AI_QBL_ACTOR* Bhv_GetBoxOutTarget(int32_t position_slot) {
    return g_boxout_targets[TeamAi_GetSlotEntryIndex(position_slot)];
}

void Bhv_SetBoxOutTarget(int32_t position_slot, AI_QBL_ACTOR* target) {
    g_boxout_targets[TeamAi_GetSlotEntryIndex(position_slot)] = target;
}

void Bhv_ClearBoxOutTarget(const AI_QBL_ACTOR* actor) {
    for (AI_QBL_ACTOR*& entry : g_boxout_targets)
        if (entry == actor) entry = nullptr;
}

int32_t Bhv_GetBoxOutLatch() { return g_boxout_latch; }
void Bhv_SetBoxOutLatch(int32_t on) { g_boxout_latch = on; }

KZVECTOR4 Bhv_GetGuardBreakPoint(const AI_QBL_ACTOR* actor, int32_t index) {
    KZVECTOR4 point = kGuardBreakPoints[std::clamp(index, 0, 2)];
    point.z *= static_cast<float>(AiTeam_GetAttackDirection(actor ? actor->team : nullptr));
    return point;
}

// ---- pushers

int32_t Bhv_PushReboundBoxOut(AI_QBL_ACTOR* actor) {
    if (actor == nullptr || !AI_IsActorOnDefense(actor)) return 0;
    BHV_ACTOR_DATA* stack = Bhv_GetStack(actor);
    if (stack == nullptr) return 0;
    if (!Bhv_FindBehaviour(stack, Bhv_IsReboundBoxOut)) g_boxout_latch = 0;
    return Bhv_ReplaceOrPushBehaviour(stack, AI_New<BHV_REBOUNDBOXOUT>(actor), Bhv_IsReboundBoxOut);
}

int32_t Bhv_PushSteal(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* target, int32_t kind) {
    if (actor == nullptr || target == nullptr || Bhv_HasSteal(actor)) return 0;
    if (!BoxOutIsAIDriven(actor) && !(actor->controller && actor->controller->aiOverride)) return 0;
    if (GameSetup_IsPostMovesPractice()) return 0;
    if (Actor_GetDistanceSquaredTo(actor, target->position) > kBoxOutStealReachSquared) return 0;
    if (Mvs_IsInShotState(target) && (kind != kBoxOutStealShooterKind || !Steal_IsTargetInFront(actor, target)))
        return 0;
    return Bhv_PushActorBehaviour(actor, AI_New<BHV_STEAL>(target, kind));
}

int32_t Bhv_PushStealPass(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* passer, const KZVECTOR4& point, int32_t kind) {
    if (actor == nullptr) return 0;
    if (GameType_GetGameState() != kBoxOutGameStateLive && !GameFlow_IsLiveBallPhase()) return 0;
    if (Bhv_FindActorBehaviour(actor, Bhv_IsStealPass)) return 0;
    return Bhv_PushActorBehaviour(actor, AI_New<BHV_STEALPASS>(passer, point, kind));
}

int32_t Bhv_PushTakeCharge(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* target, int32_t kind) {
    return Bhv_PushActorBehaviour(actor, AI_New<BHV_TAKECHARGE>(target, kind));
}

int32_t Bhv_PushGuardBreak(AI_QBL_ACTOR* actor, int32_t point_index) {
    if (actor == nullptr) return 0;
    return Bhv_PushActorBehaviour(actor, AI_New<BHV_GUARDBREAK>(Bhv_GetGuardBreakPoint(actor, point_index)));
}

int32_t Bhv_PushWalkBack(AI_QBL_ACTOR* actor) { return Bhv_PushActorBehaviour(actor, AI_New<BHV_WALKBACK>(actor)); }

int32_t Bhv_PushIntentionalFoul(AI_QBL_ACTOR* actor) {
    if (actor == nullptr || GameType_GetGameState() != kBoxOutGameStateLive) return 0;
    if (Bhv_FindActorBehaviour(actor, Bhv_IsIntentionalFoul)) return 0;
    const int32_t taken = Bhv_PushActorBehaviour(actor, AI_New<BHV_INTENTIONALFOUL>());
    if (CON_CONTROLLER* controller = actor->controller) {
        controller->aiOverride |= kBoxOutIntentionalFoulControl;
        controller->input.inputFlags = 0;
        controller->input.stickSpeed = 0.0f;
    }
    return taken;
}

// ---- steals

void Bhv_SetStealPassPoint(AI_QBL_ACTOR* actor, const KZVECTOR4& point, const KZVECTOR4& pass_start) {
    BHV_STEALPASS* steal = Bhv_FindAs<BHV_STEALPASS>(actor);
    if (steal == nullptr) return;
    const float bx = point.x - pass_start.x;
    const float bz = point.z - pass_start.z;
    const float d = std::sqrt(bx * bx + bz * bz);
    if (d == 0.0f) {
        steal->point = point;
        return;
    }
    const float e = std::clamp(60.96f + (d - 457.2f) / 30.0f, 60.96f, 76.2f);
    const float share = std::min(d, e) / d;
    steal->point = KZVECTOR4{point.x - bx * share, 0.0f, point.z - bz * share, point.w};
}

int32_t Steal_IsTargetInFront(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* target) {
    if (actor == nullptr || target == nullptr) return 0;
    if (Actor_GetDistanceTo(actor, target->position) > kBoxOutStealReach) return 0;
    if (!AI_IsInConeToBasket(actor, target, kBoxOutFrontArc)) return 0;
    return BoxOutDifference(Actor_GetHeadingTo(actor, target->position), Mvs_GetActorDirection(actor)) <
                   kBoxOutFrontArc
               ? 1
               : 0;
}

float Steal_GetSuccessChance(AI_QBL_ACTOR* stealer, AI_QBL_ACTOR* target) {
    AI_PLAYER* player = stealer ? stealer->AsPlayer() : nullptr;
    const float skill = player ? AI_GetPlayerAttribute(player, 23) : 0.0f;
    const float exposure = Mvs_GetBallExposure(target);
    const float lo = RangeMap2_Evaluate(RANGE_MAP2{-1.0f, 0.3f, 0.0f, 0.3f, 1.0f, 0.3f}, exposure);
    const float hi = RangeMap2_Evaluate(RANGE_MAP2{-1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f}, exposure);
    const float p = lo + (hi - lo) * (skill - 0.25f) * 1.3513514f;
    return std::clamp(p, std::min(lo, hi), std::max(lo, hi));
}

int32_t Steal_RollSuccess(AI_QBL_ACTOR* stealer, AI_QBL_ACTOR* target, int32_t kind) {
    if (kind == kBoxOutNoStealKind) return 0;
    return BoxOutRandom() < Steal_GetSuccessChance(stealer, target) ? 1 : 0;
}

// ---- box-out geometry

int32_t Rebound_GetBoxOutHalfAngle(float distance, int32_t engaged) {
    if (engaged) return kBoxOutEngagedHalfAngle;
    const float degrees = std::clamp(90.0f - (distance - 152.4f) * 30.0f / 91.44f, 60.0f, 90.0f);
    return static_cast<int32_t>(std::round(degrees * 65536.0f / 360.0f));
}

int32_t Rebound_IsBoxingOut(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* other, int32_t use_nearest) {
    if (actor == nullptr) return 0;
    if (use_nearest) other = AI_GetNearestOpponent(actor, other);
    if (other == nullptr) return 0;
    const float c = BoxOutFloorDistance(actor->position, other->position);
    const CON_COMMAND* command = BoxOutCommandOf(actor);
    const int32_t engaged = command && (command->inputFlags & BHV_BOXOUT_COMMAND_FLAG) ? 1 : 0;
    if (c > (engaged ? kBoxOutEngagedReach : kBoxOutReach)) return 0;
    if (c < kBoxOutNearHold) return 1;
    const int32_t half_angle = Rebound_GetBoxOutHalfAngle(c, engaged);
    const uint32_t away_from_basket = (AI_GetHeadingToBasket(actor) + 32768u) & 0xFFFFu;
    return BoxOutDifference(Actor_GetHeadingTo(actor, other->position), away_from_basket) <= half_angle ? 1 : 0;
}

float Rebound_GetDefenderReactionDelay(AI_QBL_ACTOR* actor, AI_BALL* ball) {
    static const MATH_POINT kImmediate[4] = {{0.35f, 0.30f}, {0.50f, 0.25f}, {0.75f, 0.15f}, {0.99f, 0.0f}};
    static const MATH_POINT kOrdinary[4] = {{0.25f, 0.30f}, {0.50f, 0.15f}, {0.75f, 0.0f}, {0.99f, -0.6f}};
    AI_PLAYER* player = actor ? actor->AsPlayer() : nullptr;
    const float x = player ? AI_GetPlayerAttribute(player, 18) : 0.0f;
    const bool immediate = Ball_HasImmediateReboundFlag(ball);
    const float base = Math_LookupPiecewiseLinear(x, immediate ? kImmediate : kOrdinary, 4);
    const float jitter = immediate ? 0.2f : 0.15f;
    return base + (2.0f * BoxOutRandom() - 1.0f) * jitter;
}

// ---- movement

int32_t Defense_SteerAwayFromBodyUp(AI_QBL_ACTOR* actor, const AI_ACTOR* excluded) {
    if (actor == nullptr || Mvs_GetActorStateType(actor) != kBoxOutBodyUpStateType) return 0;
    AI_QBL_ACTOR* partner = AI_GetBodyUpPartner(actor);
    CON_COMMAND* command = BoxOutCommandOf(actor);
    if (partner == nullptr || partner == excluded || command == nullptr) return 0;
    command->stickSpeed = 1.0f;
    command->stickDirection = (Actor_GetHeadingTo(actor, partner->position) + 32768u) & 0xFFFFu;
    return 1;
}

float Defense_GetMoveSpeedFactor(AI_QBL_ACTOR* actor, const KZVECTOR4& point, int32_t flag) {
    static const MATH_POINT kTurnFlagged[5] = {{0, 1.5f}, {8192, 1.45f}, {16384, 1.35f}, {24576, 1.0f}, {32768, 0.65f}};
    static const MATH_POINT kTurnPlain[5] = {{0, 1.25f}, {8192, 1.22f}, {16384, 1.17f}, {24576, 1.0f}, {32768, 0.83f}};
    static const MATH_POINT kBallDistance[3] = {{762.0f, 1.25f}, {1219.2f, 1.0f}, {2438.4f, 0.8f}};
    if (actor == nullptr) return 1.0f;
    const uint32_t to_point = Actor_GetHeadingTo(actor, point);
    const uint32_t to_basket = AI_GetHeadingToBasket(actor);
    const float turn = static_cast<float>(BoxOutDifference(to_point, to_basket));
    const float a = Math_LookupPiecewiseLinear(turn, flag ? kTurnFlagged : kTurnPlain, 5);
    AI_BALL* ball = AI_GetActorBall(actor);
    if (ball == nullptr) ball = AI_GetGameBall();
    if (ball == nullptr) return a;
    const KZVECTOR4& p = ball->body.position;
    const KZVECTOR4& v = ball->body.linear_velocity;
    const KZVECTOR4 ahead{p.x + 0.5f * v.x, 0.0f, p.z + 0.5f * v.z, 1.0f};
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    const float b = Math_LookupPiecewiseLinear(BoxOutFloorDistance(ahead, basket), kBallDistance, 3);
    return std::min(a, b);
}
