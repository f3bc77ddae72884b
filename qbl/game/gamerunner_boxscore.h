// The box score of a headless game: one line per player who was in the
// game and one per team, taken from the game's statistics blocks when the
// game ends, printed after the run's summary line, and checked for the
// identities every box score must keep.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GAMERUNNER_BOX_LINE {
    int32_t side;  // 0 home, 1 away
    std::string name;
    double seconds;
    int32_t points;
    int32_t twos_made, twos_attempted;
    int32_t threes_made, threes_attempted;
    int32_t free_throws_made, free_throws_attempted;
    int32_t rebounds, assists, steals, blocks, turnovers, fouls;
};

struct GAMERUNNER_BOX_SCORE {
    std::vector<GAMERUNNER_BOX_LINE> players;
    GAMERUNNER_BOX_LINE teams[2];
    int32_t final_score[2];
    // Seconds of game time played (periods and overtimes).
    double game_seconds;
};

// Takes the box score from the statistics blocks of the game now ending.
void GameRunner_TakeBoxScore(GAMERUNNER_BOX_SCORE* box, double game_seconds);
const GAMERUNNER_BOX_SCORE* GameRunner_GetLastBoxScore();
void GameRunner_ClearBoxScore();
// "MIN PTS FGM-A 3PM-A FTM-A REB AST STL BLK TOV PF" lines, players of each
// team then its totals.
void GameRunner_WriteBoxScore(const GAMERUNNER_BOX_SCORE& box, void (*write_line)(const char* text));
// Empty when the box score keeps its identities (per team: points =
// 2 FG2M + 3 FG3M + FTM = the players' points = the final score; the
// players' seconds = five times the game's); otherwise what broke.
std::string GameRunner_CheckBoxScore(const GAMERUNNER_BOX_SCORE& box);
