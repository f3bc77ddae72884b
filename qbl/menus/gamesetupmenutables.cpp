// The thirteen game set-up menus: one shared event table with per-menu rows
// for the layout-ready action and the few events some menus leave out.
#include "common/conversation/gamestate.h"
#include "common/frontendscreens/codemenus.h"
#include "qbl/menus/menukitmenuhost.h"
#include "common/menus/codemenutables.h"
#include "common/season/season.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/menus/gamesetupmenus.h"

namespace {

constexpr int32_t kTablesLoadingContext = 2;

#define SETUP_CALL(function) \
    { ACTION_CALL_STACK, reinterpret_cast<const void*>(&function), nullptr }
#define SETUP_END \
    { ACTION_END, nullptr, nullptr }

// The quick-game frame step: skipped once right after this screen started a
// game (the marker); otherwise it belongs to the quick-game service.
void TablesQuickGameStep(MENUKIT_MENU_STACK*) {
    GAME_SETUP_STATE* s = GameSetup_GetState();
    if (s->start_marker && Game_GetContextKind() != kTablesLoadingContext) s->start_marker = 0;
}

void TablesNothing(MENUKIT_MENU_STACK*) {}

void TablesBeginQuick(MENUKIT_MENU_STACK* stack) {
    GameMode_SetSetupMode(1);
    GameSetup_Begin(stack, GAME_SETUP_QUICK);
}

void TablesBeginDaily(MENUKIT_MENU_STACK* stack) {
    GameMode_SetSetupMode(1);
    GameSetup_Begin(stack, GAME_SETUP_DAILY);
}

void TablesBeginOnline(MENUKIT_MENU_STACK* stack) {
    GAME_SETUP_STATE* s = GameSetup_GetState();
    s->side_limits[0] = s->side_limits[1] = 1;
    GameSetup_Begin(stack, GAME_SETUP_ONLINE);
    s->side_limits[0] = s->side_limits[1] = 1;
}

void TablesBeginSeasonGame(MENUKIT_MENU_STACK* stack) {
    GameMode_SetSetupMode(2);
    GameSetup_GetState()->chosen_season_game = Season_GetCurrentGameUnchecked();
    GameSetup_GetState()->keep_chosen_game = 1;
    GameSetup_Begin(stack, GAME_SETUP_SEASON_GAME);
}

void TablesBeginPractice(MENUKIT_MENU_STACK* stack) {
    GameMode_SetSetupMode(9);
    GameSetup_Begin(stack, GAME_SETUP_PRACTICE);
}

void TablesBeginSecondModeGame(MENUKIT_MENU_STACK* stack) {
    GameMode_SetSetupMode(3);
    GameSetup_Begin(stack, GAME_SETUP_SECOND_MODE_GAME);
}

template <int SUB_MODE>
void TablesBeginModeGame(MENUKIT_MENU_STACK* stack) {
    GameSetup_GetState()->sub_mode = SUB_MODE;
    GameSetup_BeginModeGame(stack);
}

void TablesPointerWheel(MENUKIT_MENU_STACK*) {}

// Every set-up menu's shared rows (events 1-12 and the side moves).
#define SETUP_SHARED_ROWS(update_actions)                                                              \
    {MENU_EVENT_INIT, kTablesEnter}, {MENU_EVENT_DEINIT, kTablesExit}, {MENU_EVENT_ACTIVATE, kTablesActivate}, \
        {MENU_EVENT_DEACTIVATE, kTablesDeactivate}, {MENU_EVENT_UPDATE, update_actions},                \
        {MENU_EVENT_DRAW_AFTER, kTablesNothing}, {MENU_EVENT_BACK, kTablesBack}, {11, kTablesAccept},   \
        {12, kTablesAccept}, {21, kTablesTowardAway}, {22, kTablesTowardHome}

const MENUKIT_MENU_ACTION kTablesEnter[] = {SETUP_CALL(GameSetup_OnEnter), SETUP_END};
const MENUKIT_MENU_ACTION kTablesExit[] = {SETUP_CALL(GameSetup_OnExit), SETUP_END};
const MENUKIT_MENU_ACTION kTablesActivate[] = {SETUP_CALL(GameSetup_OnActivate), SETUP_END};
const MENUKIT_MENU_ACTION kTablesDeactivate[] = {SETUP_CALL(GameSetup_OnDeactivate), SETUP_END};
const MENUKIT_MENU_ACTION kTablesUpdate[] = {SETUP_CALL(GameSetup_OnUpdate), SETUP_END};
const MENUKIT_MENU_ACTION kTablesUpdateThenQuick[] = {SETUP_CALL(GameSetup_OnUpdate), SETUP_CALL(TablesQuickGameStep),
                                                      SETUP_END};
const MENUKIT_MENU_ACTION kTablesQuickThenUpdate[] = {SETUP_CALL(TablesQuickGameStep), SETUP_CALL(GameSetup_OnUpdate),
                                                      SETUP_END};
const MENUKIT_MENU_ACTION kTablesNothing[] = {SETUP_CALL(TablesNothing), SETUP_END};
const MENUKIT_MENU_ACTION kTablesBack[] = {SETUP_CALL(GameSetup_OnBack), SETUP_END};
const MENUKIT_MENU_ACTION kTablesAccept[] = {SETUP_CALL(GameSetup_OnAccept), SETUP_END};
const MENUKIT_MENU_ACTION kTablesOptions[] = {SETUP_CALL(GameSetup_OnOptions), SETUP_END};
const MENUKIT_MENU_ACTION kTablesNextTeam[] = {SETUP_CALL(GameSetup_OnNextTeam), SETUP_END};
const MENUKIT_MENU_ACTION kTablesPreviousTeam[] = {SETUP_CALL(GameSetup_OnPreviousTeam), SETUP_END};
const MENUKIT_MENU_ACTION kTablesNextUniform[] = {SETUP_CALL(GameSetup_OnNextUniform), SETUP_END};
const MENUKIT_MENU_ACTION kTablesPreviousUniform[] = {SETUP_CALL(GameSetup_OnPreviousUniform), SETUP_END};
const MENUKIT_MENU_ACTION kTablesPageUp[] = {SETUP_CALL(GameSetup_OnPageUp), SETUP_END};
const MENUKIT_MENU_ACTION kTablesPageDown[] = {SETUP_CALL(GameSetup_OnPageDown), SETUP_END};
const MENUKIT_MENU_ACTION kTablesTowardAway[] = {SETUP_CALL(GameSetup_OnMoveTowardAway), SETUP_END};
const MENUKIT_MENU_ACTION kTablesTowardHome[] = {SETUP_CALL(GameSetup_OnMoveTowardHome), SETUP_END};
const MENUKIT_MENU_ACTION kTablesWheel[] = {SETUP_CALL(TablesPointerWheel), SETUP_END};

#define SETUP_READY(function) const MENUKIT_MENU_ACTION kReady##function[] = {SETUP_CALL(function), SETUP_END};
SETUP_READY(TablesBeginQuick)
SETUP_READY(TablesBeginDaily)
SETUP_READY(TablesBeginOnline)
SETUP_READY(TablesBeginSeasonGame)
SETUP_READY(TablesBeginPractice)
SETUP_READY(TablesBeginSecondModeGame)
#undef SETUP_READY
const MENUKIT_MENU_ACTION kReadyMode1[] = {SETUP_CALL(TablesBeginModeGame<1>), SETUP_END};
const MENUKIT_MENU_ACTION kReadyMode3[] = {SETUP_CALL(TablesBeginModeGame<3>), SETUP_END};
const MENUKIT_MENU_ACTION kReadyMode2[] = {SETUP_CALL(TablesBeginModeGame<2>), SETUP_END};
const MENUKIT_MENU_ACTION kReadyMode4[] = {SETUP_CALL(TablesBeginModeGame<4>), SETUP_END};
const MENUKIT_MENU_ACTION kReadyMode5[] = {SETUP_CALL(TablesBeginModeGame<5>), SETUP_END};

// The team, uniform, options and schedule rows most menus share.
#define SETUP_TEAM_ROWS                                                                              \
    {14, kTablesNextTeam}, {15, kTablesPreviousTeam}, {16, kTablesNextUniform}, {17, kTablesPreviousUniform}
#define SETUP_PAGE_ROWS {19, kTablesPageUp}, {20, kTablesPageDown}, {36, kTablesWheel}

// The quick game has no team, uniform, options or schedule rows.
const MENUKIT_MENU_EVENT_BINDING kTablesQuick[] = {
    SETUP_SHARED_ROWS(kTablesUpdateThenQuick), {MENU_EVENT_POST_ACTIVATE, kReadyTablesBeginQuick}, {0, nullptr}};
const MENUKIT_MENU_EVENT_BINDING kTablesExhibition[] = {SETUP_SHARED_ROWS(kTablesQuickThenUpdate),
                                                        {MENU_EVENT_POST_ACTIVATE, kReadyTablesBeginQuick},
                                                        {13, kTablesOptions},
                                                        SETUP_TEAM_ROWS,
                                                        SETUP_PAGE_ROWS,
                                                        {0, nullptr}};
const MENUKIT_MENU_EVENT_BINDING kTablesDaily[] = {SETUP_SHARED_ROWS(kTablesQuickThenUpdate),
                                                   {MENU_EVENT_POST_ACTIVATE, kReadyTablesBeginDaily},
                                                   {13, kTablesOptions},
                                                   SETUP_TEAM_ROWS,
                                                   SETUP_PAGE_ROWS,
                                                   {0, nullptr}};
const MENUKIT_MENU_EVENT_BINDING kTablesOnline[] = {SETUP_SHARED_ROWS(kTablesUpdate),
                                                    {MENU_EVENT_POST_ACTIVATE, kReadyTablesBeginOnline},
                                                    SETUP_TEAM_ROWS,
                                                    {0, nullptr}};
#define SETUP_TABLE(name, ready)                                                                                      \
    const MENUKIT_MENU_EVENT_BINDING name[] = {SETUP_SHARED_ROWS(kTablesUpdate),                                      \
                                               {MENU_EVENT_POST_ACTIVATE, ready},                                     \
                                               {13, kTablesOptions},                                                  \
                                               SETUP_TEAM_ROWS,                                                       \
                                               SETUP_PAGE_ROWS,                                                       \
                                               {0, nullptr}};
SETUP_TABLE(kTablesSeason, kReadyTablesBeginSeasonGame)
SETUP_TABLE(kTablesPractice, kReadyTablesBeginPractice)
SETUP_TABLE(kTablesSecondMode, kReadyTablesBeginSecondModeGame)
SETUP_TABLE(kTablesMode1, kReadyMode1)
SETUP_TABLE(kTablesMode3, kReadyMode3)
SETUP_TABLE(kTablesMode2, kReadyMode2)
SETUP_TABLE(kTablesMode4, kReadyMode4)
SETUP_TABLE(kTablesMode5, kReadyMode5)
#undef SETUP_TABLE

// Where the back step of the exhibition and mode-game menus leads.
MENUKIT_MENU* TablesBackTarget() { return Menu_FindCodeMenu(GAME_SETUP_BACK_TARGET); }

void TablesGoBack(MENUKIT_MENU_STACK* stack, MENUKIT_MENU*) {
    MENUKIT_MENU* target = TablesBackTarget();
    if (target && stack->Contains(target))
        stack->PopTo(target);
    else
        stack->Pop();
}

const MENUKIT_MENU_BACK kTablesBackToModes = {TablesGoBack, nullptr};
const MENUKIT_MENU_BACK kTablesBackPlain = {nullptr, nullptr};

struct SETUP_MENU_DESCRIPTION {
    string_crc name;
    uint32_t title;
    uint32_t flags;
    const MENUKIT_MENU_EVENT_BINDING* table;
    const MENUKIT_MENU_BACK* back;
};

const SETUP_MENU_DESCRIPTION kTablesMenus[] = {
    {GAME_SETUP_MENU_QUICK, 0x0775AACBu, 0xB, kTablesQuick, nullptr},
    {GAME_SETUP_MENU_EXHIBITION, 0x20420C6Cu, 0xB, kTablesExhibition, &kTablesBackToModes},
    {GAME_SETUP_MENU_DAILY, 0x01E51CD6u, 0xB, kTablesDaily, &kTablesBackToModes},
    {GAME_SETUP_MENU_ONLINE, 0, 0xB, kTablesOnline, nullptr},
    {0xB51BF914u, 0xFA5B2655u, 0xE, kTablesSeason, nullptr},
    {0xB1E97765u, 0x98926714u, 0xE, kTablesSeason, nullptr},
    {GAME_SETUP_MENU_PRACTICE, 0x9027D59Du, 0xE, kTablesPractice, &kTablesBackToModes},
    {0xF67FE568u, 0x434A0E25u, 0xE, kTablesSecondMode, &kTablesBackPlain},
    {0x0F1ADE4Du, 0x3BF64438u, 0xF, kTablesMode1, &kTablesBackToModes},
    {0x6B20F681u, 0x3BF64438u, 0xF, kTablesMode3, &kTablesBackToModes},
    {0xA87E4053u, 0x3BF64438u, 0xF, kTablesMode2, &kTablesBackToModes},
    {0xDF6AAA87u, 0x3BF64438u, 0xF, kTablesMode4, &kTablesBackToModes},
    {0x58998D71u, 0x3BF64438u, 0xF, kTablesMode5, &kTablesBackToModes},
};
constexpr int32_t kTablesMenuCount = sizeof(kTablesMenus) / sizeof(kTablesMenus[0]);

MENUKIT_MENU* TablesMenuRecords() {
    static MENUKIT_MENU records[kTablesMenuCount];
    static bool built = false;
    if (!built) {
        for (int32_t i = 0; i < kTablesMenuCount; ++i) {
            Menu_InitMenu(&records[i]);
            records[i].name = kTablesMenus[i].name;
            records[i].title = kTablesMenus[i].title;
            records[i].flags = kTablesMenus[i].flags;
            records[i].event_table = kTablesMenus[i].table;
        }
        built = true;
    }
    return records;
}

}  // namespace

MENUKIT_MENU* GameSetup_FindMenu(string_crc name) {
    MENUKIT_MENU* records = TablesMenuRecords();
    for (int32_t i = 0; i < kTablesMenuCount; ++i)
        if (records[i].name == name) return &records[i];
    return nullptr;
}

const MENUKIT_MENU_BACK* GameSetup_GetBackRecord(string_crc menu_name) {
    for (const SETUP_MENU_DESCRIPTION& menu : kTablesMenus)
        if (menu.name == menu_name) return menu.back;
    return nullptr;
}

bool GameSetup_RegisterMenus() {
    MENUKIT_MENU* records = TablesMenuRecords();
    bool all = true;
    for (int32_t i = 0; i < kTablesMenuCount; ++i) all = FrontEnd_RegisterCodeMenu(&records[i]) && all;
    return all;
}

namespace {
// Listed among the menus defined in code from the start.
const bool g_gamesetup_menus_registered = GameSetup_RegisterMenus();
}  // namespace
