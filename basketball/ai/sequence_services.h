// What the multi-actor sequences (free-throw line-ups, huddles, the end of
// the game) ask of the game flow, cameras, announcer, officials, bench,
// career and the motion states. Those whose owners are not built yet answer
// through stand-ins that record their calls in the AI call trace and whose
// queries answer settable values.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"
#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
class AI_QBL_ACTOR;
class AI_TEAM;

// The game flow's game-event step (4: the players take their free-throw
// spots).
void GameFlow_RunEventStep(int32_t step);
// The game flow's ball flag: set by the dead-ball handling, cleared when a
// player takes the game ball.
int32_t GameFlow_GetBallFlag();
void GameFlow_SetBallFlag(int32_t flag);
// A team's pending time-out flag.
int32_t GameFlow_IsTimeoutPending(int32_t team);
void GameFlow_SetTimeoutPending(int32_t team, int32_t pending);
// The pause check that refuses huddle breaks and holds free-throw line-ups.
bool AI_IsPauseCheckSet();
void AI_SetPauseCheck(bool set);

// The camera cuts on the next frame (after a sequence starts).
void Camera_RequestCut();
// A public-address announcer event.
void PA_FireEvent(int32_t event);
// Bench players walking to their seats keep them.
void Bench_KeepWalkersSeated();
// Whether the actor's motion state keeps the ball he holds.
bool Mvs_StateKeepsBall(AI_ACTOR* actor);

// The preferred variant of a free-throw line-up or after-shots group, or 1.
int32_t FreeThrow_ChooseVariant(int32_t preferred);
void FreeThrow_SetVariantChance(float chance);
// The career player's free-throw stage value (30 outside career) and the
// chance of his own after-shots group at that value.
float Career_GetFreeThrowStageValue();
float Career_GetFreeThrowAfterShotsChance(float stage_value);
// The career player's actor in the current game (null outside career).
AI_QBL_ACTOR* Career_GetCareerPlayerActor();

// The director's huddle layout and routine selectors (0 or 1; others
// leave the choice open).
int32_t Director_GetHuddleLayout();
void Director_SetHuddleLayout(int32_t layout);
int32_t Director_GetRoutine();
void Director_SetRoutine(int32_t routine);
// The game flow's break flag (between periods).
bool GameFlow_IsBreak();
void GameFlow_SetBreak(bool on_break);
// The arena of the game swaps the benches.
bool Arena_HasMirroredBenches();
void Arena_SetMirroredBenches(bool mirrored);
// A cheerleader routine animation (a single one or a group) in the
// cheerleaders' context: requested, then found loaded, or its load failed.
enum CHEER_ANIMATION_STATUS : int32_t { CHEER_ANIMATION_PENDING = 0, CHEER_ANIMATION_LOADED = 1, CHEER_ANIMATION_FAILED = -1 };
void CheerAnimations_Request(string_crc name, int32_t group);
int32_t CheerAnimations_GetStatus(string_crc name, int32_t group);
void CheerAnimations_SetStatus(int32_t status);
// A stopping player's slow-down: turn -1, 0 or +1 toward the point; 1 when
// it started (built with the contact starts).
int32_t SlowDown_Start(AI_QBL_ACTOR* actor, int32_t turn, const KZVECTOR4& point);
// The coach's time-out record starts again.
void Coach_ResetTimeoutRecord();

// A bit of the current game type's flag word (bit 8: post-play ambient
// behaviours).
bool GameType_HasFlagBit(int32_t bit);
void GameType_SetFlagBit(int32_t bit, bool set);
// The actor's speed at a throttle (cm/s; 0 when unknown).
float MotionInterface_GetSpeedForThrottle(AI_QBL_ACTOR* actor, float throttle);
void MotionInterface_SetWalkSpeed(float speed);

// The game set-up's stage word (game-flow value 45; 3 a title series).
int32_t GameSetup_GetStageWord();
void GameSetup_SetStageWord(int32_t word);
// Whether the team is the user's career team.
bool Career_IsCareerTeam(const AI_TEAM* team);
void Career_SetCareerTeam(const AI_TEAM* team);
// The three end-of-game buzzer facts of an actor (0 each unless set).
void EndGame_GetBuzzerFacts(const AI_QBL_ACTOR* actor, int32_t facts[3]);
void EndGame_SetBuzzerFacts(const AI_QBL_ACTOR* actor, int32_t first, int32_t second, int32_t third);
// The game mode's end-of-game hero flag.
bool GameMode_IsEndGameHeroOn();
void GameMode_SetEndGameHeroOn(bool on);
// The sideline reporter set-up's two media points (false: none).
bool Media_GetInterviewPoints(KZVECTOR4* first, KZVECTOR4* second);
void Media_SetInterviewPoints(const KZVECTOR4* first, const KZVECTOR4* second);
// A multi-actor ambient slot starts for the actor (1) or not.
int32_t MultiAmbient_TryStart(AI_QBL_ACTOR* actor);
// A generic prop of the arena is destroyed (recorded).
void Arena_DestroyGenericProp(int32_t prop);

// The team AI's transition plan: a position slot's entry value (entry n-1
// for slot n) and the plan's mode; whether the offense's possession word
// is 1; the AI tuning flag word.
int32_t TransitionPlan_GetSlotValue(const AI_TEAM* team, int32_t position_slot);
int32_t TransitionPlan_GetMode(const AI_TEAM* team);
void TransitionPlan_Set(int32_t slot_value, int32_t mode);
bool AiTeam_IsOffensePossessionKind1();
void AiTeam_SetOffensePossessionKind1(bool kind1);
uint32_t AI_GetTuningFlags();
// The game flow's inbound: the current spot, its flag bits, the x of the
// second point of its inbound point list (the inbound side) and the attack
// direction of the inbounding team.
KZVECTOR4 GameFlow_GetInboundSpot();
uint32_t GameFlow_GetInboundFlags();
float GameFlow_GetInboundSideX();
int32_t GameFlow_GetInboundDirection();
void GameFlow_SetInbound(const KZVECTOR4& spot, uint32_t flags, float side_x, int32_t direction);
// The game set-up's mode and mode flag.
int32_t GameSetup_GetMode();
bool GameSetup_IsModeFlagSet();
void GameSetup_SetMode(int32_t mode, bool flag);

// Every settable answer above back to its default.
void SequenceServices_Reset();
