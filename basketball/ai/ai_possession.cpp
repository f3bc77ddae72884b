#include "basketball/ai/ai_possession.h"

#include <cmath>

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_boxout.h"
#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_rebound.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/bhv_transition.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/evt_game.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/inbound_flow_services.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/possession_services.h"
#include "basketball/ai/sequence_services.h"
#include "basketball/ai/teamai_liveplay.h"
#include "basketball/ai/teamai_utility.h"
#include "basketball/ai/teamai_phase.h"
#include "basketball/ai/teamai_transition.h"
#include "basketball/gameflow/gameflow_rules.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr int32_t kPossessionStateStaging = 2;
constexpr int32_t kPossessionStateLive = 10;
constexpr int32_t kPossessionStateDeadBall = 18;
constexpr int32_t kPossessionHalfCourtRule = 5;
constexpr int32_t kPossessionOneOnOneRule = 10;
constexpr int32_t kPossessionBallSaveState = 18;
constexpr int32_t kPossessionDrillMode = 4;
constexpr int32_t kPossessionDeepPostFlag = 1 << 5;
constexpr uint32_t kPossessionCommandGainBits = (1u << 6) | (1u << 7);
constexpr uint32_t kPossessionCommandQueuedBit = 1u << 9;
constexpr float kPossessionOutOfBoundsMargin = 5.08f;
constexpr float kPossessionDefenseDelayLimit = 0.4f;
constexpr float kPossessionBackcourtDepth = -609.6f;
constexpr int32_t kPossessionTeamTransitionBit = 0x4;

constexpr MATH_POINT kTurnoverDelayCurve[] = {{0.35f, 0.65f}, {0.67f, 0.25f}, {0.99f, 0.05f}};
constexpr MATH_POINT kReboundDelayCurve[] = {{0.35f, 0.3f}, {0.5f, 0.2f}, {0.75f, 0.08f}, {0.99f, 0.0f}};
constexpr float kReboundTraitDelay[] = {0.0f, 0.0f, 0.0f, 0.05f, 0.1f};

GAME_FLOW_STATE& PossessionFlow() { return *GameFlow_GetState(); }

float PossessionRandom() { return KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())); }

AI_QBL_ACTOR* PossessionPlayerOf(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    return qbl && qbl->AsPlayer() ? qbl : nullptr;
}

bool PossessionIsLive() { return GameType_GetGameState() == kPossessionStateLive; }

// Drills without a game around them (set-up mode 4) skip the team reactions.
bool PossessionIsBareDrill() { return GameSetup_GetMode() == kPossessionDrillMode; }

bool PossessionInBallSave(const AI_QBL_ACTOR* actor) {
    return Mvs_GetActorStateType(actor) == kPossessionBallSaveState;
}

bool PossessionTouchedRimOrBoard(const AI_BALL* ball) {
    return (ball->flags & AIBALL_FLAG_CONTACT_REPORTED) != 0;
}

// The shot clock ran out on a shot that never reached the rim: the
// offence's grab of it is no rebound.
bool PossessionIsExpiredAirBall(const AI_QBL_ACTOR* player, const AI_BALL* ball) {
    if (!AI_IsActorOnOffense(player) || !GameClock_IsShotClockOn()) return false;
    return PossessionFlow().shot_clock.time <= 0.0 && !(ball->flags & AIBALL_FLAG_RIM_TOUCHED);
}

AI_TEAM* PossessionOtherTeam(const AI_TEAM* team) { return team ? EvtGame_GetOtherTeam(team) : nullptr; }

void PossessionCreditTeamReboundToOpponents(AI_QBL_ACTOR* player) {
    GameStats_CreditTeamRebound(PossessionOtherTeam(player->team), AI_IsActorOnDefense(player) ? 1 : 0);
    PossessionFlow().pending_shot = 0;
}

void PossessionMarkDeepPost(AI_QBL_ACTOR* actor) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float direction = static_cast<float>(AI_GetActorAttackDirection(actor));
    const KZVECTOR4& p = actor->position;
    const bool in_paint = std::fabs(p.x) <= court->LaneHalfWidth + 30.48f && direction * p.z > 0.0f;
    const bool deep = direction * p.z > court->FreeThrowLineZ + 182.88f;
    if (actor->AsPlayer() && in_paint && deep) {
        actor->flags |= kPossessionDeepPostFlag;
    } else {
        actor->flags &= ~static_cast<uint32_t>(kPossessionDeepPostFlag);
    }
}

void PossessionShareBallOfInterest(AI_BALL* ball, AI_QBL_ACTOR* carrier) {
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor)) {
        if (actor != carrier && AI_GetActorBall(actor) != nullptr) continue;
        actor->game_ball = ball;
    }
}

bool PossessionIsOutOfBounds(const AI_QBL_ACTOR* actor) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const KZVECTOR4& p = actor->position;
    return std::fabs(p.x) > court->HalfWidth + kPossessionOutOfBoundsMargin ||
           std::fabs(p.z) > court->HalfLength + kPossessionOutOfBoundsMargin;
}

// The gain decision of live play: a called out-of-bounds carrier, a
// self-catch, a rebound or a gain from the other team.
void PossessionDecideLiveGain(AI_BALL* ball, AI_QBL_ACTOR* player) {
    GAME_FLOW_STATE& flow = PossessionFlow();
    if (player->controller) player->controller->input.inputFlags &= ~kPossessionCommandGainBits;
    bool normal_gain = true;
    if (GameType_GetRuleValue(1) && PossessionIsOutOfBounds(player) && AI_CallCarrierOutOfBounds(player, ball))
        normal_gain = false;
    const bool untouched = !PossessionTouchedRimOrBoard(ball);
    if (ball->launch_state == AIBALL_STATE_PASS && flow.last_passer == player && untouched) {
        AI_CallSelfCatchViolation(player);
        normal_gain = false;
    }
    if (flow.pending_shot && ball->shooter == player && untouched) {
        AI_CallSelfCatchViolation(player);
        PossessionCreditTeamReboundToOpponents(player);
        normal_gain = false;
    }
    ball->flags |= AIBALL_FLAG_CONTACT_REPORTED;
    if (!normal_gain) {
        if (flow.pending_shot && !PossessionIsExpiredAirBall(player, ball)) PossessionCreditTeamReboundToOpponents(player);
        return;
    }
    bool rebound = false;
    const bool shot_ball = flow.pending_shot || ball->launch_state == AIBALL_STATE_SHOT;
    if (shot_ball && !PossessionInBallSave(player) && !PossessionIsExpiredAirBall(player, ball)) {
        AI_QBL_ACTOR* credited = player;
        AI_QBL_ACTOR* knocker = PossessionPlayerOf(ball->previous_holder);
        if (ball->launch_state == AIBALL_STATE_LOOSE && knocker && knocker->team == player->team) credited = knocker;
        AI_OnRebound(credited, ball);
        rebound = true;
    }
    const bool from_other_team = !(ball->flags & AIBALL_FLAG_NO_TURNOVER) && AI_IsActorOnDefense(player) &&
                                 PossessionPlayerOf(ball->previous_holder) && !PossessionInBallSave(player) &&
                                 !flow.pending_shot && !Game_IsDunkContest() && !rebound;
    if (!from_other_team) return;
    AI_QBL_ACTOR* gainer = flow.first_defender_touch ? flow.first_defender_touch : player;
    if (!Bhv_IsReceivingHalfCourtInbound(gainer)) AI_OnPossessionChange(gainer, ball);
}

void PossessionTakeUserControl(AI_BALL* ball, AI_QBL_ACTOR* player) {
    const int32_t state = GameType_GetGameState();
    if (state == 8 || state == 21 || state == 22) return;
    // A drill's users keep the players they drive: the drill hands the
    // ball around itself.
    if (PossessionIsBareDrill()) return;
    if (Bhv_IsUserDriven(player)) return;
    AI_QBL_ACTOR* releaser = PossessionPlayerOf(ball->previous_holder);
    AI_QBL_ACTOR* source = nullptr;
    if (releaser && Bhv_IsUserDriven(releaser) && releaser->team == player->team) source = releaser;
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); !source && actor; actor = AI_NextInList(actor)) {
        if (actor != player && actor->AsPlayer() && actor->team == player->team && Bhv_IsUserDriven(actor))
            source = actor;
    }
    if (source) TeamAi_TransferUserControl(source, player);
}

// The bookkeeping every gain by a player with a team ends with.
void PossessionFinishGain(AI_BALL* ball, AI_QBL_ACTOR* player) {
    GAME_FLOW_STATE& flow = PossessionFlow();
    ball->flags &= ~AIBALL_FLAG_NO_TURNOVER;
    if (!PossessionInBallSave(player)) {
        flow.previous_catcher = player;
        flow.first_defender_touch = nullptr;
        GameStats_OnCatch(player);
    }
    TeamAi_OnBallGained(player);
    if (PossessionIsLive()) {
        flow.last_event_player = nullptr;
        flow.last_event_time = Bhv_GetGameTime();
    }
    PossessionTakeUserControl(ball, player);
    if (player->controller) player->controller->input.inputFlags &= ~kPossessionCommandQueuedBit;
}

void PossessionDelayOpponents(AI_TEAM* team, float (*delay_of)(AI_QBL_ACTOR*)) {
    if (Game_IsDunkContest() || GameType_IsThreePointShootout() || Situation_IsRunning()) return;
    for (AI_PLAYER* player = team ? team->player_lists[0] : nullptr; player; player = player->next_teammate) {
        if (Bhv_IsActorTopBehaviour(player, Bhv_IsGuardBreak)) continue;
        Bhv_PopTopBehaviour(player);
        Bhv_PushActorBehaviour(player, AI_New<BHV_DEFENSEDELAY>(delay_of(player), kPossessionDefenseDelayLimit,
                                                                BHV_DEFENSE_KEEP_DIRECTION));
    }
}

int32_t PossessionSlotIndex(const AI_PLAYER* player) {
    const int32_t index = player->position_slot - 1;
    return index < 0 ? 0 : (index > 4 ? 4 : index);
}

TRANSITION_POSITION_ENTRY& PossessionSlotEntry(const AI_PLAYER* player) {
    return Transition_GetPlan()->positions[PossessionSlotIndex(player)];
}

void PossessionMarkDesignatedHandler(AI_TEAM* team) {
    if (AI_PLAYER* handler = TeamAi_GetDesignatedBallHandler(team)) PossessionSlotEntry(handler).role = 2;
}

void PossessionClearBoxOutTable() {
    for (int32_t slot = 1; slot <= BHV_BOXOUT_TARGETS; ++slot) Bhv_SetBoxOutTarget(slot, nullptr);
    AI_ResetBoxOutRefresh();
}

}  // namespace

// ---- a new carrier

void AI_OnBallAttached(AI_BALL* ball, AI_QBL_ACTOR* actor) {
    if (ball == nullptr || actor == nullptr) return;
    GAME_FLOW_STATE& flow = PossessionFlow();
    PossessionMarkDeepPost(actor);
    PossessionShareBallOfInterest(ball, actor);
    if (GameType_GetGameState() == kPossessionStateStaging) return;
    Commentary_OnGain(actor);
    GameFlow_OnBallGained(ball, actor);
    ball->flags &= ~(AIBALL_FLAG_OUT_OF_BOUNDS | AIBALL_FLAG_OUT_OF_PLAY_A);
    flow.stored_inbound_spot = 0;
    if (!PossessionIsBareDrill()) flow.pending_shooter = nullptr;
    AI_QBL_ACTOR* player = actor->AsPlayer() && actor->team ? actor : nullptr;
    if (player) {
        const int32_t state = GameType_GetGameState();
        if (state == kPossessionStateDeadBall) {
            flow.restart_event = 0;
        } else if (state == kPossessionStateLive) {
            PossessionDecideLiveGain(ball, player);
        }
        PossessionFinishGain(ball, player);
    }
    flow.early_gain = 0;
    if (player) AI_ClearDefenseMarks(player);
    Bhv_OnBallGained(actor);
}

void AI_OnRebound(AI_QBL_ACTOR* rebounder, AI_BALL* ball) {
    (void)ball;
    if (rebounder == nullptr) return;
    const int32_t offensive = AI_IsActorOnOffense(rebounder) ? 1 : 0;
    AiTeam_RaiseTeamEvent(rebounder->team, 16);
    AiTeam_RaiseTeamEvent(PossessionOtherTeam(rebounder->team), 17);
    if (!offensive) {
        AI_StartTransitionAfterDefensiveRebound(rebounder);
    } else {
        Transition_ClearPlan();
        PossessionClearBoxOutTable();
    }
    TeamAi_OnRebound(rebounder, offensive);
    GAME_FLOW_STATE& flow = PossessionFlow();
    flow.pending_shot = 0;
    GameStats_OnRebound(rebounder, offensive);
    flow.possession_word = (rebounder->team != AI_GetTeam(0) ? 1 : 0) | 2;
}

void AI_OnPossessionChange(AI_QBL_ACTOR* gainer, AI_BALL* ball) {
    (void)ball;
    if (gainer == nullptr) return;
    GAME_FLOW_STATE& flow = PossessionFlow();
    AI_StartTransitionAfterTurnover(gainer);
    EvtGame_CoachReaction(PossessionOtherTeam(gainer->team), 4);
    EvtGame_CoachReaction(gainer->team, 6);
    AiTeam_RaiseTeamEvent(gainer->team, 7);
    AiTeam_RaiseTeamEvent(PossessionOtherTeam(gainer->team), 8);
    TeamAi_OnTurnover(gainer);
    AI_QBL_ACTOR* loser = flow.previous_catcher != gainer ? flow.previous_catcher : nullptr;
    GameStats_OnTurnover(gainer, loser);
    flow.last_event_player = loser;
    flow.last_event_time = Bhv_GetGameTime();
}

// ---- transition starts

bool TeamAi_MayRunTransition(const AI_TEAM* team) {
    if (team == nullptr || GameType_GetRuleFlag(kPossessionHalfCourtRule) ||
        GameType_GetRuleFlag(kPossessionOneOnOneRule))
        return false;
    if (Game_IsDunkContest()) return false;
    int32_t count = 0;
    for (AI_PLAYER* player = team->player_lists[0]; player; player = player->next_teammate) ++count;
    return count > 1;
}

void AI_StartTransitionAfterTurnover(AI_QBL_ACTOR* gainer) {
    if (gainer == nullptr || GameType_GetRuleFlag(kPossessionHalfCourtRule) || PossessionIsBareDrill()) return;
    if (AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(gainer->team)) record->flag_word |= kPossessionTeamTransitionBit;
    TeamAi_StartTransition(gainer->team);
    PossessionDelayOpponents(PossessionOtherTeam(gainer->team), AI_GetTurnoverDefenseDelay);
}

void AI_StartTransitionAfterDefensiveRebound(AI_QBL_ACTOR* rebounder) {
    if (rebounder == nullptr) return;
    TeamAi_StartTransitionFromRebound(rebounder);
    if (GameType_GetRuleFlag(kPossessionHalfCourtRule) || PossessionIsBareDrill()) return;
    PossessionDelayOpponents(PossessionOtherTeam(rebounder->team), AI_GetReboundDefenseDelay);
}

void TeamAi_StartTransition(AI_TEAM* team) {
    if (!TeamAi_MayRunTransition(team)) return;
    Transition_ClearPlan();
    Transition_GetPlan()->state = 1;
    PossessionClearBoxOutTable();
    AI_QBL_ACTOR* handler = PossessionPlayerOf(AI_GetGameBallHandler());
    if (handler && handler->team == team &&
        static_cast<float>(AI_GetActorAttackDirection(handler)) * handler->position.z < kPossessionBackcourtDepth)
        PossessionMarkDesignatedHandler(team);
    TeamAi_AssignTransitionLanes(team);
    TeamAi_PushTransitionBehaviours(team);
}

void TeamAi_StartTransitionFromRebound(AI_QBL_ACTOR* rebounder) {
    AI_TEAM* team = rebounder ? rebounder->team : nullptr;
    if (!TeamAi_MayRunTransition(team)) return;
    TRANSITION_PLAN* plan = Transition_GetPlan();
    if (plan->state == 0) Transition_ClearPlan();
    PossessionMarkDesignatedHandler(team);
    plan->state = 1;
    TeamAi_AssignTransitionLanes(team);
    TeamAi_PushTransitionBehaviours(team);
    AI_PLAYER* rebounding_player = rebounder->AsPlayer();
    if (rebounding_player && PossessionSlotEntry(rebounding_player).role != 2 &&
        !Bhv_FindActorBehaviour(rebounder, Bhv_IsOutletPasser))
        Bhv_PushOutletPasser(rebounder);
    plan->rebound_start = 1;
}

void TeamAi_PushTransitionBehaviours(AI_TEAM* team) {
    for (AI_PLAYER* player = team ? team->player_lists[0] : nullptr; player; player = player->next_teammate)
        Bhv_PushTransitionBehaviour(player);
}

// ---- delays

float AI_GetTurnoverDefenseDelay(AI_QBL_ACTOR* player) {
    AI_PLAYER* as_player = player ? player->AsPlayer() : nullptr;
    const float rating = as_player ? AI_GetPlayerAttribute(as_player, 27) : 0.0f;
    return PossessionRandom() * Math_LookupPiecewiseLinear(rating, kTurnoverDelayCurve, 3) + 0.1f;
}

float AI_GetReboundDefenseDelay(AI_QBL_ACTOR* player) {
    AI_PLAYER* as_player = player ? player->AsPlayer() : nullptr;
    const float rating = as_player ? AI_GetPlayerAttribute(as_player, 27) : 0.0f;
    float trait = 0.0f;
    const int32_t value = as_player ? Player_GetReboundTrait(as_player) : 0;
    if (value >= 0 && value < 5) trait = kReboundTraitDelay[value];
    return trait + Math_LookupPiecewiseLinear(rating, kReboundDelayCurve, 4) + 0.15f * PossessionRandom();
}

// ---- marks, calls, fouls and collisions

void AI_ClearDefenseMarks(AI_QBL_ACTOR* actor) {
    (void)actor;
    AI_TEAM* defense = PossessionFlow().defense;
    if (defense && AiTeam_GetDefensiveScheme(defense) == 22) AiTeam_UpdateDefensiveScheme(defense);
    for (int32_t side = 0; side < 2; ++side) {
        AI_TEAM* team = AI_GetTeam(side);
        for (AI_PLAYER* player = team ? team->player_lists[0] : nullptr; player; player = player->next_teammate)
            Mvs_ClearMotionFlagBit(player, 28);
    }
}

int32_t AI_GetBallScreenKind(int32_t request_id) {
    switch (request_id) {
        case 63: return 0;
        case 115: return 1;
        case 117: return 2;
        case 116: return 3;
        default: return -1;
    }
}

void AI_OnBallScreenCalled(AI_QBL_ACTOR* caller, int32_t request_id, int32_t argument) {
    const int32_t kind = AI_GetBallScreenKind(request_id);
    if (kind < 0 || caller == nullptr) return;
    TeamAi_CallBallScreen(caller, kind, request_id, argument);
}

void AI_OnPossessionByFoul(AI_TEAM* team, AI_QBL_ACTOR* fouler, AI_QBL_ACTOR* fouled) {
    (void)fouler;
    (void)fouled;
    GAME_FLOW_STATE& flow = PossessionFlow();
    flow.pending_shot = 0;
    flow.early_gain = 0;
    flow.possession_word = (team != AI_GetTeam(0) ? 1 : 0) | 2;
    const int32_t mode = GameSetup_GetMode();
    if (mode != 5 && mode != 6 && mode != 12) flow.stored_inbound_spot = 1;
    AiTeam_ResetForPossessionChange(team);
}

void AI_OnPlayerCollision(AI_QBL_ACTOR* player, AI_QBL_ACTOR* other, int32_t kind) {
    if (player == nullptr || other == nullptr) return;
    if (kind >= 0 && kind <= 2) AiTeam_RaiseTeamEvent(other->team, 22);
}
