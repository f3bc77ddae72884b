// Stand-ins of the team-AI services the game start calls: the slot states'
// clear, the team reset and the state table's entry and exit record their
// calls; the state flags are the table's.
#include "basketball/ai/game_start_services.h"
#include "common/ai/ai_calltrace.h"

namespace {
// Flag words of the 23 team-AI states (0, 17, 18 and 19 are empty).
constexpr uint32_t kGameStartStateFlags[TEAMAI_STATE_COUNT] = {
    0,     0x502, 0x107, 0x107, 0x107, 0x107, 0x107, 0x107, 0x187, 0x507, 0x507, 0x502,
    0x612, 0x612, 0x60b, 0x61b, 0x61b, 0,     0,     0,     0x40,  0,     0};
}  // namespace

void Defense_ClearSlotStates() { AiTrace_Record("Defense_ClearSlotStates"); }
void TeamAi_ResetTeam(AI_TEAM* team) {
    (void)team;
    AiTrace_Record("TeamAi_ResetTeam");
}
uint32_t TeamAi_GetStateFlags(int32_t state) {
    return state >= 0 && state < TEAMAI_STATE_COUNT ? kGameStartStateFlags[state] : 0;
}
void TeamAi_EnterStateForReset(AI_TEAM* team, int32_t state) {
    (void)team;
    AiTrace_Record("TeamAi_EnterStateForReset", static_cast<float>(state));
}
void TeamAi_ExitStateForReset(AI_TEAM* team, int32_t state) {
    (void)team;
    AiTrace_Record("TeamAi_ExitStateForReset", static_cast<float>(state));
}
