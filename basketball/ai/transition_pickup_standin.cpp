// Until the transition pick-up is built: no position likeness and no first
// transition defender.
#include "basketball/ai/double_team_services.h"

int32_t Matchup_GetPositionLikeness(AI_ACTOR*, AI_ACTOR*) { return 0; }
AI_ACTOR* Transition_GetFirstDefender() { return nullptr; }
