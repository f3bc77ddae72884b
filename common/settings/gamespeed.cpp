#include "common/settings/gamespeed.h"

namespace {
float g_game_speed = 0.5f;
}  // namespace

float GameSettings_GetGameSpeed() { return g_game_speed; }
void GameSettings_SetGameSpeed(float speed) { g_game_speed = speed; }
