#include "qbl/game/gamemodulestate.h"

#include <cstring>

namespace {

GAME_MODULE_STATE g_game_module_state;

}  // namespace

GAME_MODULE_STATE* Game_GetModuleState() { return &g_game_module_state; }

void Game_ResetModuleState() {
    std::memset(static_cast<void*>(&g_game_module_state), 0, sizeof g_game_module_state);
}
