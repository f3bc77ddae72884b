// Stand-ins of the defence services the game start calls: the help graph
// load and the switching refresh record their calls.
#include "basketball/ai/game_start_services.h"
#include "common/ai/ai_calltrace.h"

void DefenseHelp_LoadGraph() { AiTrace_Record("DefenseHelp_LoadGraph"); }
void Switch_RefreshTeams(AI_TEAM* team) {
    (void)team;
    AiTrace_Record("Switch_RefreshTeams");
}
