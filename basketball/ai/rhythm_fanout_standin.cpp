#include "basketball/ai/fanout_neighbour_services.h"

#include "basketball/ai/ai_qbl_actor.h"
#include "common/ai/ai_calltrace.h"

void Rhythm_OnPossessionChange(AI_TEAM*) { AiTrace_Record("Rhythm_OnPossessionChange"); }
void Rhythm_OnGameStart(int32_t period) { AiTrace_Record("Rhythm_OnGameStart", static_cast<float>(period)); }
