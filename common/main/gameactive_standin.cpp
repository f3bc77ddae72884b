// Stand-in until the game frame's start and end of a game exist: a settable answer.
#include "common/main/gameactive.h"

namespace {
bool g_active = false;
}  // namespace

bool Game_IsActive() { return g_active; }
void Game_SetActive(bool active) { g_active = active; }
