#include "common/settings/gamesettings.h"

namespace {
constexpr float kDefaultDifficulty = 0.5f;
uint32_t g_Words[GAMESETTINGS_WORD_COUNT] = {};
float g_Difficulty = kDefaultDifficulty;
bool IsWord(int index) { return index >= 0 && index < GAMESETTINGS_WORD_COUNT; }
}  // namespace

uint32_t GameSettings_GetWord(int index) { return IsWord(index) ? g_Words[index] : 0; }

void GameSettings_SetWord(int index, uint32_t value) {
    if (IsWord(index)) g_Words[index] = value;
}

float GameSettings_GetDifficulty() { return g_Difficulty; }
void GameSettings_SetDifficulty(float level) { g_Difficulty = level; }

void GameSettings_Reset() {
    for (uint32_t& word : g_Words) word = 0;
    g_Difficulty = kDefaultDifficulty;
}

namespace {
GAMESETTINGS_DISPLAY g_display = {};
GAMESETTINGS_DISPLAY g_online_rules_display = {};
}  // namespace

GAMESETTINGS_DISPLAY* GameSettings_GetDisplay() { return &g_display; }
GAMESETTINGS_DISPLAY* GameSettings_GetOnlineRulesDisplay() { return &g_online_rules_display; }
