// Until the game flow's exclusion test and the team AI's speed test exist:
// nobody is excluded and formation moves choose their speed.
#include "basketball/ai/spacing_plan_services.h"

bool Formation_IsPlayerExcluded(const AI_PLAYER* /*player*/) { return false; }
bool TeamAi_AllowsFormationSpeed(const AI_TEAM* /*team*/) { return true; }
