// What the game's start, end, load and unload share inside the game module.
#pragma once

#include <cstdint>

// The allocation tag of the game module (a name hash of the module).
constexpr uint32_t GAME_MEMORY_TAG = 0x6A6D4E11u;

// Whether the online park mode runs the game (no arena presentation then).
bool Game_IsParkActive();
void Game_SetParkActive(bool active);
// Words of the game-rules record the life cycle tests.
int32_t GameRules_GetReducedCrowd();
int32_t GameRules_GetPlayoffStage();
uint32_t GameRules_GetWord(int32_t word);
// 1 when the game's arena is of kind 3, 4 or 5 (bits 11-13 of its flags).
int32_t Game_ComputeArenaKind();
bool Game_IsThreePointShootout();
bool Game_ResumesFromSimulation();
void Game_BeginScreenTransition();
bool Game_IsConfettiReady();
void Game_ReleaseConfetti();
// Whether the attract (demo) loop plays this game.
bool Game_IsInDemo();
// Clears the stack and switches to the front end's home menu.
struct MENUKIT_MENU_STACK;
void Game_SwitchToFrontEndHome(MENUKIT_MENU_STACK* stack);
