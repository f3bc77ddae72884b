// Stand-ins until the coaching's defensive mode and the defenders' switch
// request are built: the mode is settable (0), a switch request is recorded.
#include "basketball/ai/matchup_plan_services.h"

#include "basketball/ai/ai_qbl_actor.h"
#include "common/ai/ai_calltrace.h"

namespace {
int32_t g_matchup_standin_mode = 0;
}  // namespace

int32_t Coach_GetDefensiveMode(const AI_TEAM* /*team*/) { return g_matchup_standin_mode; }
void Coach_SetDefensiveModeForTests(int32_t mode) { g_matchup_standin_mode = mode; }
void Mvs_RequestMatchupSwitch(AI_QBL_ACTOR* defender, AI_ACTOR* attacker) {
    const auto* target = static_cast<const AI_QBL_ACTOR*>(attacker);
    AiTrace_Record("Mvs_RequestMatchupSwitch", defender ? static_cast<float>(defender->actor_id) : -1.0f,
                   target ? static_cast<float>(target->actor_id) : -1.0f);
}
