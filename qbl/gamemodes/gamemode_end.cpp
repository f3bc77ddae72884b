#include "common/conversation/gamestate.h"
#include "common/settings/settingsaccess.h"
#include "qbl/gamemodes/gamemode.h"

namespace {
GAMEMODE_END_HOOKS g_gamemode_end_hooks = {};
bool g_gamemode_end_captured_auto_save = false;

// Automatic saves belong to the franchise and the career, and only while
// their season or playoffs run.
bool GameModeEndWantsAutoSave(uint32_t mode_kind) {
    if (!g_gamemode_end_captured_auto_save || (mode_kind != 1 && mode_kind != 2)) return false;
    const uint32_t sub_mode = GameMode_GetSubMode();
    return sub_mode == GAMEMODE_SUBMODE_REGULARSEASON || sub_mode == GAMEMODE_SUBMODE_PLAYOFFS;
}
}  // namespace

void GameMode_SetEndHooks(const GAMEMODE_END_HOOKS* hooks) { g_gamemode_end_hooks = hooks ? *hooks : GAMEMODE_END_HOOKS{}; }

void GameMode_CaptureGameStart() { g_gamemode_end_captured_auto_save = Settings_GetAutoSave() != 0; }

void GameMode_OnGameEnd() {
    const uint32_t mode_kind = GameMode_GetKind();
    switch (Game_GetContextKind()) {
        case 0:
        case 1:
            if (g_gamemode_end_hooks.ReturnToFrontEnd) g_gamemode_end_hooks.ReturnToFrontEnd(mode_kind);
            return;
        case 2:
            return;
        default:
            if (GameModeEndWantsAutoSave(mode_kind) && g_gamemode_end_hooks.RequestAutoSave)
                g_gamemode_end_hooks.RequestAutoSave(mode_kind);
            if (g_gamemode_end_hooks.PostGameUpdate) g_gamemode_end_hooks.PostGameUpdate(mode_kind);
            return;
    }
}
