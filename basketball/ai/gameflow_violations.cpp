#include "basketball/ai/gameflow_violations.h"

#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/con_slots.h"
#include "basketball/ai/defense_target.h"
#include "basketball/ai/teamai_states.h"
#include "basketball/ai/evt_game_fouls.h"
#include "basketball/ai/evt_game_violations.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/game_reactions.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_shot_queries.h"
#include "basketball/ai/official_calls.h"
#include "basketball/ai/official_calls_services.h"
#include "basketball/ai/player_queries.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gameflow/gameflow_stoppages.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/ai_clock.h"

namespace {

constexpr int32_t kViolationCallKindContact = 2;
constexpr int32_t kViolationStateBackcourtExempt = 52;
constexpr int32_t kViolationStateCatch = 16;
constexpr int32_t kViolationStateDeny = 6;
constexpr int32_t kViolationState68 = 68;
constexpr int32_t kViolationStatePumpFake = 45;
constexpr uint64_t kViolationContactBitA = 1ull << 41;
constexpr uint64_t kViolationContactBitB = 1ull << 43;
constexpr uint64_t kViolationContactBitC = 1ull << 45;
constexpr uint64_t kViolationContactBitD = 1ull << 47;
constexpr uint64_t kViolationPostUpHoldBit = 0x40;
constexpr float kViolationBoundsMargin = 152.4f;
constexpr float kViolationPostUpRunningExtra = 30.48f;
constexpr float kViolationLaneWide = 91.44f;
constexpr float kViolationLaneNarrow = -30.48f;
constexpr float kViolationGraceMoving = -1.2f;
constexpr float kViolationGraceComputer = -0.5f;
constexpr uint32_t kViolationPlayerLaneFlag = 0x20u;
constexpr int32_t kViolationQuarterTurn = 0x4000;
constexpr float kViolationClearPathDistance = 457.2f;
constexpr float kViolationClearPathLead = 91.44f;
constexpr uint32_t kViolationClearPathAngle = 10923;  // 60 degrees
constexpr int32_t kViolationStateCollisionRun = 27;
constexpr int32_t kViolationStateCollisionBreak = 78;
constexpr int32_t kViolationTeamAiTransition = 20;
constexpr uint32_t kViolationTurnedAngle = 12743;  // about 70 degrees

GAME_FLOW_STATE& ViolationFlow() { return *GameFlow_GetState(); }

void ViolationPause(AI_CLOCK* clock) { AiClock_Pause(clock); }

void ViolationResume(AI_CLOCK* clock) { AiClock_Resume(clock); }

void ViolationSet(AI_CLOCK* clock, double seconds, bool run) {
    clock->time = seconds;
    if (run) ViolationResume(clock);
    else ViolationPause(clock);
}

double ViolationBackcourtLimit() { return GameRules_GetValue(43) == 1 ? 10.0 : 8.0; }

// The holder's four contact flags as a 4-bit pattern abcd (a the high bit).
int32_t ViolationContactPattern(AI_QBL_ACTOR* holder) {
    const MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(holder);
    if (!data) return 0;
    const uint64_t flags = data->qbl_flags;
    return ((flags & kViolationContactBitA) ? 8 : 0) | ((flags & kViolationContactBitB) ? 4 : 0) |
           ((flags & kViolationContactBitC) ? 2 : 0) | ((flags & kViolationContactBitD) ? 1 : 0);
}

// The patterns in which the crossing is judged (the ball is not touching
// the backcourt), and those in which a return to the backcourt is.
bool ViolationMayCross(int32_t pattern) {
    return pattern == 0x0 || pattern == 0x2 || pattern == 0x3 || pattern == 0x8 || pattern == 0xA || pattern == 0xC;
}

bool ViolationMayReturn(int32_t pattern) {
    return pattern == 0x1 || pattern == 0x4 || pattern == 0x5 || pattern == 0x6 || pattern == 0x7 || pattern == 0x9 ||
           pattern == 0xD || pattern == 0xF;
}

// A contact partner who fouled the holder into the violation is called for
// a blocking foul instead; answers whether that happened.
bool ViolationCallContactFoul(AI_QBL_ACTOR* holder) {
    AI_QBL_ACTOR* partner = GameEvents_GetContactPartner(holder);
    if (!partner || !AiOfficial_DecideCall(partner, holder, kViolationCallKindContact, 1.0f)) return false;
    EVT_BlockingFoul(partner, holder, 0);
    return true;
}

float ViolationOffenseDirection() {
    return static_cast<float>(AiTeam_GetAttackDirection(ViolationFlow().offense));
}

bool ViolationIsUserControlled(const AI_QBL_ACTOR* actor) { return actor->controller && actor->controller->slot >= 0; }

int32_t ViolationMotionMode(AI_QBL_ACTOR* actor) {
    const MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    return data ? data->motion_mode_type : 0;
}

// The grace below zero the lane clock gets before the call.
float ViolationLaneGrace(AI_QBL_ACTOR* player) {
    const bool fast = ViolationMotionMode(player) >= 4;
    if (!ViolationIsUserControlled(player)) return fast || Col_IsLaneCountSlowed(player) ? kViolationGraceMoving : kViolationGraceComputer;
    if (!fast) return 0.0f;
    // A user moving out of the lane toward the side or the end line gets
    // the longer grace.
    const float across = (player->position.x >= 0.0f ? 1.0f : -1.0f) * player->velocity.x;
    const float along = ViolationOffenseDirection() * player->velocity.z;
    const float larger = std::fabs(across) >= std::fabs(along) ? across : along;
    return larger > 0.0f ? kViolationGraceMoving : 0.0f;
}

bool ViolationFacesAttackedBasket(AI_QBL_ACTOR* actor) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const KZVECTOR4 basket{0.0f, court->RimHeight, ViolationOffenseDirection() * court->BasketZ, 1.0f};
    return AI_IsFacingPoint(actor, basket, kViolationQuarterTurn) != 0;
}

bool ViolationLaneCountingOn() {
    if (!GameType_GetRuleValue(5) || GameType_GetGameState() != GAME_STATE_LIVE) return false;
    const AI_BALL* ball = AI_GetGameBall();
    if (!ball || ball->body.position.z * ViolationOffenseDirection() < 0.0f) return false;
    return ball->state == 1 || ball->state == 5;
}

bool ViolationShooterHold() {
    AI_ACTOR* handler = AI_GetGameBallHandler();
    AI_QBL_ACTOR* holder = handler ? handler->AsQblActor() : nullptr;
    if (!holder) return false;
    return (Mvs_IsInShotState(holder) || Mvs_IsInScoringMoveState(holder)) &&
           Mvs_GetStateType(holder) != kViolationStatePumpFake;
}

float ViolationFloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

uint32_t ViolationHeadingTo(const KZVECTOR4& from, const KZVECTOR4& to) {
    return Defense_HeadingOf(to.x - from.x, to.z - from.z);
}

bool ViolationIsBallHandler(const AI_QBL_ACTOR* player) {
    const AI_ACTOR* handler = AI_GetGameBallHandler();
    return handler && handler == player;
}

// Someone of the fouler's team stands clearly nearer the basket than the
// fouled player: the path was not clear.
bool ViolationDefenderAhead(const AI_QBL_ACTOR* fouled, const AI_QBL_ACTOR* fouler, const KZVECTOR4& basket) {
    const float own = ViolationFloorDistance(fouled->position, basket);
    for (AI_PLAYER* player = fouler->team ? fouler->team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; player;
         player = player->next_teammate)
        if (ViolationFloorDistance(player->position, basket) < own - kViolationClearPathLead) return true;
    return false;
}

}  // namespace

bool GameFlow_IsClearPathFoul(AI_QBL_ACTOR* fouled, AI_QBL_ACTOR* fouler) {
    if (!fouled || !fouler) return false;
    const GAME_FLOW_STATE& flow = ViolationFlow();
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    const bool handler = ViolationIsBallHandler(fouled);
    if (handler && ViolationFloorDistance(fouled->position, basket) >= kViolationClearPathDistance) {
        int32_t ahead = 0;
        int32_t between = 0;
        GameEvents_CountClearPath(fouled, &ahead, &between);
        if (ahead > 0 && between == 0) return true;
    }
    const bool own_backcourt = ViolationOffenseDirection() * fouled->position.z < 0.0f;
    if (!flow.defense || TeamAi_GetState(flow.defense) != kViolationTeamAiTransition || !handler || !own_backcourt)
        return false;
    if (ViolationDefenderAhead(fouled, fouler, basket)) return false;
    const int32_t fouled_state = Mvs_GetStateType(fouled);
    const int32_t fouler_state = Mvs_GetStateType(fouler);
    const uint32_t to_basket = ViolationHeadingTo(fouled->position, basket);
    if (fouled_state == kViolationStateCollisionRun && fouler_state == kViolationStateCollisionRun)
        return Heading_Difference(to_basket, Mvs_GetCollisionDirection(fouled)) > kViolationClearPathAngle;
    if (fouled_state == kViolationStateCollisionBreak && fouler_state == kViolationStateCollisionBreak)
        return Heading_Difference(to_basket, ViolationHeadingTo(fouled->position, fouler->position)) >
               kViolationClearPathAngle;
    return false;
}

bool AiBall_IsPlayerTurnedToBall(AI_QBL_ACTOR* player, const AI_BALL* ball) {
    if (!player || !ball) return false;
    if (ball->holder == player || (!ball->holder && ball->previous_holder == player)) return false;
    switch (Mvs_GetStateType(player)) {
    case 16: case 17: case 18: case 32: case 33: case 48: return false;
    case 40: return true;
    default: break;
    }
    return Heading_Difference(Mvs_GetActorDirection(player), ViolationHeadingTo(player->position, ball->body.position)) <
           kViolationTurnedAngle;
}

void GameFlow_UpdateBackcourt(AI_QBL_ACTOR* handler, uint32_t flags) {
    GAME_FLOW_STATE& flow = ViolationFlow();
    if (!handler || !handler->AsPlayer() || !flow.offense || handler->team != flow.offense) return;
    if (Mvs_GetStateType(handler) == kViolationStateBackcourtExempt) return;
    const int32_t pattern = ViolationContactPattern(handler);
    if (flow.backcourt) {
        const AI_BALL* ball = AI_GetGameBall();
        const float depth = ball ? ViolationOffenseDirection() * ball->body.position.z : 0.0f;
        if (ViolationMayCross(pattern) && depth > GAMEFLOW_BALL_CROSSING_DEPTH) {
            ViolationSet(&flow.frontcourt_entry_clock, 1.0, true);
            flow.backcourt = 0;
            ViolationSet(&flow.backcourt_clock, ViolationBackcourtLimit(), false);
            return;
        }
        if (!AiClock_IsRunning(&flow.backcourt_clock)) {
            ViolationResume(&flow.backcourt_clock);
        } else if (GameType_GetRuleValue(3) && flow.backcourt_clock.time <= 0.0) {
            ViolationPause(&flow.backcourt_clock);
            EVT_EightSecondViolation();
        }
        return;
    }
    if (ViolationMayReturn(pattern) && GameType_GetRuleValue(2) &&
        ((flags & 1u) || flow.frontcourt_entry_clock.time <= 0.0) && !Mvs_IsBackcourtExempt(handler)) {
        if (ViolationCallContactFoul(handler)) return;
        EVT_BackcourtViolation();
    }
    if (!AiClock_IsRunning(&flow.frontcourt_entry_clock)) ViolationResume(&flow.frontcourt_entry_clock);
}

void GameFlow_UpdateBallHandlerBounds(AI_QBL_ACTOR* handler) {
    if (!handler) {
        const AI_BALL* ball = AI_GetGameBall();
        // A pass just thrown still counts against its target.
        if (ball && ball->state == 5 && ball->release_time > GameFlow_GetWorldNow() - 0.1)
            handler = Ball_GetPassTarget(ball);
        if (!handler) return;
    }
    GameEvents_CheckHolding(handler);
    if (!handler->AsPlayer() || !GameType_GetRuleValue(1) || !GameType_IsActive()) return;
    if (Situation_IsRunning() && Situation_HasRuleFlag2(128)) return;
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    if (std::fabs(handler->position.x) < court->HalfWidth - kViolationBoundsMargin &&
        std::fabs(handler->position.z) < court->HalfLength - kViolationBoundsMargin)
        return;
    if (!AI_IsActorOutOfBounds(handler)) return;
    if (ViolationCallContactFoul(handler)) return;
    GameReaction_CallType4(handler, 0);
}

void GameFlow_UpdateBackToBasket(AI_QBL_ACTOR* handler) {
    GAME_FLOW_STATE& flow = ViolationFlow();
    AI_CLOCK* clock = &flow.back_to_basket_clock;
    const bool running = AiClock_IsRunning(clock);
    bool counts = handler && handler->AsPlayer() && Mvs_IsInPostUpState(handler) && !Col_IsPostUpExempt(handler) &&
                  GameType_GetRuleValue(7);
    if (counts) {
        const float z = handler->position.z;
        const float needed = CourtGeometry_Get()->FreeThrowLineZ + (running ? kViolationPostUpRunningExtra : 0.0f);
        const MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(handler);
        counts = ViolationOffenseDirection() * z >= 0.0f && std::fabs(z) >= needed && data &&
                 (data->qbl_flags & kViolationPostUpHoldBit) && !Mvs_IsPostUpAnimationExempt(handler) &&
                 !ViolationFacesAttackedBasket(handler);
    }
    if (!counts) {
        ViolationSet(clock, GameFlow_GetBackToBasketSeconds(), false);
        return;
    }
    ViolationResume(clock);
    if (clock->time < 0.0) GameReaction_CallType8(handler);
}

void GameFlow_UpdateLaneCounts() {
    GAME_FLOW_STATE& flow = ViolationFlow();
    const bool counting = ViolationLaneCountingOn();
    const bool shooter_hold = ViolationShooterHold();
    AI_ACTOR* handler = AI_GetGameBallHandler();
    for (AI_PLAYER* player = flow.offense ? flow.offense->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr;
         player; player = player->next_teammate) {
        const int32_t slot = player->position_slot < 1 ? 0 : (player->position_slot > 5 ? 4 : player->position_slot - 1);
        AI_CLOCK* clock = &flow.offensive_lane_clocks[slot];
        if (player != handler || !Court_IsPointInOffensePaint(player->position, kViolationLaneWide))
            player->state_flags &= ~kViolationPlayerLaneFlag;
        if (!counting || !Court_IsPointInOffensePaint(player->position, kViolationLaneNarrow)) {
            ViolationSet(clock, GameFlow_GetOffensiveLaneLimit(), false);
            continue;
        }
        const int32_t state = Mvs_GetStateType(player);
        if (shooter_hold || Mvs_IsLaneCountHeld(player) || state == kViolationStateCatch || state == kViolationState68 ||
            state == kViolationStateDeny) {
            ViolationPause(clock);
            continue;
        }
        ViolationResume(clock);
        if (clock->time < ViolationLaneGrace(player)) {
            EVT_ThreeSecondViolation(player);
            return;
        }
    }
}

void GameFlow_UpdateViolations() {
    AI_ACTOR* handler_actor = AI_GetGameBallHandler();
    AI_QBL_ACTOR* handler = handler_actor ? handler_actor->AsQblActor() : nullptr;
    GameFlow_UpdateBackcourt(handler, 0);
    GameFlow_UpdateBallHandlerBounds(handler);
    GameEvents_CheckShotClockExpiry();
    GameFlow_UpdateBackToBasket(handler);
    SpecialEvents_CheckBallHandler(handler);
    GameFlow_UpdateLaneCounts();
    SpecialEvents_CheckOffBall();
}

void GameFlow_UpdateViolationsHalfCourt() {
    AI_ACTOR* handler_actor = AI_GetGameBallHandler();
    GameFlow_UpdateBallHandlerBounds(handler_actor ? handler_actor->AsQblActor() : nullptr);
    GameEvents_CheckShotClockExpiry();
}
