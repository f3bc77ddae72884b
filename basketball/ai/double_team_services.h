// What the double team, the traps, the matchup switches and the defensive
// reads need from the coaching directives, the roster, the per-actor help
// records, the motion layer, the controller and the transition pick-up.
#pragma once

#include <cstdint>

class AI_ACTOR;
class AI_QBL_ACTOR;
class AI_TEAM;

// The team control's flag that keeps the double team off close to the basket.
bool DoubleTeam_IsCloseRangeOff(const AI_TEAM* team);
// The move level 0..5 of the actor's motion state (4 and up: running).
int32_t Mvs_GetMoveLevel(const AI_ACTOR* actor);

// The coach's double-team directive record 0 or 1: its setting 0..3 for a
// player (0 no opinion).
int32_t Coach_GetDoubleTeamSetting(const AI_TEAM* team, int32_t directive, const AI_ACTOR* player);
// A null player sets the answer for every player of the directive.
void Coach_SetDoubleTeamSettingForTests(int32_t directive, const AI_ACTOR* player, int32_t setting);
// The team's trap setting 0..4.
int32_t Coach_GetTrapSetting(const AI_TEAM* team);
void Coach_SetTrapSettingForTests(int32_t setting);
// The defending club's trap tendency 0..1.
float Roster_GetTrapTendency(const AI_TEAM* team);
void Roster_SetTrapTendencyForTests(float tendency);

// Help records of an actor by kind (a trapper's double-team record, a
// queued help reaction).
void Help_AddRecord(AI_QBL_ACTOR* actor, int32_t kind, AI_ACTOR* target, int32_t user_flag);
bool Help_HasRecord(const AI_ACTOR* actor, int32_t kind);
void Help_DropRecords(const AI_ACTOR* actor, int32_t kind);
void Help_QueueReaction(AI_QBL_ACTOR* defender, AI_ACTOR* possessor, int32_t x, int32_t y);
int32_t Help_GetQueuedReactionCount();
void Help_ResetRecords();

// The second trapper a motion state would send with the first (null none).
AI_ACTOR* AI_ChooseSecondDefender(AI_ACTOR* ball_handler, AI_ACTOR* first);
// How far a defender stands from his own man, as a class 0 (tight) to 3
// (far or no man).
int32_t Defense_GetManDistanceClass(const AI_ACTOR* defender);
// The counter of the possessor's motion record that damps help reactions.
int32_t Mvs_GetPossessorCountValue(const AI_ACTOR* possessor);
void Mvs_SetPossessorCountValueForTests(int32_t value);
// The situation's sub-state 4/3, in which the team defence holds still.
bool GameSituation_IsHoldSubState();
// The possession is ending (a shot or turnover is being settled).
bool GameFlow_IsPossessionEnding();
// The user of the defender presses the switch action.
bool Con_IsSwitchActionPressed(const AI_ACTOR* defender);
void Con_SetSwitchActionPressedForTests(const AI_ACTOR* defender);
// The attacker's flags word bits 0 and 1: he may not be switched onto.
bool AI_IsSwitchLocked(const AI_ACTOR* attacker);
// The player in contact with the actor (his screener for a defender).
AI_ACTOR* AI_GetContactPartner(const AI_ACTOR* actor);
void AI_SetContactPartnerForTests(const AI_ACTOR* actor, AI_ACTOR* partner);
void DoubleTeamServices_ResetForTests();
// The screener's defender runs a behaviour that keeps him out of the screen
// reads.
bool Defense_IsExcludedFromScreenReads(const AI_ACTOR* screener_defender);
// Bit 7 of the player's motion flag byte (he is not to be screened for).
bool Mvs_HasMotionFlagBit7(const AI_ACTOR* player);
// The post test of a posting-up driver: his drive may be read ahead.
bool Mvs_PassesPostTest(const AI_ACTOR* driver);

// Exchanges the two defenders' matchups when exactly one guards the other's
// man.
void Matchup_HandOver(AI_ACTOR* defender_a, AI_ACTOR* defender_b);
// How alike a defender's and an attacker's positions are (0..2).
int32_t Matchup_GetPositionLikeness(AI_ACTOR* defender, AI_ACTOR* attacker);
// The transition pick-up's first defender (null none).
AI_ACTOR* Transition_GetFirstDefender();
