// Until the team-AI queries weigh a switch: the pair's floor distance, a
// little cheaper for the present assignment.
#include "basketball/ai/matchup_switch.h"

float Def_GetSwitchCost(const SWITCH_COST_ENTRY* entry, int32_t) {
    if (entry == nullptr) return 0.0f;
    return entry->distance - (entry->isCurrent ? 30.48f : 0.0f);
}
