#include "common/settings/gamesetuptoggle.h"

// The game-settings menu that steps this option is not built yet: the
// option is a plain value, 0 at start.
namespace {
int g_game_setup_toggle_option = 0;
}

int GameSetup_GetToggleOption() { return g_game_setup_toggle_option; }
void GameSetup_SetToggleOption(int value) { g_game_setup_toggle_option = value != 0 ? 1 : 0; }
