// The demo screen: an attract screen with a blinking prompt. A press starts
// a short countdown, then a preset exhibition game for the controller that
// pressed.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kzstringcrc_const.h"

struct KZUIELEMENT;
struct MENUKIT_MENU_STACK;
struct TEAMDATA;

constexpr string_crc QBLDEMO_ELEMENT_NAME = 0xf58a6e89u;
// The screen's game event; its argument names the command.
constexpr string_crc QBLDEMO_GAME_EVENT = 0x52dd8499u;
constexpr string_crc QBLDEMO_COMMAND_NEXT_MATCHUP = 0x7b2757b5u;
constexpr string_crc QBLDEMO_COMMAND_PREVIOUS_MATCHUP = 0xe5659ac1u;
constexpr string_crc QBLDEMO_TOKEN_MATCHUP = 0x26368d41u;
constexpr string_crc QBLDEMO_TOKEN_PROMPT = 0xbf3fdcfbu;
constexpr uint32_t QBLDEMO_TEXT_MATCHUP = 0xc0383e91u;
constexpr uint32_t QBLDEMO_TEXT_PROMPT = 0xfffac3f8u;
// Updates between the press and the game's start; the loading screen is
// chosen when the countdown passes from 3 to 2.
constexpr int32_t QBLDEMO_COUNTDOWN_UPDATES = 4;
constexpr int32_t QBLDEMO_LOADING_CONTEXT = 10;
constexpr int32_t QBLDEMO_MUSIC_CONTEXT = 2;
constexpr int32_t QBLDEMO_QUARTER_MINUTES = 5;
constexpr float QBLDEMO_PROMPT_SHOWN_SECONDS = 1.0f;
constexpr float QBLDEMO_PROMPT_HIDDEN_SECONDS = 0.65f;
constexpr int32_t QBLDEMO_MATCHUP_SLOTS = 2;

struct QBLDEMO_MATCHUP {
    int32_t homeTeamId;
    int32_t awayTeamId;
};

struct QBLDEMO_STATE {
    KZUIELEMENT* demoElement = nullptr;
    int32_t promptVisible = 1;
    float promptTimer = QBLDEMO_PROMPT_SHOWN_SECONDS;
    // Two pairs are kept but only the first is offered: the count is 1.
    QBLDEMO_MATCHUP matchups[QBLDEMO_MATCHUP_SLOTS] = {{25, 10}, {87, 81}};
    int32_t matchupCount = 1;
    int32_t matchupIndex = 0;
    // Updates left before the game starts (0 while idle) and who pressed.
    int32_t countdown = 0;
    int32_t demoController = 0;
};

QBLDEMO_STATE* QblDemo_GetState();
// Back to the start values (the screen's Init does the same).
void QblDemo_ResetState();
// The roster records of the current matchup's teams (null when missing).
TEAMDATA* QblDemo_GetHomeTeam();
TEAMDATA* QblDemo_GetAwayTeam();
// The deferred start of the demo game on the stack: nothing when a team is missing.
void QblDemo_StartGame(MENUKIT_MENU_STACK* stack, uint64_t argument);
// Everything the start does before it pushes the game menu; false (and
// nothing set) when a team of the current matchup is missing.
bool QblDemo_PrepareGame();
