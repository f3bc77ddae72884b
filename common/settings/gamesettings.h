// The global game settings record as the game reads it: 32-bit words by index
// (word 18 the arena kind, word 73 the short three-point distance, word 76
// the backboard out-of-bounds switch) and the difficulty level. The full
// record and its menus come with the settings screens; until then the words
// are kept here, zero at start.
#pragma once

#include <cstdint>

constexpr int GAMESETTINGS_WORD_COUNT = 128;
constexpr int GAMESETTINGS_WORD_ARENA_KIND = 18;
constexpr int GAMESETTINGS_WORD_SHORT_THREE = 73;

// 0 for an index outside the record.
uint32_t GameSettings_GetWord(int index);
void GameSettings_SetWord(int index, uint32_t value);
// Difficulty 0..1; 0.5 is the default level.
float GameSettings_GetDifficulty();
void GameSettings_SetDifficulty(float level);
// Minutes of a quarter (12 at start).
int GameSettings_GetQuarterLength();
void GameSettings_SetQuarterLength(int minutes);
// Back to the start values: every word zero, difficulty 0.5, 12-minute quarters.
void GameSettings_Reset();

// The words the ball interference test reads: the rule variant (0 or 1; any
// other value turns the test off) and the game mode (6 changes the rules, 4
// keeps bench players out of collisions). Both 0 at start and after a reset.
struct INTERFERENCE_RULE_WORDS {
    uint32_t variant;
    uint32_t game_mode;
};
INTERFERENCE_RULE_WORDS* GameSettings_GetInterferenceRuleWords();

// How measures, dates and times are shown: height (0 feet and inches, 1
// inches, 2 metres, 3 centimetres), weight (0 pounds, 1 kilograms, 2 stones),
// date order (0 month first, 1 day first) and clock form.
struct GAMESETTINGS_DISPLAY {
    int32_t height_unit;
    int32_t weight_unit;
    int32_t date_format;
    int32_t time_format;
};
// The user's choice (the HeightFormat to TimeFormat words of the user's
// settings record), and the online rules' choice that replaces it in the
// text writers during an online game (zero at start).
GAMESETTINGS_DISPLAY* GameSettings_GetDisplay();
GAMESETTINGS_DISPLAY* GameSettings_GetOnlineRulesDisplay();

// The start-up globals behind the game settings and the mode data: a lock,
// two settings blocks and the game-mode data block, all cleared before the
// program's entry function runs.
struct KZCRITICALSECTION;
constexpr uint32_t GAMESETTINGS_BLOCK_BYTES = 2336;
constexpr uint32_t GAMEMODE_DATA_BLOCK_BYTES = 2188;
KZCRITICALSECTION* GameSettings_GetLock();
// Block 0 or 1; null for another index.
uint8_t* GameSettings_GetBlock(int index);
uint8_t* GameModeData_GetBlock();
// The main program's table of 25 records of 32 bytes.
struct MAIN_STARTUP_RECORD {
    uint8_t bytes[32];
};
constexpr int MAIN_STARTUP_RECORD_COUNT = 25;
MAIN_STARTUP_RECORD* Main_GetStartupTable();
