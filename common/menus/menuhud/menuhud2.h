// The second menu HUD: two lists at once, the sections of a hub (items) and
// the screens of the selected section (sub-items, a menu list). Choosing a
// sub-item pushes its screen while the HUD stays behind it as an overlay.
// Started from code; nests up to five levels like the first HUD.
#pragma once

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/core/kztypes.h"

struct KZUIELEMENT;
struct MENULIST_ENTRY;
struct MENULIST_RESOURCE;

constexpr int32_t MENUHUD2_LEVELS = 5;
constexpr int32_t MENUHUD2_ITEMS = 30;
constexpr int32_t MENUHUD2_SUB_ITEMS = 50;

// One section of a hub. The callbacks are names of the front end's
// named-callback tables.
struct MENUHUD2_ITEM {
    string_crc id;
    uint32_t label;
    string_crc icons[3];
    // 0, 0x25cbfc4f, 0x343b2b30, 0xa29c69ba, 0xb0c34748 and 0xff629677 are
    // special; anything else names the section's menu list.
    string_crc target;
    string_crc availability;  // 0 normal, 1 greyed, 2 hidden
    string_crc select;
    string_crc pre_select;
    string_crc sub_list;  // renames the menu list
    uint8_t own_colour;
    uint8_t colour[3];
    int32_t push_mode;
    int32_t single_sub_item;
    string_crc label_callback;
};

// A hub's item list, registered with the front end by name.
struct MENUHUD2_LIST_DATA {
    string_crc exit;
    string_crc start;
    string_crc dismiss;
    string_crc colour;
    string_crc highlight_colour;
    uint32_t unused[2];
    string_crc action_a;
    string_crc action_b;
    string_crc text;
    int32_t item_count;
    const MENUHUD2_ITEM* items;
};

struct MENUHUD2 {
    KZUIELEMENT* root = nullptr;
    int32_t item_row = 0;
    int32_t sub_item_row = 0;
    string_crc list_name = 0;
    const MENUHUD2_LIST_DATA* data = nullptr;
    int32_t item_count = 0;
    const MENUHUD2_ITEM* items[MENUHUD2_ITEMS] = {};
    int32_t item_states[MENUHUD2_ITEMS] = {};
    string_crc sub_list_name = 0;
    const MENULIST_RESOURCE* sub_list = nullptr;
    int32_t sub_item_count = 0;
    const MENULIST_ENTRY* sub_items[MENUHUD2_SUB_ITEMS] = {};
    string_crc hud_menu = 0;
    string_crc item_list_element = 0;
    string_crc sub_item_list_element = 0;
};

MENUHUD2* MenuHUD2_GetCurrent();
int32_t MenuHUD2_GetLevelIndex();
string_crc MenuHUD2_GetHudMenuName(int32_t level);
void MenuHUD2_Reset();

void MenuHUD2_Start(string_crc list_name);
void MenuHUD2_Dismiss();
// Builds the current level's item list / the sub-item list of the selected item.
void MenuHUD2_InitItemList(MENUHUD2* level);
void MenuHUD2_InitSubItemList(MENUHUD2* level);
bool MenuHUD2_HasSubItems(const MENUHUD2_ITEM* item);
// Chooses the selected item and sub-item.
void MenuHUD2_Select();
void MenuHUD2_GetSelection(string_crc* list_name, string_crc* item_target, string_crc* sub_item_screen,
                           int32_t* sub_item_row);
bool MenuHUD2_IsPushing();
void MenuHUD2_SetBlocked(bool blocked);
void MenuHUD2_ClearBusy();
bool MenuHUD2_IsBusy();
bool MenuHUD2_IsTopMenuHUD2();
// The second HUD's game events (1 handled), and its element's end.
int MenuHUD2_HandleGameEvent(string_crc event, string_crc argument);
void MenuHUD2_ElementDestroyed(KZUIELEMENT* element);

constexpr string_crc MENUHUD2_EVENT_COMMAND = 0x70192690u;
constexpr string_crc MENUHUD2_EVENT_ITEM_MOVED = 0xbb7c183au;
constexpr string_crc MENUHUD2_EVENT_SELECT = 0xc5318719u;
constexpr string_crc MENUHUD2_SELECT_NOW = 0xdfd6cb1cu;
constexpr string_crc MENUHUD2_BACK = KZStringCrcConst("BACK");
