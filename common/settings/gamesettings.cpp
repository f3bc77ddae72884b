#include "common/settings/gamesettings.h"

#include <cstddef>

#include "common/datastore/settingscontainers.h"
#include "common/settings/settingsdata.h"
#include "kzlibrary/thread/kzcriticalsection.h"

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

namespace {
INTERFERENCE_RULE_WORDS g_InterferenceRuleWords = {};
}

INTERFERENCE_RULE_WORDS* GameSettings_GetInterferenceRuleWords() { return &g_InterferenceRuleWords; }

void GameSettings_Reset() {
    for (uint32_t& word : g_Words) word = 0;
    g_InterferenceRuleWords = {};
    g_Difficulty = kDefaultDifficulty;
    g_QuarterLength = kDefaultQuarterLength;
}

// The display forms are four consecutive words of the user's settings record.
static_assert(offsetof(GLOBAL_USER_DATA_RECORD, WeightFormat) == offsetof(GLOBAL_USER_DATA_RECORD, HeightFormat) + 4);
static_assert(offsetof(GLOBAL_USER_DATA_RECORD, DateFormat) == offsetof(GLOBAL_USER_DATA_RECORD, HeightFormat) + 8);
static_assert(offsetof(GLOBAL_USER_DATA_RECORD, TimeFormat) == offsetof(GLOBAL_USER_DATA_RECORD, HeightFormat) + 12);
static_assert(sizeof(GAMESETTINGS_DISPLAY) == 16);

GAMESETTINGS_DISPLAY* GameSettings_GetDisplay() {
    return reinterpret_cast<GAMESETTINGS_DISPLAY*>(&GameDataStore_GetUserSavedItems()->HeightFormat);
}
namespace {
GAMESETTINGS_DISPLAY g_online_rules_display = {};
}  // namespace

GAMESETTINGS_DISPLAY* GameSettings_GetOnlineRulesDisplay() { return &g_online_rules_display; }

namespace {

struct SETTINGS_GLOBALS {
    SETTINGS_GLOBALS() { KZCriticalSection_Init(&lock); }
    KZCRITICALSECTION lock{};
    uint8_t blocks[2][GAMESETTINGS_BLOCK_BYTES] = {};
    uint8_t mode_data[GAMEMODE_DATA_BLOCK_BYTES] = {};
    MAIN_STARTUP_RECORD table[MAIN_STARTUP_RECORD_COUNT] = {};
};
SETTINGS_GLOBALS g_settings_globals;

}  // namespace

KZCRITICALSECTION* GameSettings_GetLock() { return &g_settings_globals.lock; }
uint8_t* GameSettings_GetBlock(int index) {
    return index == 0 || index == 1 ? g_settings_globals.blocks[index] : nullptr;
}
uint8_t* GameModeData_GetBlock() { return g_settings_globals.mode_data; }
MAIN_STARTUP_RECORD* Main_GetStartupTable() { return g_settings_globals.table; }
