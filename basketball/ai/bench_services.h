// What the bench, substitution and coach behaviours ask of the team AI, the
// season, the career, the animation layer and the later behaviour updates:
// the bench mood, the seat line, the game's stakes, the career player, the
// one-shot readiness tests and the scorer's-table stand-up. Most answer
// plainly until their owners are built.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;
class AI_TEAM;

// A team's bench mood 0-3 (1 without a team).
int32_t Team_GetBenchMood(const AI_TEAM* team);
void Team_SetBenchMood(const AI_TEAM* team, int32_t mood);
// The point in front of the actor's seat (kind 2) or of the bench furniture
// (kind 0) where he stands or sits.
KZVECTOR4 AI_GetBenchLinePoint(AI_QBL_ACTOR* actor, const KZVECTOR4& seat, int32_t kind);
// The current game's stakes 0-3 from the season schedule.
int32_t Season_GetGameStakesLevel();
void Season_SetGameStakesLevel(int32_t level);
// The career player's actor in career mode, else null.
AI_QBL_ACTOR* Career_GetPlayerActor();
void Career_SetPlayerActor(AI_QBL_ACTOR* actor);
// A bench one-shot's own readiness test (codes 162-167, 183-189).
bool Bench_IsOneShotReady(AI_QBL_ACTOR* actor, int32_t code);
// The scorer's-table stand-up of a substitute (bench event 26).
void Bench_StandUpForScorerTable(AI_QBL_ACTOR* actor, int32_t argument);
// Whether the actor plays a bench one-shot together with others.
bool Mvs_IsInBenchMultiOneShot(AI_QBL_ACTOR* actor);
// The coach's roster temperament byte (0-255), 5 without a linked record.
int32_t Coach_GetTemperament(AI_QBL_ACTOR* coach);
void Coach_SetTemperament(AI_QBL_ACTOR* coach, int32_t value);
// How long the actor has been out of the seated posture, seconds.
float Mvs_GetUnseatedTime(AI_QBL_ACTOR* actor);
void Mvs_SetUnseatedTime(AI_QBL_ACTOR* actor, float seconds);
// The quick-sub target of the motion layer: its value and point.
float Mvs_GetQuickSubTarget(AI_QBL_ACTOR* actor, KZVECTOR4* target, int32_t leader);
// Seconds on the history clock since the newest basket (history event type
// 3) when it names the actor's player as the scorer; negative otherwise.
float History_GetActorBasketAge(AI_QBL_ACTOR* actor);
void History_SetActorBasketAge(AI_QBL_ACTOR* actor, float age);
// While a player-ejection sequence holds the game.
bool AI_IsEjectionHoldActive();
// The quick-sub start motion (refused during a posture change); 1 when it
// runs or started.
int32_t Mvs_StartQuickSubStart(AI_QBL_ACTOR* actor, float delay, int32_t flag);
// The coach one-shot motion of a code: its start and whether it still runs.
int32_t Mvs_StartCoachOneShot(AI_QBL_ACTOR* coach, int32_t code);
bool Mvs_IsCoachOneShotRunning(AI_QBL_ACTOR* coach, int32_t code);
// A celebration the motion layer offers the actor (0: none).
int32_t Mvs_GetCelebrationChoice(AI_QBL_ACTOR* actor);
// Waypoint `index` of the locker-room path of a team side (0 home, 1 away).
bool Arena_GetLockerRoomWaypoint(int32_t side, int32_t index, KZVECTOR4* point);
// Whether the game rules let the actor walk off (the period clock has run out).
bool GameRules_IsFreeToLeave(AI_QBL_ACTOR* actor);
