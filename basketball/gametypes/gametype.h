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

void GameType_SetFacts(const GAMETYPE_FACTS& facts);
// Five a side, no contest, six fouls.
void GameType_ResetFacts();
