// Stand-in for the benches' reaction to a game event; records the call.
#include "basketball/ai/game_reactions_services.h"

#include "common/ai/ai_calltrace.h"

void Bench_ReactTeam(AI_TEAM*, int32_t event) { AiTrace_Record("Bench_ReactTeam", static_cast<float>(event)); }
