// What the team steals ask of the motion states, the coaching, the team
// tendencies and the messages between actors.
#pragma once

#include <cstdint>

class AI_PLAYER;
class AI_QBL_ACTOR;
class AI_TEAM;

// The motion data: the flag word, the handler's motion value, the
// ball-handler state test, the vulnerability record's flag count and the
// time of the defender's last reach.
uint64_t Mvs_GetStealMotionFlags(const AI_PLAYER* player);
float Mvs_GetHandlerMotionValue(const AI_PLAYER* player);
bool Mvs_IsBallHandlerStateTest(const AI_PLAYER* player);
int32_t Mvs_GetVulnerabilityCount(const AI_PLAYER* handler);
float Mvs_GetLastReachTime(const AI_PLAYER* defender);
// The first teammate of the handler screening for him (or an offense
// player screening near the defender); null when none.
AI_PLAYER* Offense_FindScreenerFor(AI_PLAYER* handler, AI_PLAYER* defender);
float Player_GetStealTendency(const AI_PLAYER* player);
// The defending team's pressure setting (2 and 3 press).
int32_t TeamAi_GetPressureSetting(const AI_TEAM* team);
// The pressure on a defender's own man and his man's threat (0..).
float Defense_GetManPressure(const AI_PLAYER* defender);
float Defense_GetManThreat(const AI_PLAYER* defender);
// The defence's gamble choices: the success roll of a defender's steal of
// a kind at a handler, and the handler's stealer for a kind (the nearest
// facing defender, rolled; null when none).
bool Def_RollStealSuccess(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* handler, int32_t kind, int32_t move);
AI_QBL_ACTOR* Def_FindStealer(AI_QBL_ACTOR* handler, int32_t kind, int32_t move);
// Actor messages (12: reach in with the handler and a kind; 20: foul).
void Actor_SendMessage(AI_PLAYER* actor, int32_t message, AI_PLAYER* target, int32_t kind);
// A player's personal fouls and roster index.
int32_t Player_GetPersonalFouls(const AI_PLAYER* player);
int32_t Player_GetRosterIndex(const AI_PLAYER* player);

struct DEFENSE_STEAL_SERVICE_FACTS {
    int32_t vulnerability = 0;
    float handler_motion_value = 0.0f;
    bool roll = false;
    AI_QBL_ACTOR* stealer = nullptr;
    float steal_tendency = 1.0f;
    int32_t fouls[10] = {};
};
DEFENSE_STEAL_SERVICE_FACTS* DefenseStealServices_GetFacts();
void DefenseStealServices_Reset();
