// The rules of the current game as the simulation reads them: the words of
// the game-rules record, the indexed rule flags and rule values of the game
// type, the players per side and the contest kinds, and the current game
// state.
#pragma once

#include <cstdint>

struct GAMETYPE_FACTS {
    int PlayersPerSide;
    bool IsDunkContest;
    bool IsThreePointShootout;
    int FoulOutLimit;
};

int GameType_GetPlayersPerSide();
bool Game_IsDunkContest();
bool GameType_IsThreePointShootout();
// Personal fouls that put a player out of the game.
int GameRules_GetFoulOutLimit();

// The game-rules record: one signed word per item, written by the mode
// presets and the rules options. Words with readers of their own: 18 set-up
// mode, 20 sub-mode, 28/29 inactive players home/away, 43 backcourt variant,
// 48 restart possession, 73 three-point line variant, 75 time-out rules
// set, 77 foul rules set, 79 offensive fouls count as team fouls. The rule
// values and rule flags of the game type lie in blocks of their own.
constexpr int GAMERULES_ENTRY_COUNT = 160;
constexpr int GAMERULES_WORD_RULE_VALUES = 96;   // rule values 0..33
constexpr int GAMERULES_RULE_VALUE_COUNT = 34;
constexpr int GAMERULES_WORD_RULE_FLAGS = 130;   // rule flags 0..18
constexpr int GAMERULES_RULE_FLAG_COUNT = 19;
constexpr int GAMERULES_WORD_PLAYERS_PER_SIDE_HOME = 149;
constexpr int GAMERULES_WORD_PLAYERS_PER_SIDE_AWAY = 150;
constexpr int GAMERULES_WORD_FIRST_POSSESSION = 151;
int GameRules_GetValue(int entry);
void GameRules_SetValue(int entry, int value);
// The configured quarter length in minutes (12 until set).
int GameRules_GetQuarterMinutes();
void GameRules_SetQuarterMinutes(int minutes);

// Rule flags 0..18 and rule values 0..33 of the current game; any other
// index reads 0. The lookups never write.
int32_t GameType_GetRuleFlag(int32_t index);
int32_t GameType_GetRuleValue(int32_t index);
// The rules options' writers of the same words.
void GameType_SetRuleFlag(int32_t index, int32_t value);
void GameType_SetRuleValue(int32_t index, int32_t value);
// 0: the away team starts on offense, 3: a random team, else the home team.
int32_t GameType_GetFirstPossession();

// Whether a game type is active, and the current game state (0 while no
// game type runs). Setting the state goes to the current game type and does
// nothing without one.
bool GameType_IsActive();
void GameType_SetActive(bool active);
int32_t GameType_GetGameState();
void GameType_SetGameState(int32_t state);
void GameType_CallUpdate();

void GameType_SetFacts(const GAMETYPE_FACTS& facts);
// Five a side, no contest, six fouls, every rule word 0.
void GameType_ResetFacts();
