// What the game starts, restarts and the game end ask of the game modes,
// the ball and behaviour layers, the cameras, the input and the game
// record: hooks whose owners answer for what they do with the notice.
#pragma once

#include <cstdint>

class AI_QBL_ACTOR;
class AI_TEAM;
struct TEAMDATA;

bool GameMode_IsSituationMode();
bool GameMode_IsFreePractice();
void GameFlow_SetPlacedStart(int32_t place);
void Situation_NotifyStart(int32_t phase);
void Scrimmage_NotifyStart();
void Ball_ClearStoppage();
void Ball_OnRestartTimer();
void Ball_OnGameOver();
bool AI_HasQueuedActors();
void GameFlowSubscribers_OnRestart();
void AiTeam_StartLivePlay(AI_TEAM* offense, AI_QBL_ACTOR* player, AI_QBL_ACTOR* other);
void AI_RefreshActorControl(AI_QBL_ACTOR* actor);
// The restart team's AI data word that a restart hand-over sets.
void AiTeam_SetRestartHandOver(AI_TEAM* team, int32_t value);
bool Situation_IsEndReached();
bool Situation_IsUnrestrictedMode();
bool Situation_IsClockHeld();
void Game_SetWinner(TEAMDATA* team, TEAMDATA* other);
bool AI_IsMadeBasketHookActive();
void AI_OnMadeBasket();
bool Input_AnyUserPressedSkip(AI_QBL_ACTOR* user, bool consume);
void GameFlow_OnMadeBasketCall();
bool CameraGame_IsReadyForInbound();
void GameFlow_StartInbound();
bool AI_IsInboundUnderWay();
void Camera_ResetActiveView();
bool GameSettings_GetRestartSetting();
// The world end's words of the tendency recording and the game events.
void TendencyRec_OnWorldEnd();
void GameEvents_ResetDetectors();

// Test settings of the answers above.
void GameFlowStarts_SetSkipPressed(bool pressed);
void GameFlowStarts_SetSituationEndReached(bool reached);
void GameFlowStarts_ResetServices();
