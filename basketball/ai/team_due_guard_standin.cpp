// Until the defensive tendency counters exist: no defender is ever due.
#include "basketball/ai/team_due_guard.h"

bool TeamPlay_FindDueGuard(AI_TEAM* /*team*/, AI_PLAYER** defender, AI_PLAYER** attacker) {
    if (defender) *defender = nullptr;
    if (attacker) *attacker = nullptr;
    return false;
}
