// Whether a game is being played or set up, and which teams play it. The
// game flow owns these facts; until it exists the game start and end set
// them here, and the roster code only reads them.
#pragma once

#include <cstdint>

struct PLAYBOOKDATA;
struct TEAMDATA;

bool Game_IsActive();
bool Game_IsStarting();
TEAMDATA* Game_GetHomeTeam();
TEAMDATA* Game_GetAwayTeam();
// The running game's kind (10 is the game kind whose court code acts only
// for flagged players); 0 outside a game.
uint32_t Game_GetKindWord();

// The application's context kind (0..5): what the running program is doing
// around games; the end of a game acts by it. 0 at start.
int32_t Game_GetContextKind();
void Game_SetContextKind(int32_t kind);

// Set by the code that starts and ends a game.
void Game_SetActive(bool active);
void Game_SetStarting(bool starting);
void Game_SetTeams(TEAMDATA* home, TEAMDATA* away);
void Game_SetKindWord(uint32_t kind);

// The playbooks of the game's first (0) and second (1) team; null for other
// indices and until the game start hands them over.
PLAYBOOKDATA* Game_GetPlaybook(int index);
void Game_SetPlaybooks(PLAYBOOKDATA* first, PLAYBOOKDATA* second);

// Sets the rotation and playing minutes of the team's players; 0 when the
// roster is too small.
int Team_AutoAssignMinutes(TEAMDATA* team, int mode, int flag, int option);

// The menu the front end returns to after a game (a menu description name).
void Game_SetReturnMenu(uint32_t menu_name);
uint32_t Game_GetReturnMenu();

// Whether the running game is suspended, and suspending or resuming it
// (until the game frame owns suspension: a flag, clear at start).
bool Game_IsSuspended();
void Game_Suspend();
void Game_Resume();
