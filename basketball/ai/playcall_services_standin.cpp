#include "basketball/ai/playcall_services.h"

namespace {
PLAYCALL_SERVICE_LOG g_playcall_service_log;
}

PLAYCALL_SERVICE_LOG* PlayCallServices_GetLog() { return &g_playcall_service_log; }
void PlayCallServices_ResetLog() { g_playcall_service_log = PLAYCALL_SERVICE_LOG{}; }

void PlayCallOverlay_Show(uint32_t call, int32_t player_slot) {
    ++g_playcall_service_log.overlay_shows;
    g_playcall_service_log.overlay_call = call;
    g_playcall_service_log.overlay_slot = player_slot;
}

void PlayCallOverlay_ShowFocusCall(uint32_t text_id, int32_t player_slot) {
    ++g_playcall_service_log.overlay_shows;
    g_playcall_service_log.overlay_text_id = text_id;
    g_playcall_service_log.overlay_slot = player_slot;
}

void TeamAi_SetPlayCall(AI_TEAM* team, uint32_t call, int32_t /*flag*/) {
    ++g_playcall_service_log.set_calls;
    g_playcall_service_log.set_call = call;
    g_playcall_service_log.set_team = team;
}
