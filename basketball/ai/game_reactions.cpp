#include "basketball/ai/game_reactions.h"

#include <initializer_list>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bench_reactions.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/con_feedback.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/flow_services.h"
#include "basketball/ai/court_placement_services.h"
#include "basketball/ai/free_throw_services.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/ai/game_reactions_services.h"
#include "basketball/ai/rhythm/rhythm_events.h"
#include "basketball/ai/gameflow_possession.h"
#include "basketball/ai/gameflow_restart.h"
#include "basketball/ai/gameflow_starts.h"
#include "basketball/ai/gameflow_starts_services.h"
#include "basketball/ai/official_calls_services.h"
#include "basketball/ai/pass_services.h"
#include "basketball/ai/teamai_states.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gameflow/gameflow_stoppages.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "basketball/arena/arena_hooks.h"
#include "common/ai/ai_calltrace.h"
#include "common/online/gameservices.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

GAME_REACTION_RECORD g_reaction_record{};

constexpr int32_t kReactionBenchCharged = 14;
constexpr int32_t kReactionBenchOther = 13;
constexpr int32_t kReactionBenchDeadBall = 9;
constexpr int32_t kReactionBenchDeadBallOther = 10;
constexpr int32_t kReactionTeamAiCallState = 6;
constexpr int32_t kReactionFacialWhistle = 44;
constexpr int32_t kReactionFacialA = 39;
constexpr int32_t kReactionFacialB = 40;
constexpr uint32_t kReactionControllerPlayLive = 8u;
constexpr uint32_t kReactionBallCallFlag = 0x20u;
constexpr uint32_t kReactionBallDeadFlag = 0x80u;
constexpr int32_t kReactionEndKindGame = 2;
constexpr int32_t kReactionBenchSecured = 7;
constexpr int32_t kReactionBenchSecuredOther = 8;
constexpr uint32_t kReactionCatchFlag = 0x10u;
constexpr uint32_t kReactionPeriodMotionFlag = 0x10u;
constexpr int32_t kReactionTossDirectorVariable = 28;
constexpr int32_t kReactionCoachShotMessage = 10;

// One row of the call table: who gets the restart, of what kind, and how
// long the whistle holds play.
struct REACTION_CALL {
    int32_t kind;
    int32_t presentation_kind;
    int32_t restart_kind;
    float delay;
    bool idle_face;
};

bool ReactionRandomBit() { return (KZRandom_Next(KZRandom_GetGlobal()) & 1u) != 0; }

AI_TEAM* ReactionOtherTeam(const AI_TEAM* team) {
    if (team == AI_GetTeam(0)) return AI_GetTeam(1);
    return team == AI_GetTeam(1) ? AI_GetTeam(0) : nullptr;
}

// The player's successor in his team's list, else the team's first player.
AI_QBL_ACTOR* ReactionNextTeammate(AI_QBL_ACTOR* player) {
    AI_PLAYER* as_player = player ? player->AsPlayer() : nullptr;
    if (!as_player) return nullptr;
    if (as_player->next_teammate) return as_player->next_teammate;
    return player->team ? player->team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr;
}

void ReactionFace(AI_QBL_ACTOR* player, bool idle_face) {
    if (idle_face) {
        Facial_RequestRandomIdleState(player);
    } else if (!Mvs_IsInShootingMove(player)) {
        Facial_RequestState(player, ReactionRandomBit() ? kReactionFacialWhistle
                                                        : (ReactionRandomBit() ? kReactionFacialA : kReactionFacialB));
    }
}

// Steps 2-12 of every call: charge, tell, restart, hold play, react.
void ReactionRunCall(AI_QBL_ACTOR* player, AI_TEAM* restart_team, const REACTION_CALL& call) {
    GAME_REACTION_RECORD& record = g_reaction_record;
    const float now = GameFlow_GetWorldNow();
    record.call_actor = player;
    record.call_time = now;
    Director_OnWhistle();
    GameEvents_ChargeCall(player, call.kind);
    Presentation_OnCall(player, call.presentation_kind);
    GameEvents_PauseForCall();
    if (restart_team) GameFlow_RestartAtInboundSpot(restart_team, call.restart_kind, 0);
    STOPPAGE_RECORD deferred{};
    deferred.first_actor = player;
    deferred.earliest_resume = now + call.delay;
    deferred.whistle_pending = 1;
    GameFlow_ScheduleRestart(&GameFlow_IsReadyToRestart, &GameFlow_RestartAfterDeadBall, &deferred);
    GameType_SetGameState(GAME_STATE_DEAD_BALL);
    ReactionFace(player, call.idle_face);
    record.restart_actors[0] = player;
    record.restart_actors[1] = ReactionNextTeammate(player);
    Bench_ReactTeam(player->team, kReactionBenchCharged, 0);
    Bench_ReactTeam(ReactionOtherTeam(player->team), kReactionBenchOther, 0);
    if (player->team && TeamAi_AcceptsCallState(player->team))
        TeamAi_SetState(player->team, kReactionTeamAiCallState, 0, 0);
}

AI_TEAM* ReactionDefense() { return GameFlow_GetState()->defense; }

bool ReactionIsLive() { return GameType_GetGameState() == GAME_STATE_LIVE; }

}  // namespace

const GAME_REACTION_RECORD* GameReaction_GetRecord() { return &g_reaction_record; }
void GameReaction_ResetRecord() { g_reaction_record = GAME_REACTION_RECORD{}; }

void GameReaction_PushFlowCode(int32_t code) {
    GAME_REACTION_RECORD& record = g_reaction_record;
    record.flow_codes[1] = record.flow_codes[0];
    record.flow_code_times[1] = record.flow_code_times[0];
    record.flow_codes[0] = code;
    record.flow_code_times[0] = GameFlow_GetWorldNow();
}

void GameReaction_CallType1(AI_QBL_ACTOR* player) {
    if (!player || !GameType_GetRuleValue(19) || !ReactionIsLive()) return;
    AiTrace_Record("GameReaction_CallType1");
    ReactionRunCall(player, ReactionDefense(), REACTION_CALL{1, 4, 1, 5.0f, true});
    Officials_ReactToCall(player, 8);
    if (player->behaviour_data) Bhv_ClearStackFlags(player->behaviour_data, 1u);
    GameReaction_PushFlowCode(10);
}

void GameReaction_CallType4(AI_QBL_ACTOR* player, uint32_t flags) {
    if (!player) return;
    if (GameType_IsScriptedSceneActive()) {
        Tutorial_OnOutOfBoundsCall(player);
        return;
    }
    if (!GameType_GetRuleValue(1) || !GameType_IsScenePermissionSet() || !ReactionIsLive()) return;
    AiTrace_Record("GameReaction_CallType4");
    GameEvents_StopTeamCover(player->team);
    AI_BALL* ball = AI_GetGameBall();
    if (player->team == GameFlow_GetState()->offense && (Mvs_IsCatching(player) || (flags & 1u)))
        if (AI_QBL_ACTOR* target = Ball_GetPassTarget(ball)) player = target;
    // An end-line spot behind the basket when the player stood at depth 0.
    const int32_t restart_kind = player->position.z != 0.0f ? 0 : 6;
    ReactionRunCall(player, ReactionOtherTeam(player->team), REACTION_CALL{4, 7, restart_kind, 5.0f, true});
    Officials_ReactToCall(player, 19);
    if (ball) ball->flags &= ~kReactionBallCallFlag;
}

void GameReaction_CallType8(AI_QBL_ACTOR* player) {
    if (!player) return;
    AiTrace_Record("GameReaction_CallType8");
    ReactionRunCall(player, ReactionDefense(), REACTION_CALL{8, 9, 2, 1.1f, false});
}

void GameReaction_CallType9(AI_QBL_ACTOR* player) {
    if (!player) return;
    AiTrace_Record("GameReaction_CallType9");
    ReactionRunCall(player, ReactionDefense(), REACTION_CALL{9, 14, 2, 1.1f, false});
}

void GameReaction_CallType12(AI_QBL_ACTOR* player, AI_BALL* ball) {
    if (!ReactionIsLive() || !GameType_GetRuleValue(28)) return;
    if (!player) {
        AI_TEAM* offense = GameFlow_GetState()->offense;
        player = offense ? offense->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr;
    }
    if (!player) return;
    AiTrace_Record("GameReaction_CallType12");
    ReactionRunCall(player, ReactionDefense(), REACTION_CALL{12, 10, 2, 1.1f, true});
    if (AI_BALL* target = ball ? ball : AI_GetGameBall()) target->flags &= ~kReactionBallCallFlag;
}

void GameReaction_OnPlayLive() {
    AiTrace_Record("GameReaction_OnPlayLive");
    if (GameFlow_GetFreeThrowSetup()->kind == FREE_THROW_KIND_SHOOTER_ONLY) return;
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor))
        if (actor->controller) actor->controller->flags &= ~kReactionControllerPlayLive;
    GameType_SetGameState(GAME_STATE_LIVE);
    if (AI_TEAM* defense = ReactionDefense()) {
        const int32_t state = TeamAi_GetState(defense);
        TeamAi_SetState(defense, state == 0 ? 1 : state, 0, 0);
    }
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor))
        if (actor->behaviour_data) Bhv_SetStackFlagOne(actor->behaviour_data, 1);
    TeamAi_RefreshDefensiveAssignments();
}

void GameReaction_OnJumpBallToss() {
    Telemetry_LogSessionEvent(3);
    Presentation_OnJumpBallToss();
    for (int32_t side = 0; side < 2; ++side)
        if (AI_TEAM* team = AI_GetTeam(side)) TeamAi_LeaveState(team);
    for (int32_t side = 0; side < 2; ++side)
        if (AI_TEAM* team = AI_GetTeam(side)) TeamAi_RefreshBallHandlerMarkers(team);
    GameReaction_PushFlowCode(0);
    Director_ResetVariable(kReactionTossDirectorVariable);
    Facial_ResetAll();
    const int32_t state = GameType_GetGameState();
    if (state != 3 && state != 4) Highlight_ResumeCapture(0);
    HeadTrack_ResetAll();
}

void GameReaction_OnPeriodStarted(AI_TEAM* team) {
    Telemetry_LogSessionEvent(4);
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor))
        if (actor->motion_data) actor->motion_data->flags &= ~kReactionPeriodMotionFlag;
    CoachSatisfaction_ForEachActor(0);
    CoachSatisfaction_ForEachActor(1);
    TeamAi_OnPeriodStarted(team);
    Presentation_OnPeriodStarted(team);
}

void GameReaction_OnBallDeadRestart() {
    GameReaction_PushFlowCode(0);
    Presentation_ReleaseHold();
    for (int32_t side = 0; side < 2; ++side)
        if (AI_TEAM* team = AI_GetTeam(side)) TeamAi_ProcessSubstitutionRequests(team);
    GameFlow_RestartForBallPosition();
}

void GameReaction_OnBallCaught(AI_QBL_ACTOR* player, const void* data) {
    GAME_REACTION_RECORD& record = g_reaction_record;
    record.call_actor = nullptr;
    record.call_time = GameFlow_GetWorldNow();
    Ball_ClearStoppage();
    Coach_OnBallCaught(player);
    if (player) TeamAi_RestartDefenceMode(ReactionOtherTeam(player->team));
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor)) {
        if (actor->controller) actor->controller->flags &= ~kReactionCatchFlag;
        if (actor->motion_data) actor->motion_data->flags &= ~kReactionCatchFlag;
    }
    Director_OnBallCaught(player, data);
}

void GameReaction_OnBallSecured(AI_QBL_ACTOR* player) {
    if (!player) return;
    Situation_OnTrainingEvent(10, player);
    Bench_ReactTeam(player->team, kReactionBenchSecured, 0);
    Bench_ReactTeam(ReactionOtherTeam(player->team), kReactionBenchSecuredOther, 0);
    Stats_OnBallSecured(player);
}

bool GameReaction_OnShotReleased(AI_QBL_ACTOR* shooter) {
    AiTrace_Record("GameReaction_OnShotReleased", static_cast<float>(shooter ? shooter->actor_id : -1));
    const GAME_FLOW_STATE& flow = *GameFlow_GetState();
    const FREE_THROW_SETUP* free_throws = GameFlow_GetFreeThrowSetup();
    // A free throw with more to come: only the coaching hears of it.
    if (flow.free_throw_flag && free_throws->count > 1 && free_throws->kind != 3 && free_throws->kind != 6) {
        Coach_ClearShotAssist();
        if (!ReactionIsLive())
            for (int32_t step : {12, 13, 5, 6, 7, 8, 10, 11, 9}) CoachSatisfaction_ForEachActor(step);
    } else if (shooter) {
        TeamAi_OnOwnShot(shooter->team, shooter);
        TeamAi_OnDefenceShotReaction(shooter);
    }
    if (shooter) Coach_PostMessage(shooter, kReactionCoachShotMessage);
    return flow.offense && TeamAi_GetKindWord(flow.offense) == 1;
}

void GameReaction_OnGameStateChanged(int32_t new_state, int32_t old_state) {
    if (old_state == GAME_STATE_NEW_POSSESSION) GameFlow_ResetActorsAfterRestart();
    if (old_state == GAME_STATE_LIVE) TeamAi_MarkAllPlayersDirty();
    Presentation_OnGameStateChanged(new_state, old_state);
}

void GameReaction_MarkBallDead(AI_BALL* ball, AI_QBL_ACTOR* player, const KZVECTOR4& point, int32_t value) {
    if (!ball) return;
    SpecialEvents_OnBallDead(player);
    const bool already_dead = (ball->flags & kReactionBallDeadFlag) != 0;
    ball->flags |= kReactionBallDeadFlag;
    ball->relocation_deadline = 3.4028235e38f;
    if (already_dead || !ReactionIsLive()) return;
    GAME_REACTION_RECORD& record = g_reaction_record;
    record.dead_ball_player = player;
    record.dead_ball_toucher = ball->last_player;
    record.dead_ball_point = point;
    record.dead_ball_value = value;
    record.dead_ball_set = 1;
    GameFlow_GetState()->stoppage = 1;
    if (player) {
        Bench_ReactTeam(player->team, kReactionBenchDeadBall, 0);
        Bench_ReactTeam(ReactionOtherTeam(player->team), kReactionBenchDeadBallOther, 0);
    }
}

void GameReaction_OnPeriodEnded(int32_t end_kind) {
    AiTrace_Record("GameReaction_OnPeriodEnded", static_cast<float>(end_kind));
    int32_t session_event = 13;
    if (end_kind == 1) session_event = 9;
    else if (end_kind == 3) session_event = 11;
    else if (end_kind == 4) session_event = 12;
    Telemetry_LogSessionEvent(session_event);
    GameReaction_NotifyPeriodEndParties(end_kind);
    // The short ends (kinds 1 and 3) leave the coaching satisfaction alone.
    if (end_kind != 1 && end_kind != 3) CoachSatisfaction_OnPeriodEnd(end_kind);
    Rhythm_SendEventToBothTeams(57);
    OnlineRules_OnGameEvent(5);
}

void GameReaction_OnGameEnded() {
    AiTrace_Record("GameReaction_OnGameEnded");
    Telemetry_LogSessionEvent(10);
    Con_ResetAllControllers();
    for (int32_t side = 0; side < 2; ++side)
        if (AI_TEAM* team = AI_GetTeam(side)) TeamAi_LeaveState(team);
    GameReaction_NotifyGameEndParties();
    Rhythm_SendEventToBothTeams(22);
}

void GameReaction_OnFlowEnded(int32_t end_kind) {
    if (end_kind == kReactionEndKindGame) GameReaction_OnGameEnded();
    else GameReaction_OnPeriodEnded(end_kind);
}
