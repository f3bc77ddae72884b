#include "basketball/ai/bhv_doubleteam.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_boxout.h"
#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/coach_team_record.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/defense_action_services.h"
#include "basketball/ai/defense_target.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/mvs_ambient_stand.h"
#include "basketball/ai/mvs_foot_flags.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/teamai_defense.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

constexpr int32_t kDoubleTeamMovingGear = 3;
constexpr int32_t kDoubleTeamFifteenDegrees = 2732;
constexpr int32_t kDoubleTeamThirtyDegrees = 5461;
constexpr float kDoubleTeamOwnManOffset = 121.92f;
constexpr float kDoubleTeamOtherOffset = 76.2f;
constexpr float kDoubleTeamNearSquared = 33445.098f;
constexpr float kDoubleTeamFarSquared = 92903.04f;
constexpr float kDoubleTeamMoveReachSquared = 33445.098f;
constexpr int32_t kDoubleTeamGameStateLive = 10;
constexpr int32_t kDoubleTeamFakePassType = 28;
constexpr int32_t kDoubleTeamPostDefenseType = 35;
constexpr int32_t kDoubleTeamOffballPostupType = 71;
constexpr int32_t kDoubleTeamDenyType = 6;
constexpr int32_t kDoubleTeamCrashAngle = 11833;

float DoubleTeamSquared(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

uint32_t DoubleTeamHeading(const KZVECTOR4& from, const KZVECTOR4& to) {
    return Defense_HeadingOf(to.x - from.x, to.z - from.z);
}

int32_t DoubleTeamSigned(uint32_t angle) { return static_cast<int16_t>(static_cast<uint16_t>(angle & 0xFFFFu)); }

AI_QBL_ACTOR* DoubleTeamAsQbl(AI_ACTOR* actor) { return actor ? actor->AsQblActor() : nullptr; }

}  // namespace

BHV_DOUBLETEAM::BHV_DOUBLETEAM(AI_QBL_ACTOR* ball_handler, int32_t double_kind)
    : BHV_BASE(BHV_FLAG_DEFENSIVE),
      handler_position(ball_handler ? ball_handler->position : KZVECTOR4{0, 0, 0, 1}),
      handler(ball_handler),
      kind(double_kind),
      start_time(Bhv_GetGameTime() + 0.25f) {}

int32_t Bhv_PushDoubleTeam(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* handler, int32_t kind) {
    return Bhv_PushActorBehaviour(defender, AI_New<BHV_DOUBLETEAM>(handler, kind));
}

void Bhv_StopDoubleTeam(AI_QBL_ACTOR* defender, int32_t keep_special) {
    BHV_DOUBLETEAM* double_team = Bhv_FindAs<BHV_DOUBLETEAM>(defender);
    if (double_team == nullptr) return;
    if (keep_special && double_team->kind != 0) return;
    double_team->stop = 1;
}

AI_QBL_ACTOR* Defense_FindDoubleTeamPartner(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* handler) {
    if (defender == nullptr) return nullptr;
    AI_QBL_ACTOR* own = handler ? DoubleTeamAsQbl(AI_GetPlayerMatchedAgainst(handler)) : nullptr;
    if (own && own != defender) return own;
    AI_QBL_ACTOR* second = DoubleTeamAsQbl(TeamAi_GetDoubleTeamSecond(defender->team));
    if (second && second != defender) return second;
    for (AI_PLAYER* mate = defender->team ? defender->team->player_lists[0] : nullptr; mate; mate = mate->next_teammate)
        if (mate != defender && Bhv_HasDoubleTeam(mate, 0)) return mate;
    return nullptr;
}

int32_t Defense_ComputeDoubleTeamPoint(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* partner, AI_QBL_ACTOR* handler,
                                       KZVECTOR4* out) {
    if (defender == nullptr || partner == nullptr || handler == nullptr || out == nullptr) return 0;
    const AI_ACTOR* man = AI_GetMatchupOpponent(defender);
    const int32_t moving = Bhv_GetMovementGear(handler) >= kDoubleTeamMovingGear ? 1 : 0;
    KZVECTOR4 velocity = moving ? KZVECTOR4{handler->velocity.x, 0.0f, handler->velocity.z, 0.0f} : KZVECTOR4{};
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    const float fx = basket.x - handler->position.x;
    const float fz = basket.z - handler->position.z;
    const float length = std::sqrt(fx * fx + fz * fz);
    const KZVECTOR4 f = length > 0.0f ? KZVECTOR4{fx / length, 0, fz / length, 0} : KZVECTOR4{};
    const float r = std::min(velocity.x * f.x + velocity.z * f.z, 0.0f);
    KZVECTOR4 ahead = handler->position;
    ahead.x += 0.3f * (velocity.x - r * f.x);
    ahead.z += 0.3f * (velocity.z - r * f.z);
    uint32_t angle = 0;
    float offset = kDoubleTeamOwnManOffset;
    if (man == handler) {
        const uint32_t w = DoubleTeamHeading(ahead, basket);
        const uint32_t g = DoubleTeamHeading(partner->position, ahead);
        const int32_t gap = DoubleTeamSigned(g - w - 32768u);
        if (std::abs(gap) < kDoubleTeamFifteenDegrees) {
            angle = w;
        } else {
            angle = gap <= 0 ? w + kDoubleTeamThirtyDegrees : w - kDoubleTeamThirtyDegrees;
        }
    } else {
        offset = kDoubleTeamOtherOffset;
        const uint32_t h = DoubleTeamHeading(partner->position, ahead);
        const uint32_t k = DoubleTeamHeading(defender->position, ahead);
        const float s = DoubleTeamSquared(defender->position, ahead);
        const float degrees = std::clamp(
            75.0f + 15.0f * (s - kDoubleTeamNearSquared) / (kDoubleTeamFarSquared - kDoubleTeamNearSquared), 75.0f,
            90.0f);
        int32_t spread = static_cast<int32_t>(std::round(degrees * 65536.0f / 360.0f));
        if (DoubleTeamSigned(h - k) >= 1) spread = -spread;
        const uint32_t beside = h + static_cast<uint32_t>(spread);
        angle = beside + 32768u;
        const bool man_moves = man && (man->velocity.x != 0.0f || man->velocity.z != 0.0f);
        if (man_moves) {
            const uint32_t q = Defense_HeadingOf(man->velocity.x, man->velocity.z);
            const int32_t turn = DoubleTeamSigned(h - q);
            const bool near_side = spread <= 0 ? turn < 0 : turn >= 0;
            if (near_side) angle = beside;
        }
    }
    const KZVECTOR4 unit = Defense_HeadingToUnit(angle & 0xFFFFu);
    *out = KZVECTOR4{ahead.x + unit.x * offset, ahead.y, ahead.z + unit.z * offset, ahead.w};
    Court_ClampPointToBounds(out, -30.48f);
    return moving;
}

int32_t Defense_RequestMoveToPoint(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* target, const KZVECTOR4& point, int32_t a,
                                   int32_t b, int32_t keep_going) {
    if (actor == nullptr) return 0;
    const AI_ACTOR* ball_side = nullptr;
    if (actor->AsPlayer()) {
        const TEAM_DEFENSE_SLOT* slot = TeamAi_GetDefenseSlot(actor->team, TeamAi_GetActorPositionSlot(actor));
        ball_side = slot ? slot->ball_side_target : nullptr;
    } else if (const BHV_ACTOR_DATA* stack = Bhv_GetStack(actor)) {
        ball_side = stack->assigned_opponent;
    }
    const bool user_driven = actor->controller && actor->controller->slot != -1 && actor->controller->aiOverride == 0;
    const bool fails = (target && !(Bhv_GetMotionSpeed(target) > 0.0f)) ||
                       (target && Mvs_BallHandlerModeHasFlags(target, 5) && !Mvs_BallHandlerModeHasFlags(target, 513)) ||
                       user_driven ||
                       (target && target != ball_side && GameType_GetGameState() == kDoubleTeamGameStateLive) ||
                       DoubleTeamSquared(actor->position, point) > kDoubleTeamMoveReachSquared;
    if (fails) {
        Mvs_Motion_ClearLocomotionRequest(actor, 1);
        return 0;
    }
    const bool flagged_node = Mvs_IsInFlaggedMotionNode(actor) != 0;
    if (keep_going == 0) {
        if (flagged_node) return 0;
        return Mvs_Motion_RequestMoveToPoint(actor, point, a, b, 0, 0, 30480.0f, 0);
    }
    if (flagged_node) return keep_going;
    if (Bhv_GetMotionSpeed(actor) > 0.0f) return 0;
    Mvs_Motion_RequestMoveToPoint(actor, point, a, b, 0, 0, 30480.0f, 0);
    return keep_going;
}

void Steal_HoldNearStationaryHandler(AI_QBL_ACTOR* stealer, AI_QBL_ACTOR* target, KZVECTOR4* point, float distance) {
    if (stealer == nullptr || target == nullptr || point == nullptr) return;
    const AI_BALL* ball = AI_GetGameBall();
    if (ball == nullptr || ball->holder != target || target->AsPlayer() == nullptr) return;
    const COACH_TEAM_RECORD* record = Coach_GetTeamRecord(target->team);
    if (record && record->possession_word == 1) return;
    if (!(Bhv_GetMotionFlags(target) & MVS_QBL_PASS_UNDER_WAY)) return;
    if (Bhv_GetMotionSpeed(target) > 0.0f || !(distance < 60.96f)) return;
    *point = stealer->position;
}

int32_t Rebound_CanCrashBoards(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* opponent, const KZVECTOR4& ball_point,
                               int32_t crash_limit) {
    if (actor == nullptr || actor->team == nullptr) return 1;
    const float e = DoubleTeamSquared(actor->position, ball_point);
    int32_t crashing = 0;
    float nearest_crasher = 3.4028235e38f;
    float farthest_distance = -1.0f;
    AI_QBL_ACTOR* farthest = nullptr;
    float nearest_free = 3.4028235e38f;
    for (AI_PLAYER* mate = actor->team->player_lists[0]; mate; mate = mate->next_teammate) {
        if (mate == actor) continue;
        const float m = DoubleTeamSquared(mate->position, ball_point);
        if (Bhv_GetBoxOutCrash(mate)) {
            ++crashing;
            nearest_crasher = std::min(nearest_crasher, m);
            if (m > farthest_distance) {
                farthest_distance = m;
                farthest = mate;
            }
        }
        const MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(mate);
        if (!AI_IsTimedFlagActive(static_cast<const AI_QBL_ACTOR*>(mate)) && motion && motion->motion_mode_type == 0)
            nearest_free = std::min(nearest_free, m);
    }
    if (crashing >= crash_limit) {
        if (nearest_crasher <= e) return 0;
        if (BHV_REBOUNDBOXOUT* boxout = Bhv_GetTopAs<BHV_REBOUNDBOXOUT>(farthest)) {
            boxout->crash = 0;
        } else {
            Bhv_ClearTopCrashBoardsWord(farthest);
        }
        return 1;
    }
    if (e >= nearest_free && opponent) {
        const uint32_t off_line = AI_GetAngleOffBasketLine(actor->position, opponent->position);
        if (static_cast<int32_t>(off_line) < kDoubleTeamCrashAngle)
            return DoubleTeamSquared(actor->position, opponent->position) >= kDoubleTeamNearSquared ? 1 : 0;
    }
    return 1;
}

AI_QBL_ACTOR* AI_GetEffectiveBallHolder() {
    AI_PLAYER* possessor = AI_GetBallPossessorPlayer();
    if (possessor && (Bhv_GetMotionFlags(possessor) & MVS_QBL_PASS_UNDER_WAY) && Mvs_IsLateInPass(possessor))
        return Ball_GetPassReceiver();
    return possessor;
}

int32_t Mvs_IsLateInPass(AI_QBL_ACTOR* actor) {
    if (actor == nullptr || !(Bhv_GetMotionFlags(actor) & MVS_QBL_PASS_UNDER_WAY)) return 0;
    if (Mvs_GetActorStateType(actor) == kDoubleTeamFakePassType) return 0;
    return Mvs_IsPastHalfOfAnimation(actor) ? 1 : 0;
}

int32_t Defense_UpdatePostDefenseSteering(AI_QBL_ACTOR* defender) {
    if (defender == nullptr || Mvs_GetActorStateType(defender) != kDoubleTeamPostDefenseType) return 0;
    if (defender->controller) defender->controller->input.inputFlags &= ~BHV_BOXOUT_COMMAND_FLAG;
    Mvs_PostupDefenseSteer(defender);
    return 1;
}

void Defense_BreakOffBallContact(AI_QBL_ACTOR* defender, const AI_QBL_ACTOR* except) {
    if (defender == nullptr) return;
    if (except && Col_GetCollisionPartner(defender) == except) return;
    if (Mvs_GetActorStateType(defender) == kDoubleTeamOffballPostupType) OffballPostup_Advance(defender);
    if (Mvs_GetActorStateType(defender) == kDoubleTeamDenyType) Mvs_BreakDenyPairing(defender);
}
