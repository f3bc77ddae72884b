// What the officials', jump-ball and free-throw behaviours ask of the motion
// layer, the presentation, the arena, the ball passing and the game flow.
// The motion and presentation answers are plain until their owners are
// built; tests set the answers they need.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"
// The ball throws, the camera cut and the bring-up lane of the inbound flow.
#include "basketball/ai/inbound_flow_services.h"

struct ANM_ANIMATION;
class AI_BALL;
class AI_QBL_ACTOR;
class AI_TEAM;

// ---- motion layer ----
// A planned move to the point that ends in the arrival action (13: stand
// facing the heading) once within the threshold.
void Mvs_RequestMoveToPoint(AI_QBL_ACTOR* actor, const KZVECTOR4& point, int32_t arrival_action, int32_t heading,
                            float threshold);
// Holds the actor on the spot facing the heading; true when the hold took.
bool Mvs_HoldAtSpot(AI_QBL_ACTOR* actor, const KZVECTOR4& spot, int32_t facing);
// Keeps the free-throw shooter inside the free-throw state family.
void Mvs_EnsureFreeThrowState(AI_QBL_ACTOR* actor);
// The shooter's routine (sets the routine-started flag of the trip).
void Mvs_StartFreeThrowRoutine(AI_QBL_ACTOR* actor);
// The shooter waits for the official's pass.
void Mvs_StartFreeThrowWaitForPass(AI_QBL_ACTOR* actor);
// A short step onto the spot facing the heading; true when it started.
bool Mvs_TryStepIntoPlace(AI_QBL_ACTOR* actor, const KZVECTOR4& spot, int32_t facing);
// The idle stand of a free-throw lane player or watcher.
void Mvs_StartFreeThrowAmbientStand(AI_QBL_ACTOR* actor);
// Starts the world clock's free-throw time-scale ramp.
void World_StartFreeThrowTimeScale();
// The shot selection of a shoot-for-ball shooter, with its time limit.
void Mvs_StartShotSelection(AI_QBL_ACTOR* actor, float seconds);
// A jumper's stance at his tip location, a watcher's stance at his spot.
void Mvs_StartJumpBallStance(AI_QBL_ACTOR* actor);
bool Mvs_TryJumpBallWatchStance(AI_QBL_ACTOR* actor);
// Puts the official into the toss pose at the spot facing the heading.
void AI_WarpIntoTossPose(AI_QBL_ACTOR* official, const KZVECTOR4& spot, int32_t heading);
// The heading from the actor to what he watches.
uint32_t Actor_GetHeadingToTarget(AI_QBL_ACTOR* actor);

// The official's positioned review animation from the given times, and
// whether it still plays (with its current time).
void Mvs_PlayPositionedAnimation(AI_QBL_ACTOR* actor, const ANM_ANIMATION* animation, const KZVECTOR4& position,
                                 int32_t facing, float rate, float first_time, float second_time);
bool Mvs_IsPlayingPositionedAnimation(AI_QBL_ACTOR* actor, float* current_time);
void Mvs_SetPositionedAnimationForTests(bool playing, float current_time);
// The head-tracking mode (1 the game, 2 the basket).
void HeadTracking_SetMode(AI_QBL_ACTOR* actor, int32_t mode);

// ---- presentation, overlays, arena ----
// The late-game review moment of the presentation.
void Presentation_LateGameReviewHook();
// The quick tip-off setting: the toss without its 3 s delay.
bool Presentation_SkipTipDelay();
void Presentation_SetSkipTipDelay(bool skip);
void Overlay_OnInboundHandOver();
// The tip-off bookkeeping once the official is ready to toss.
void AI_StartTipOff();
// The arena's review spot; false when the arena has none.
bool Arena_GetReviewSpot(KZVECTOR4* spot);
void Arena_SetReviewSpotForTests(const KZVECTOR4* spot);

// ---- ball passing and restarts ----
// Sends the actor after a ball nobody holds; 1 when the pick-up was pushed.
int32_t Bhv_PushPickUpBall(AI_QBL_ACTOR* actor, AI_BALL* ball, int32_t mode);
// Whether the team's own inbound set-up is ready (set-up values 3 and 4).
bool Team_IsInboundSetUpReady(AI_TEAM* team);
// Whether the free-throw shooter is ready to take the official's pass.
bool AI_IsFreeThrowShooterReady(AI_QBL_ACTOR* shooter);
void AI_SetFreeThrowShooterReadyForTests(bool ready);
// Two free-throw pause values of the game flow, cleared when the official
// passes to the shooter.
void FreeThrow_ClearPauseValues();
// The game flow's review flag (a late-game review is under way).
bool GameFlow_IsReviewFlagSet();
// Sends every bench player back to his seat.
void Bench_ResetBenchPlayers();
// Whether free throws are still to be shot (the state may not be 14 yet).
bool GameFlow_IsFreeThrowPending();
// Registers a lane box-out pair for the last free throw.
void FreeThrow_RegisterBoxOutPair(AI_QBL_ACTOR* inner, AI_QBL_ACTOR* partner);
