// The post defender's read of a post move: when a post move played through
// the post-up graph reaches a reaction point, an AI defender bites with a
// chance from his rating and a user defender by where he pushes his stick;
// a read that goes the attacker's way advances the move's phase.
#pragma once

#include <cstdint>

class AI_QBL_ACTOR;

constexpr int32_t POST_MOVE_SPECIAL_KIND = 5;
constexpr int32_t POST_MOVE_FOOLED_PHASE = 3;

// The words the post move's start writes for the read.
struct POST_MOVE_WORDS {
    int32_t phase;
    int32_t move_kind;
    // The reaction the move expects (negative: none).
    int32_t expected_reaction;
    int32_t table_index;
    int32_t angle_index;
};
POST_MOVE_WORDS* PostMove_GetWords();

// The chance an AI defender of the rating (attribute 25, 0..1) bites.
float PostMove_GetBiteChance(float rating, int32_t move_kind);
// The successor of a phase 0-6.
int32_t PostMove_GetNextPhase(int32_t phase);
// 0 read correctly, 1 no read, 2 the opposite way.
int32_t PostMove_ReadUserStick(AI_QBL_ACTOR* attacker, AI_QBL_ACTOR* defender, int32_t move_kind, int32_t table_index);
// 1 when the phase advanced.
int32_t PostMove_ReadDefender(AI_QBL_ACTOR* attacker, AI_QBL_ACTOR* defender);
