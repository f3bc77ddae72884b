// Defenders change men during play: on a screen, after a help rotation, or
// because another assignment is simply better. The switch itself changes
// two matchup entries; the defending team's per-frame check scores every
// defender-attacker pair and makes at most one switch on the ball and one
// away from it.
#pragma once

#include <cstdint>

class AI_ACTOR;
class AI_TEAM;

constexpr int32_t SWITCH_SLOTS = 5;

// One (defender slot, attacker slot) pair of the switch check.
struct SWITCH_COST_ENTRY {
    int32_t mismatch;  // position likeness 0..2
    float predictedDistance;
    float distance;
    float attackerToBasket;
    int32_t isCurrent;
    float assignedTime;
    int32_t userPrevious;
    float userManDistance;
    float defenderToBasket;
    float cost;
    int32_t isPrevious;
    int32_t userSwitchRequest;
    int32_t screenedNotByAttacker;
    int32_t screenedByPlayer;
    int32_t inHelpRole;
    int32_t holdActive;
    int32_t attackerHasBall;
    int32_t attackerFree;
};

struct SWITCH_COST_MATRIX {
    SWITCH_COST_ENTRY entries[SWITCH_SLOTS][SWITCH_SLOTS];
    AI_ACTOR* defenders[SWITCH_SLOTS];
    AI_ACTOR* attackers[SWITCH_SLOTS];
};

// The cost of one entry; the ball flag is set when any defender holds a
// help role.
float Def_GetSwitchCost(const SWITCH_COST_ENTRY* entry, int32_t ball_flag);
// Tests replace the cost rule to put exact costs on pairs (null restores).
using SWITCH_COST_RULE = float (*)(const SWITCH_COST_ENTRY* entry, int32_t ball_flag, int32_t defender_slot,
                                   int32_t attacker_slot);
void Switch_SetCostRuleForTests(SWITCH_COST_RULE rule);
const SWITCH_COST_MATRIX* Switch_GetLastMatrix();

// The defender's man before his present one (null none).
AI_ACTOR* Switch_GetPreviousMan(const AI_ACTOR* defender);
void Switch_ResetAll();

void Def_AssignMatchup(AI_ACTOR* defender_a, AI_ACTOR* man_a, AI_ACTOR* defender_b, AI_ACTOR* man_b, int32_t force);
void Def_SwitchOnto(AI_ACTOR* defender, AI_ACTOR* attacker, int32_t force);
void TeamAi_UpdateSwitches(AI_TEAM* team);
