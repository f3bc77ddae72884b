#include "basketball/ai/teamai_phase.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/bhv_rebound.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/bhv_transition.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/mvs_pass_states.h"
#include "basketball/ai/possession_services.h"
#include "basketball/ai/teamai_phase_services.h"
#include "basketball/ai/teamai_transition.h"
#include "basketball/ai/teamai_utility.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr int32_t kPhaseStateLive = 10;
constexpr int32_t kPhaseFourthPeriod = 4;
constexpr float kPhaseOutletSprintWait = 0.4f;
constexpr float kPhaseReboundNearDepth = -182.88f;
constexpr float kPhaseReboundFarDepth = -365.76f;
constexpr int32_t kPhaseHolderStateOutletPass = 30;
constexpr float kPhaseCrossedDeadline = 3.0f;
constexpr float kPhaseNearBasketDeadline = 2.0f;
constexpr float kPhaseNearBasketDistance = 670.56f;
constexpr float kPhaseReplanDepth = 152.4f;
constexpr float kPhaseDefendersBackDistance = 601.98f;
constexpr int32_t kPhaseDefendersBackCount = 3;
constexpr float kPhaseHandlerKeepDistanceSq = 371612.13f;  // 609.6 cm
constexpr float kPhaseDropRoleDepthWithBall = -304.8f;
constexpr float kPhaseDropRoleDepthWithoutBall = -762.0f;
constexpr float kPhaseSecondaryBallSpeed = 0.0021872264f;  // s per cm at 457.2 cm/s
constexpr float kPhaseFreeBallWait = 0.2f;
constexpr int32_t kPhaseSaveBallEvent = 14;

constexpr MATH_POINT kPhaseSecondaryTime[3] = {{0.0f, 5.0f}, {0.5f, 5.0f}, {1.0f, 5.5f}};
constexpr MATH_POINT kPhaseSecondaryChance[3] = {{0.0f, 0.0f}, {0.5f, 0.25f}, {1.0f, 0.55f}};

float PhaseAttackDirection(const AI_TEAM* team) { return AiTeam_GetAttackDirection(team) < 0 ? -1.0f : 1.0f; }

KZVECTOR4 PhaseAttackedBasketFloor(const AI_TEAM* team) {
    return KZVECTOR4{0.0f, 0.0f, PhaseAttackDirection(team) * CourtGeometry_Get()->BasketZ, 1.0f};
}

float PhaseFloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) { return std::hypot(b.x - a.x, b.z - a.z); }

int32_t PhaseSlotIndex(const AI_PLAYER* player) { return std::clamp(player->position_slot - 1, 0, 4); }

AI_BALL* PhaseBall() { return AI_GetGameBall(); }

float PhaseBallDepth(const AI_TEAM* team) {
    AI_BALL* ball = PhaseBall();
    return ball ? PhaseAttackDirection(team) * ball->body.GetState().position.z : 0.0f;
}

KZVECTOR4 PhaseBallPosition() {
    AI_BALL* ball = PhaseBall();
    return ball ? ball->body.GetState().position : KZVECTOR4{0, 0, 0, 1};
}

AI_PLAYER* PhaseHolder() { return AI_GetGameBallHoldingPlayer(); }

bool PhaseHolderSprints(const AI_PLAYER* holder) {
    return holder->controller && (holder->controller->input.inputFlags & CON_COMMAND_SPRINT) != 0;
}

int32_t PhaseFindDesignatedSlot(const TRANSITION_PLAN* plan) {
    for (int32_t i = 0; i < 5; ++i)
        if (plan->positions[i].role == TRANSITION_ROLE_DESIGNATED_HANDLER) return i;
    return -1;
}

// The court player whose plan entry is the index.
AI_PLAYER* PhaseSlotPlayer(AI_TEAM* team, int32_t index) {
    for (AI_PLAYER* player = team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; player; player = player->next_teammate)
        if (PhaseSlotIndex(player) == index) return player;
    return nullptr;
}

void PhasePushSlot(AI_TEAM* team, int32_t index) {
    if (AI_PLAYER* player = PhaseSlotPlayer(team, index)) Bhv_PushTransitionBehaviour(player);
}

// The outlet phase ends once the holder has sprinted for 0.4 s in a row.
void PhaseUpdateOutlet(AI_TEAM* team, TRANSITION_PLAN* plan) {
    AI_PLAYER* holder = PhaseHolder();
    if (plan->outlet_done || !holder) return;
    const float now = Bhv_GetGameTime();
    if (!PhaseHolderSprints(holder)) {
        plan->outlet_sprint_seen = 0;
    } else if (!plan->outlet_sprint_seen) {
        plan->outlet_sprint_seen = 1;
        plan->outlet_sprint_start = now;
    } else if (now - plan->outlet_sprint_start > kPhaseOutletSprintWait) {
        plan->outlet_done = 1;
        const int32_t designated = PhaseFindDesignatedSlot(plan);
        if (designated >= 0) PhasePushSlot(team, designated);
    }
}

AI_PLAYER* PhaseNearestToBasket(AI_TEAM* team) {
    const KZVECTOR4 basket = PhaseAttackedBasketFloor(team);
    AI_PLAYER* nearest = nullptr;
    float best = 0.0f;
    for (AI_PLAYER* player = team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; player; player = player->next_teammate) {
        const float distance = PhaseFloorDistance(player->position, basket);
        if (nearest && distance >= best) continue;
        nearest = player;
        best = distance;
    }
    return nearest;
}

// The single check after a defensive rebound, once the holder is between
// 12 and 6 feet short of half court: true when the break stops.
bool PhaseReboundBreakStops(AI_TEAM* team, TRANSITION_PLAN* plan, float tendency) {
    AI_PLAYER* holder = PhaseHolder();
    if (plan->rebound_start != 1 || !holder) return false;
    if (Mvs_GetActorStateType(holder) == kPhaseHolderStateOutletPass) return false;
    const float depth = PhaseAttackDirection(team) * holder->position.z;
    if (!(depth > kPhaseReboundFarDepth && depth < kPhaseReboundNearDepth)) return false;
    plan->rebound_start = 0;
    if (!TeamAi_ShouldStopReboundBreak(team, tendency, plan->advantage_class)) return false;
    plan->state = TRANSITION_STATE_NONE;
    return true;
}

int32_t PhaseDefendersNearBasket(const AI_TEAM* offense) {
    const KZVECTOR4 basket = PhaseAttackedBasketFloor(offense);
    int32_t count = 0;
    for (int32_t side = 0; side < 2; ++side) {
        AI_TEAM* team = AI_GetTeam(side);
        if (!team || team == offense) continue;
        for (AI_PLAYER* player = team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; player;
             player = player->next_teammate)
            if (PhaseFloorDistance(player->position, basket) <= kPhaseDefendersBackDistance) ++count;
    }
    return count;
}

int32_t PhaseRandomSecondary(float tendency) {
    const float chance = Math_LookupPiecewiseLinear(tendency, kPhaseSecondaryChance, 3);
    const float draw = KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal()));
    return draw < chance ? 2 : 0;
}

// Classes 4 and 5 go on with enough tendency unless the defence is back.
int32_t PhaseEvenNumbersVerdict(AI_TEAM* team, float tendency, float needed) {
    if (PhaseDefendersNearBasket(team) > kPhaseDefendersBackCount) return PhaseRandomSecondary(tendency);
    return tendency >= needed ? 1 : 2;
}

AI_PLAYER* PhaseReplanReceiver(AI_TEAM* team, const TRANSITION_PLAN* plan) {
    if (AI_PLAYER* holder = PhaseHolder()) return holder;
    AI_BALL* ball = PhaseBall();
    if (!ball || ball->state != AIBALL_STATE_PASS) return nullptr;
    AI_ACTOR* passer = ball->previous_holder;
    AI_QBL_ACTOR* passer_qbl = passer ? passer->AsQblActor() : nullptr;
    if (!passer_qbl || passer_qbl->team != team) return nullptr;
    const PassData* pass = Mvs_GetPassData(passer);
    AI_PLAYER* receiver = pass && pass->receiver ? KZ_Cast<AI_PLAYER>(pass->receiver) : nullptr;
    if (!receiver) return nullptr;
    const int32_t designated = PhaseFindDesignatedSlot(plan);
    return designated == PhaseSlotIndex(receiver) ? receiver : nullptr;
}

void PhaseSaveFreeBall(AI_TEAM* team) {
    if (GameType_GetGameState() != kPhaseStateLive) return;
    AI_BALL* ball = PhaseBall();
    if (!ball) return;
    const int32_t state = ball->state;
    const bool free_ball = state == AIBALL_STATE_AT_REST || state == AIBALL_STATE_ROLLING ||
                           state == AIBALL_STATE_LOOSE || state == AIBALL_STATE_DEAD_BALL;
    if (!free_ball || Bhv_GetGameTime() - static_cast<float>(ball->release_time) < kPhaseFreeBallWait) return;
    AI_QBL_ACTOR* releaser = ball->previous_holder ? ball->previous_holder->AsQblActor() : nullptr;
    if (releaser && releaser->team && releaser->team != team) return;
    if (AI_PLAYER* saver = AiTeam_ChooseBallSaver(team)) AI_PostPlayerEvent(saver, kPhaseSaveBallEvent);
}

void PhaseRunLaterPhase(AI_TEAM* team, AI_TEAM_AI_RECORD* record) {
    const int32_t phase = record->phase;
    if (phase == 5) {
        const AI_WORLD_FULL* world = AI_GetGameWorld();
        record->phase_clock += world ? world->last_scaled_step : 0.0f;
    }
    const bool waits_for_play_call = phase == 2 || phase == 3 || phase == 4 || phase == 7;
    if (waits_for_play_call && !record->play_call_switch && TeamAi_CheckPlayCall() != 0) return;
    TeamAi_RunPhaseOperation(team, phase);
    if (phase == OFFENSE_PHASE_BREAK_OVER && record->phase == OFFENSE_PHASE_SET)
        TeamAi_RunPhaseOperation(team, OFFENSE_PHASE_SET);
}

}  // namespace

float TeamAi_GetTransitionTendency(const AI_TEAM* team) {
    if (!team) return 0.0f;
    const AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(team);
    float tendency = record ? record->transition_value : 0.0f;
    const OFFENSIVE_DIRECTIVE_RECORD* directive = AiTeam_GetOffensiveDirective(team);
    if (directive && GameClock_GetPeriod() >= kPhaseFourthPeriod) {
        if (directive->kind == 2 || directive->kind == 3) tendency = 0.0f;
        if (directive->kind == 7) tendency = 1.0f;
    }
    return tendency;
}

void TeamAi_SetSecondaryBreakDeadline(AI_TEAM* team, float tendency) {
    const float by_tendency = Math_LookupPiecewiseLinear(tendency, kPhaseSecondaryTime, 3);
    const float to_end_line = std::fabs(CourtGeometry_Get()->HalfLength - PhaseBallDepth(team)) * kPhaseSecondaryBallSpeed;
    Transition_GetPlan()->deadline = Bhv_GetGameTime() + std::min(by_tendency, to_end_line);
}

void TeamAi_UpdateOffensePhase() {
    AI_TEAM* team = AI_GetOffenseTeam();
    if (!team) return;
    TeamAi_RefreshRecord(team);
    AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(team);
    if (!record) return;
    const float now = Bhv_GetGameTime();
    switch (record->phase) {
        case OFFENSE_PHASE_BEGIN: {
            if (!PhaseHolder()) break;
            const OFFENSIVE_DIRECTIVE_RECORD* directive = AiTeam_GetOffensiveDirective(team);
            if (!record->transition_permitted || (directive && directive->tempo == 0)) {
                TeamAi_StartSetOffense(team);
                break;
            }
            if (!TeamAi_IsPhaseChangeBlocked(team)) {
                record->phase = OFFENSE_PHASE_TRANSITION;
                TeamAi_StartBreakClock(team);
                record->phase_word = 0;
            }
            record->phase_time = now;
            break;
        }
        case OFFENSE_PHASE_TRANSITION:
            if (TeamAi_UpdateTransition(team) != 0) break;
            if (!TeamAi_IsPhaseChangeBlocked(team)) {
                TeamAi_NoteTransitionEnd(team);
                record->phase = OFFENSE_PHASE_BREAK_OVER;
                TeamAi_ResetPlayCall(team);
                record->phase_word = 0;
            }
            record->phase_time = now;
            break;
        default:
            PhaseRunLaterPhase(team, record);
            break;
    }
    PhaseSaveFreeBall(team);
}

int32_t TeamAi_UpdateTransition(AI_TEAM* team) {
    TRANSITION_PLAN* plan = Transition_GetPlan();
    PhaseUpdateOutlet(team, plan);
    const float tendency = TeamAi_GetTransitionTendency(team);
    const int32_t previous_class = plan->advantage_class;
    plan->advantage_class = Transition_CountBreak();
    if (plan->advantage_class == TRANSITION_BREAK_OPEN_COURT && previous_class != TRANSITION_BREAK_OPEN_COURT) {
        if (AI_PLAYER* nearest = PhaseNearestToBasket(team)) Bhv_PushTransitionBehaviour(nearest);
    }
    if (!PhaseReboundBreakStops(team, plan, tendency)) {
        if (plan->state == TRANSITION_STATE_PRIMARY) {
            plan->state = TeamAi_UpdatePrimaryBreak(team, plan->advantage_class, tendency);
            if (plan->state == TRANSITION_STATE_SECONDARY) TeamAi_SetSecondaryBreakDeadline(team, tendency);
        } else if (plan->state == TRANSITION_STATE_SECONDARY) {
            if (Bhv_GetGameTime() > plan->deadline) plan->state = TRANSITION_STATE_NONE;
        }
    }
    AI_BALL* ball = PhaseBall();
    if (ball && ball->state == AIBALL_STATE_LOOSE && PhaseBallDepth(team) < 0.0f) plan->state = TRANSITION_STATE_NONE;
    const OFFENSIVE_DIRECTIVE_RECORD* directive = AiTeam_GetOffensiveDirective(team);
    if (directive && directive->tempo == 1 &&
        (plan->advantage_class >= TRANSITION_BREAK_THREE_ON_TWO || plan->state == TRANSITION_STATE_SECONDARY))
        plan->state = TRANSITION_STATE_NONE;
    if (plan->state != TRANSITION_STATE_NONE) return 1;
    Transition_ClearPlan();
    AI_ResetBoxOutRefresh();
    return 0;
}

int32_t TeamAi_UpdatePrimaryBreak(AI_TEAM* team, int32_t advantage_class, float tendency) {
    TRANSITION_PLAN* plan = Transition_GetPlan();
    const float now = Bhv_GetGameTime();
    if (now > plan->deadline) return plan->crossed ? 2 : 0;
    const float depth = PhaseBallDepth(team);
    if (depth < kPhaseReplanDepth) TeamAi_ReplanTransition(team);
    if (!plan->crossed) {
        if (depth > 0.0f) {
            plan->crossed = 1;
            plan->deadline = now + kPhaseCrossedDeadline;
            TeamAi_OnBreakCrossing(team, advantage_class);
        }
        return 1;
    }
    if (plan->deadline - now > kPhaseNearBasketDeadline &&
        PhaseFloorDistance(PhaseBallPosition(), PhaseAttackedBasketFloor(team)) <= kPhaseNearBasketDistance)
        plan->deadline = now + kPhaseNearBasketDeadline;
    switch (advantage_class) {
        case 0:
        case 1:
        case 2:
        case 3: return 1;
        case 4: return PhaseEvenNumbersVerdict(team, tendency, 0.25f);
        case 5: return PhaseEvenNumbersVerdict(team, tendency, 0.45f);
        case 6: return tendency >= 0.1f ? 1 : 2;
        default: return PhaseRandomSecondary(tendency);
    }
}

void TeamAi_ReplanTransition(AI_TEAM* team) {
    TRANSITION_PLAN* plan = Transition_GetPlan();
    AI_PLAYER* receiver = PhaseReplanReceiver(team, plan);
    if (!receiver) return;
    const KZVECTOR4 basket = PhaseAttackedBasketFloor(team);
    const float dx = receiver->position.x - basket.x, dz = receiver->position.z - basket.z;
    if (dx * dx + dz * dz < kPhaseHandlerKeepDistanceSq) return;

    TRANSITION_POSITION_ENTRY before[5];
    std::copy(std::begin(plan->positions), std::end(plan->positions), before);
    int32_t lost = -1, gained = -1;
    const int32_t designated = PhaseFindDesignatedSlot(plan);
    if (designated >= 0) {
        AI_PLAYER* handler = PhaseSlotPlayer(team, designated);
        const bool handler_has_ball = handler && AI_GetActorBall(handler) != nullptr;
        const float drop_depth = handler_has_ball ? kPhaseDropRoleDepthWithBall : kPhaseDropRoleDepthWithoutBall;
        if (PhaseAttackDirection(team) * receiver->position.z >= drop_depth) {
            plan->positions[designated].role = 0;
            lost = designated;
        } else if (receiver != handler && Player_HasTransitionHandlerStatus(receiver)) {
            plan->positions[designated].role = 0;
            lost = designated;
            gained = PhaseSlotIndex(receiver);
            plan->positions[gained].role = TRANSITION_ROLE_DESIGNATED_HANDLER;
        }
    }
    TeamAi_AssignTransitionLanes(team);
    for (int32_t i = 0; i < 5; ++i) {
        const bool changed = before[i].lane != plan->positions[i].lane ||
                             before[i].behaviour_word != plan->positions[i].behaviour_word;
        if (changed || i == lost || i == gained) PhasePushSlot(team, i);
    }
}

void Bhv_PushTransitionBehaviour(AI_QBL_ACTOR* player) {
    AI_PLAYER* as_player = KZ_Cast<AI_PLAYER>(player);
    if (!as_player) return;
    Bhv_PopTopBehaviour(player);
    TRANSITION_PLAN* plan = Transition_GetPlan();
    const TRANSITION_POSITION_ENTRY& entry = plan->positions[PhaseSlotIndex(as_player)];
    if (entry.behaviour_word <= 1)
        Bhv_PushFastBreak(player, entry.lane);
    else
        Bhv_PushTrailer(player, entry.lane);
    if (!plan->outlet_done && entry.role == TRANSITION_ROLE_DESIGNATED_HANDLER) Bhv_PushReceiveOutlet(player);
}
