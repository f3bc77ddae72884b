// Plays whole headless games the way the front end would launch them: the
// default match (home 25, away 10, an exhibition, no user on either side)
// pushed as the game menu, stepped at a fixed 1/60 s until the game has
// ended, then popped.
#pragma once

#include <cstdint>

struct MENUKIT_MENU_STACK;

constexpr float GAMERUNNER_STEP = 1.0f / 60.0f;
constexpr int32_t GAMERUNNER_CONTEXT = 10;

struct GAMERUNNER_RESULT {
    int32_t set_up;      // the game was loaded and started
    int32_t ended;       // the game ended on its own clock
    int32_t home_team_id;
    int32_t away_team_id;
    int32_t home_score;
    int32_t away_score;
    int32_t quarters_ended;
    int64_t frames;
};

// Sets up the default match with that period length (1..12 minutes; 0
// keeps the configured length) and plays it on the stack.
GAMERUNNER_RESULT GameRunner_PlayGame(MENUKIT_MENU_STACK* stack, int32_t quarter_minutes);
// The line of a played game ("qbl: game 1: 25 v 10 set up and ended 2-0").
void GameRunner_Describe(const GAMERUNNER_RESULT& result, int32_t number, char* text, int32_t size);

// Plays the run options' games one after another on the stack, writing each
// game's line; the summary of them all stays for the run's summary line.
void GameRunner_PlayOptionGames(MENUKIT_MENU_STACK* stack, int32_t games, int32_t quarter_minutes,
                                void (*write_line)(const char* text));
// "games played: 1 (game 1: 25 v 10 set up and ended 2-0)", or empty.
const char* GameRunner_GetSummary();
