// Stand-in until the inbound participants are chosen with set plays and
// formations: the slot-1 player receives, the inbound chooser's rule names
// the inbounder from the restart spot, and the others follow in slot order;
// every spot is the player's own position.
#include "basketball/ai/inbound_setup.h"

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_offense_decision.h"
#include "basketball/ai/cch_inbound.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"

void Inbound_ChooseParticipants(AI_TEAM* team) {
    Inbound_ClearRecord();
    INBOUND_RECORD* record = Inbound_GetRecord();
    AI_PLAYER* receiver = AiTeam_GetPlayerAtSlot(team, 1);
    const GAME_FLOW_STATE* flow = GameFlow_GetState();
    const KZVECTOR4 spot = flow ? flow->restart_spot : KZVECTOR4{0, 0, 0, 1};
    AI_PLAYER* inbounder =
        Cch_ChooseInbounder(team, receiver, spot, GameClock_GetPeriodTimeLeft(), Offense_GetCallKind(team));
    record->participants[INBOUND_INBOUNDER] = inbounder;
    record->participants[INBOUND_RECEIVER] = receiver;
    int32_t next = 2;
    for (int32_t slot = 1; slot <= 5 && next < 5; ++slot) {
        AI_PLAYER* player = AiTeam_GetPlayerAtSlot(team, slot);
        if (player && player != inbounder && player != receiver) record->participants[next++] = player;
    }
    for (int32_t k = 0; k < 5; ++k)
        if (record->participants[k]) record->spots[k] = record->participants[k]->position;
    record->spots[INBOUND_INBOUNDER] = spot;
    record->valid = inbounder || receiver ? 1 : 0;
}
