// What the free-throw states ask of the free-throw behaviours, the game
// flow, the team AI and the presentation: the trip being shot, holds on the
// routine, the shooter behaviour's hurry flag and a few game facts. Most of
// these answer from settable values until their owners are built.
#pragma once

#include <cstdint>

class AI_ACTOR;
class AI_QBL_ACTOR;

// The trip at the line: its shooter, the free throws awarded and taken.
struct FREE_THROW_TRIP {
    AI_QBL_ACTOR* shooter;
    int32_t awarded;
    int32_t taken;
    int32_t routine_started;
    // The kind of the trip (8: a trip that plays no line-up).
    int32_t kind;
};
FREE_THROW_TRIP* FreeThrowTrip_Get();
void FreeThrowTrip_Begin(AI_QBL_ACTOR* shooter, int32_t awarded);
int32_t FreeThrowTrip_GetRemaining();
// Keeps the walk to the line from starting the routine twice.
void FreeThrow_MarkRoutineStarted();

// Holds of the routine: the game flow's hold (ignored in game state 17) and
// a lineup change not yet applied.
int32_t FreeThrow_IsHeld();
void FreeThrow_SetHeld(int32_t held);
int32_t Team_IsLineupChangePending(int32_t team);
void Team_SetLineupChangePending(int32_t team, int32_t pending);
// Whether the game is still entering its free throws.
int32_t FreeThrow_IsEntryPending();

// The shooter behaviour's hurry flag (a user hurried the computer's shot).
void BhvFtShooter_SetHurryFlag(int32_t flag);
int32_t BhvFtShooter_GetHurryFlag();
// Whether the actor runs the lane behaviour.
int32_t Bhv_HasFtLane(AI_ACTOR* actor);
void Bhv_SetHasFtLane(AI_ACTOR* actor, int32_t has);

// A coaching panel that takes a slot's input.
int32_t CoachPanel_IsSlotCaptured(int32_t slot);
// The online rules hear of game events; the calls are recorded.
void OnlineRules_OnGameEvent(int32_t event);
// Input actions of a slot (9 is the shoot action).
int32_t Input_IsSlotActionActive(int32_t slot, int32_t action);
void Input_SetSlotActionActive(int32_t slot, int32_t action, int32_t active);
// A training situation's step counter and mode flag.
int32_t Situation_GetStep();
int32_t Situation_GetModeFlag();
void Situation_SetStepAndModeFlag(int32_t step, int32_t mode_flag);
// The free-throw set-up setting of the user settings (on unless set off).
int32_t UserSettings_IsFreeThrowSetUpOn();
void UserSettings_SetFreeThrowSetUpOn(int32_t on);
// The set-up mode of the game rules is practice sub-mode 4.
int32_t GameMode_IsPracticeSubMode4();

// The player's free-throw value, 0..1.
float AI_GetFreeThrowValue(AI_ACTOR* actor);
void AI_SetFreeThrowValue(float value);
// The clutch rule's change of a value for the moment of the game, and its
// query (-2 asks for an intentional miss).
float FreeThrow_AdjustForClutch(AI_ACTOR* shooter, float value);
int32_t FreeThrow_GetMissIntent(AI_ACTOR* shooter);
void FreeThrow_SetMissIntent(int32_t answer);
// The team AI hears that its shooter's free throw starts.
void TeamAI_OnFreeThrowShot(AI_ACTOR* shooter);

// The boxout battle of a defender and an attacker; 1 when it started.
int32_t Boxout_TryStartBattle(AI_ACTOR* defender, AI_ACTOR* attacker);
// The actor's speed limit worked out again (recorded).
void AI_UpdateActorSpeedLimit(AI_ACTOR* actor);
// Two actors play one paired animation (recorded).
void MultiAnim_StartPairAnimation(AI_ACTOR* first, AI_ACTOR* second, uint32_t animation_id, int32_t facing);
// Moves the actor along the floor by x and z.
void AI_NudgeActor(AI_ACTOR* actor, float dx, float dz);

// Every settable answer above back to its default.
void FreeThrowServices_Reset();

// The game's special mode word while its special-mode flag is set, else 0.
int32_t GameType_GetSpecialMode();
