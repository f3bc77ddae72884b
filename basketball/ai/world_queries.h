// Small questions about the world that motion states, behaviours, team AI
// and presentation ask: is an actor in a dunk, a free throw, getting up;
// who is the first coach, mascot or cheerleader of a group; is the game
// world running.
#pragma once

#include <cstdint>

class AI_ACTOR;
class AI_QBL_ACTOR;
class AI_CHEERLEADER;
class AI_WORLD_FULL;

// Whether the actor's current motion state answers one of the types.
bool Mvs_IsInStateOfTypes(AI_ACTOR* actor, const int32_t* types, int32_t count);
bool Mvs_IsInTipState(AI_ACTOR* actor);
bool Mvs_IsInAvoidGoaltendState(AI_ACTOR* actor);
bool Mvs_IsInAlleyOopPassState(AI_ACTOR* actor);
bool Mvs_IsInDunkState(AI_ACTOR* actor);
bool Mvs_IsInLayupState(AI_ACTOR* actor);
bool Mvs_IsInFreeThrowRoutineState(AI_ACTOR* actor);
bool Mvs_IsInFreeThrowSetupState(AI_ACTOR* actor);
bool Mvs_IsInFreeThrowSetState(AI_ACTOR* actor);
bool Mvs_IsInFreeThrowShootState(AI_ACTOR* actor);
bool Mvs_IsInFreeThrowState(AI_ACTOR* actor);
bool Mvs_IsInPassOutOfShotState(AI_ACTOR* actor);
bool Mvs_IsInHandoffPassState(AI_ACTOR* actor);
bool Mvs_IsInPickUpBallState(AI_ACTOR* actor);
bool Mvs_IsInPutbackState(AI_ACTOR* actor);
bool Mvs_IsInReboundOrPutbackState(AI_ACTOR* actor);
bool Mvs_IsInJumpShotState(AI_ACTOR* actor);
bool Mvs_IsInStealState(AI_ACTOR* actor);
bool Mvs_IsInStealPassState(AI_ACTOR* actor);
bool Mvs_IsInStealOrStealPassState(AI_ACTOR* actor);
bool Mvs_IsInAnyStealState(AI_ACTOR* actor);
bool Mvs_IsInStealReactionState(AI_ACTOR* actor);
bool Mvs_IsInGetUpState(AI_ACTOR* actor);
// No state of the game answers type 54; callers still ask.
bool Mvs_IsInStateType54(AI_ACTOR* actor);
bool Mvs_IsInDropBallState(AI_ACTOR* actor);
bool Mvs_IsInStopTurnState(AI_ACTOR* actor);
bool Mvs_IsInAutoCollisionState(AI_ACTOR* actor);
bool Mvs_IsInCollisionState(AI_ACTOR* actor);
bool Mvs_IsInCutState(AI_ACTOR* actor);
bool Mvs_IsInContactShotDefenseState(AI_ACTOR* actor);
bool Mvs_IsInInjuredState(AI_ACTOR* actor);
bool Mvs_IsInLandingInjuryState(AI_ACTOR* actor);

// The first actor of group n of a class; null when the group is empty.
AI_QBL_ACTOR* AI_GetFirstCoach(int32_t group);
AI_QBL_ACTOR* AI_GetFirstActorOfList2(int32_t group);
AI_QBL_ACTOR* AI_GetFirstMascot(int32_t group);
AI_QBL_ACTOR* AI_GetFirstMopBoy(int32_t group);
// Cheerleader i in spawn order; null above the table's ten.
AI_CHEERLEADER* AI_GetCheerleader(int32_t index);
// Every mascot back on stage (true) or off it (false).
void Mascots_SetActive(bool active);
void AI_SetCheerleadersActive(bool active);
bool AI_AnyOfficial();

bool AI_IsGameWorldFlag0();
bool AI_IsGameWorldRunning();
void AI_UpdateGameWorld(float dt);
bool GameMode_IsSpecialCourtMode();
