#include "common/gameloader/gameloader.h"

#include "common/module/standin.h"

namespace {
bool g_game_load_started = false;
}  // namespace

int32_t GameLoader_StartLoad() {
    g_game_load_started = true;
    return 0;
}

int32_t GameLoader_Update() {
    StandIn_NoteCall("GameLoader_Update");
    return g_game_load_started ? 1 : 0;
}

void GameLoader_ReleaseLoad() { g_game_load_started = false; }
