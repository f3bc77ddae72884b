// What carrying out a play call needs of the team AI and the play-call
// overlay. Until those are built the calls are recorded so the call logic
// can be checked.
#pragma once

#include <cstdint>

class AI_TEAM;

// The play-call overlay shows a call for a player slot.
void PlayCallOverlay_Show(uint32_t call, int32_t player_slot);
void PlayCallOverlay_ShowFocusCall(uint32_t text_id, int32_t player_slot);
// The team AI makes the call the offense's current one.
void TeamAi_SetPlayCall(AI_TEAM* team, uint32_t call, int32_t flag);

// The recorded calls (counts and the latest arguments).
struct PLAYCALL_SERVICE_LOG {
    int32_t overlay_shows = 0;
    uint32_t overlay_call = 0;
    uint32_t overlay_text_id = 0;
    int32_t overlay_slot = -1;
    int32_t set_calls = 0;
    uint32_t set_call = 0;
    AI_TEAM* set_team = nullptr;
};
PLAYCALL_SERVICE_LOG* PlayCallServices_GetLog();
void PlayCallServices_ResetLog();
