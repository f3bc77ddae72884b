#include "basketball/ai/teamai_fanouts.h"

#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_gameevents.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/bench_reactions.h"
#include "basketball/ai/bhv_boxout.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_rebound.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/fanout_neighbour_services.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/game_reactions.h"
#include "basketball/ai/gameflow_restart_services.h"
#include "basketball/ai/hur_shooting.h"
#include "basketball/ai/mvs_scoring_state.h"
#include "basketball/ai/stats_module.h"
#include "basketball/ai/subs_services.h"
#include "basketball/ai/teamai_fanout_services.h"
#include "basketball/ai/teamai_states.h"
#include "basketball/ai/teamai_utility.h"
#include "basketball/ai/teamai_setplay.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "common/ai/ai_calltrace.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

TEAMAI_SHOT_SHARED g_fanout_shared;

constexpr int32_t kFanoutLiveState = 10;
constexpr int32_t kFanoutInboundState = 8;
constexpr int32_t kFanoutQuietState = 2;
constexpr int32_t kFanoutShotState15 = 15;
constexpr int32_t kFanoutHalfCourtRule = 5;
constexpr int32_t kFanoutPracticeMode = 4;
constexpr int32_t kFanoutShotEvent = 13;
constexpr int32_t kFanoutPossessionPresentationEvent = 36;
constexpr int32_t kFanoutBenchShotEvent = 24;
constexpr uint8_t kFanoutBallEndFlag = 0x40;
constexpr uint32_t kFanoutBallCareerFlag = 0x20;
constexpr uint32_t kFanoutBallFreeThrowFlag = 0x40;
constexpr float kFanoutFreeThrowFollowUpDelay = 1.5f;
constexpr float kFanoutTipOffValue = 0.2f;

bool FanoutIsComputerControlled(const AI_QBL_ACTOR* actor) {
    return !actor || !actor->controller || actor->controller->slot < 0;
}

// Practice mode 4 outside its sub-states 2 and 3 keeps the game's shot
// bookkeeping out of the way.
bool FanoutIsLoosePractice() {
    if (GameMode_GetSetupMode() != kFanoutPracticeMode) return false;
    const uint32_t sub_mode = GameMode_GetSubMode();
    return sub_mode != 2 && sub_mode != 3;
}

// A free throw's release: the ball goes live again when a kind-3 sequence
// has shots left or the last shot is away (unless the kind is 6).
void FanoutFreeThrowRelease(AI_BALL* ball, GAME_FLOW_STATE* flow) {
    if (ball) ball->flags &= ~kFanoutBallFreeThrowFlag;
    flow->free_throw_timeout = 0;
    g_fanout_shared.free_throw_follow_up = 1;
    g_fanout_shared.free_throw_follow_up_delay = kFanoutFreeThrowFollowUpDelay;
    const int32_t remaining = FreeThrow_GetRemaining();
    const int32_t kind = GameFlow_GetFreeThrowKind();
    if (remaining >= 2) {
        if (kind == 3) GameReaction_OnPlayLive();
        return;
    }
    if (kind == 6) return;
    flow->free_throw_flag = 0;
    GameReaction_OnPlayLive();
}

// A field goal's release: the team's shot note, the possession ends with
// it and the shot clock stops until the result is known.
void FanoutFieldGoalRelease(AI_QBL_ACTOR* shooter, GAME_FLOW_STATE* flow) {
    TeamAi_NoteShot(shooter->team);
    g_fanout_shared.shot_clock_reset_word = 1.0f;
    g_fanout_shared.possession_ending = 1;
    AiTrace_Record("ShotRelease_Note");
    AiClock_Pause(&flow->shot_clock);
    if (GameMode_GetSetupMode() == kFanoutPracticeMode && GameMode_GetSubMode() == 4) Practice_OnShot(shooter);
}

class SHOT_RELEASE_STEP_SUBSCRIBER final : public AI_SHOT_EVENT_SUBSCRIBER {
public:
    void ShotReleased(const void* shot) override {
        ShotRelease_RunStep(static_cast<AI_QBL_ACTOR*>(const_cast<void*>(shot)));
    }
};
SHOT_RELEASE_STEP_SUBSCRIBER g_shot_release_step;

}  // namespace

TEAMAI_SHOT_SHARED* TeamAi_GetShotShared() { return &g_fanout_shared; }
void TeamAi_ResetShotShared() { g_fanout_shared = TEAMAI_SHOT_SHARED{}; }

void AiBall_OnShotReleased(AI_BALL* ball, AI_QBL_ACTOR* shooter, float make_probability, uint64_t shot_kind,
                           float release_value, AI_QBL_ACTOR* contester, float contest_sum, AI_QBL_ACTOR* blocker) {
    if (!shooter) return;
    GAME_FLOW_STATE* flow = GameFlow_GetState();
    AI_PLAYER* shooter_player = shooter->AsPlayer();
    const bool has_shot_record = Mvs_GetShotRecord(shooter) != nullptr && shooter_player;
    const float weighted = has_shot_record ? Hur_GetContestReleaseWeight(shooter_player) * release_value +
                                                 Hur_GetContestSumWeight(shooter_player) * contest_sum
                                           : contest_sum;
    ShotRelease_SubscribeWorld();
    if (AI_WORLD_FULL* world = AI_GetGameWorld()) AI_RaiseShotReleased(world->GetShotEventManager(), shooter);
    const uint32_t ball_flags = ball ? ball->flags : 0u;
    const uint8_t shot_byte = ball ? ball->shot_flags : 0;
    if (ball) ball->shooter = shooter;
    if (ball && ball == AI_GetGameBall()) {
        g_fanout_shared.last_shooter = shooter;
        if (flow) flow->pending_shooter = shooter;
        g_fanout_shared.shot_time = Bhv_GetGameTime();
    }
    const bool free_throw = flow && flow->free_throw_flag;
    if (GameType_GetRuleFlag(kFanoutHalfCourtRule) && GameType_VetoesShot() && !free_throw) {
        GameFlow_OnUnclearedShot(shooter);
        return;
    }
    if (Situation_IsRunning()) Situation_OnShotReleased(shooter, ball, make_probability, weighted);
    CoachPlay_OnShotStep(ball, shooter, make_probability);
    if (GameType_TakesShot()) {
        const float reaction = GameReaction_OnShotReleased(shooter);
        Presentation_SetShotSubject(shooter);
        Ball_StartShotFlight(ball, shooter, make_probability, reaction, weighted, shot_kind);
        return;
    }
    if (GameType_GetGameState() == kFanoutShotState15) GameType_OnState15Shot(shooter);
    float reaction = 0.0f;
    if (!FanoutIsLoosePractice()) {
        // Recorded so that the order of the release's steps stays checkable.
        AiTrace_Record("ShotRelease_BreakOffPlay");
        TeamAi_BreakOffTeamPlay(shooter->team);
        GameEvent_Raise(kFanoutShotEvent);
        reaction = GameReaction_OnShotReleased(shooter);
        if (flow && free_throw) {
            FanoutFreeThrowRelease(ball, flow);
        } else if (flow) {
            FanoutFieldGoalRelease(shooter, flow);
        }
    }
    SpecialEvent_OnShot(shooter);
    if (ball_flags & kFanoutBallCareerFlag) {
        Presentation_SetShotSubject(shooter);
        Career_OnShotSubject(shooter);
    }
    Con_OnShotReleased(shooter);
    TeammateGrade_OnShotReleased(ball, shooter, make_probability, release_value, contester, contest_sum);
    CoachSatisfaction_OnShot(shooter, make_probability, AI_GetDistanceToBasket(shooter), contest_sum, blocker);
    Badge_OnShotReleased(shooter);
    if (shot_byte & kFanoutBallEndFlag) g_fanout_shared.possession_state = 5;
    Crowd_OnShotReleased(shooter, 1);
    Ball_StartShotFlight(ball, shooter, make_probability, reaction, weighted, shot_kind);
    Crowd_OnShotReleased(shooter, 2);
    const bool free_throw_now = flow && flow->free_throw_flag;
    if ((FanoutIsComputerControlled(shooter) || (shot_kind & 0xffffffffu) == 0) && !free_throw_now)
        Presentation_IndicateShotOutcome(shooter);
    CoachPlay_NoteShotValue(shooter);
    CareerStats_OnShot(shooter, free_throw ? 1 : 0);
    if (shot_byte & kFanoutBallEndFlag) Bench_ReactTeam(shooter->team, kFanoutBenchShotEvent, 0);
}

void TeamAi_OnPossessionChange(AI_TEAM* offense, AI_TEAM* defense) {
    // The change's log record: lockstep peers compare their traces.
    AiTrace_Record("EVT_ChangeOfPossession");
    GAME_FLOW_STATE* flow = GameFlow_GetState();
    if (flow) flow->last_passer = nullptr;
    g_fanout_shared.possession_start_time = Bhv_GetGameTime();
    AiHooks_OnPossessionReset();
    Bhv_RefreshPossessionFlags(offense);
    GameFlowManager_OnPossession(offense, defense);
    TeamAi_ClearPossessionFields(offense);
    Presentation_OnPossession(defense, offense);
    Presentation_OnPossession(defense, nullptr);
    Coaching_OnPossessionClipboard();
    TeamAi_ClearDefenceRecord(offense);
    if (GameType_GetGameState() == kFanoutLiveState && offense && defense) {
        TeamAi_LeaveState(offense);
        TeamAi_ClearDefenceRecord(defense);
        TeamAi_SetState(defense, TeamAi_GetDefenceState(defense), 0, 0);
        if (offense == AI_GetTeam(0)) Bench_RefreshBehaviours(5);
    }
    const float tip_value = GameFlow_TakeTipOffNote() ? kFanoutTipOffValue : 0.0f;
    AiTrace_Record("TeamAi_PossessionValues", tip_value, 0.0f);
    AI_UpdatePossessionSwing(offense);
    g_fanout_shared.possession_state = offense == AI_GetTeam(0) ? 2 : 3;
    if (Situation_IsRunning()) Situation_OnPossession(offense, defense);
    Tutorial_OnPossession(offense, defense);
    Presentation_RaiseEvent(kFanoutPossessionPresentationEvent);
    Career_OnPossession(offense, 0);
    Stats_CountPossession(offense);
    // Step 8: the hooks that a game not yet under way (state 2) skips.
    if (GameType_GetGameState() == kFanoutQuietState) return;
    Coach_OnPossessionPersonnel(offense);
    Rhythm_OnPossessionChange(offense);
    Accolade_OnPossession(offense, defense);
    Badge_OnPossession(offense, defense);
    CoachSatisfaction_OnPossession();
    Con_OnPossessionChange(offense);
}

void Player_OnPassReleased(AI_QBL_ACTOR* passer, AI_QBL_ACTOR* receiver, const PASS_RELEASE_RECORD* pass,
                           float catch_time, const KZVECTOR4& target, float second_time, int32_t release_kind,
                           int32_t glance_kind, int32_t lead_flag, int32_t follow_flag, int32_t extra) {
    (void)extra;
    GAME_FLOW_STATE* flow = GameFlow_GetState();
    if (flow) flow->last_passer = passer;
    HeadTrack_Glance(passer, receiver, glance_kind);
    Facial_OnPassToReceiver(receiver);
    if (release_kind == 4) {
        Facial_CatchReady(receiver);
        Bench_ReactTeam(receiver ? receiver->team : nullptr, release_kind, 0);
    }
    if (!lead_flag) TendencyRec_OnContest(receiver, 127, glance_kind);
    const int32_t game_state = GameType_GetGameState();
    if (passer && passer->AsPlayer()) {
        Stats_SetShooterUser(passer);
        if (game_state == kFanoutInboundState && GameType_GetRuleFlag(kFanoutHalfCourtRule) && passer->controller) {
            passer->controller->input.inputFlags |= 0x200u;
            passer->controller->input.stickSpeed = 0.0f;
            passer->controller->input.request = 0;
        }
    }
    const bool both_players = passer && receiver && passer->AsPlayer() && receiver->AsPlayer();
    const bool live = game_state == kFanoutLiveState ||
                      (game_state == kFanoutInboundState && flow && flow->inbound_phase == 3);
    if (both_players && live) {
        if (lead_flag) {
            Mvs_PassFollowThrough(passer, follow_flag ? 9 : 0);
            Con_OnPassLead(passer);
        } else {
            Coaching_OnPass(passer, receiver, game_state == kFanoutInboundState ? 1 : 0);
            Con_MoveUserToReceiver(passer, receiver);
        }
        Defense_OnPass(passer, receiver, pass, catch_time, target, second_time, release_kind, lead_flag);
    }
    GameFlowManager_OnPass(passer, receiver);
    CareerStats_OnPass(passer, lead_flag);
}

void TeamAi_OnGameFlowEvent(int32_t kind) {
    if (kind == 2) {
        GameReaction_OnGameEnded();
        return;
    }
    GameReaction_OnPeriodEnded(kind);
}

void TeamAi_ClearPossessionFields(AI_TEAM* team) {
    (void)team;
    g_fanout_shared.possession_ending = 0;
    g_fanout_shared.shot_clock_reset_word = 0.0f;
    AiTrace_Record("TeamAi_ClearPossessionFields");
}

void ShotRelease_SubscribeWorld() {
    AI_WORLD_FULL* world = AI_GetGameWorld();
    AI_SHOT_EVENT_MANAGER* manager = world ? world->GetShotEventManager() : nullptr;
    if (manager && !manager->HasSubscriber(&g_shot_release_step)) manager->AddSubscriber(&g_shot_release_step);
}

void ShotRelease_RunStep(AI_QBL_ACTOR* shooter) {
    if (!shooter || !shooter->team) return;
    GAME_FLOW_STATE* flow = GameFlow_GetState();
    const bool free_throw = flow && flow->free_throw_flag;
    const int32_t kind = GameFlow_GetFreeThrowKind();
    const bool more_to_come = free_throw && kind != 3 && kind != 6 && FreeThrow_GetRemaining() >= 2;
    if (more_to_come) {
        AI_ClearReboundRoles();
        return;
    }
    AI_AssignReboundRoles(shooter->team);
    if (flow) flow->pending_shot = free_throw ? flow->pending_shot : 1;
    if (GameType_GetGameState() != kFanoutLiveState) return;
    for (AI_PLAYER* mate = shooter->team->player_lists[0]; mate; mate = mate->next_teammate) AI_ApplyReboundRole(mate);
    if (AI_TEAM* other = shooter->team->opponent)
        for (AI_PLAYER* defender = other->player_lists[0]; defender; defender = defender->next_teammate)
            Bhv_PushReboundBoxOut(defender);
}
