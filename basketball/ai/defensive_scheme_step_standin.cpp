// Stand-in of the defending team's scheme step: records its call.
#include "basketball/ai/court_placement_services.h"
#include "common/ai/ai_calltrace.h"

void AiTeam_UpdateDefensiveScheme(AI_TEAM*) { AiTrace_Record("AiTeam_UpdateDefensiveScheme"); }
