// Stand-in until the career mode exists: records its call.
#include "qbl/gamemodes/careermode_hooks.h"

#include "common/ai/ai_calltrace.h"

void CareerMode_UpdateGameProgress(float step) { AiTrace_Record("CareerMode_UpdateGameProgress", step); }
