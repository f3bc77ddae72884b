#include "basketball/gametypes/gametype.h"

namespace {
constexpr GAMETYPE_FACTS kNormalGame = {5, false, false, 6};
GAMETYPE_FACTS g_Facts = kNormalGame;
}  // namespace

int GameType_GetPlayersPerSide() { return g_Facts.PlayersPerSide; }
bool Game_IsDunkContest() { return g_Facts.IsDunkContest; }
bool GameType_IsThreePointShootout() { return g_Facts.IsThreePointShootout; }
int GameRules_GetFoulOutLimit() { return g_Facts.FoulOutLimit; }
void GameType_SetFacts(const GAMETYPE_FACTS& facts) { g_Facts = facts; }
void GameType_ResetFacts() { g_Facts = kNormalGame; }
