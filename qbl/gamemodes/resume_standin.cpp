#include "qbl/gamemodes/gamesetup.h"

// The suspended-game save sets this flag when it resumes a game; until that
// save exists, callers and tests set it.
namespace {
bool g_GameModeResuming = false;
}  // namespace

bool GameMode_IsResumingGame() { return g_GameModeResuming; }
void GameMode_SetResumingGame(bool resuming) { g_GameModeResuming = resuming; }
