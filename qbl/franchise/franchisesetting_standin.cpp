#include "qbl/franchise/franchise.h"

// The franchise's own settings are not built yet: the game-mode setting is
// a plain value, 0 until set.
namespace {
int g_franchise_game_mode_setting = 0;
}

int Franchise_GetGameModeSetting() { return g_franchise_game_mode_setting; }
void Franchise_SetGameModeSetting(int setting) { g_franchise_game_mode_setting = setting; }
