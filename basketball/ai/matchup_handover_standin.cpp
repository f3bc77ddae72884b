// Until the matchup hand-over is built: the two defenders keep their men.
#include "basketball/ai/double_team_services.h"

void Matchup_HandOver(AI_ACTOR*, AI_ACTOR*) {}
