// What the simulation asks of the current game type: how many players a side
// puts on the court, which contest runs, and the foul-out limit of its rules.
// The game types themselves come later; until then these answer from a
// record that a test or the game set-up fills (a normal five-a-side game by
// default).
#pragma once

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

// Entries of the game rules record the game flow reads: 24 (one- and
// two-point shots), 73 (three-point line variant), 75 (time-out rules set),
// 77 (penalty rules set). All 0 until set.
constexpr int GAMERULES_ENTRY_COUNT = 128;
int GameRules_GetValue(int entry);
void GameRules_SetValue(int entry, int value);
// The configured quarter length in minutes (12 until set).
int GameRules_GetQuarterMinutes();
void GameRules_SetQuarterMinutes(int minutes);

void GameType_SetFacts(const GAMETYPE_FACTS& facts);
// Five a side, no contest, six fouls.
void GameType_ResetFacts();
