// The modules the shot, possession and pass fan-outs notify, and the game
// type's and game flow's answers they read. The ones whose modules are not
// built yet record their calls in the AI call trace.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_BALL;
class AI_QBL_ACTOR;
class AI_TEAM;

// The game type's say over a released shot: a shot that must first be
// cleared, and a game type that takes every shot itself (settable).
bool GameType_VetoesShot();
bool GameType_TakesShot();
void FanoutServices_SetShotAnswers(bool vetoes, bool takes);
void GameFlow_OnUnclearedShot(AI_QBL_ACTOR* shooter);
void Situation_OnShotReleased(AI_QBL_ACTOR* shooter, AI_BALL* ball, float make_probability, float value);
void CoachPlay_OnShotStep(AI_BALL* ball, AI_QBL_ACTOR* shooter, float make_probability);
void Presentation_SetShotSubject(AI_QBL_ACTOR* shooter);
void Ball_StartShotFlight(AI_BALL* ball, AI_QBL_ACTOR* shooter, float make_probability, float reaction,
                          float contest_sum, uint64_t shot_kind);
void GameType_OnState15Shot(AI_QBL_ACTOR* shooter);
void GameEvent_Raise(int32_t event);
void TeamAi_NoteShot(AI_TEAM* team);
void Practice_OnShot(AI_QBL_ACTOR* shooter);
void SpecialEvent_OnShot(AI_QBL_ACTOR* shooter);
void Career_OnShotSubject(AI_QBL_ACTOR* shooter);
void Con_OnShotReleased(AI_QBL_ACTOR* shooter);
void CoachSatisfaction_OnShot(AI_QBL_ACTOR* shooter, float make_probability, float distance, float contest_sum,
                              AI_QBL_ACTOR* blocker);
void Badge_OnShotReleased(AI_QBL_ACTOR* shooter);
void Crowd_OnShotReleased(AI_QBL_ACTOR* shooter, int32_t pass);
void Presentation_IndicateShotOutcome(AI_QBL_ACTOR* shooter);
void CoachPlay_NoteShotValue(AI_QBL_ACTOR* shooter);
void CareerStats_OnShot(AI_QBL_ACTOR* shooter, int32_t free_throw);

// Possession change.
void AiHooks_OnPossessionReset();
void Bhv_RefreshPossessionFlags(AI_TEAM* offense);
void GameFlowManager_OnPossession(AI_TEAM* offense, AI_TEAM* defense);
void Presentation_OnPossession(AI_TEAM* first, AI_TEAM* second);
void Coaching_OnPossessionClipboard();
void TeamAi_ClearDefenceRecord(AI_TEAM* team);
int32_t TeamAi_GetDefenceState(AI_TEAM* team);
void Bench_RefreshBehaviours(int32_t kind);
void AI_UpdatePossessionSwing(AI_TEAM* offense);
void Situation_OnPossession(AI_TEAM* offense, AI_TEAM* defense);
void Tutorial_OnPossession(AI_TEAM* offense, AI_TEAM* defense);
void Presentation_RaiseEvent(int32_t event);
void Career_OnPossession(AI_TEAM* offense, int32_t inactive);
void Stats_CountPossession(AI_TEAM* offense);
void Coach_OnPossessionPersonnel(AI_TEAM* offense);
void Accolade_OnPossession(AI_TEAM* offense, AI_TEAM* defense);
void Badge_OnPossession(AI_TEAM* offense, AI_TEAM* defense);
void CoachSatisfaction_OnPossession();
void Con_OnPossessionChange(AI_TEAM* offense);
// A tip-off whose possession value is still to be given (settable).
bool GameFlow_TakeTipOffNote();
void FanoutServices_SetTipOffNote(bool pending);

// Pass release.
void HeadTrack_Glance(AI_QBL_ACTOR* looker, AI_QBL_ACTOR* target, int32_t kind);
void Facial_OnPassToReceiver(AI_QBL_ACTOR* receiver);
void Facial_CatchReady(AI_QBL_ACTOR* receiver);
void Mvs_PassFollowThrough(AI_QBL_ACTOR* passer, int32_t follow_pose);
void Con_OnPassLead(AI_QBL_ACTOR* passer);
void Coaching_OnPass(AI_QBL_ACTOR* passer, AI_QBL_ACTOR* receiver, int32_t inbound_phase);
void Con_MoveUserToReceiver(AI_QBL_ACTOR* passer, AI_QBL_ACTOR* receiver);
void GameFlowManager_OnPass(AI_QBL_ACTOR* passer, AI_QBL_ACTOR* receiver);
void CareerStats_OnPass(AI_QBL_ACTOR* passer, int32_t lead);
