// Stand-ins for the game modes, ball, camera, input and game-record hooks
// the game starts and the game end call; each records its call.
#include "basketball/ai/gameflow_starts_services.h"

#include "common/ai/ai_calltrace.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {
bool g_starts_skip_pressed = false;
bool g_starts_situation_end = false;
}  // namespace

bool GameMode_IsSituationMode() { return GameMode_GetSetupMode() == 5; }
bool GameMode_IsFreePractice() { return false; }
void GameFlow_SetPlacedStart(int32_t place) { AiTrace_Record("GameFlow_SetPlacedStart", static_cast<float>(place)); }
void Situation_NotifyStart(int32_t phase) { AiTrace_Record("Situation_NotifyStart", static_cast<float>(phase)); }
void Scrimmage_NotifyStart() { AiTrace_Record("Scrimmage_NotifyStart"); }
void Ball_ClearStoppage() { AiTrace_Record("Ball_ClearStoppage"); }
void Ball_OnRestartTimer() { AiTrace_Record("Ball_OnRestartTimer"); }
void Ball_OnGameOver() { AiTrace_Record("Ball_OnGameOver"); }
bool AI_HasQueuedActors() { return false; }
void GameFlowSubscribers_OnRestart() { AiTrace_Record("GameFlowSubscribers_OnRestart"); }
void AiTeam_StartLivePlay(AI_TEAM*, AI_QBL_ACTOR*, AI_QBL_ACTOR*) { AiTrace_Record("AiTeam_StartLivePlay"); }
void AI_RefreshActorControl(AI_QBL_ACTOR*) { AiTrace_Record("AI_RefreshActorControl"); }
void AiTeam_SetRestartHandOver(AI_TEAM*, int32_t value) {
    AiTrace_Record("AiTeam_SetRestartHandOver", static_cast<float>(value));
}
bool Situation_IsEndReached() { return g_starts_situation_end; }
bool Situation_IsUnrestrictedMode() { return false; }
bool Situation_IsClockHeld() { return false; }
void Game_SetWinner(TEAMDATA*, TEAMDATA*) { AiTrace_Record("Game_SetWinner"); }
bool AI_IsMadeBasketHookActive() { return false; }
void AI_OnMadeBasket() { AiTrace_Record("AI_OnMadeBasket"); }
bool Input_AnyUserPressedSkip(AI_QBL_ACTOR*, bool) { return g_starts_skip_pressed; }
void GameFlow_OnMadeBasketCall() { AiTrace_Record("GameFlow_OnMadeBasketCall"); }
bool CameraGame_IsReadyForInbound() { return true; }
void GameFlow_StartInbound() { AiTrace_Record("GameFlow_StartInbound"); }
bool AI_IsInboundUnderWay() { return false; }
void Camera_ResetActiveView() { AiTrace_Record("Camera_ResetActiveView"); }
bool GameSettings_GetRestartSetting() { return false; }
void TendencyRec_OnWorldEnd() { AiTrace_Record("TendencyRec_OnWorldEnd"); }
void GameEvents_ResetDetectors() { AiTrace_Record("GameEvents_ResetDetectors"); }

void GameFlowStarts_SetSkipPressed(bool pressed) { g_starts_skip_pressed = pressed; }
void GameFlowStarts_SetSituationEndReached(bool reached) { g_starts_situation_end = reached; }
void GameFlowStarts_ResetServices() {
    g_starts_skip_pressed = false;
    g_starts_situation_end = false;
}
