// The defending team's pick-up while the ball comes up the court (the
// update of team-AI state 20): who stops the ball, who takes which
// attacker before the normal matchups return, and the matchup score those
// choices (and the double teams) rest on.
#pragma once

#include <cstdint>

class AI_ACTOR;
class AI_TEAM;

constexpr int32_t TRANSITION_SLOTS = 6;

struct TRANSITION_RECORD {
    AI_ACTOR* first;
    AI_ACTOR* second;
    AI_ACTOR* switch_target;
    int32_t reconsider;
    AI_ACTOR* last_possessor;
    int32_t engaged;
    float engaged_time;
    int32_t swap_done;
    int32_t locks[TRANSITION_SLOTS];
    float taken_time[TRANSITION_SLOTS];
    AI_ACTOR* nearest_attacker;
    AI_ACTOR* sorted_defenders[5];
    int32_t defender_count;
};

TRANSITION_RECORD* TransitionPickup_GetRecord();
void TransitionPickup_Reset();
// The first transition defender (null none).
AI_ACTOR* Transition_GetFirstDefender();

// About 0 to 1: how well placed the defender is to guard the attacker.
float Matchup_GetScore(AI_ACTOR* defender, AI_ACTOR* attacker);
// 0..2 by the players' slot and roster positions.
int32_t Matchup_GetPositionLikeness(AI_ACTOR* defender, AI_ACTOR* attacker);
// Exchanges the two defenders' matchups when exactly one of them guards
// the other's man.
void Matchup_HandOver(AI_ACTOR* defender_a, AI_ACTOR* defender_b);

void Transition_PickBallGuard(AI_ACTOR* attacker, AI_ACTOR* const* candidates, int32_t count);
void Transition_PickFor(AI_ACTOR* attacker, AI_ACTOR* const* candidates, int32_t count, bool is_possessor);
AI_ACTOR* Transition_PickSecond(AI_ACTOR* const* nearest_attackers, AI_ACTOR* possessor);
// The first transition defender from the two defenders nearest their
// basket (either may be null).
AI_ACTOR* Transition_ChooseFirstDefender(AI_ACTOR* nearest, AI_ACTOR* next);
void Transition_Update(AI_TEAM* team);
void Transition_StateUpdate(AI_TEAM* team);
