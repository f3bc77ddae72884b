#include "basketball/ai/flow_services.h"
#include "basketball/ai/bhv_freethrow.h"

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/specialevents/courtgeometry.h"

#include "basketball/ai/ai_ball.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gameflow/gameflow_stoppages.h"
#include "basketball/gameflow/gameflow_rules.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "common/ai/ai_calltrace.h"

namespace {
bool g_FlowSkipPressed = false;
bool g_FlowStoppageReaction = false;
}  // namespace

bool AI_IsSkipPressed(bool consume) {
    const bool pressed = g_FlowSkipPressed;
    if (consume) g_FlowSkipPressed = false;
    return pressed;
}
void AI_SetSkipPressed(bool pressed) { g_FlowSkipPressed = pressed; }

bool Bhv_IsStoppageReactionActive() { return g_FlowStoppageReaction; }
void Bhv_SetStoppageReactionActive(bool active) { g_FlowStoppageReaction = active; }
void Bhv_StopPlay(int32_t start_whistle_reaction) {
    AiTrace_Record("Bhv_StopPlay", static_cast<float>(start_whistle_reaction));
}
void Bhv_StartWhistleReaction(int32_t kind) { AiTrace_Record("Bhv_StartWhistleReaction", static_cast<float>(kind)); }
void AI_SetAllActorsPhase(int32_t phase) {
    AiTrace_Record("AI_SetAllActorsPhase", static_cast<float>(phase));
    AI_StoreActorsPhase(phase);
}
void Bhv_ResetJumpCounter() { AiTrace_Record("Bhv_ResetJumpCounter"); }
void Behaviours_ArmPendingRestart(int32_t a, int32_t b) {
    AiTrace_Record("Behaviours_ArmPendingRestart", static_cast<float>(a), static_cast<float>(b));
}
void Behaviours_ApplyPendingRestart() { AiTrace_Record("Behaviours_ApplyPendingRestart"); }
void Bhv_OnInboundStaged(int32_t value) { AiTrace_Record("Bhv_OnInboundStaged", static_cast<float>(value)); }
void Bhv_OnShotClockReset() { AiTrace_Record("Bhv_OnShotClockReset"); }
void Bhv_ResetForPeriod(int32_t period) { AiTrace_Record("Bhv_ResetForPeriod", static_cast<float>(period)); }
void Ball_RunRestart(int32_t argument) { AiTrace_Record("Ball_RunRestart", static_cast<float>(argument)); }
void Ball_RunLivePlayRestart(int32_t argument) {
    AiTrace_Record("Ball_RunLivePlayRestart", static_cast<float>(argument));
}

bool Mvs_IsInPumpFakeState(const AI_QBL_ACTOR* /*actor*/) { return false; }
void Mvs_StartJumpBallStates() { AiTrace_Record("Mvs_StartJumpBallStates"); }

void Referee_Signal(int32_t signal) { AiTrace_Record("Referee_Signal", static_cast<float>(signal)); }
int32_t Referee_GetCurrentSignal() { return 0; }
void Announcer_TellRestart() { AiTrace_Record("Announcer_TellRestart"); }

bool Presentation_IsHeld() { return false; }
bool PresentationFlow_IsBusy() { return false; }
bool ScoreOverlay_IsSlotBusy(int32_t /*slot*/) { return false; }
bool Ambient_IsHoldTokenActive() { return false; }
bool Ambient_IsWithinThreeSeconds() { return false; }

void GameFlow_RestartAfterDeadBall() {
    AiTrace_Record("GameFlow_RestartAfterDeadBall");
    GameFlow_CancelStoppage();
    const RESTART_RECORD& restart = GameFlow_GetState()->restart;
    GameType_SetGameState(restart.kind != 0 && restart.count > 0 ? GAME_STATE_FREE_THROWS : GAME_STATE_NEW_POSSESSION);
}

void GameFlow_ComputeRestartSpot(KZVECTOR4* out, int32_t spot_kind, AI_TEAM* /*team*/, int32_t /*flags*/) {
    AiTrace_Record("GameFlow_ComputeRestartSpot", static_cast<float>(spot_kind));
    const AI_BALL* ball = AI_GetGameBall();
    *out = ball ? ball->body.position : KZVECTOR4{0, 0, 0, 1};
    out->y = 0.0f;
    out->w = 1.0f;
}

void GameFlow_StartCentreJumpBall() {
    AiTrace_Record("GameFlow_StartCentreJumpBall");
    GameType_SetGameState(GAME_STATE_JUMP_BALL);
}

void GameFlow_CompleteInbound(AI_QBL_ACTOR* /*receiver*/, AI_QBL_ACTOR* /*inbounder*/) {
    AiTrace_Record("GameFlow_CompleteInbound");
    GameType_SetGameState(GAME_STATE_LIVE);
}

void TeamAi_OnPossessionGained(AI_TEAM* /*team*/, AI_TEAM* /*other*/) { AiTrace_Record("TeamAi_OnPossessionGained"); }
void TeamAi_ResetForPeriod(AI_TEAM* /*team*/, int32_t period) {
    AiTrace_Record("TeamAi_ResetForPeriod", static_cast<float>(period));
}
bool TeamAi_IsTimeoutRequested(const AI_TEAM* /*team*/) { return false; }
// Until the team AI rates spots: beyond the arc's distance from the basket
// the player's team attacks.
bool TeamAi_IsThreePointSpot(const AI_QBL_ACTOR* player) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    return player && court && AI_GetDistanceToBasket(player) >= court->ThreePointDistance;
}
float GameRules_GetTeamSliderValue(const AI_TEAM* /*team*/, int32_t /*slider*/) { return 0.5f; }

void TeamAi_ResetInboundChoice() { AiTrace_Record("TeamAi_ResetInboundChoice"); }
void Officials_StartStanding(AI_QBL_ACTOR* /*official*/) { AiTrace_Record("Officials_StartStanding"); }

void Overlays_StopFromPriority(int32_t priority) {
    AiTrace_Record("Overlays_StopFromPriority", static_cast<float>(priority));
}
void Commentary_ReleasePeriodBreak() { AiTrace_Record("Commentary_ReleasePeriodBreak"); }
void Presentation_SetStoppageFlag(int32_t raised) {
    AiTrace_Record("Presentation_SetStoppageFlag", static_cast<float>(raised));
}
void Bhv_StopPlayersMovement() { AiTrace_Record("Bhv_StopPlayersMovement"); }

void GameEvents_OnMadeShot(AI_QBL_ACTOR* /*shooter*/, bool three_point) {
    AiTrace_Record("GameEvents_OnMadeShot", three_point ? 3.0f : 2.0f);
}
void GameEvents_RunDeferredAction(void* /*request*/, int32_t value) {
    AiTrace_Record("GameEvents_RunDeferredAction", static_cast<float>(value));
}

void AiHooks_OnFreeThrowsSet(AI_QBL_ACTOR* /*shooter*/, int32_t count) {
    AiTrace_Record("AiHooks_OnFreeThrowsSet", static_cast<float>(count));
}
void AiHooks_OnShotClockReset() { AiTrace_Record("AiHooks_OnShotClockReset"); }


void Bhv_GiveTipBehaviour(AI_QBL_ACTOR* /*actor*/, int32_t is_jumper) {
    AiTrace_Record(is_jumper ? "BHV_TIPBALL" : "BHV_WATCHTIPBALL");
}
void Bhv_SetTipOffWord(int32_t value) { AiTrace_Record("Bhv_SetTipOffWord", static_cast<float>(value)); }

namespace {
bool g_FlowParkOverlaysBlocking = false;
}  // namespace

void BlacktopOverlay_Show() { AiTrace_Record("BlacktopOverlay_Show"); }
void BlacktopOverlay_Hide() { AiTrace_Record("BlacktopOverlay_Hide"); }
bool BlacktopOverlay_IsBlocking() { return g_FlowParkOverlaysBlocking; }
bool BlacktopScoreOverlay_IsBlocking() { return false; }
bool ParkMenuOverlay_IsBlocking() { return false; }
void AIGame_ShowParkResult() { AiTrace_Record("AIGame_ShowParkResult"); }
void AIGame_ShowParkWinner(int32_t away_won) {
    AiTrace_Record("AIGame_ShowParkWinner", static_cast<float>(away_won));
}
void AIGame_RecordParkCourtWinner(AI_TEAM* /*team*/) { AiTrace_Record("AIGame_RecordParkCourtWinner"); }
bool Park_IsSessionRunning() { return false; }
void Park_ReportGameResult(int32_t home_won) {
    AiTrace_Record("Park_ReportGameResult", static_cast<float>(home_won));
}
void ParkOverlays_SetBlocking(bool blocking) { g_FlowParkOverlaysBlocking = blocking; }

void FlowServices_Reset() {
    g_FlowSkipPressed = false;
    g_FlowStoppageReaction = false;
    g_FlowParkOverlaysBlocking = false;
}

