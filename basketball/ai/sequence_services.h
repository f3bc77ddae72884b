// What the multi-actor sequences (free-throw line-ups, huddles, the end of
// the game) ask of the game flow, cameras, announcer, officials, bench,
// career and the motion states. Those whose owners are not built yet answer
// through stand-ins that record their calls in the AI call trace and whose
// queries answer settable values.
#pragma once

#include <cstdint>

class AI_ACTOR;
class AI_QBL_ACTOR;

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
// The official who hands the ball to the free-throw shooter (null: none).
AI_QBL_ACTOR* Ref_FindFreeThrowOfficial();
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

// Every settable answer above back to its default.
void SequenceServices_Reset();
