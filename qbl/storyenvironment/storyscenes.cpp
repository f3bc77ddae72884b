#include "qbl/storyenvironment/storyscenes.h"

// No story scene system runs yet, so nothing is ever pending.
void StoryScene_ReleasePending() {}

namespace {
bool g_fully_installed = true;
}  // namespace

bool Game_IsFullyInstalled() { return g_fully_installed; }
void Game_SetFullyInstalled(bool installed) { g_fully_installed = installed; }
