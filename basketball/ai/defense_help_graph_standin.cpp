// Stand-in until the help graph is built: its load at each game start is
// recorded.
#include "basketball/ai/teamai_phases_services.h"

#include "common/ai/ai_calltrace.h"

void DefenseHelp_LoadGraph() { AiTrace_Record("DefenseHelp_LoadGraph"); }
