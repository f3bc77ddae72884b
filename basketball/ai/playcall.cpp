#include "basketball/ai/playcall.h"

#include "basketball/ai/court_queries.h"
#include "basketball/ai/playcall_players.h"
#include "basketball/ai/playcall_services.h"
#include "basketball/ai/playdata.h"

namespace {

constexpr uint32_t kPlayCallKindPlay = 1;
constexpr uint32_t kPlayCallKindNoPlay = 4;

uint32_t PlayCallWithSlot(uint32_t call, int32_t player_slot) {
    return (call & ~(7u << 20)) | ((static_cast<uint32_t>(player_slot) & 7u) << 20);
}

}  // namespace

uint32_t PlayCall_GetFocusTextId(uint32_t focus_index) {
    static const uint32_t kFocusTextIds[] = {0x2CFED764u, 0x5D4E114Du, 0xB0D33187u, 0xA6BF2E85u, 0xA7EA5826u};
    const uint32_t focus = focus_index <= 3 ? focus_index + 1 : 0;
    return kFocusTextIds[focus];
}

void PlayCall_Execute(AI_TEAM* team, uint32_t call, int32_t player_slot) {
    if (!team || team != AI_GetOffenseTeam()) return;
    switch (call & 0xFu) {
        case kPlayCallKindPlay:
            if (!PlayData_GetPlay(call)) return;
            PlayCallOverlay_Show(call, player_slot);
            TeamAi_SetPlayCall(team, call, 1);
            return;
        case kPlayCallKindNoPlay:
            return;
        case PLAY_CALL_KIND_FOCUS:
            PlayCallOverlay_ShowFocusCall(PlayCall_GetFocusTextId((call >> 4) & 0xFu), player_slot);
            TeamAi_SetPlayCall(team, PlayCallWithSlot(call, player_slot), 1);
            return;
        default:
            return;
    }
}
