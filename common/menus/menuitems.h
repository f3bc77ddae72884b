// Item menus: menus whose description carries a table of items shown as
// tiles or lines. An item runs an action, switches to another screen or
// opens a further level of items; while levels are open the stack is in
// restricted mode, and its item stack holds the path of open levels (only
// the deepest level is on the menu stack, as an overlay).
#pragma once

#include "kzlibrary/core/kztypes.h"

struct MENU_ITEM_ACTIVATION;
struct MENU_ITEM_STATE;
struct MENUKIT_MENU;
struct MENUKIT_MENU_STACK;

using MENU_ITEM_LABEL_FUNCTION = const char16_t* (*)(MENUKIT_MENU_STACK* stack, uint32_t value);
// Runs on an item's state when the items are refreshed: it may set the
// hidden and disabled bits.
using MENU_ITEM_AVAILABILITY = void (*)(MENUKIT_MENU_STACK* stack, MENU_ITEM_STATE* state);

// Item activation kinds in item menus.
constexpr int32_t MENU_ITEM_CALL = 3;
constexpr int32_t MENU_ITEM_OPEN_LEVEL = 4;
constexpr int32_t MENU_ITEM_SWITCH = 5;

// What choosing an item does.
struct MENU_ITEM_ACTIVATION {
    int32_t kind = MENU_ITEM_CALL;
    int32_t requirement = 0;
    string_crc screen = 0;
    MENUKIT_MENU* target = nullptr;  // kind 4: the nested level's description
    int (*pre_push)(MENUKIT_MENU_STACK* stack) = nullptr;  // kind 4: 0 forbids the level
    void (*before_level)(MENUKIT_MENU_STACK* stack) = nullptr;
    int (*before_activation)(MENUKIT_MENU_STACK* stack, MENU_ITEM_ACTIVATION* activation) = nullptr;
    void (*function)(MENUKIT_MENU_STACK* stack, MENU_ITEM_ACTIVATION* activation) = nullptr;
    // Non-zero: the global item hooks are skipped and grids call no change callback.
    int32_t blocking = 0;
    string_crc icon = 0;
    int (*badge)() = nullptr;
};

constexpr uint8_t MENU_ITEM_HIDDEN = 0x1;
constexpr uint8_t MENU_ITEM_DISABLED = 0x2;

// An item's live state (reset from its defaults whenever the items refresh).
struct MENU_ITEM_STATE {
    MENU_ITEM_ACTIVATION* activation = nullptr;
    MENU_ITEM_LABEL_FUNCTION label = nullptr;
    uint32_t label_id = 0;
    uint8_t flags = 0;
};

struct MENU_ITEM {
    MENU_ITEM_STATE defaults;
    MENU_ITEM_AVAILABILITY availability = nullptr;
    MENU_ITEM_STATE state;
};

// Item arrangements (the description's kind).
constexpr int32_t MENU_ITEMS_LIST = 0;
constexpr int32_t MENU_ITEMS_GRID = 1;
constexpr int32_t MENU_ITEMS_PAGES = 2;
constexpr int32_t MENU_ITEMS_LIST_2 = 3;
constexpr int32_t MENU_ITEMS_GRID_COLUMNS = 3;
// No item / no visible index.
constexpr int32_t MENU_ITEM_NONE = 0xffff;
// Item-menu transition states.
constexpr int32_t MENU_ITEMS_LEAVING = 0;
constexpr int32_t MENU_ITEMS_ENTERING = 1;
constexpr int32_t MENU_ITEMS_BACKING_OUT = 2;
constexpr int32_t MENU_ITEMS_RUNNING = 3;

// Change kinds told to the navigation template.
constexpr int32_t MENU_ITEM_CHANGE_UP = 1;
constexpr int32_t MENU_ITEM_CHANGE_DOWN = 2;
constexpr int32_t MENU_ITEM_CHANGE_RIGHT = 3;
constexpr int32_t MENU_ITEM_CHANGE_LEFT = 4;
constexpr int32_t MENU_ITEM_CHANGE_OPENED = 5;
constexpr int32_t MENU_ITEM_CHANGE_LEFT_ITEMS = 6;
constexpr int32_t MENU_ITEM_CHANGE_ACTIVATION = 7;
constexpr int32_t MENU_ITEM_CHANGE_LEVEL = 8;

// Sounds of the item menus.
constexpr string_crc MENU_ITEMS_SOUND_MOVE = 0xcb9f3ed4u;
constexpr string_crc MENU_ITEMS_SOUND_BACK = 0xbac173fcu;
constexpr string_crc MENU_ITEMS_SOUND_LEVEL = 0x42f74623u;
constexpr string_crc MENU_ITEMS_SOUND_OPEN = 0x6573d2d1u;
constexpr string_crc MENU_ITEMS_SOUND_LEAVE = 0xedf6663fu;

// The shared navigation state of the item menus (reset when a root opens).
using MENU_ITEM_CHANGE_CALLBACK = MENU_ITEM_ACTIVATION* (*)(MENUKIT_MENU_STACK* stack, int32_t kind, int32_t previous,
                                                            int32_t current);
using MENU_ITEM_TEMPLATE_CALLBACK = void (*)(MENUKIT_MENU_STACK* stack, int32_t kind, int32_t row, int32_t column);
struct MENU_ITEM_NAVIGATION {
    static constexpr int32_t WINDOW_LEVELS = 256;
    // Window start per level, indexed by level + 1 (the first word stands
    // before level 0).
    int32_t window_start[WINDOW_LEVELS + 1] = {};
    int32_t window_size = 8;
    MENU_ITEM_CHANGE_CALLBACK change_callback = nullptr;
    MENU_ITEM_TEMPLATE_CALLBACK item_callback = nullptr;
    int32_t row = -1;
    int32_t column = -1;
    int32_t previous_visible = -1;
    int32_t current_visible = -1;
    int32_t highlighted_slot = -1;
};
MENU_ITEM_NAVIGATION* MenuItems_GetNavigation();
void MenuItems_ResetNavigation();

// --- the selection (item navigation) ----------------------------------------
// The selected item byte of the current level (restricted mode) or of the top entry.
uint8_t* MenuItems_SelectedByte(MENUKIT_MENU_STACK* stack);
int32_t MenuItems_VisibleIndexOf(MENUKIT_MENU_STACK* stack, int32_t item);
int32_t MenuItems_ItemAtVisibleIndex(MENUKIT_MENU_STACK* stack, int32_t visible);
void MenuItems_Up(MENUKIT_MENU_STACK* stack);
void MenuItems_Down(MENUKIT_MENU_STACK* stack);
void MenuItems_Left(MENUKIT_MENU_STACK* stack);
void MenuItems_Right(MENUKIT_MENU_STACK* stack);
// Selects the tile under the pointer (the stack's pointer controller, else
// the first controller whose pointer hits something).
void MenuItems_SelectUnderPointer(MENUKIT_MENU_STACK* stack);
// The window offset 0-8 a tile node stands for; -1 for any other node.
int32_t MenuItems_TileOffsetOfNode(string_crc node);
// Sends the accept (event 12) when the pointer lies on one of the tiles.
void MenuItems_AcceptOnTileClick(MENUKIT_MENU_STACK* stack);
void MenuItems_NotifyChange(MENUKIT_MENU_STACK* stack, int32_t kind, int32_t previous_visible);
MENU_ITEM_ACTIVATION* MenuItems_CallChangeCallback(MENUKIT_MENU_STACK* stack, int32_t kind, int32_t previous,
                                                   int32_t current);
// Keeps every level's window around its selection; the activation of the
// current level's selected item.
MENU_ITEM_ACTIVATION* MenuItems_KeepWindows(MENUKIT_MENU_STACK* stack);
MENU_ITEM_ACTIVATION* MenuItems_GetActivation(MENUKIT_MENU_STACK* stack, int32_t level);
// Leaves one level / all levels.
void MenuItems_Back(MENUKIT_MENU_STACK* stack);
void MenuItems_BackAll(MENUKIT_MENU_STACK* stack);
// The earlier name of MenuItems_BackAll (restricted mode is ending).
void MenuItems_CloseAllLevels(MENUKIT_MENU_STACK* stack);

// --- availability and counting ------------------------------------------------
constexpr int32_t MENU_ITEMS_VISITED_LIMIT = 100;
int MenuItem_IsUnavailable(MENUKIT_MENU_STACK* stack, const MENU_ITEM_STATE* state);
int MenuItem_IsUnavailableWithin(MENUKIT_MENU_STACK* stack, const MENU_ITEM_STATE* state, const MENUKIT_MENU** visited,
                                 int32_t* visited_count);
MENU_ITEM_STATE* MenuItems_StateAtVisible(MENUKIT_MENU_STACK* stack, int32_t n);
int32_t MenuItems_CountVisible(MENUKIT_MENU_STACK* stack);
int32_t MenuItems_VisibleIndexOfLevel(MENUKIT_MENU_STACK* stack, int32_t level);
void MenuItems_ResetNestedStates(MENUKIT_MENU* nested);
void MenuItems_RunNestedAvailability(MENUKIT_MENU_STACK* stack, MENUKIT_MENU* nested);
int32_t MenuItems_CountNestedVisible(const MENUKIT_MENU* nested);
MENU_ITEM* MenuItems_NestedItemAt(MENUKIT_MENU* nested, int32_t n);
// Resets the top menu's item states from their defaults and runs their availability.
void MenuItems_RefreshStates(MENUKIT_MENU_STACK* stack);
// The column the navigation layouts show a level in: the current column is
// the current level's (depth = column + 1, or the fifth from depth 6 on).
bool MenuNav_IsCurrentColumn(MENUKIT_MENU_STACK* stack, int32_t column);
bool MenuNav_IsCurrentColumnNarrow(MENUKIT_MENU_STACK* stack, int32_t column);
// The level a column shows (-1 for none).
int32_t MenuNav_LevelOfColumn(MENUKIT_MENU_STACK* stack, int32_t column);
int32_t MenuNav_SetRootWindowWord(int32_t flag);

// --- item menus and restricted mode -------------------------------------------
// The item-menu callback; only menus with it may be pushed in restricted mode.
int MenuItems_Callback(MENUKIT_MENU_STACK* stack, int32_t event, MENUKIT_MENU* menu);
void MenuItems_OpenRoot(MENUKIT_MENU_STACK* stack, MENUKIT_MENU* root);
void MenuItems_PushLevel(MENUKIT_MENU_STACK* stack, MENU_ITEM_ACTIVATION* activation, MENUKIT_MENU* menu);
void MenuItems_Activate(MENUKIT_MENU_STACK* stack);
int MenuItems_OfferLeaf(MENUKIT_MENU_STACK* stack);
void MenuItems_BackStep(MENUKIT_MENU_STACK* stack);
void MenuItems_Leave(MENUKIT_MENU_STACK* stack);
void MenuItems_OpenRootEvent(MENUKIT_MENU_STACK* stack);
// Reopens the remembered levels over the top menu's item root; 1 when it did.
int MenuItems_ReopenPendingPath(MENUKIT_MENU_STACK* stack);
// Opens the menu's item root for a controller (the pending path first);
// 1 when something opened.
int MenuItems_OpenRootFor(MENUKIT_MENU_STACK* stack, MENUKIT_MENU* menu, int32_t controller);
// Copies the open levels (with the current selection) into the saved path
// from the given menu on, without repeated neighbours.
void MenuItems_SavePath(MENUKIT_MENU_STACK* stack, const MENUKIT_MENU* from);
void MenuItems_ClampSelection(MENUKIT_MENU_STACK* stack, int32_t level);
bool MenuItems_IsSelectionUsable(MENUKIT_MENU_STACK* stack, int32_t level);
void MenuItems_NotifyItem(MENUKIT_MENU_STACK* stack, int32_t kind);
// Hooks every activation passes (each may stop it by answering 0).
using MENU_ITEM_HOOK = int (*)(MENUKIT_MENU_STACK* stack, MENU_ITEM_ACTIVATION* activation);
void MenuItems_SetGlobalHooks(MENU_ITEM_HOOK item_hook, MENU_ITEM_HOOK stack_hook);
