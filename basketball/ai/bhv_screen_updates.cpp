// The screens' per-frame work: the screener walks to his spot, squares up to
// the screen facing, holds (at most three seconds, less when the defender
// gets around him) and then lets go; the pick's screener rolls or pops once
// the pick is over; the cutter runs off the screen to his exit point.
#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_actor_data.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_freelance.h"
#include "basketball/ai/bhv_locomotion.h"
#include "basketball/ai/bhv_offense_decision.h"
#include "basketball/ai/bhv_screen.h"
#include "basketball/ai/bhv_setplay.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/bhv_utility.h"
#include "basketball/ai/catch_receive_services.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/defense_target.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/mvs_ambient_stand.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/offense_play_services.h"
#include "basketball/ai/screen_services.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr int32_t kScreenCollisionType = 42;
constexpr int32_t kScreenStopMoveType = 72;
constexpr int32_t kScreenHandlerPickedUpType = 46;
constexpr int32_t kScreenPassingMotionType = 6;
constexpr int32_t kScreenArrivalKind = 15;
constexpr int32_t kScreenActionStance = 15;
constexpr int32_t kScreenActionMove = 3;
constexpr int32_t kScreenActionCut = 14;
constexpr uint32_t kScreenStanceFlag = 0x100;
constexpr float kScreenDistanceLimit = 30480.0f;
constexpr float kScreenTargetDrift = 304.8f;
constexpr float kScreenSprintDistance = 335.28f;
constexpr float kScreenApproachRadius = 243.84f;
constexpr float kScreenSetDistance = 114.3f;
constexpr float kScreenSetReach = 457.2f;
constexpr int32_t kScreenEighthTurn = 8192;
constexpr float kScreenBaseOffset = 121.92f;
constexpr float kScreenSpotOffset = 91.44f;
constexpr float kScreenAroundDistance = 182.88f;
constexpr float kScreenPickNear = 243.84f;
constexpr float kScreenPickFar = 609.6f;
constexpr float kScreenRollBehind = 152.4f;
constexpr float kScreenEngagedReach = 457.2f;
constexpr float kScreenExitNear = 304.8f;
constexpr float kScreenPassedAside = 39.624f;
constexpr float kScreenEarlyCutRange = 609.6f;
constexpr float kScreenEarlyCutChance = 0.08f;
constexpr int32_t kScreenWrongSideLow = 5461;    // 30 degrees
constexpr int32_t kScreenWrongSideHigh = 24576;  // 135 degrees
constexpr int32_t kScreenOffenseDecisionArgument = 6;

float ScreenFloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) { return std::hypot(b.x - a.x, b.z - a.z); }

uint32_t ScreenHeadingFrom(const KZVECTOR4& from, const KZVECTOR4& to) {
    return Defense_HeadingOf(to.x - from.x, to.z - from.z);
}

KZVECTOR4 ScreenPointAlong(const KZVECTOR4& point, uint32_t heading, float length) {
    const KZVECTOR4 unit = Defense_HeadingToUnit(heading & 0xFFFFu);
    return KZVECTOR4{point.x + unit.x * length, 0.0f, point.z + unit.z * length, 1.0f};
}

float ScreenAttack(const AI_QBL_ACTOR* actor) { return AiTeam_GetAttackDirection(actor->team) < 0 ? -1.0f : 1.0f; }

int32_t ScreenAngleGap(uint32_t a, uint32_t b) { return std::abs(Defense_HeadingDifference(a & 0xFFFFu, b & 0xFFFFu)); }

void ScreenAction(AI_QBL_ACTOR* actor, int32_t kind) {
    if (MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor)) Mvs_SetActionRequest(motion, kind, 0);
}

CON_COMMAND* ScreenCommand(AI_QBL_ACTOR* actor) { return actor->controller ? &actor->controller->input : nullptr; }

void ScreenSetStance(AI_QBL_ACTOR* actor, bool on) {
    if (CON_COMMAND* command = ScreenCommand(actor)) {
        if (on)
            command->inputFlags |= kScreenStanceFlag;
        else
            command->inputFlags &= ~kScreenStanceFlag;
    }
}

int32_t* ScreenPlannedFacing(AI_QBL_ACTOR* actor) {
    BHV_ACTOR_DATA* stack = Bhv_GetStack(actor);
    return stack ? &stack->memory[BHV_MEMORY_SCREEN_FACING] : nullptr;
}

void ScreenPlanFacing(AI_QBL_ACTOR* actor, int32_t facing) {
    if (int32_t* planned = ScreenPlannedFacing(actor)) *planned = facing;
}

bool ScreenIsType(AI_QBL_ACTOR* actor, int32_t type) { return Mvs_GetActorStateType(actor) == type; }

// Whether the defender has got behind the screener (the side his facing
// turns away from).
bool ScreenDefenderBehind(AI_QBL_ACTOR* screener, int32_t facing, const AI_QBL_ACTOR* defender) {
    if (!defender) return false;
    const KZVECTOR4 unit = Defense_HeadingToUnit(static_cast<uint32_t>(facing) & 0xFFFFu);
    const float dx = defender->position.x - screener->position.x;
    const float dz = defender->position.z - screener->position.z;
    return unit.x * dx + unit.z * dz < 0.0f;
}

// The set spot: 114.3 cm in front of the defender on the screen's line,
// turned to 45 degrees off his line to the man when nearer than that.
KZVECTOR4 ScreenCandidateSetSpot(const AI_QBL_ACTOR* defender, int32_t facing, const KZVECTOR4& man) {
    uint32_t direction = static_cast<uint32_t>(facing + 32768) & 0xFFFFu;
    const uint32_t to_man = ScreenHeadingFrom(defender->position, man);
    const int32_t gap = Defense_HeadingDifference(direction, to_man);
    if (std::abs(gap) < kScreenEighthTurn) direction = to_man + (gap >= 0 ? kScreenEighthTurn : -kScreenEighthTurn);
    return ScreenPointAlong(defender->position, direction, kScreenSetDistance);
}

bool ScreenMotionSetsScreen(AI_QBL_ACTOR* screener) {
    if (ScreenIsType(screener, kScreenCollisionType)) return true;
    return Mvs_IsInFlaggedMotionNode(screener) && Mvs_IsFreeMovingOrScreening(screener, 0);
}

bool ScreenTeammateCutting(const AI_QBL_ACTOR* actor) {
    for (AI_PLAYER* mate = actor->team ? actor->team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; mate;
         mate = mate->next_teammate)
        if (mate != actor && Bhv_IsActorTopBehaviour(mate, Bhv_IsCutToBasket)) return true;
    return false;
}

// The pick's screener stands on the basket side of the handler's defender.
bool ScreenIsOnWrongSide(const BHV_BALLSCREEN* screen, AI_QBL_ACTOR* screener) {
    const uint32_t bearing = ScreenHeadingFrom(screen->defender->position, screener->position);
    const int32_t gap = Defense_HeadingDifference(bearing, AI_GetHeadingToBasket(screen->defender));
    const int32_t magnitude = std::abs(gap);
    if (magnitude < kScreenWrongSideLow || magnitude > kScreenWrongSideHigh) return false;
    return (gap > 0) == (screen->side != 0);
}

}  // namespace

// ---- shared mover

bool Bhv_MoveToScreenSpot(AI_QBL_ACTOR* screener, const KZVECTOR4& spot, AI_QBL_ACTOR* defender, int32_t hold) {
    const MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(screener);
    const float near = motion && motion->gait_band == 1 ? 57.912f : 39.624f;
    const float distance = ScreenFloorDistance(screener->position, spot);
    float speed = 0.0f;
    if (distance >= near || ScreenIsType(screener, kScreenPassingMotionType))
        speed = distance < 137.16f ? 0.4f : (distance >= 243.84f ? 1.0f : 0.625f);
    (void)defender;
    const bool short_step = Mvs_IsInFlaggedMotionNode(screener) != 0;
    const int32_t* planned = ScreenPlannedFacing(screener);
    const int32_t facing = planned ? *planned : 0;
    const uint32_t body = Mvs_GetActorDirection(screener);
    if (hold) {
        const float reach = short_step ? 365.76f : 121.92f;
        const int32_t window = short_step ? 32768 : kScreenEighthTurn;
        if (distance < reach && ScreenAngleGap(body, static_cast<uint32_t>(facing)) <= window)
            ScreenSetStance(screener, true);
    }
    if (speed > 0.0f) {
        BHV_MOVE_REQUEST request;
        Bhv_SteerTowardPoint(&request, screener, spot, speed, 7, BHV_AVOID_EVERYONE);
        Bhv_WriteMoveCommand(screener, request);
        Bhv_WriteSprintFlag(screener, request.sprint_wanted != 0);
        const CON_COMMAND* command = ScreenCommand(screener);
        const bool stance = command && (command->inputFlags & kScreenStanceFlag);
        ScreenAction(screener, short_step || stance ? kScreenActionStance : kScreenActionMove);
        if (hold) Mvs_RequestMoveToPoint(screener, spot, kScreenArrivalKind, 0.0f, kScreenDistanceLimit);
        return false;
    }
    Mvs_CancelArrivalRequest(screener);
    if (ScreenAngleGap(body, static_cast<uint32_t>(facing)) <= kScreenEighthTurn) return true;
    ScreenAction(screener, kScreenActionStance);
    return false;
}

bool Bhv_IsEngagedWithScreen(AI_QBL_ACTOR* player, AI_QBL_ACTOR** teammate) {
    if (!player || !player->team) return false;
    for (AI_PLAYER* mate = player->team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; mate;
         mate = mate->next_teammate) {
        if (mate == player) continue;
        bool engaged = false;
        if (const BHV_OFFBALLSCREEN* screen = Bhv_GetTopAs<BHV_OFFBALLSCREEN>(mate))
            engaged = screen->screen_target == player;
        if (const BHV_PLAYSCREEN* screen = Bhv_GetTopAs<BHV_PLAYSCREEN>(mate)) engaged = screen->screen_user == player;
        if (!engaged && Bhv_IsUserDriven(mate) && Mvs_IsFreeMovingOrScreening(mate, 0) &&
            ScreenFloorDistance(mate->position, player->position) <= kScreenEngagedReach)
            engaged = true;
        if (!engaged) continue;
        if (teammate) *teammate = mate;
        return true;
    }
    return false;
}

// ---- off-ball screen

BHV_OFFBALLSCREEN::BHV_OFFBALLSCREEN(AI_QBL_ACTOR* screener, AI_QBL_ACTOR* target, int32_t type)
    : BHV_BASE(0x10), screen_target(target) {
    if (!target) return;
    target_start = target->position;
    AI_ACTOR* guard = AI_GetPlayerMatchedAgainst(target);
    defender = guard ? guard->AsQblActor() : nullptr;
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(target);
    KZVECTOR4 base;
    if (defender) {
        base = AI_ComputeOffBallGuardPosition(defender, target);
    } else {
        const float to_basket = ScreenFloorDistance(target->position, basket);
        base = ScreenPointAlong(target->position, ScreenHeadingFrom(target->position, basket),
                                std::max(to_basket - kScreenBaseOffset, kScreenBaseOffset));
    }
    const uint32_t a = ScreenHeadingFrom(base, basket);
    switch (type) {
        case 1: facing = static_cast<int32_t>((a - 16384u) & 0xFFFFu); break;
        case 2: facing = static_cast<int32_t>((a + 16384u) & 0xFFFFu); break;
        case 3: facing = static_cast<int32_t>((a + 32768u) & 0xFFFFu); break;
        default: facing = ScreenAttack(target) > 0.0f ? 0 : 32768; break;
    }
    const uint32_t d = ScreenHeadingFrom(base, target->position);
    const uint32_t e = static_cast<uint32_t>(facing + 32768) & 0xFFFFu;
    const int32_t gap = Defense_HeadingDifference(e, d);
    uint32_t direction = e;
    if (std::abs(gap) <= 8191) direction = gap > 0 ? d + 8192u : d - 8192u;
    screen_spot = set_spot = ScreenPointAlong(base, direction, kScreenSpotOffset);
    if (screener) ScreenPlanFacing(screener, facing);
}

void Bhv_PushOffBallScreen(AI_QBL_ACTOR* screener, AI_QBL_ACTOR* target, int32_t type) {
    if (!screener || !target) return;
    AI_REF_PTR<BHV_OFFBALLSCREEN> screen = AI_New<BHV_OFFBALLSCREEN>(screener, target, type);
    Bhv_ReplaceOrPushBehaviour(Bhv_GetStack(screener), screen, Bhv_IsOffBallScreen);
    if (AI_IsActorOnOffense(screener)) Freelance_SetAssignment(screener, FREELANCE_OFF_BALL_SCREEN);
}

void BHV_OFFBALLSCREEN::End(AI_QBL_ACTOR* actor) {
    ScreenSetStance(actor, false);
    if (BHV_ACTOR_DATA* stack = Bhv_GetStack(actor)) {
        if (const CON_COMMAND* command = ScreenCommand(actor)) stack->saved_command = *command;
    }
    Freelance_ClearAssignmentOfKind(actor, FREELANCE_OFF_BALL_SCREEN);
}

int32_t BHV_OFFBALLSCREEN::Update(AI_QBL_ACTOR* actor) {
    if (AI_GetActorBall(actor)) return BHV_RESULT_FINISHED;
    if (!screen_target || AI_GetActorBall(screen_target)) return BHV_RESULT_FINISHED;
    if (Bhv_RunOffenseDecision(actor, kScreenOffenseDecisionArgument) == 2) return 2;
    if (ScreenFloorDistance(screen_target->position, target_start) > kScreenTargetDrift) return BHV_RESULT_FINISHED;
    const float now = Bhv_GetGameTime();
    if (stage == 0) {
        Mvs_RequestMoveToPoint(actor, screen_spot, kScreenArrivalKind, 0.0f, kScreenDistanceLimit);
        ScreenAction(actor, kScreenActionMove);
        const bool sprint = ScreenFloorDistance(actor->position, screen_spot) > kScreenSprintDistance;
        const int32_t result =
            Bhv_CommandMoveTowardPoint(actor, screen_spot, 1.0f, sprint, kScreenApproachRadius, BHV_MOVE_STEERED);
        if (result & BHV_RESULT_FINISHED) {
            stage = 1;
            Bhv_WriteSprintFlag(actor, false);
        }
        return 0;
    }
    if (stage == 1) {
        if (defender) {
            const KZVECTOR4 candidate = ScreenCandidateSetSpot(defender, facing, screen_target->position);
            if (ScreenFloorDistance(candidate, screen_spot) <= kScreenSetReach) set_spot = candidate;
        }
        if (Bhv_MoveToScreenSpot(actor, set_spot, defender, 1) || ScreenMotionSetsScreen(actor)) {
            stage = 2;
            hold_end = now + BHV_SCREEN_HOLD_TIME;
            contact = ScreenDefenderBehind(actor, facing, defender) ? 1 : 0;
        }
        return 0;
    }
    ScreenSetStance(actor, true);
    if (CON_COMMAND* command = ScreenCommand(actor)) command->stickSpeed = 0.0f;
    ScreenAction(actor, kScreenActionStance);
    if (ScreenIsType(actor, kScreenCollisionType)) {
        hold_end = 0.0f;
        return 0;
    }
    const bool behind = ScreenDefenderBehind(actor, facing, defender);
    if (contact && !behind) contact = 0;
    if (now > hold_end || (behind && !contact)) return BHV_RESULT_FINISHED;
    if (defender) Screen_StepToScreenLine(actor, defender->position, facing);
    return 0;
}

// ---- pick for the ball handler

int32_t BHV_BALLSCREEN::Update(AI_QBL_ACTOR* actor) {
    if (AI_GetActorBall(actor)) return BHV_RESULT_FINISHED;
    if (!handler || !defender || !AI_GetActorBall(handler)) return BHV_RESULT_FINISHED;
    if (Mvs_HasPickedUpDribble(handler)) return BHV_RESULT_FINISHED;
    const float reach = option_d ? kScreenPickFar : kScreenPickNear;
    if (count < BALLSCREEN_STAGE_RELEASE && (ScreenFloorDistance(handler->position, handler_start) > reach ||
                                             ScreenIsType(handler, kScreenHandlerPickedUpType)))
        return BHV_RESULT_FINISHED;
    const float now = Bhv_GetGameTime();
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(actor);
    switch (count) {
        case 0: {
            PlaceScreen();
            ScreenPlanFacing(actor, screen_facing);
            ScreenAction(actor, kScreenActionMove);
            if (ScreenIsOnWrongSide(this, actor)) {
                count = 1;
                return 0;
            }
            const bool sprint = ScreenFloorDistance(actor->position, screen_spot) > kScreenSprintDistance;
            const int32_t result =
                Bhv_CommandMoveTowardPoint(actor, screen_spot, 1.0f, sprint, kScreenApproachRadius, 7);
            if (result & BHV_RESULT_FINISHED) count = 2;
            return 0;
        }
        case 1: {
            Mvs_CancelArrivalRequest(actor);
            const KZVECTOR4 around =
                ScreenPointAlong(defender->position, ScreenHeadingFrom(defender->position, basket), kScreenAroundDistance);
            BHV_MOVE_REQUEST request;
            Bhv_SteerTowardPoint(&request, actor, around, 1.0f, BHV_MOVE_STEERED, BHV_AVOID_EVERYONE);
            request.speed = 1.0f;
            Bhv_WriteMoveCommand(actor, request);
            Bhv_WriteSprintFlag(actor, request.sprint_wanted != 0);
            ScreenAction(actor, kScreenActionMove);
            if (ScreenFloorDistance(actor->position, around) <= kScreenAroundDistance ||
                !ScreenIsOnWrongSide(this, actor)) {
                count = 2;
                Bhv_WriteSprintFlag(actor, false);
            }
            return 0;
        }
        case 2: {
            KZVECTOR4 candidate = ScreenPointAlong(defender->position, static_cast<uint32_t>(screen_facing + 32768),
                                                   kScreenSetDistance);
            Court_ClampPointToBounds(&candidate, -243.84f);
            if (ScreenFloorDistance(candidate, screen_spot) <= kScreenSetReach) spot_copy = candidate;
            const int32_t action = Screen_ChooseFinishKind(actor, finish_type);
            int32_t early = finish_type == 3 ? 1 : 0;
            if (finish_type == 0 && option_b && action == 1 &&
                ScreenFloorDistance(actor->position, basket) <= kScreenEarlyCutRange &&
                KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())) < kScreenEarlyCutChance)
                early = 1;
            if (Bhv_MoveToScreenSpot(actor, spot_copy, defender, 1) || ScreenMotionSetsScreen(actor)) {
                count = 3;
                finish_kind = action;
                type3_flag = early;
                hold_end = now + BHV_SCREEN_HOLD_TIME;
                spare_b = ScreenDefenderBehind(actor, screen_facing, defender) ? 1 : 0;
            }
            return 0;
        }
        case 3: {
            ScreenAction(actor, kScreenActionStance);
            ScreenSetStance(actor, true);
            bool early = type3_flag != 0;
            if (early && ScreenTeammateCutting(actor) && !option_d) early = false;
            if (early) {
                if (Mvs_IsFreeMovingOrScreening(actor, 0)) {
                    Bhv_PopTopBehaviourIfUnlocked(actor);
                    Freelance_PushCutToBasket(actor, nullptr, 0);
                }
                return 0;
            }
            const bool behind = ScreenDefenderBehind(actor, screen_facing, defender);
            if (spare_b && !behind) spare_b = 0;
            const bool gone_around = behind && !spare_b;
            const bool rolled_past = ScreenFloorDistance(actor->position, basket) >
                                     ScreenFloorDistance(handler->position, basket) + kScreenRollBehind;
            const bool holds = !ScreenIsType(actor, kScreenCollisionType) && !ScreenIsType(actor, kScreenStopMoveType) &&
                               !ScreenIsType(handler, kScreenHandlerPickedUpType) && now <= hold_end && !gone_around &&
                               !rolled_past;
            if (holds)
                Screen_StepToScreenLine(actor, defender->position, screen_facing);
            else
                count = BALLSCREEN_STAGE_RELEASE;
            return 0;
        }
        default:
            Bhv_ReleaseTurn(actor, finish_kind, handler);
            if (Mvs_IsFreeMovingOrScreening(actor, 1) &&
                !(ScreenIsType(actor, kScreenCollisionType) && Mvs_IsScreenReleaseMarked(actor)))
                return 0;
        {
            ScreenSetStance(actor, false);
            // The pop may free this behaviour: keep what the action needs.
            const int32_t action = finish_kind;
            const int32_t facing_now = screen_facing;
            Bhv_PopTopBehaviourIfUnlocked(actor);
            Bhv_StartPostScreenAction(actor, action, facing_now);
            return 0;
        }
    }
}

void BHV_BALLSCREEN::PlaceScreen() {
    if (!handler || !defender) return;
    const uint32_t c = AI_GetHeadingToBasket(handler);
    uint32_t adjusted = c;
    if (AiTeam_GetAttackDirection(handler->team) < 0) adjusted -= 32768u;
    int32_t v = static_cast<int16_t>(static_cast<uint16_t>(adjusted & 0xFFFFu));
    if (side == 1) v = -v;
    const uint32_t offset = static_cast<uint32_t>(Screen_GetOffsetAngle(v));
    const uint32_t line = (side == 1 ? c + offset : c - offset) & 0xFFFFu;
    screen_spot = ScreenPointAlong(defender->position, line, BHV_SCREEN_DISTANCE);
    Court_ClampPointToBounds(&screen_spot, -243.84f);
    spot_copy = screen_spot;
    screen_facing = static_cast<int32_t>((line + 32768u) & 0xFFFFu);
}

// ---- use of an off-ball screen

void Bhv_PushUseScreen(AI_QBL_ACTOR* cutter, AI_QBL_ACTOR* screener, const SCREEN_ROUTE& route) {
    if (!cutter) return;
    if (route.straight_cut) {
        Freelance_PushCutToBasket(cutter, screener, 0);
        return;
    }
    AI_REF_PTR<BHV_USESCREEN> use = AI_New<BHV_USESCREEN>(screener);
    use->exit_point = route.first_point;
    use->side = route.side;
    if (!Bhv_PushActorBehaviour(cutter, use)) return;
    const int32_t direct = route.kind == 0 || route.kind == 2 ? 1 : 0;
    Bhv_PushMoveToPoint(cutter, route.second_point, 0, direct, 0, 0, 0.0f);
    if (AI_IsActorOnOffense(cutter)) Freelance_SetAssignment(cutter, FREELANCE_USE_SCREEN);
}

int32_t BHV_USESCREEN::Update(AI_QBL_ACTOR* actor) {
    if (AI_GetActorBall(actor)) return BHV_RESULT_FINISHED;
    AI_PLAYER* holder = AI_GetGameBallHoldingPlayer();
    if (holder && Bhv_IsEngagedWithScreen(holder) && (holder->position.x < 0.0f) == (exit_point.x < 0.0f))
        return BHV_RESULT_FINISHED;
    ScreenAction(actor, kScreenActionMove);
    const bool holder_at_exit = holder && ScreenFloorDistance(holder->position, exit_point) <= kScreenExitNear;
    if (stage == 0) {
        stage = 1;
        return 0;
    }
    if (stage == 1) {
        ScreenAction(actor, kScreenActionCut);
        if (holder_at_exit) {
            Mvs_EndSpecialStopMove(actor);
            return BHV_RESULT_FINISHED;
        }
        if (!used && screener && ScreenHasPassed(actor)) {
            used = 1;
            if (FREELANCE_SLOT* slot = Freelance_GetSlot(actor)) {
                slot->target_point = exit_point;
                slot->screen_use_flag = 1;
            }
        }
        if (Mvs_CanStartFreelanceStop(actor)) stage = 2;
        BHV_MOVE_REQUEST request;
        const int32_t result =
            Bhv_MoveTowardPoint(&request, actor, exit_point, 1.0f, 0.0f, BHV_MOVE_STEERED, 0.0f);
        Bhv_WriteMoveCommand(actor, request);
        Bhv_WriteSprintFlag(actor, true);
        return result;
    }
    if (holder_at_exit) return BHV_RESULT_FINISHED;
    return ScreenIsType(actor, kScreenStopMoveType) ? 0 : BHV_RESULT_FINISHED;
}

bool BHV_USESCREEN::ScreenHasPassed(AI_QBL_ACTOR* actor) const {
    const float lx = exit_point.x - actor->position.x, lz = exit_point.z - actor->position.z;
    const float length = std::hypot(lx, lz);
    if (length <= 0.0f) return true;
    const float ux = lx / length, uz = lz / length;
    const float sx = screener->position.x - actor->position.x, sz = screener->position.z - actor->position.z;
    if (sx * ux + sz * uz < 0.0f) return true;  // behind the cutter
    // Ahead but to the given side of his line by at least 39.624 cm.
    const float across = side ? -(sx * uz - sz * ux) : (sx * uz - sz * ux);
    return across >= kScreenPassedAside;
}

// ---- the screener's release

namespace {

// The pop spots as (across, depth from the basket toward half court): five
// at mid-range and nine on the arc, mirrored by the attack direction.
constexpr float kScreenMidRangeSpots[5][2] = {
    {0.0f, 487.68f}, {-344.84f, 344.84f}, {344.84f, 344.84f}, {-487.68f, 60.96f}, {487.68f, 60.96f}};
constexpr float kScreenArcSpots[9][2] = {{0.0f, 731.52f},     {-365.76f, 633.5f}, {365.76f, 633.5f},
                                         {-600.0f, 419.5f},   {600.0f, 419.5f},   {-670.56f, 213.36f},
                                         {670.56f, 213.36f},  {-670.56f, 60.96f}, {670.56f, 60.96f}};

// The nearest pop spot on the side the screen faced (any spot when none is).
KZVECTOR4 ScreenNearestPopSpot(AI_QBL_ACTOR* screener, bool arc, int32_t screen_facing) {
    const float attack = ScreenAttack(screener);
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(screener);
    const KZVECTOR4 facing = Defense_HeadingToUnit(static_cast<uint32_t>(screen_facing) & 0xFFFFu);
    const float(*spots)[2] = arc ? kScreenArcSpots : kScreenMidRangeSpots;
    const int32_t count = arc ? 9 : 5;
    KZVECTOR4 best{0, 0, 0, 1};
    float best_distance = -1.0f;
    for (int32_t pass = 0; pass < 2 && best_distance < 0.0f; ++pass) {
        for (int32_t i = 0; i < count; ++i) {
            const KZVECTOR4 spot{spots[i][0], 0.0f, basket.z - attack * spots[i][1], 1.0f};
            const float ahead = (spot.x - screener->position.x) * facing.x + (spot.z - screener->position.z) * facing.z;
            if (pass == 0 && ahead < 0.0f) continue;
            const float distance = ScreenFloorDistance(spot, screener->position);
            if (best_distance >= 0.0f && distance >= best_distance) continue;
            best = spot;
            best_distance = distance;
        }
    }
    return best;
}

}  // namespace

void Bhv_ReleaseTurn(AI_QBL_ACTOR* screener, int32_t action, const AI_QBL_ACTOR* handler) {
    CON_COMMAND* command = ScreenCommand(screener);
    if (!command) return;
    uint32_t heading = ScreenHeadingFrom(screener->position, AI_GetTeamBasketPosition(screener));
    if (action != 1 && handler) {
        // A quarter turn to the side away from the handler.
        const uint32_t to_handler = ScreenHeadingFrom(screener->position, handler->position);
        const int32_t gap = Defense_HeadingDifference(to_handler, heading);
        heading = gap > 0 ? heading - 16384u : heading + 16384u;
    }
    command->stickDirection = heading & 0xFFFFu;
    command->stickSpeed = 1.0f;
    command->inputFlags |= CON_COMMAND_SPRINT;
}

void Bhv_StartPostScreenAction(AI_QBL_ACTOR* screener, int32_t action, int32_t screen_facing) {
    if (action == 1) {
        Freelance_PushCutToBasket(screener, nullptr, 0);
        return;
    }
    Freelance_PushFade(screener, ScreenNearestPopSpot(screener, action == 3, screen_facing));
}
