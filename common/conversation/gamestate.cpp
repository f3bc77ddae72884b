#include "common/conversation/gamestate.h"

#include "qbl/roster/rosterrecords.h"

namespace {
bool g_Active = false;
bool g_Starting = false;
TEAMDATA* g_Home = nullptr;
TEAMDATA* g_Away = nullptr;
uint32_t g_Kind = 0;
}  // namespace

bool Game_IsActive() { return g_Active; }
bool Game_IsStarting() { return g_Starting; }
TEAMDATA* Game_GetHomeTeam() { return g_Home; }
TEAMDATA* Game_GetAwayTeam() { return g_Away; }
uint32_t Game_GetKindWord() { return g_Active ? g_Kind : 0; }

void Game_SetActive(bool active) { g_Active = active; }
void Game_SetStarting(bool starting) { g_Starting = starting; }
void Game_SetTeams(TEAMDATA* home, TEAMDATA* away) {
    g_Home = home;
    g_Away = away;
}
void Game_SetKindWord(uint32_t kind) { g_Kind = kind; }

namespace {
PLAYBOOKDATA* g_GamePlaybooks[2] = {};
}  // namespace

PLAYBOOKDATA* Game_GetPlaybook(int index) { return index == 0 || index == 1 ? g_GamePlaybooks[index] : nullptr; }
void Game_SetPlaybooks(PLAYBOOKDATA* first, PLAYBOOKDATA* second) {
    g_GamePlaybooks[0] = first;
    g_GamePlaybooks[1] = second;
}

namespace {
int32_t g_game_context_kind = 0;
}  // namespace

int32_t Game_GetContextKind() { return g_game_context_kind; }
void Game_SetContextKind(int32_t kind) { g_game_context_kind = kind; }

// Playing minutes are assigned by the game's rotation logic once it exists;
// until then every player keeps his target and a roster under five is too
// small.
int Team_AutoAssignMinutes(TEAMDATA* team, int, int, int) {
    return team && team->RosterCount >= TEAM_LINEUP_SIZE ? 1 : 0;
}

namespace {
bool g_Suspended = false;
uint32_t g_return_menu = 0;
}  // namespace

bool Game_IsSuspended() { return g_Suspended; }
void Game_Suspend() { g_Suspended = true; }
void Game_Resume() { g_Suspended = false; }

void Game_SetReturnMenu(uint32_t menu_name) { g_return_menu = menu_name; }
uint32_t Game_GetReturnMenu() { return g_return_menu; }
