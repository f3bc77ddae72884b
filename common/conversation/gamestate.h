// Whether a game is being played or set up, and which teams play it: the
// queries over the game module's state record (qbl/game/gamemodulestate.h)
// that the whole program reads.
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

// The game start and end write the state record; tests that need a game
// without running one set the words here. Game set-up binds the teams to the
// game's own copies; a test may bind any two records.
void Game_SetActive(bool active);
void Game_SetStarting(bool starting);
void Game_SetTeams(TEAMDATA* home, TEAMDATA* away);
bool Game_WasRestarted();
// The game flow's play flag while a game is active, else 1.
int32_t Game_GetGameFlowFlag();
// The team player of a side (0 home, 1 away) in a roster slot; null for any
// other side or a slot outside the team's dressed players.
struct PLAYERDATA;
PLAYERDATA* Game_GetTeamPlayer(int32_t side, int32_t slot);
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

// Suspension nests: the game is suspended while the count is above 0. The
// first suspension freezes the game world for a front-end screen and the
// last resume thaws it; an unmatched resume takes the count below 0 and
// does nothing else. Both answer the new count.
bool Game_IsSuspended();
int32_t Game_Suspend();
int32_t Game_Resume();
