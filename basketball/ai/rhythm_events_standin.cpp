// Stand-in for the players' rhythm events sent to both teams; records the call.
#include "basketball/ai/game_reactions_services.h"

#include "common/ai/ai_calltrace.h"

void Rhythm_SendEventToBothTeams(int32_t event) {
    AiTrace_Record("Rhythm_SendEventToBothTeams", static_cast<float>(event));
}
