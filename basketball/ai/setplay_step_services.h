// What the set-play step behaviours ask of the coaching layer's play run
// state, the motion layer and the tutorials beyond what those modules offer
// today.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;
class AI_TEAM;

// The team's play style word (2: the player reads the floor).
int32_t AiTeam_GetPlayStyle(const AI_TEAM* team);
void AiTeam_SetPlayStyleForTest(int32_t style);
// Whether the play run state lets the player's slot take the alternative.
bool PlayRun_IsPathAllowed(const AI_QBL_ACTOR* actor, int32_t alternative);
void PlayRun_RecordPathChoice(const AI_QBL_ACTOR* actor, int32_t alternative);
// Whether the play still wants the player in its set-up.
bool PlayRun_WantsPlayer(const AI_QBL_ACTOR* actor);
// The end condition of a play move's path.
bool Play_IsEndConditionMet(const AI_QBL_ACTOR* actor);
// The sample lies on one of the fast lanes of the court.
bool Bhv_IsFastLaneSample(const KZVECTOR4& sample);
void Mvs_SetMotionMode(AI_QBL_ACTOR* actor, int32_t mode, int32_t argument);
// Starts a cut move of the given strength (5 toward positive angles, else 3).
void Mvs_StartCutMove(AI_QBL_ACTOR* actor, int32_t move, int32_t strength);
// The tutorial's cue: its identifier and whether it is active.
bool Tutorial_GetCueState(uint32_t* identifier, int32_t* active);
void Tutorial_SetCueStateForTest(uint32_t identifier, int32_t active);
// The screener's release after a screen of the kind (2 to 5 start a move).
void Play_StartScreenRelease(AI_QBL_ACTOR* screener, int32_t kind);
// The end of the player's screen step, for the play run state.
void PlayRun_ReportScreenEnd(const AI_QBL_ACTOR* actor);
// The motion reports the control step's action as done.
bool Mvs_IsControlActionDone(AI_QBL_ACTOR* actor, int32_t action);
// The action a left-right mirrored script asks for instead.
int32_t Mvs_MirrorAction(int32_t action);
// The ends of a control script: the ball handler's end-of-script step, the
// release of the script's ball-hand state and its end moves (kinds 1, 3).
void Bhv_RunEndOfScriptStep(AI_QBL_ACTOR* actor);
void Bhv_ReleaseScriptBallHand(AI_QBL_ACTOR* actor);
void Bhv_StartScriptEndMove(AI_QBL_ACTOR* actor, int32_t kind);
