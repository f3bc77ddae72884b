// The off-ball movers of the offence: directed cuts and cuts to the basket
// (waiting for a partner's screen first), fades and freelance moves to a
// point, spacing the perimeter around the ball, and supporting a team-mate
// who dove to the floor for the ball. Each gives the offensive decision its
// chance first and ends once its player holds the ball.
#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_ball_handler.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_freelance.h"
#include "basketball/ai/bhv_locomotion.h"
#include "basketball/ai/bhv_offense_decision.h"
#include "basketball/ai/bhv_screen.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/bhv_worldstart.h"
#include "basketball/ai/catch_receive_services.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/defense_target.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/offball_services.h"
#include "basketball/ai/offense_play_services.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

constexpr float kOffBallBoundLimit = 30480.0f;
constexpr int32_t kOffBallRunAgain = 2;
constexpr int32_t kOffBallStateLive = 10;
constexpr int32_t kOffBallCollisionType = 42;
constexpr float kCutNearBasket = 182.88f;
constexpr float kCutTargetOffset = 30.48f;
constexpr float kCutFullSpeed = 243.84f;
constexpr float kCutSprintDistance = 365.76f;
constexpr float kCutDoneDistance = 152.4f;
constexpr float kCutGiveUpWait = 1.5f;
constexpr uint32_t kCutGiveUpAngle = 8192;
constexpr int32_t kCutDriveOption = 2;
constexpr int32_t kCutTrainingKind = 9;
constexpr float kFadeHold = 2.0f;
constexpr float kFadeSprintDistance = 304.8f;
constexpr float kOffBallCutHold = 1.0f;
constexpr float kCornerArrival = 243.84f;
constexpr float kSupportStep = 243.84f;
constexpr float kSupportCrowd = 60.96f;
constexpr float kSupportReplan = 4.0f;
constexpr float kSupportNear = 152.4f;
constexpr float kSupportFrontCourtDepth = 60.96f;
constexpr uint32_t kSupportIgnoreSpeedFlag = 0x10;

float OffBallDistance(const KZVECTOR4& a, const KZVECTOR4& b) { return std::hypot(b.x - a.x, b.z - a.z); }

float OffBallAttack(const AI_QBL_ACTOR* actor) { return AiTeam_GetAttackDirection(actor->team) < 0 ? -1.0f : 1.0f; }

void OffBallAction(AI_QBL_ACTOR* actor, int32_t kind) {
    if (MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor)) Mvs_SetActionRequest(motion, kind, 0);
}

void OffBallArrivalRequest(AI_QBL_ACTOR* actor, const KZVECTOR4& point, int32_t kind) {
    Mvs_RequestMoveToPoint(actor, point, kind, 0.0f, kOffBallBoundLimit);
}

bool OffBallHoldsBall(AI_QBL_ACTOR* actor) { return AI_GetActorBall(actor) != nullptr; }

// The decision's turn: true when it pushed or changed something.
bool OffBallDecisionTookOver(AI_QBL_ACTOR* actor) { return Bhv_RunOffenseDecision(actor, 0) == kOffBallRunAgain; }

int32_t OffBallMoveKind(AI_QBL_ACTOR* actor) {
    return Mvs_GetActorStateType(actor) == kOffBallCollisionType ? BHV_MOVE_STRAIGHT : BHV_MOVE_STEERED;
}

// The cutter with the ball drives or gives the decision up.
int32_t CutWithBall(AI_QBL_ACTOR* actor) {
    if (OffBallDistance(actor->position, AI_GetTeamBasketPosition(actor)) <= kCutNearBasket) return BHV_RESULT_FINISHED;
    if (Training_IsSituationRunning(kCutTrainingKind)) return BHV_RESULT_FINISHED;
    const uint32_t all_but_drive = ~(1u << kCutDriveOption);
    return Bhv_DecideWithBall(actor, all_but_drive) == kOffBallRunAgain ? kOffBallRunAgain : BHV_RESULT_FINISHED;
}

// The partner still walks to his screen: the cutter waits for it.
bool CutWaitsForScreen(const BHV_CUTTOBASKET* cut) {
    AI_QBL_ACTOR* partner = cut->target_actor;
    if (!partner || !Bhv_IsActorTopBehaviour(partner, Bhv_IsOffBallScreen)) return false;
    return !Mvs_IsFreeMovingOrScreening(partner, 0);
}

bool CutMatchupBlocksLine(AI_QBL_ACTOR* actor) {
    const AI_ACTOR* matchup = AI_GetPlayerMatchedAgainst(actor);
    if (!matchup) return false;
    return AI_GetAngleOffBasketLine(matchup->position, actor->position) < kCutGiveUpAngle;
}

// Whether a team-mate stands within reach of the spot.
bool SupportSpotCrowded(const AI_QBL_ACTOR* actor, const KZVECTOR4& spot) {
    for (AI_PLAYER* mate = actor->team ? actor->team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; mate;
         mate = mate->next_teammate)
        if (mate != actor && OffBallDistance(mate->position, spot) <= kSupportCrowd) return true;
    return false;
}

bool SupportSpotAllowed(const AI_QBL_ACTOR* actor, const KZVECTOR4& base, const KZVECTOR4& spot) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    if (std::fabs(spot.x) > court->HalfWidth || std::fabs(spot.z) > court->HalfLength) return false;
    const float attack = OffBallAttack(actor);
    // Once the ball was brought over, a front-court holder's support stays
    // in the front court.
    const bool back_court_rule = !AI_BackCourtState() && GameType_GetRuleValue(2) != 0 && attack * base.z > 0.0f;
    return !back_court_rule || attack * spot.z >= kSupportFrontCourtDepth;
}

}  // namespace

int32_t BHV_OFFBALLCUT::Update(AI_QBL_ACTOR* actor) {
    const float now = Bhv_GetGameTime();
    if (hold_end >= 0.0f && now > hold_end) return BHV_RESULT_FINISHED;
    const int32_t result = Bhv_CommandMoveTowardPoint(actor, point, 1.0f, 1, 0.0f, BHV_MOVE_STEERED);
    if (!(result & BHV_RESULT_FINISHED)) {
        OffBallAction(actor, 0);
        OffBallArrivalRequest(actor, point, 1);
    } else if (hold_end < 0.0f) {
        hold_end = now + kOffBallCutHold;
        Bhv_WriteSprintFlag(actor, false);
        OffBallAction(actor, 1);
    }
    return 0;
}

int32_t BHV_CUTTOBASKET::Update(AI_QBL_ACTOR* actor) {
    if (OffBallHoldsBall(actor)) return CutWithBall(actor);
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(actor);
    KZVECTOR4 target = basket;
    if (AI_BALL* ball = AI_GetGameBall()) {
        const KZVECTOR4 at = ball->body.GetState().position;
        const float length = OffBallDistance(basket, at);
        if (length > 0.0f) {
            target.x += (at.x - basket.x) / length * kCutTargetOffset;
            target.z += (at.z - basket.z) / length * kCutTargetOffset;
        }
    }
    OffBallAction(actor, 3);
    if (stage == 0) {
        if (CutWaitsForScreen(this)) {
            if (!Bhv_IsUserDriven(actor)) Bhv_IdleAIController(actor);
            return 0;
        }
        side = actor->position.x <= 0.0f ? 1.0f : -1.0f;
        stage = 1;
        return 0;
    }
    if (stage != 1) return BHV_RESULT_FINISHED;
    if (mode && Bhv_GetGameTime() - start_time >= kCutGiveUpWait && CutMatchupBlocksLine(actor))
        return BHV_RESULT_FINISHED;
    const float distance = OffBallDistance(actor->position, target);
    const float speed = distance >= kCutFullSpeed ? 1.0f : 0.725f;
    if (Mvs_GetActorStateType(actor) == kOffBallCollisionType) {
        if (CON_COMMAND* command = actor->controller ? &actor->controller->input : nullptr) {
            command->stickDirection = Defense_HeadingOf(target.x - actor->position.x, target.z - actor->position.z);
            command->stickSpeed = speed;
        }
    } else {
        BHV_MOVE_REQUEST request;
        Bhv_SteerTowardPoint(&request, actor, target, speed, 2, BHV_AVOID_EVERYONE);
        Bhv_WriteMoveCommand(actor, request);
        Bhv_WriteSprintFlag(actor, request.sprint_wanted != 0 || distance > kCutSprintDistance);
    }
    const float passed = (start_position.x - target.x) * (actor->position.x - target.x) +
                         (start_position.z - target.z) * (actor->position.z - target.z);
    return distance <= kCutDoneDistance || passed < 0.0f ? BHV_RESULT_FINISHED : 0;
}

int32_t BHV_FADE::Update(AI_QBL_ACTOR* actor) {
    if (OffBallHoldsBall(actor)) return BHV_RESULT_FINISHED;
    const int32_t result = Bhv_CommandMoveTowardPoint(actor, point, 1.0f, 1, 0.0f, OffBallMoveKind(actor));
    if (result & BHV_RESULT_FINISHED) {
        if (OffBallDecisionTookOver(actor)) return kOffBallRunAgain;
        Bhv_WriteSprintFlag(actor, false);
        const float now = Bhv_GetGameTime();
        if (memo < 0.0f) {
            OffBallAction(actor, 0);
            memo = now + kFadeHold;
        } else if (now > memo) {
            return BHV_RESULT_FINISHED;
        }
        return 0;
    }
    if (Bhv_FloorDistanceTo(actor, point) > kFadeSprintDistance) {
        OffBallAction(actor, 3);
    } else {
        OffBallAction(actor, 1);
        Bhv_WriteSprintFlag(actor, false);
    }
    OffBallArrivalRequest(actor, point, 1);
    return 0;
}

int32_t BHV_FREELANCEGOTOPOINT::Update(AI_QBL_ACTOR* actor) {
    if (OffBallHoldsBall(actor)) return BHV_RESULT_FINISHED;
    if (OffBallDecisionTookOver(actor)) return kOffBallRunAgain;
    if (option_b) Freelance_RequestStyledMove(actor, point, option_a);
    return Bhv_CommandMoveTowardPoint(actor, point, 1.0f, 0, 0.0f, BHV_MOVE_STEERED);
}

int32_t BHV_FREELANCECUTTOCORNER::Update(AI_QBL_ACTOR* actor) {
    if (OffBallHoldsBall(actor)) return BHV_RESULT_FINISHED;
    if (OffBallDecisionTookOver(actor)) return kOffBallRunAgain;
    return Bhv_CommandMoveTowardPoint(actor, point, 1.0f, 1, kCornerArrival, 2);
}

int32_t BHV_FREELANCECUTINSIDEBALL::Update(AI_QBL_ACTOR* actor) {
    if (OffBallHoldsBall(actor)) return BHV_RESULT_FINISHED;
    if (OffBallDecisionTookOver(actor)) return kOffBallRunAgain;
    if (OffBallDistance(actor->position, target_point) <= value) return BHV_RESULT_FINISHED;
    const float crossed = (target_point.x - actor->position.x) * cut_direction.x +
                          (target_point.z - actor->position.z) * cut_direction.z;
    if (crossed < 0.0f) return BHV_RESULT_FINISHED;
    BHV_MOVE_REQUEST request;
    request.route_argument = side;
    Bhv_SteerTowardPoint(&request, actor, target_point, 1.0f, BHV_MOVE_STEERED, BHV_AVOID_EVERYONE);
    Bhv_WriteMoveCommand(actor, request);
    Bhv_WriteSprintFlag(actor, request.sprint_wanted != 0);
    OffBallAction(actor, 3);
    return 0;
}

// Ranks above the holder's move down by one: the spacing is counted without
// the holder's own spot.
int32_t Bhv_GetSpacingIndex(int32_t rank, int32_t holder_rank) {
    if (holder_rank < 1 || holder_rank > 4) return std::min(rank - 1, 2);
    return std::clamp(rank - 1 - (rank >= holder_rank ? 1 : 0), 0, 2);
}

int32_t BHV_SPACEPERIMETER::Update(AI_QBL_ACTOR* actor) {
    if (OffBallDecisionTookOver(actor)) return kOffBallRunAgain;
    if (OffBallHoldsBall(actor) || !AI_IsFreelanceStart(actor->team)) return BHV_RESULT_FINISHED;
    KZVECTOR4 spot;
    int32_t rank = 0;
    if (!Freelance_GetSpacingSpot(actor, &spot, &rank) || rank < 1 || rank > 4) return BHV_RESULT_FINISHED;
    AI_PLAYER* holder = AI_GetGameBallHoldingPlayer();
    if (holder) {
        KZVECTOR4 holder_spot;
        int32_t holder_rank = 0;
        Freelance_GetSpacingSpot(holder, &holder_spot, &holder_rank);
        spacing_row = Bhv_GetSpacingIndex(rank, holder_rank);
    } else {
        AI_BALL* ball = AI_GetGameBall();
        if (ball && ball->state == AIBALL_STATE_SHOT) AI_LimitSpotToDefenderDepth(actor, &spot);
    }
    constexpr float kArrivalDirectional[3] = {64.008f, 76.2f, 68.58f};
    constexpr float kArrivalOther[3] = {53.34f, 65.532f, 59.436f};
    constexpr float kSlowLatched[3] = {114.3f, 121.92f, 117.348f};
    constexpr float kFullSpeed[3] = {198.12f, 182.88f, 190.5f};
    const int32_t row = std::clamp(spacing_row, 0, 2);
    const MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor);
    float arrival = motion && motion->gait_band == 1 ? kArrivalDirectional[row] : kArrivalOther[row];
    const float slow = shooter_flag ? kSlowLatched[row] : 129.54f;
    const float full = kFullSpeed[row];

    const float distance = OffBallDistance(actor->position, spot);
    int32_t facing = 0;
    const int32_t style = Freelance_GetSpacingMove(this, actor, spot, distance * distance, &facing);
    if (MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor)) Mvs_SetActionRequest(data, style, facing);
    if (!AI_IsInsideCourtLines(actor)) {
        OffBallArrivalRequest(actor, spot, style);
        arrival = 15.24f;
    }
    float speed = 1.0f;
    if (distance <= arrival)
        speed = 0.0f;
    else if (distance <= slow)
        speed = Mvs_AdjustSpeedToBand(actor, 0.4f);
    else if (distance <= full)
        speed = Mvs_AdjustSpeedToBand(actor, 0.625f);
    BHV_MOVE_REQUEST request;
    Bhv_SteerTowardPoint(&request, actor, spot, speed, BHV_MOVE_STEERED, BHV_AVOID_EVERYONE);
    Bhv_WriteMoveCommand(actor, request);
    Bhv_WriteSprintFlag(actor, request.sprint_wanted != 0);
    return 0;
}

int32_t BHV_SITTINGSUPPORT::Update(AI_QBL_ACTOR* actor) {
    AI_PLAYER* holder = AI_GetGameBallHoldingPlayer();
    if (!holder || holder == actor || GameType_GetGameState() != kOffBallStateLive) return BHV_RESULT_FINISHED;
    const int32_t holder_type = Mvs_GetActorStateType(holder);
    if (holder_type != 19 && holder_type != 20) return BHV_RESULT_FINISHED;
    const float now = Bhv_GetGameTime();
    const bool due = now >= replan_time || (!lane_watch && SupportSpotCrowded(actor, support_point));
    if (due) {
        replan_time = now + kSupportReplan;
        if (actor->controller) actor->controller->input.inputFlags &= ~kSupportIgnoreSpeedFlag;
        const KZVECTOR4 base = holder->position;
        bool found = false;
        float best = 0.0f;
        const uint32_t excluded = excluded_mask;
        for (uint32_t i = 0; i < 8; ++i) {
            if (excluded & (1u << i)) continue;
            const uint32_t heading = (0u - i * 8192u) & 0xFFFFu;
            const KZVECTOR4 unit = Defense_HeadingToUnit(heading);
            const KZVECTOR4 spot{base.x + unit.x * kSupportStep, 0.0f, base.z + unit.z * kSupportStep, 1.0f};
            if (!SupportSpotAllowed(actor, base, spot)) continue;
            const float distance = OffBallDistance(actor->position, spot);
            if (found && distance >= best) continue;
            found = true;
            best = distance;
            support_point = spot;
            excluded_mask = 1u << i;
        }
        if (!found) return BHV_RESULT_FINISHED;
    }
    const float speed = OffBallDistance(actor->position, support_point) >= kSupportNear ? 1.0f : 0.41f;
    Bhv_CommandMoveTowardPoint(actor, support_point, speed, 0, 0.0f, BHV_MOVE_STEERED);
    return 0;
}

// ---- the walk to a multi-player animation's start spots

namespace {

constexpr int32_t kOffBallPlayCatchType = 16;
constexpr int32_t kOffBallPlayStartedType = 65;
constexpr float kOffBallPlayWindow = 2.0f;
constexpr float kOffBallPlaySpeed = 0.8f;
constexpr float kOffBallPlayRadius = 30.48f;
constexpr float kOffBallPlayPairAligned = 50.0f;
constexpr float kOffBallPlayGroupAligned = 60.0f;
constexpr float kOffBallPlayGiveUp = 80.0f;

bool OffBallPlayEveryoneStillWaits(const OFFBALLPLAY_TABLE* table) {
    for (int32_t i = 0; i < table->count; ++i)
        if (table->actors[i] && !Bhv_HasOffBallPlay(table->actors[i])) return false;
    return true;
}

}  // namespace

int32_t BHV_OFFBALLPLAY::Update(AI_QBL_ACTOR* actor) {
    if (OffBallHoldsBall(actor) || Mvs_GetActorStateType(actor) == kOffBallPlayCatchType) return BHV_RESULT_FINISHED;
    const float now = Bhv_GetGameTime();
    if (unset < 0.0f) unset = now + kOffBallPlayWindow;
    const OFFBALLPLAY_TABLE* table = OffBallPlay_GetTable();
    const float misalignment = Anm_GetMultiActorMisalignment(table);
    if (now <= unset) {
        if (Mvs_GetActorStateType(actor) == kOffBallPlayStartedType || !OffBallPlayEveryoneStillWaits(table))
            return BHV_RESULT_FINISHED;
        Bhv_CommandMoveTowardPoint(actor, spot, kOffBallPlaySpeed, 0, kOffBallPlayRadius, BHV_MOVE_STEERED);
        if (table->leader != participant_index) return 0;
        const float aligned = table->count == 2 ? kOffBallPlayPairAligned : kOffBallPlayGroupAligned;
        if (misalignment > aligned) return 0;
    } else if (misalignment > kOffBallPlayGiveUp) {
        return BHV_RESULT_FINISHED;
    }
    Anm_StartMultiActorAnimation(table, value_a, value_b);
    return BHV_RESULT_FINISHED;
}
