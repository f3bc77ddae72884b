#include "basketball/gametypes/gametype.h"

namespace {
constexpr GAMETYPE_FACTS kNormalGame = {5, false, false, 6};
GAMETYPE_FACTS g_Facts = kNormalGame;
int g_RuleValues[GAMERULES_ENTRY_COUNT] = {};
constexpr int kDefaultQuarterMinutes = 12;
int g_QuarterMinutes = kDefaultQuarterMinutes;
bool IsEntry(int entry) { return entry >= 0 && entry < GAMERULES_ENTRY_COUNT; }

// The word of an indexed rule, or -1 outside the table.
int GameRulesWord(int first_word, int count, int32_t index) { return index >= 0 && index < count ? first_word + index : -1; }
int GameRulesFlagWord(int32_t index) { return GameRulesWord(GAMERULES_WORD_RULE_FLAGS, GAMERULES_RULE_FLAG_COUNT, index); }
int GameRulesValueWord(int32_t index) { return GameRulesWord(GAMERULES_WORD_RULE_VALUES, GAMERULES_RULE_VALUE_COUNT, index); }
}  // namespace

int GameRules_GetValue(int entry) { return IsEntry(entry) ? g_RuleValues[entry] : 0; }
void GameRules_SetValue(int entry, int value) {
    if (IsEntry(entry)) g_RuleValues[entry] = value;
}
int GameRules_GetQuarterMinutes() { return g_QuarterMinutes; }
void GameRules_SetQuarterMinutes(int minutes) { g_QuarterMinutes = minutes; }

int32_t GameType_GetRuleFlag(int32_t index) { return GameRules_GetValue(GameRulesFlagWord(index)); }
int32_t GameType_GetRuleValue(int32_t index) { return GameRules_GetValue(GameRulesValueWord(index)); }
void GameType_SetRuleFlag(int32_t index, int32_t value) { GameRules_SetValue(GameRulesFlagWord(index), value); }
void GameType_SetRuleValue(int32_t index, int32_t value) { GameRules_SetValue(GameRulesValueWord(index), value); }
int32_t GameType_GetFirstPossession() { return GameRules_GetValue(GAMERULES_WORD_FIRST_POSSESSION); }

int GameType_GetPlayersPerSide() { return g_Facts.PlayersPerSide; }
bool Game_IsDunkContest() { return g_Facts.IsDunkContest; }
bool GameType_IsThreePointShootout() { return g_Facts.IsThreePointShootout; }
int GameRules_GetFoulOutLimit() { return g_Facts.FoulOutLimit; }
void GameType_SetFacts(const GAMETYPE_FACTS& facts) { g_Facts = facts; }
void GameType_ResetFacts() {
    g_Facts = kNormalGame;
    for (int& value : g_RuleValues) value = 0;
    g_QuarterMinutes = kDefaultQuarterMinutes;
}
