#include "basketball/gametypes/gametype.h"

namespace {
constexpr GAMETYPE_FACTS kNormalGame = {5, false, false, 6};
GAMETYPE_FACTS g_Facts = kNormalGame;
int g_RuleValues[GAMERULES_ENTRY_COUNT] = {};
constexpr int kDefaultQuarterMinutes = 12;
int g_QuarterMinutes = kDefaultQuarterMinutes;
bool IsEntry(int entry) { return entry >= 0 && entry < GAMERULES_ENTRY_COUNT; }
}  // namespace

int GameRules_GetValue(int entry) { return IsEntry(entry) ? g_RuleValues[entry] : 0; }
void GameRules_SetValue(int entry, int value) {
    if (IsEntry(entry)) g_RuleValues[entry] = value;
}
int GameRules_GetQuarterMinutes() { return g_QuarterMinutes; }
void GameRules_SetQuarterMinutes(int minutes) { g_QuarterMinutes = minutes; }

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
