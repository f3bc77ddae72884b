#include "common/conversation/gamestate.h"

#include "basketball/gameflow/gameflow_state.h"
#include "common/module/standin.h"
#include "qbl/game/gamemodulestate.h"
#include "qbl/roster/rosterrecords.h"

namespace {
// The teams the game works on: the game's own copies once a game is set up.
TEAMDATA* g_game_home = nullptr;
TEAMDATA* g_game_away = nullptr;
uint32_t g_game_kind_word = 0;
uint32_t g_game_return_menu = 0;
}  // namespace

bool Game_IsActive() { return Game_GetModuleState()->active != 0; }
bool Game_IsStarting() { return Game_GetModuleState()->starting != 0; }
bool Game_WasRestarted() { return Game_GetModuleState()->restarted != 0; }
TEAMDATA* Game_GetHomeTeam() { return g_game_home; }
TEAMDATA* Game_GetAwayTeam() { return g_game_away; }
uint32_t Game_GetKindWord() { return Game_IsActive() ? g_game_kind_word : 0; }

void Game_SetActive(bool active) { Game_GetModuleState()->active = active ? 1 : 0; }
void Game_SetStarting(bool starting) { Game_GetModuleState()->starting = starting ? 1 : 0; }
void Game_SetTeams(TEAMDATA* home, TEAMDATA* away) {
    g_game_home = home;
    g_game_away = away;
}
void Game_SetKindWord(uint32_t kind) { g_game_kind_word = kind; }

namespace {
PLAYBOOKDATA* g_GamePlaybooks[2] = {};
}  // namespace

PLAYBOOKDATA* Game_GetPlaybook(int index) { return index == 0 || index == 1 ? g_GamePlaybooks[index] : nullptr; }
void Game_SetPlaybooks(PLAYBOOKDATA* first, PLAYBOOKDATA* second) {
    g_GamePlaybooks[0] = first;
    g_GamePlaybooks[1] = second;
}

int32_t Game_GetContextKind() { return Game_GetModuleState()->context_kind; }
void Game_SetContextKind(int32_t kind) { Game_GetModuleState()->context_kind = kind; }

int32_t Game_GetGameFlowFlag() {
    if (!Game_IsActive()) return 1;
    return GameFlow_GetState()->game_over ? 0 : 1;
}

PLAYERDATA* Game_GetTeamPlayer(int32_t side, int32_t slot) {
    TEAMDATA* team = side == 0 ? g_game_home : (side == 1 ? g_game_away : nullptr);
    if (!team || slot < 0 || slot >= team->RosterCount || slot >= TEAM_ROSTER_SLOTS) return nullptr;
    return team->Roster[slot];
}

// Playing minutes are assigned by the game's rotation logic once it exists;
// until then every player keeps his target and a roster under five is too
// small.
int Team_AutoAssignMinutes(TEAMDATA* team, int, int, int) {
    return team && team->RosterCount >= TEAM_LINEUP_SIZE ? 1 : 0;
}

bool Game_IsSuspended() { return Game_GetModuleState()->suspend_count > 0; }

int32_t Game_Suspend() {
    GAME_MODULE_STATE* state = Game_GetModuleState();
    // Only the first suspension freezes the world; nested ones only count.
    if (++state->suspend_count == 1) StandIn_NoteCall("Game_PauseWorld");
    return state->suspend_count;
}

int32_t Game_Resume() {
    GAME_MODULE_STATE* state = Game_GetModuleState();
    if (state->suspend_count-- == 1) StandIn_NoteCall("Game_ResumeWorld");
    return state->suspend_count;
}

void Game_SetReturnMenu(uint32_t menu_name) { g_game_return_menu = menu_name; }
uint32_t Game_GetReturnMenu() { return g_game_return_menu; }
