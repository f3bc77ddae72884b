#include "common/settings/gamesettings.h"

namespace {
constexpr float kDefaultDifficulty = 0.5f;
uint32_t g_Words[GAMESETTINGS_WORD_COUNT] = {};
float g_Difficulty = kDefaultDifficulty;
constexpr int kDefaultQuarterLength = 12;
int g_QuarterLength = kDefaultQuarterLength;
bool IsWord(int index) { return index >= 0 && index < GAMESETTINGS_WORD_COUNT; }
}  // namespace

uint32_t GameSettings_GetWord(int index) { return IsWord(index) ? g_Words[index] : 0; }

void GameSettings_SetWord(int index, uint32_t value) {
    if (IsWord(index)) g_Words[index] = value;
}

float GameSettings_GetDifficulty() { return g_Difficulty; }
void GameSettings_SetDifficulty(float level) { g_Difficulty = level; }

int GameSettings_GetQuarterLength() { return g_QuarterLength; }
void GameSettings_SetQuarterLength(int minutes) { g_QuarterLength = minutes; }

void GameSettings_Reset() {
    for (uint32_t& word : g_Words) word = 0;
    g_Difficulty = kDefaultDifficulty;
    g_QuarterLength = kDefaultQuarterLength;
}
