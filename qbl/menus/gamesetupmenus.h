// The game set-up screen: every connected controller picks a side (home, away
// or neither), the two teams and uniforms are chosen, a game of the day's
// schedule may be picked, and accept starts the game in the way the set-up
// kind asks (quick game, mode game, season game, online game). Thirteen menus
// defined in code share this one state and nearly one event table.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

struct MENUKIT_MENU;
struct MENUKIT_MENU_STACK;
struct MENUKIT_ELEMENT_CALLBACK_SET;
struct MENUKIT_MENU_BACK;
struct SEASON_GAME;
struct TEAMDATA;

constexpr int32_t GAME_SETUP_SLOTS = 10;
constexpr int32_t GAME_SETUP_SCHEDULE_GAMES = 16;
constexpr int32_t GAME_SETUP_SCHEDULE_PAGES = 4;
constexpr int32_t GAME_SETUP_SIDE_POSITIONS = 5;

// Set-up kinds.
enum GAME_SETUP_KIND : int32_t {
    GAME_SETUP_QUICK = 0,
    GAME_SETUP_MODE_GAME = 1,
    GAME_SETUP_SECOND_MODE_GAME = 2,
    GAME_SETUP_SEASON_GAME = 3,
    GAME_SETUP_ONLINE = 4,
    GAME_SETUP_DAILY = 5,
    GAME_SETUP_LEFT = 6,
    GAME_SETUP_PRACTICE = 7,
};

// Side states of a controller slot.
enum GAME_SETUP_SIDE_STATE : int32_t {
    GAME_SETUP_ABSENT = 0,
    GAME_SETUP_NEITHER = 1,
    GAME_SETUP_HOME = 2,
    GAME_SETUP_AWAY = 3,
};

struct GAME_SETUP_SLOT {
    int32_t state;
    int32_t position;  // -1 none
};

struct GAME_SETUP_SCHEDULE_ENTRY {
    SEASON_GAME* game;
    TEAMDATA* away;
    TEAMDATA* home;
};

struct GAME_SETUP_RATING_BAR {
    int32_t target;
    int32_t shown;
};

struct GAME_SETUP_STATE {
    int32_t kind;
    int32_t online;
    GAME_SETUP_SLOT slots[GAME_SETUP_SLOTS];
    int32_t side_limits[2];
    int32_t side_minimums[2];
    int32_t ready[2];
    TEAMDATA* teams[2];
    int32_t locked[2];
    int32_t roulette_countdown[2];
    int32_t roulette_active[2];
    int32_t schedule_page;  // 0 none, 1..4 the chosen game of the day
    int32_t first_frame;
    int32_t covered;
    int32_t active;
    SEASON_GAME* chosen_season_game;
    int32_t keep_chosen_game;
    uint32_t schedule_date;
    GAME_SETUP_SCHEDULE_ENTRY schedule[GAME_SETUP_SCHEDULE_GAMES];
    int32_t schedule_count;
    int32_t first_visible;
    int32_t schedule_read;
    GAME_SETUP_RATING_BAR rating_bars[2][3];
    int32_t info_panel;
    int32_t info_sub_page;
    float info_seconds;
    int32_t info_hiding;
    float change_timer;
    float elapsed;
    int32_t team_apply_guard;
    int32_t start_marker;
    int32_t sub_mode;
    MENUKIT_MENU_STACK* stack;
    // What the last start remembers for the next visit.
    TEAMDATA* team_pair[2];
    uint32_t remembered_date;
    int32_t remembered_home_id;
    int32_t remembered_away_id;
};

GAME_SETUP_STATE* GameSetup_GetState();

// Event actions of the set-up menus.
void GameSetup_OnEnter(MENUKIT_MENU_STACK* stack);
void GameSetup_OnExit(MENUKIT_MENU_STACK* stack);
void GameSetup_OnActivate(MENUKIT_MENU_STACK* stack);
void GameSetup_OnDeactivate(MENUKIT_MENU_STACK* stack);
void GameSetup_OnUpdate(MENUKIT_MENU_STACK* stack);
void GameSetup_OnAccept(MENUKIT_MENU_STACK* stack);
void GameSetup_OnBack(MENUKIT_MENU_STACK* stack);
void GameSetup_OnOptions(MENUKIT_MENU_STACK* stack);
void GameSetup_OnMoveTowardAway(MENUKIT_MENU_STACK* stack);
void GameSetup_OnMoveTowardHome(MENUKIT_MENU_STACK* stack);
void GameSetup_OnNextTeam(MENUKIT_MENU_STACK* stack);
void GameSetup_OnPreviousTeam(MENUKIT_MENU_STACK* stack);
void GameSetup_OnNextUniform(MENUKIT_MENU_STACK* stack);
void GameSetup_OnPreviousUniform(MENUKIT_MENU_STACK* stack);
void GameSetup_OnPageUp(MENUKIT_MENU_STACK* stack);
void GameSetup_OnPageDown(MENUKIT_MENU_STACK* stack);

// Sets the kind and builds the screen for it.
void GameSetup_Begin(MENUKIT_MENU_STACK* stack, int32_t kind);
// A mode game of the set-up sub-mode already stored: side limits and minimums, then kind 1.
void GameSetup_BeginModeGame(MENUKIT_MENU_STACK* stack);

// Slots and sides.
bool GameSetup_IsSlotPresent(int32_t slot);
int32_t GameSetup_CountReadyMachines();
int32_t GameSetup_CountSlotsOnSide(int32_t side_state);
void GameSetup_AssignSlots(int32_t pressing_slot);
void GameSetup_PlaceSlot(int32_t slot);
// 1 when the slot moved to the target state (0 absent, 1 neither, 2 home, 3 away).
int32_t GameSetup_MoveSlot(int32_t slot, int32_t target);
// One step toward away (+1) or home (-1) for the slot, with the side rules; true when it moved.
bool GameSetup_StepSlotSide(int32_t slot, int32_t direction);

// Starts the game; false when refused.
bool GameSetup_Start(MENUKIT_MENU_STACK* stack);
void GameSetup_SetButtons(MENUKIT_MENU_STACK* stack);

// Teams and uniforms.
void GameSetup_PickTeams();
void GameSetup_SetTeam(int32_t side, TEAMDATA* team);
void GameSetup_ApplyUniform(int32_t side);
void GameSetup_ChangeTeam(int32_t slot, int32_t direction);
void GameSetup_ChangeUniform(int32_t slot, int32_t direction);
uint32_t GameSetup_GetTeamFilter(int32_t kind);

// The day's schedule.
void GameSetup_SetSchedule(const GAME_SETUP_SCHEDULE_ENTRY* games, int32_t count, uint32_t date);
bool GameSetup_PageExists(int32_t page);
// Pointer over a schedule row: false when the page does not exist.
bool GameSetup_ChoosePage(int32_t page);
void GameSetup_ApplyPage(int32_t page);
bool GameSetup_PageUp(bool play_sound);
bool GameSetup_PageDown(bool play_sound);

// Per-update steps.
void GameSetup_UpdateRoulette();
void GameSetup_UpdateRatingBars();
void GameSetup_UpdateInfoPanel(float seconds);
void GameSetup_ResetInfoPanel();

bool GameSetup_HasChosenSeasonGame();
bool GameSetup_HasNewScheduleGame(uint32_t profile_date, int32_t profile_home_id, int32_t profile_away_id);

// The thirteen menus, by name hash; null for another name.
MENUKIT_MENU* GameSetup_FindMenu(string_crc name);
// The back record of a set-up menu; null when it has none.
const MENUKIT_MENU_BACK* GameSetup_GetBackRecord(string_crc menu_name);
// Enters the thirteen menus in the table of menus defined in code (done at
// start-up); false when the table had no room for all of them.
bool GameSetup_RegisterMenus();
const MENUKIT_ELEMENT_CALLBACK_SET* GameSetup_GetElementCallbacks();
// Whether the element callbacks may draw this frame (see the callbacks).
bool GameSetup_CanDraw();

// The set-up menu names.
constexpr string_crc GAME_SETUP_MENU_QUICK = 0xA175C7FCu;
constexpr string_crc GAME_SETUP_MENU_EXHIBITION = 0xD285ABF3u;
constexpr string_crc GAME_SETUP_MENU_DAILY = 0xFB7C059Cu;
constexpr string_crc GAME_SETUP_MENU_ONLINE = 0xEEFB324Au;
constexpr string_crc GAME_SETUP_MENU_PRACTICE = 0x6382C6DBu;
// The menu the back records of the set-up menus return to.
constexpr string_crc GAME_SETUP_BACK_TARGET = 0xC5E34EE0u;
