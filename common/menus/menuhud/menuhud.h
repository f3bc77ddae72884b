// The menu HUD: the front end's carousel bar. A navigation menu lists the
// bar's items; choosing one opens its menu list, screens the user flips
// through while the bar stays behind them as an overlay. HUDs nest up to
// five levels, each with a fixed HUD menu (a layout) whose scripts drive
// the bar through the natives and the game events handled here.
#pragma once

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/core/kztypes.h"

struct KZUIELEMENT;
struct MENULIST_RESOURCE;
struct NAVMENU_ENTRY;
struct NAVMENU_RESOURCE;

constexpr int32_t MENUHUD_LEVELS = 5;
constexpr int32_t MENUHUD_ITEMS = 50;
constexpr int32_t MENUHUD_DISPLAY_SLOTS = 9;  // offsets -4 .. +4
constexpr int32_t MENUHUD_CENTRE_SLOT = 4;

// Entry states.
constexpr int32_t MENUHUD_NORMAL = 0;
constexpr int32_t MENUHUD_GREYED = 1;
constexpr int32_t MENUHUD_HIDDEN = 2;

// Targets with a meaning of their own.
constexpr string_crc MENUHUD_TARGET_EXIT_A = 0x343b2b30u;
constexpr string_crc MENUHUD_TARGET_EXIT_B = 0xa29c69bau;
constexpr string_crc MENUHUD_TARGET_SELECT_ONLY = 0xff629677u;

// The HUD's game event and its arguments.
constexpr string_crc MENUHUD_GAME_EVENT = 0x8307aa8fu;
constexpr string_crc MENUHUD_SCROLL_PREVIOUS = 0xa8249fecu;
constexpr string_crc MENUHUD_SCROLL_NEXT = 0xf8ec7d19u;
constexpr string_crc MENUHUD_SCROLL_ENDED = 0xb32397dau;
constexpr string_crc MENUHUD_SELECT = KZStringCrcConst("SELECT");
constexpr string_crc MENUHUD_DISMISS = 0xa29c69bau;
constexpr string_crc MENUHUD_REFRESH = 0xce012fd4u;
constexpr string_crc MENUHUD_INDICATOR_KEY = 0x08a622a2u;

struct MENUHUD {
    KZUIELEMENT* root = nullptr;
    int32_t wrap = 0;
    string_crc navigation_name = 0;
    const NAVMENU_RESOURCE* navigation = nullptr;
    int32_t in_transition = 0;
    int32_t selected_row = 0;
    int32_t count = 0;
    const NAVMENU_ENTRY* items[MENUHUD_ITEMS] = {};
    int32_t states[MENUHUD_ITEMS] = {};
    const NAVMENU_ENTRY* display[MENUHUD_DISPLAY_SLOTS] = {};
    int32_t display_states[MENUHUD_DISPLAY_SLOTS] = {};
    const NAVMENU_ENTRY* current_label = nullptr;
    int32_t current_label_greyed = 0;
    const NAVMENU_ENTRY* target_label = nullptr;
    int32_t target_label_greyed = 0;
    int32_t pending_scroll = 0;  // 0 none, 1 previous, 2 next
    int32_t list_entry = 0;
    const MENULIST_RESOURCE* list = nullptr;
    int32_t busy = 0;
    string_crc hud_menu = 0;
    string_crc indicator = 0;
};

// The current level (null when none is open) and its index (-1 none).
MENUHUD* MenuHud_GetCurrent();
int32_t MenuHud_GetLevelIndex();
// The fixed HUD menu (layout) name of a level.
string_crc MenuHud_GetHudMenuName(int32_t level);
// Closes every level and forgets the disabled lists (tests and shut-down).
void MenuHud_Reset();

// --- script natives -----------------------------------------------------------
void MenuHUD_Start(string_crc navigation_name);
void MenuHUD_Dismiss();
bool MenuHUD_MenuList_NextMenu();
bool MenuHUD_MenuList_PrevMenu();
bool MenuHUD_IsSelectedItemExit();
bool MenuHUD_IsSelectedItemGreyed();
bool MenuHUD_IsFromMenuHUD();
bool MenuHUD_IsScrollLeftAllowed();
bool MenuHUD_IsScrollRightAllowed();
bool MenuHUD_HandlePreSelect();
bool MenuHUD_HandleBack();
void MenuHUD_SetIsInTransition(bool in_transition);
bool MenuHUD_GetIsInTransition();

// The HUD's game events (1 handled).
int MenuHud_HandleGameEvent(string_crc event, string_crc argument);
// The HUD menu's element was created / destroyed.
void MenuHud_ElementCreated(KZUIELEMENT* element);
void MenuHud_ElementDestroyed(KZUIELEMENT* element);

// Disabled entries (hidden) and entries blocked for controllers.
void MenuHud_DisableEntry(string_crc navigation_name, string_crc entry_name);
void MenuHud_BlockEntry(string_crc navigation_name, string_crc entry_name, uint32_t controller_mask);
