// When something happens on the court (a foul, a basket, a steal, a catch,
// a shot, a period's start or end, a stop) many modules must hear of it in
// a fixed order: statistics, coaching, presentation and commentary, the
// director, career and story, facial animation, telemetry. Each operation
// here is one such fixed sequence of notices.
#pragma once

#include <cstdint>

class AI_QBL_ACTOR;
class AI_TEAM;

void GameEvent_OnPostContact(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* opponent);
void GameEvent_OnBallReset();
void GameEvent_OnScoreAttempt(AI_TEAM* team, AI_QBL_ACTOR* player);
void GameEvent_OnShotStart(AI_QBL_ACTOR* player, int32_t kind);
void GameEvent_OnBasket(AI_QBL_ACTOR* player, int32_t data);
void GameEvent_ClearBallFlags();
int32_t GameEvent_OnShotRelease(AI_QBL_ACTOR* player, int32_t kind);
void GameEvent_OnBlockAttempt(AI_QBL_ACTOR* player);
void GameEvent_OnFoul(AI_QBL_ACTOR* fouler, AI_QBL_ACTOR* fouled, int32_t foul_type, int32_t flag);
// The team AI's foul category of a foul type: 2 -> 3, 5 -> 1, 6 -> 2,
// 18 and 19 -> 4, any other -> 0.
int32_t GameEvent_FoulCategory(int32_t foul_type);
void GameEvent_OnSteal(AI_QBL_ACTOR* stealer, AI_QBL_ACTOR* victim, int32_t play);
void GameEvent_OnDunkOrLayupEnd(AI_QBL_ACTOR* player);
void GameEvent_OnViolation20(AI_QBL_ACTOR* player);
void GameEvent_OnTechnical(AI_QBL_ACTOR* player, AI_QBL_ACTOR* other);
void GameEvent_OnGameStopped(AI_QBL_ACTOR* player);
void GameEvent_OnCatch(AI_QBL_ACTOR* player);
void GameEvent_OnPeriodStart(int32_t period);
// The telemetry session event of a period's start: 5-8 for periods 1-4,
// 13 for an overtime.
int32_t GameEvent_PeriodTelemetryEvent(int32_t period);
int32_t GameEvent_OnGameEnd(int32_t result);
void GameEvent_OnFreeThrowSet(AI_QBL_ACTOR* player);
void GameEvent_OnStealStart(AI_QBL_ACTOR* player);
void GameEvent_OnReboundStart(AI_QBL_ACTOR* player);
void GameEvent_OnPlayerMotionCue(AI_QBL_ACTOR* player);
void GameEvent_OnDeadBall(AI_QBL_ACTOR* player);
void GameEvent_OnPlayCalled(AI_TEAM* team);
void GameEvent_RefreshPlayDisplay(AI_TEAM* team);
void GameEvent_OnExit();
void GameEvent_OnSuspend();
void GameEvent_SendCoachMessage(int32_t id, float value, int32_t extra, int32_t flag, AI_QBL_ACTOR* coach);
void GameEvent_SendCoachPrompt(int32_t id, int32_t flag, AI_QBL_ACTOR* coach);
void GameEvent_OnTransitionStart();
// The offensive coach's reaction kind at a transition: 11 for a team that
// pushes (push value at least 0.5), else 7; from the 4th period on the
// team's play type decides first (2 and 3 -> 7, 7 -> 11); no offensive
// team: 7.
int32_t GameEvent_TransitionCoachReaction(bool has_offense, float push, int32_t period, int32_t play_type);
void GameEvent_EndMultiActorScenes();
void GameEvent_OnPlayStop(int32_t flag);
void GameEvent_Forward(AI_QBL_ACTOR* player);
// The foul limit is the game's foul-out rule when it is 1 to 6, else 5.
bool Player_HasFoulsLeft(AI_QBL_ACTOR* player);
int32_t GameEvent_FoulLimit(int32_t foul_out_rule);
