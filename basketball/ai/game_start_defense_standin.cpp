// Stand-in of the defence service the game start calls: the switching
// refresh records its call.
#include "basketball/ai/game_start_services.h"
#include "common/ai/ai_calltrace.h"

void Switch_RefreshTeams(AI_TEAM* team) {
    (void)team;
    AiTrace_Record("Switch_RefreshTeams");
}
