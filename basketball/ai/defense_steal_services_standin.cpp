// Until the motion data's steal records, the screen reads, the coaching's
// pressure setting and the actor messages exist: the answers are what a
// test sets, and the messages are recorded.
#include "basketball/ai/defense_steal_services.h"

#include "basketball/ai/ai_player.h"
#include "common/ai/ai_calltrace.h"

namespace {
DEFENSE_STEAL_SERVICE_FACTS g_steal_facts;
}

DEFENSE_STEAL_SERVICE_FACTS* DefenseStealServices_GetFacts() { return &g_steal_facts; }
void DefenseStealServices_Reset() { g_steal_facts = DEFENSE_STEAL_SERVICE_FACTS{}; }

uint64_t Mvs_GetStealMotionFlags(const AI_PLAYER* /*player*/) { return 0; }
float Mvs_GetHandlerMotionValue(const AI_PLAYER* /*player*/) { return g_steal_facts.handler_motion_value; }
bool Mvs_IsBallHandlerStateTest(const AI_PLAYER* /*player*/) { return false; }
int32_t Mvs_GetVulnerabilityCount(const AI_PLAYER* /*handler*/) { return g_steal_facts.vulnerability; }
float Mvs_GetLastReachTime(const AI_PLAYER* /*defender*/) { return -1000.0f; }
AI_PLAYER* Offense_FindScreenerFor(AI_PLAYER* /*handler*/, AI_PLAYER* /*defender*/) { return nullptr; }
float Player_GetStealTendency(const AI_PLAYER* /*player*/) { return g_steal_facts.steal_tendency; }
int32_t TeamAi_GetPressureSetting(const AI_TEAM* /*team*/) { return 0; }
float Defense_GetManPressure(const AI_PLAYER* /*defender*/) { return 0.0f; }
float Defense_GetManThreat(const AI_PLAYER* /*defender*/) { return 0.0f; }
void Actor_SendMessage(AI_PLAYER* actor, int32_t message, AI_PLAYER* /*target*/, int32_t kind) {
    AiTrace_Record("Actor_SendMessage", static_cast<float>(message), static_cast<float>(kind));
    (void)actor;
}
int32_t Player_GetPersonalFouls(const AI_PLAYER* player) {
    return player && player->actor_id >= 0 && player->actor_id < 10 ? g_steal_facts.fouls[player->actor_id] : 0;
}
int32_t Player_GetRosterIndex(const AI_PLAYER* player) { return player ? player->position_slot : 0; }
