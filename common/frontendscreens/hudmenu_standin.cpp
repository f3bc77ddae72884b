// Stand-in until the HUD menus exist: a settable answer, no menu at start.
#include "common/frontendscreens/frontendscreens.h"

namespace {
bool g_hud_menu_holding_input = false;
}  // namespace

bool Hud_IsMenuHoldingInput() { return g_hud_menu_holding_input; }
void Hud_SetMenuHoldingInput(bool holding) { g_hud_menu_holding_input = holding; }
