// The defending team's steal attempts: the on-ball defender who has been
// pressuring the handler long enough reaches for the ball, a helper
// reaches in at a handler coming by, and a nearby defender goes for the
// ball of a handler backing down in the post. The same update hands the
// late-game foul order to a designated defender.
#pragma once

#include <cstdint>

class AI_PLAYER;
class AI_TEAM;

// Steal kinds.
constexpr int32_t DEFENSE_STEAL_ON_BALL = 0;
constexpr int32_t DEFENSE_STEAL_POST = 5;
constexpr int32_t DEFENSE_STEAL_REACH_IN = 7;

// The game's steal state: the phase (0 normal, 2 post steals; 1 normal with
// the post check), the earliest time of the team's next on-ball or post
// attempt, and per position slot the readiness mark and the seconds of
// pressure on the handler.
struct DEFENSE_STEAL_STATE {
    int32_t phase;
    float next_attempt_time;
    float slot_time_mark[5];
    float slot_pressure_time[5];
};
DEFENSE_STEAL_STATE* DefenseSteal_GetState();
void DefenseSteal_Reset();

// The delay factor of a game set-up mode, and the two delays from a draw u.
float DefenseSteal_GetModeFactor(int32_t mode);
float DefenseSteal_NormalDelay(float now, float u, float factor);
float DefenseSteal_ShortDelay(float now, float u, float factor);
// The pressure factor at a distance from the defender's target point.
float DefenseSteal_GetPressureFactor(float distance, bool post_up);

void DefenseSteal_Update(AI_TEAM* defense);
void DefenseSteal_UpdateFoulRequest(AI_TEAM* defense);
AI_PLAYER* DefenseSteal_PickFouler(AI_PLAYER* handler);
bool DefenseSteal_IsPressuringBall(AI_PLAYER* defender, AI_PLAYER* matchup);
void DefenseSteal_AccumulatePressure(AI_TEAM* defense);
bool DefenseSteal_FindOnBallStealer(AI_TEAM* defense, AI_PLAYER** defender);
bool DefenseSteal_CanReachIn(AI_PLAYER* defender, AI_PLAYER* handler);
void DefenseSteal_UpdateReachIns(AI_TEAM* defense, AI_PLAYER* handler);
