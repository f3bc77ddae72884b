#include "basketball/ai/inbound_setup_services.h"

namespace {
bool g_inbound_phase3 = false;
bool g_inbound_ready = true;
}  // namespace

bool TeamAi_IsPhase3() { return g_inbound_phase3; }
void TeamAi_SetPhase3ForTests(bool on) { g_inbound_phase3 = on; }
bool GameFlow_GetReadyFlag() { return g_inbound_ready; }
void GameFlow_SetReadyFlagForTests(bool on) { g_inbound_ready = on; }
