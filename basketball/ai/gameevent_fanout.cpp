#include "basketball/ai/gameevent_fanout.h"

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_feedback.h"
#include "basketball/ai/court_placement_services.h"
#include "basketball/ai/fanout_neighbour_services.h"
#include "basketball/ai/rhythm/rhythm_events.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/gameevent_fanout_services.h"
#include "basketball/ai/player_queries.h"
#include "basketball/ai/stats_module.h"
#include "basketball/ai/team_play.h"
#include "basketball/ai/tendency_game_records.h"
#include "basketball/ai/tendency_guarding.h"
#include "basketball/ai/tendency_recording.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "common/ai/ai_calltrace.h"
#include "common/director/director_events.h"
#include "common/online/gameservices.h"

namespace {

constexpr int32_t kGameEventLiveState = 10;
constexpr int32_t kGameEventJumpState = 7;
constexpr int32_t kGameEventStopDirectorEvent = 187;
constexpr int32_t kGameEventEndDirectorEvent = 150;
constexpr int32_t kGameEventEndTelemetry = 12;
constexpr int32_t kGameEventOvertimeTelemetry = 13;
constexpr int32_t kGameEventDefaultFoulLimit = 5;
constexpr uint32_t kGameEventBallFlagCleared = 0x40000u;

void GameEventNotice(const char* notice, AI_QBL_ACTOR* actor = nullptr, float value = 0.0f) {
    GameEventHooks_Notify(notice, actor, value);
}

}  // namespace

void GameEvent_OnPostContact(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* opponent) {
    GameEventNotice("Facial_CollisionExpected", actor);
    if (opponent) GameEventNotice("Facial_OpponentContact", opponent);
    GameEventNotice("CoachSatisfaction_OnContact", actor);
}

void GameEvent_OnBallReset() {
    GameEventNotice("GameEvent_LogBallReset");
    GameEventNotice("GameFlow_MarkPossessionChanged");
    GameEventNotice("Situation_OnBallReset");
    GameEventNotice("Presentation_OnBallReset");
    GameEventNotice("GameStats_OnBallReset");
    GameEventNotice("TeamAi_ClearTracking", nullptr, 0.0f);
    GameEventNotice("TeamAi_ClearTracking", nullptr, 1.0f);
}

void GameEvent_OnScoreAttempt(AI_TEAM* team, AI_QBL_ACTOR* player) {
    (void)team;
    GameEventNotice("TeamStats_OnScoreAttempt", player);
    GameEventNotice("Rhythm_OnScoreAttempt", player);
    GameEventNotice("Presentation_OnScoreAttempt", player, 1.0f);
    GameEventNotice("AiWorld_FlushPendingEvents");
    TendencyRec_CatchContext(player);
    GameEventNotice("Practice_OnScoreAttempt", player);
}

void GameEvent_OnShotStart(AI_QBL_ACTOR* player, int32_t kind) {
    GameEventNotice("PlayerStats_OnShotStart", player);
    GameEventNotice("Coaching_OnShotStart", player, static_cast<float>(kind));
    GameEventNotice("Facial_Shot", player);
    GameEventNotice("AiWorld_FlushPendingEvents");
    GameEventNotice("Stats_OnShotStart", player);
    GameEventNotice("Ball_SetTrackedBall", player);
}

void GameEvent_OnBasket(AI_QBL_ACTOR* player, int32_t data) {
    GameEventNotice("GameStats_CurrentPointsValue", player);
    GameEventNotice("GameFlow_SetLastScorer", player);
    GameEventNotice("GameStats_OnScorer", player);
    GameEventNotice("Coaching_OnScore", player);
    GameEventNotice("Career_OnBasketClock", player);
    GameEventNotice("Practice_OnScore", player);
    GameEventNotice("GameStats_OnScore", player, static_cast<float>(data));
    GameEventNotice("TeamStats_OnScore", player, 0.0f);
    GameEventNotice("TeamStats_OnScore", player, 1.0f);
    GameEventNotice("Presentation_OnBasket", player);
    Rhythm_OnClutchBasket(player ? player->AsPlayer() : nullptr, data);
    if (player && player->team == AI_GetTeam(0)) {
        GameEventNotice("Bhv_Notify", player, 3.0f);
        GameEventNotice("Bhv_Notify", player, 3.0f);
    }
    GameEventNotice("ScoreBug_OnBasket", player);
    GameEventNotice("Facial_OnBasket", player);
}

void GameEvent_ClearBallFlags() {
    if (AI_BALL* ball = AI_GetGameBall()) ball->flags &= ~kGameEventBallFlagCleared;
    GameEventNotice("Mvs_ClearMotionFlagBit37");
}

int32_t GameEvent_OnShotRelease(AI_QBL_ACTOR* player, int32_t kind) {
    GameEventNotice("GameStats_OnShotRelease", player);
    if (kind) GameEventNotice("Presentation_OnShotRelease", player, static_cast<float>(kind));
    if (Situation_IsRunning()) GameEventNotice("Situation_OnShotRelease", player);
    GameEventNotice("Teaser_OnShot", player);
    return 0;
}

void GameEvent_OnBlockAttempt(AI_QBL_ACTOR* player) {
    GameEventNotice("Presentation_OnBlockAttempt", player);
    GameEventNotice("Facial_Block", player);
    GameEventNotice("GameStats_OnBlockAttempt", player);
}

int32_t GameEvent_FoulCategory(int32_t foul_type) {
    switch (foul_type) {
        case 2:
            return 3;
        case 5:
            return 1;
        case 6:
            return 2;
        case 18:
        case 19:
            return 4;
        default:
            return 0;
    }
}

void GameEvent_OnFoul(AI_QBL_ACTOR* fouler, AI_QBL_ACTOR* fouled, int32_t foul_type, int32_t flag) {
    GameEventNotice("Story_OnFoul", fouler, static_cast<float>(foul_type));
    GameEventNotice("AiWorld_OnFoul", fouler);
    GameEventNotice("TeamStats_OnFoul", fouler);
    GameEventNotice("Situation_OnFoul", fouler);
    GameEventNotice("Career_CheckFoul", fouler);
    GameEventNotice("Coaching_OnFoul", fouler);
    const int32_t category = GameEvent_FoulCategory(foul_type);
    GameEventNotice("TeamAi_OnFoulCategory", fouler, static_cast<float>(category));
    GameEventNotice("TeamStats_OnFoulType", fouler, static_cast<float>(foul_type + 100 * flag));
    TendencyRec_CountFoul(fouler, fouled, category);
    if (fouler && Bhv_IsUserDriven(fouler)) GameEventNotice("GameFlow_SetTeamFoulFlag", fouler, static_cast<float>(foul_type));
    GameEventNotice("Practice_OnFoul", fouler);
    Rhythm_OnFoul(fouler ? fouler->AsPlayer() : nullptr, fouled ? fouled->AsPlayer() : nullptr);
    GameEventNotice("Bhv_Notify", fouler, 12.0f);
    GameEventNotice("Bhv_Notify", fouled, 15.0f);
    GameEventNotice("CoachSatisfaction_OnFoul", fouler);
    GameEventNotice("Career_OnFoul", fouler);
    GameEventNotice("StoryIngame_OnFoul", fouler);
}

void GameEvent_OnSteal(AI_QBL_ACTOR* stealer, AI_QBL_ACTOR* victim, int32_t play) {
    GameEventNotice("GameEvent_LogSteal", stealer, static_cast<float>(play));
    GameEventNotice("TendencyRec_CountSteal", stealer, static_cast<float>(play));
    GameEventNotice("GameStats_OnSteal", stealer);
    GameEventNotice("Bhv_Notify", victim, 0.0f);
    GameEventNotice("CoachSatisfaction_OnSteal", stealer);
    if (victim && victim->behaviour_data) GameEventNotice("Bhv_ClearStackFlag", victim, 16.0f);
    GameEventNotice("Coaching_OnSteal", stealer);
}

void GameEvent_OnDunkOrLayupEnd(AI_QBL_ACTOR* player) {
    GameEventNotice("Bhv_Notify", player, 0.0f);
    GameEventNotice("GameStats_OnDunkOrLayupEnd", player);
}

void GameEvent_OnViolation20(AI_QBL_ACTOR* player) {
    GameEventNotice("GameStats_OnViolation", player, 20.0f);
    GameEventNotice("AiWorld_OnViolation", player, 20.0f);
    GameEventNotice("Practice_OnViolation", player, 20.0f);
}

void GameEvent_OnTechnical(AI_QBL_ACTOR* player, AI_QBL_ACTOR* other) {
    GameEventNotice("GameEvent_LogTechnical", player);
    if (player && Bhv_IsUserDriven(player)) GameEventNotice("Actor_ReleaseBallHold", player);
    GameEventNotice("TeamAi_OnTechnical", player);
    GameEventNotice("History_ShiftLastEvent", player, 7.0f);
    GameEventNotice("GameStats_OnTechnical", player, 1.0f);
    GameEventNotice("GameStats_OnTechnical", player, 3.0f);
    GameEvent_OnFoul(player, other, 7, 0);
    GameEventNotice("Presentation_RaiseEvent", player, 29.0f);
}

void GameEvent_OnGameStopped(AI_QBL_ACTOR* player) {
    // The stop's own mark: lockstep peers compare their traces.
    AiTrace_Record("GameEvent_OnGameStopped");
    GameEventNotice("AiWorld_FlushStop", player);
    GameEventNotice("GameFlow_ClearStopFlag");
    TeamPlay_ChooseInboundEntry(player ? player->AsPlayer() : nullptr);
    GameEventNotice("Bhv_ResetKeepInRectangle");
    Director_TriggerEvent(kGameEventStopDirectorEvent);
}

void GameEvent_OnCatch(AI_QBL_ACTOR* player) {
    AI_PLAYER* catcher = player ? player->AsPlayer() : nullptr;
    if (!catcher) return;
    AI_BALL* ball = AI_GetGameBall();
    if (ball && ball->holder == player && GameType_GetGameState() == kGameEventLiveState) {
        GameEventNotice("GameFlow_NoteCatchDirection", player);
        if (GAME_FLOW_STATE* flow = GameFlow_GetState()) flow->last_passer = nullptr;
    }
    if (catcher->IsActive() && catcher->team && catcher->team == GameFlow_GetState()->offense) {
        Stats_CountShotStart(catcher);
        if (AI_BALL* carried = player->GetBall()) carried->last_player = player;
    }
}

int32_t GameEvent_PeriodTelemetryEvent(int32_t period) {
    return period >= 1 && period <= 4 ? 4 + period : kGameEventOvertimeTelemetry;
}

void GameEvent_OnPeriodStart(int32_t period) {
    GameEventNotice("GameEvent_LogPeriodStart", nullptr, static_cast<float>(period));
    Telemetry_LogSessionEvent(GameEvent_PeriodTelemetryEvent(period));
    GameEventNotice("AiWorld_OnPeriodStart", nullptr, static_cast<float>(period));
    GameEventNotice("GameFlow_NotePeriodDirection", nullptr, static_cast<float>(period));
    if (GAME_FLOW_STATE* flow = GameFlow_GetState()) flow->last_passer = nullptr;
    Con_ResetAllControllers();
    GameEventNotice("Practice_OnPeriodStart");
    GameEventNotice("Presentation_OnPeriodStart");
    GameEventNotice("Situation_OnPeriodStart");
    GameEventNotice("Director_ResetVariable", nullptr, 127.0f);
    GameEventNotice("Director_ResetVariable", nullptr, 36.0f);
    Stats_Clear();
    GameEventNotice("Practice_RecordPeriod");
    GameEventNotice("Badge_OnPeriodStart");
    Rhythm_OnGameStart(period);
    GameEventNotice("CoachSatisfaction_OnPeriodStart");
    GameEventNotice("ScoreBug_OnPeriodStart", nullptr, static_cast<float>(period));
}

int32_t GameEvent_OnGameEnd(int32_t result) {
    GameEventNotice("GameEvent_LogGameEnd", nullptr, static_cast<float>(result));
    GameEventNotice("Practice_OnGameEnd");
    GameEventNotice("Telemetry_OnGameEnd");
    GameEventNotice("Online_OnGameEnd");
    GameEventNotice("GameStats_OnGameEnd");
    Highlight_SuspendCapture(2);
    TendencyRec_CountDownGameCounters();
    if (!Situation_IsRunning()) GameEventNotice("Situation_End");
    GameEventNotice("Teaser_OnGameEnd");
    Director_TriggerEvent(kGameEventEndDirectorEvent);
    GameEventNotice("AiWorld_SetEndFlag");
    GameEventNotice("Career_CheckGameEnd");
    GameEventNotice("CoachSatisfaction_OnGameEnd");
    Telemetry_LogSessionEvent(kGameEventEndTelemetry);
    if (!Situation_IsRunning()) {
        GameEventNotice("Career_OnGameEnd", nullptr, 1.0f);
        GameEventNotice("Career_SaveHook");
    }
    GameEventNotice("StoryIngame_OnGameEnd");
    return 0;
}

void GameEvent_OnFreeThrowSet(AI_QBL_ACTOR* player) {
    GameEventNotice("Presentation_OnFreeThrowSet", player);
    GameEventNotice("Commentary_OnFreeThrowSet", player);
    if (player && player->team == AI_GetTeam(0)) GameEventNotice("Bhv_Notify", player, 4.0f);
    GameEventNotice("Teaser_OnFreeThrowSet", player);
}

void GameEvent_OnStealStart(AI_QBL_ACTOR* player) {
    GameEventNotice("AiWorld_OnStealStart", player);
    GameEventNotice("GameStats_OnStealStart", player);
    GameEventNotice("Facial_Steal", player);
    GameEventNotice("CoachSatisfaction_OnStealStart", player);
    GameEventNotice("Badge_OnStealStart", player);
}

void GameEvent_OnReboundStart(AI_QBL_ACTOR* player) {
    GameEventNotice("Facial_Rebound", player);
    // Pair index 0: the rebound start (the catch record counts index 1).
    if (AI_PLAYER* rebounder = player ? player->AsPlayer() : nullptr) TendencyRec_ForwardPairEvent(rebounder, 0);
    GameEventNotice("CoachSatisfaction_OnRebound", player);
}

void GameEvent_OnPlayerMotionCue(AI_QBL_ACTOR* player) {
    GameEventNotice("Facial_Cue", player);
    GameEventNotice("CoachSatisfaction_OnCue", player);
}

void GameEvent_OnDeadBall(AI_QBL_ACTOR* player) {
    GameEventNotice("GameStats_OnDeadBall", player);
    if (GameType_GetGameState() == kGameEventJumpState) GameEventNotice("GameFlow_OnDeadBallState", player, 1.0f);
    GameEventNotice("BallHistory_OnDeadBall", player);
    GameEventNotice("Commentary_OnDeadBall", player);
    GameEventNotice("GameType_OnDeadBall", player);
}

void GameEvent_OnPlayCalled(AI_TEAM* team) {
    GameEventNotice("GameEvent_LogPlayCalled", nullptr, team == AI_GetTeam(0) ? 0.0f : 1.0f);
    GameEventNotice("Presentation_OnPlayCalled", nullptr, team == AI_GetTeam(0) ? 0.0f : 1.0f);
}

void GameEvent_RefreshPlayDisplay(AI_TEAM* team) {
    if (GameType_GetGameState() != kGameEventLiveState) return;
    GameEventNotice("Bhv_ShowPlayDisplay", nullptr, team == GameFlow_GetState()->offense ? 0.0f : 1.0f);
}

void GameEvent_OnExit() {
    GameEventNotice("Camera_Reset");
    GameEventNotice("Audio_Reset");
    GameEventNotice("AiWorld_Flush");
    Con_ResetAllControllers();
    GameEventNotice("AiWorld_Reset");
    GameEventNotice("Arena_Reset");
}

void GameEvent_OnSuspend() {
    GameEventNotice("Camera_Reset");
    GameEventNotice("Audio_Reset");
    GameEventNotice("Audio_Pause");
    GameEventNotice("AiWorld_Flush");
    Con_ResetAllControllers();
    GameEventNotice("AiWorld_Reset");
    GameEventNotice("Arena_Reset");
}

void GameEvent_SendCoachMessage(int32_t id, float value, int32_t extra, int32_t flag, AI_QBL_ACTOR* coach) {
    // The overlay shows the message by its id; the value and the extra word
    // ride along to it.
    (void)value, (void)extra;
    if (!flag) return;
    GameEventNotice("Overlay_CoachMessage", coach, static_cast<float>(id));
}

void GameEvent_SendCoachPrompt(int32_t id, int32_t flag, AI_QBL_ACTOR* coach) {
    if (!flag) return;
    GameEventNotice("Overlay_CoachPrompt", coach, static_cast<float>(id));
}

int32_t GameEvent_TransitionCoachReaction(bool has_offense, float push, int32_t period, int32_t play_type) {
    if (!has_offense) return 7;
    if (period >= 4) {
        if (play_type == 2 || play_type == 3) return 7;
        if (play_type == 7) return 11;
    }
    return push >= 0.5f ? 11 : 7;
}

void GameEvent_OnTransitionStart() {
    GameEventNotice("GameStats_OnTransitionStart");
    AI_TEAM* offense = GameFlow_GetState()->offense;
    if (offense && offense == AI_GetTeam(0)) GameEventNotice("Bhv_Notify", nullptr, 5.0f);
    const int32_t kind = GameEvent_TransitionCoachReaction(offense != nullptr, TeamAi_GetPushValue(offense),
                                                           GameFlow_GetState()->current_period,
                                                           TeamAi_GetPlayType(offense));
    GameEventNotice("Coach_RequestReaction", nullptr, static_cast<float>(kind));
    GameEventNotice("Coach_RequestReaction", nullptr, 6.0f);
}

void GameEvent_EndMultiActorScenes() { GameEventNotice("Mvs_EndMultiActorScenes"); }

void GameEvent_OnPlayStop(int32_t flag) {
    GameEvent_EndMultiActorScenes();
    GameEventNotice(flag ? "AiTeam_MarkActorsStopped" : "Arena_Reset", nullptr, static_cast<float>(flag));
}

void GameEvent_Forward(AI_QBL_ACTOR* player) { GameEventNotice("Facial_Forward", player); }

int32_t GameEvent_FoulLimit(int32_t foul_out_rule) {
    return foul_out_rule >= 1 && foul_out_rule <= 6 ? foul_out_rule : kGameEventDefaultFoulLimit;
}

bool Player_HasFoulsLeft(AI_QBL_ACTOR* player) {
    const int32_t limit = GameEvent_FoulLimit(GameRules_GetFoulOutLimit());
    const PLAYERDATA* data = player ? AI_GetActorPlayerData(player) : nullptr;
    if (!data) return limit > 0;
    return Player_GetFouls(data) < limit;
}
