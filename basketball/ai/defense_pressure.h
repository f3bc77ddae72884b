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

class AI_TEAM;
// The team's on-ball pressure setting (0..1), raised to its minimum
// override when one is set.
float Defense_GetOnBallPressureSetting(const AI_TEAM* team);
void Defense_SetOnBallPressureSettingForTesting(float setting);
// Rolls whether the defender reacts to the attacker (a message of the kind
// is posted when he does); true when he reacted.
bool Defense_React(AI_ACTOR* defender, AI_ACTOR* attacker, int32_t kind, bool driving, bool reacted);
