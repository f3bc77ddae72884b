// The floor target of a defender who may leave his man to help on another
// attacker: a guard point on each, weighed against each other, and the
// help mode finally used (stay, blend, rotate, full help).
#pragma once

#include <cstdint>

class AI_ACTOR;
struct DEF_GUARD_TARGET;

constexpr int32_t HELP_ROTATE_OWN_ONLY = 1;
constexpr int32_t HELP_ROTATE_STAY = 2;
constexpr int32_t HELP_ROTATE_HALF_ROTATE = 3;
constexpr int32_t HELP_ROTATE_BLEND = 4;
constexpr int32_t HELP_ROTATE_FULL_HELP = 5;
constexpr int32_t HELP_ROTATE_ROTATE = 6;
constexpr int32_t HELP_ROTATE_HELP_ONLY = 7;

// Returns the mode used (0 when both players are missing): 1 without a help
// target, 7 without an own man.
int32_t Def_ComputeHelpRotateTarget(DEF_GUARD_TARGET* target, AI_ACTOR* defender, AI_ACTOR* own_man,
                                    AI_ACTOR* help_target, int32_t mode);
// The help weight of the last blend (0..1), for the behaviours' tuning
// displays and tests.
float Def_GetLastHelpRotateWeight();
