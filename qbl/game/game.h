// A game in progress is a menu on the main menu stack: pushing the game menu
// loads the game and starts every per-game module in a fixed order, its
// per-frame events run and draw the game, popping it ends the game in
// another fixed order and unloads what the load built. Other hosts (replay
// viewer, park mode) call the same routines directly.
#pragma once

#include <cstdint>

struct MENUKIT_MENU;
struct MENUKIT_MENU_STACK;

// The game menu's name hash and record.
constexpr uint32_t GAME_MENU_NAME = 0xB4D37B22u;
MENUKIT_MENU* Game_GetMenu();

int GameMenu_OnEnter(MENUKIT_MENU_STACK* stack);
int GameMenu_OnLeave(MENUKIT_MENU_STACK* stack);
// Whether the game menu is on that stack (set on enter, cleared on leave).
bool GameMenu_IsOnStack(const MENUKIT_MENU_STACK* stack);

// Builds the game (teams, arena characters) and runs the load under the
// loading animation; true when the load succeeded and the program is not
// quitting.
bool Game_Load(MENUKIT_MENU_STACK* stack);
// Flags: bit 0 a stored replay is played back; bit 1 team copies only.
void Game_Setup(uint32_t flags);
// Starts the per-game modules (replay 1 for a stored replay); afterwards the
// game is active.
void Game_Start(int32_t replay);
// Runs frames until the loads have finished (unless told to skip) and
// prepares replay capture.
void Game_SettleAfterLoad(int32_t skip_wait, int32_t resumes_at_saved_state);
// Stops the per-game modules; nothing without an active game.
void Game_End();
void Game_Restart();
void Game_Unload();
void ArenaAmbience_Start();
// The music context pushed for the game's setup mode.
int32_t Game_GetMusicContext();
// The instanced-prop entries the start created (115 in the three-point
// shootout, else 20).
int32_t Game_GetPropInstanceCount();
