// What the stoppage behaviours and the line-up ask of the bench, the motion
// layer, the presentation and game flow beyond what is built: the bench
// home point, the freeze of the court players, the motion layer's line-up
// and release notes, the time-out resume flag and the presentation hold.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;

// Variant 1: the actor's seat (his home point); variant 0: the stand spot
// in front of it.
KZVECTOR4 Bench_GetHomePoint(AI_QBL_ACTOR* actor, int32_t variant);
void Bhv_FreezeCourtPlayers(uint32_t reason);
void Mvs_NoteStoppageLineUp(int32_t walk);
void Mvs_EndStoppage();
void GameFlow_RefreshOfficialsForRestart();
void GameFlow_RunRestartPresentation();
bool GameFlow_IsTimeoutResumeSet();
void GameFlow_SetTimeoutResume(bool on);
// An ambient stand for the actor's situation (2 or 3: started) and a group
// ambient with the players around him.
int32_t Bhv_StartSituationAmbientStand(AI_QBL_ACTOR* actor);
bool Bhv_TryGroupAmbientHere(AI_QBL_ACTOR* actor);
bool AI_IsBusyWithRestart(AI_QBL_ACTOR* actor);
// The point of a cheerleader's path nearest to her, leaving out the last
// point (her own spot); false without a path.
bool Cheerleader_GetNearestPathPoint(AI_QBL_ACTOR* cheerleader, KZVECTOR4* out);
// The mascot stands on his path's side (points 0 and 4 exist and he is
// within 182.88 cm of point 4's x or beyond it).
bool Mascot_IsOnPathSide(AI_QBL_ACTOR* mascot);
void Mascot_SetState(AI_QBL_ACTOR* mascot, int32_t state);
void Cheer_StartSpotRoutine(AI_QBL_ACTOR* cheerleader);
// Commands to the performers, the coaches and the mop boys.
void Cheerleaders_RunCommand(int32_t command);
void Mascots_RunCommand(int32_t command);
void MopBoys_RunCommand(int32_t command);
// The coach hook accepts and the head coach gets the command.
void Coach_RunCommand(AI_QBL_ACTOR* coach, int32_t command);
// A pause of the given seconds beneath the actor's current behaviours.
void Bhv_PushPauseOrdered(AI_QBL_ACTOR* actor, float seconds);
// The court reference points of a stoppage and of play; every actor's
// ambient times.
void GameFlow_SetStoppageReferencePoints();
void GameFlow_ResetCourtReferencePoints();
void Bhv_ResetAmbientTimes();
// The bench layout handler of a bench player's team after a stoppage.
void Bench_RunLayoutHandler(AI_QBL_ACTOR* actor);
// A bench player's wait at the scorer's table looks again at its reason.
void Bench_UpdateReasonStatus(AI_QBL_ACTOR* actor, int32_t reason);
// Head tracking back to its default mode, and the actor it looks at (null:
// none).
void HeadTracking_SetDefaultMode(AI_QBL_ACTOR* actor);
void HeadTracking_SetLookAtActor(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* target);
// The facial expression for the game state; an ambient event without a partner.
void Facial_RefreshForGameState(AI_QBL_ACTOR* actor, int32_t flag);
void AI_SignalAmbientEvent(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* partner);
// Bit 0x4 of the actor's base steering flags (he steers around others).
void Actor_SetBaseSteeringFlag(AI_QBL_ACTOR* actor, uint32_t flag, bool on);
void StoppageServices_Reset();
