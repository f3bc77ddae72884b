// The offence's phase step until the transition plan's team step is built:
// records its call.
#include "basketball/ai/liveplay_services.h"
#include "common/ai/ai_calltrace.h"

void TeamAi_UpdateOffensePhase() { AiTrace_Record("TeamAi_UpdateOffensePhase"); }
