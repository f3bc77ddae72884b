// How hard a defender plays his man: the coaching pressure level toward an
// attacker, the defender's pressure value and his aggressiveness.
#pragma once

#include <cstdint>

class AI_ACTOR;

// The coaching pressure level (1..4, 0 none) of a defender toward a man.
int32_t Def_GetPressureLevel(const AI_ACTOR* defender, const AI_ACTOR* man);
void Def_SetPressureLevelForTesting(int32_t level);
// 0..1.
float Defense_GetPressureValue(const AI_ACTOR* defender, const AI_ACTOR* man);
float Defense_GetAggressiveness(const AI_ACTOR* defender, const AI_ACTOR* man);
void Defense_SetPressureValuesForTesting(float pressure, float aggressiveness);

struct DEFENSE_HELP_SET;

// How much of his pressure a defender plays now (0..1): 0 at pressure level
// 1, full when the man is shooting.
float Defense_GetPressureFactor(const AI_ACTOR* defender, const AI_ACTOR* man);
// Rolls whether the defender reacts to the attacker's move; on success a
// message of the kind is posted to him (false when none could be posted).
bool Defense_TryReaction(AI_ACTOR* defender, AI_ACTOR* attacker, int32_t kind, bool driving, bool reacted);
bool Defense_React(AI_ACTOR* defender, AI_ACTOR* attacker, int32_t kind, bool driving, bool reacted);
// A teammate of the defender who would cover the attacker more cheaply
// (null when none).
AI_ACTOR* DefenseHelp_FindCheaperRotator(AI_ACTOR* defender, AI_ACTOR* attacker);
// Drops both rotators of the help set when the ball handler's defender
// already stands by the helper's man; true when dropped.
bool DefenseHelp_DropRotationIfCovered(AI_ACTOR* ball_handler, DEFENSE_HELP_SET* set);

class AI_TEAM;
// The team's on-ball pressure setting (0..1), raised to its minimum
// override when one is set.
float Defense_GetOnBallPressureSetting(const AI_TEAM* team);
void Defense_SetOnBallPressureSettingForTesting(float setting);
