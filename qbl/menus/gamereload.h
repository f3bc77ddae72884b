// Two screens at the edges of the front end: the game reload screen, shown
// when the synchronised game data changed (it reloads the data, waits, and
// goes home through a fresh start-up), and the exit screen, which ends the
// program when the user leaves from the mode select.
#pragma once

#include "kzlibrary/core/kzstringcrc_const.h"

struct KZUIELEMENT;

constexpr string_crc GAMERELOAD_MENU_NAME = KZStringCrcConst("Game_Reload");
// The reload screen's script: begin, a repeated wait, an idle event and the arena's release.
constexpr string_crc GAMERELOAD_EVENT_BEGIN = 0x213f81abu;
constexpr string_crc GAMERELOAD_EVENT_WAIT = 0x7a13d422u;
constexpr string_crc GAMERELOAD_EVENT_IDLE = 0x7673cee0u;
constexpr string_crc GAMERELOAD_EVENT_RELEASE_ARENA = 0xe3d5d4e9u;
constexpr string_crc GAMERELOAD_TEXT_TOKEN = 0x6825c6aeu;
constexpr uint32_t GAMERELOAD_TEXT_RELOADING = 0x76293e2cu;

// The exit screen is claimed by its alias; its script's event carries "UPDATE".
constexpr string_crc EXIT_MENU_NAME = KZStringCrcConst("Exit");
constexpr string_crc EXIT_GAME_EVENT = 0x83136164u;

// The reload screen's element while it exists.
KZUIELEMENT* GameReload_GetElement();
