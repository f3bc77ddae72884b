// Menu stacks: every screen is a menu, and every menu lives on a stack of up
// to 16. The top menu gets the input, the per-frame update and the draw
// calls; everything a menu does answers a numbered menu event the stack
// dispatches through the menu's event table and callback. Five stacks exist;
// the main one is "Main". A running game is itself a menu on the main stack.
#pragma once

#include "common/menus/menutable.h"
#include "kzlibrary/core/kztypes.h"

struct KZUIELEMENT;
struct MENU_LAYOUT;
struct MENUKIT_MENU;
struct MENUKIT_MENU_STACK;
struct MENU_OPTION_ROW;

// Menu events.
constexpr int32_t MENU_EVENT_INIT = 1;
constexpr int32_t MENU_EVENT_DEINIT = 2;
constexpr int32_t MENU_EVENT_ACTIVATE = 3;
constexpr int32_t MENU_EVENT_POST_ACTIVATE = 4;
constexpr int32_t MENU_EVENT_DEACTIVATE = 5;
constexpr int32_t MENU_EVENT_UPDATE = 6;
constexpr int32_t MENU_EVENT_DRAW = 7;
constexpr int32_t MENU_EVENT_DRAW_AFTER = 8;
constexpr int32_t MENU_EVENT_DRAW_BEFORE = 9;
constexpr int32_t MENU_EVENT_BACK = 10;
constexpr int32_t MENU_EVENT_ADVANCE = 11;
constexpr int32_t MENU_EVENT_PUSH_OVERLAY = 37;
constexpr int32_t MENU_EVENT_POP_OVERLAY = 38;
constexpr int32_t MENU_EVENT_RESTRICTED_MODE_ENDED = 40;
constexpr int32_t MENU_EVENT_ITEM_LEVEL_BACK = 44;
constexpr int32_t MENU_EVENT_REVEALED = 51;
constexpr int32_t MENU_EVENT_COVERED = 52;
constexpr int32_t MENU_EVENT_UNDER_OVERLAY = 56;

using MENUKIT_MENU_CALLBACK = int (*)(MENUKIT_MENU_STACK* stack, int32_t event, MENUKIT_MENU* menu);
struct MENU_ITEM;
// The nested item root event 27 opens: a function, or the user data as the
// root menu.
struct MENU_ITEM_ROOT {
    void (*function)(MENUKIT_MENU_STACK* stack, void* user_data) = nullptr;
    void* user_data = nullptr;
};

// One action of an event-table row; kind 0 ends the list.
struct MENUKIT_MENU_ACTION {
    int32_t kind;
    const void* pointer;  // the function, or the menu description of kinds 7-9
    void* user_data;      // kind 3
};
// One event-table row; event 0 ends the table.
struct MENUKIT_MENU_EVENT_ENTRY {
    int32_t event;
    const MENUKIT_MENU_ACTION* actions;
};

constexpr uint32_t MENUKIT_MENU_FLAG_ANCHOR = 0x1;
constexpr uint32_t MENUKIT_MENU_FLAG_BACK_POPS = 0x2;
constexpr uint32_t MENUKIT_MENU_FLAG_ACCEPT_ADVANCES = 0x8;
constexpr uint32_t MENUKIT_MENU_FLAG_INSTANCE_DATA = 0x40;

// A menu description.
struct MENUKIT_MENU {
    uint32_t title = 0;
    uint32_t second_word = 0;
    uint32_t third_word = 0;
    string_crc name = 0x0ff1920bu;
    uint32_t fourth_word = 0;
    const MENUKIT_MENU_EVENT_ENTRY* event_table = nullptr;
    MENUKIT_MENU_CALLBACK callback = nullptr;
    KZUIELEMENT* layout_element = nullptr;
    int32_t restricted_permission = 0;
    int (*restricted_permission_function)(MENUKIT_MENU_STACK*, MENUKIT_MENU*) = nullptr;
    int32_t kind = 3;
    int32_t (*instance_size)(MENUKIT_MENU_STACK*) = nullptr;
    void** (*instance_slot)(MENUKIT_MENU_STACK*, int32_t event) = nullptr;
    string_crc layout_name = 0;
    uint32_t flags = 0x1 | 0x2 | 0x8;
    uint32_t second_flags = 0x2f;
    // Item menus: the items, the arrangement (kind above), the nested root
    // and the quick-navigation icon ("random" picks one).
    MENU_ITEM* items = nullptr;
    int32_t item_count = 0;
    const MENU_ITEM_ROOT* item_root = nullptr;
    string_crc quicknav_icon = 0x163bdad5u;
    // The menu's tables (ending with a null description) and option rows.
    const MENU_TABLE_PLACEMENT* tables = nullptr;
    MENU_OPTION_ROW* option_rows = nullptr;
    int32_t option_row_count = 0;
};

// A text shown by a menu: its function's text when it has one, else the
// text whose id is the value.
using MENU_TEXT_FUNCTION = const char16_t* (*)(MENUKIT_MENU_STACK* stack, uint32_t value);
struct MENU_TEXT_SOURCE {
    MENU_TEXT_FUNCTION function = nullptr;
    uint32_t value = 0;
};
// One slot of the button legend; visible while it has a text and is enabled.
struct MENU_LEGEND_SLOT {
    MENU_TEXT_FUNCTION function = nullptr;
    uint32_t value = 0;
    int32_t enabled = 1;
};
constexpr int32_t MENU_LEGEND_SLOTS = 22;
// The slots the legend counts as visible buttons (0, 1, 20 and 21 are not).
constexpr int32_t MENU_LEGEND_FIRST_COUNTED = 2;
constexpr int32_t MENU_LEGEND_LAST_COUNTED = 19;

// The live state of an entry (the top one, and those an overlay covers).
struct MENUKIT_ENTRY_STATE {
    MENU_TEXT_SOURCE headers[3] = {};
    MENU_LAYOUT* layout_instance = nullptr;
    MENU_LEGEND_SLOT legend[MENU_LEGEND_SLOTS] = {};
    uint32_t flags = 0;
    int32_t page_counts[2] = {};
    int32_t table_count = 0;
    MENU_TABLE tables[MENU_TABLES_PER_ENTRY] = {};
    // What the focused table publishes: its column-set and data-set tabs.
    MENU_TABLE_TABS table_tabs = {};
};
constexpr uint32_t MENUKIT_ENTRY_FLAG_INPUT_BLOCKED = 0x8;
constexpr int32_t MENUKIT_ENTRY_STATE_POOL = 30;

// Clears the description and sets its defaults (the standard callback).
void Menu_InitMenu(MENUKIT_MENU* menu);
// The standard callback: the standard input on "Menu_Update".
int Menu_StandardCallback(MENUKIT_MENU_STACK* stack, int32_t event, MENUKIT_MENU* menu);
// Entry states of the shared pool in use.
int32_t Menu_GetEntryStatesInUse();

struct MENU_LAYOUT;
struct MENU_LAYOUT_NODE;
class KZTEXT;

// The legend's glyph and button-text tables (one entry a slot, 28 slots).
constexpr int32_t MENU_LEGEND_GLYPHS = 28;
// The text a legend slot with a text id prints: its three parameters are the
// text id, the glyph name and the button text.
constexpr uint32_t MENU_LEGEND_BUTTON_TEXT = 0x15a9af6cu;
constexpr uint32_t MENU_LEGEND_FIRST_OVERRIDE_TEXT = 0x58136f59u;
constexpr uint32_t MENU_LEGEND_SECOND_OVERRIDE_TEXT = 0x7e2bbdf9u;
// While the first condition holds every slot prints the first fixed text;
// while the second does (and the game's mode word is not 2) the second.
void MenuLegend_SetOverrides(int32_t first, int32_t second, int32_t game_mode);
// Entry flag bit 0: the page keys are swapped.
constexpr uint32_t MENUKIT_ENTRY_FLAG_PAGE_KEYS_SWAPPED = 0x1;

constexpr int32_t MENU_POINTER_RECORDS = 10;
struct MENU_POINTER_RECORD {
    float x = 0.0f, y = 0.0f;  // 0..1 across the viewport
    int32_t active = 0;
    int32_t hit = 0;
    float relative_x = 0.0f;  // where across the text the pointer lies
    const MENU_LAYOUT* layout = nullptr;
    const MENU_LAYOUT_NODE* node = nullptr;
    const void* text = nullptr;
    float wheel = 0.0f;  // the wheel's movement this frame (positive: towards the first row)
};

struct MENUKIT_MENU_STACK {
    static constexpr int32_t CAPACITY = 16;
    static constexpr int32_t POOL = 5;

    struct ENTRY {
        MENUKIT_MENU* menu;
        void* instance_data;
    };

    // Takes a free stack, puts the root menu at entry 0 and sends it
    // "Menu_Init" (and "Menu_Activate"); the context id, or -1 when all five are in use.
    static int32_t Create(string_crc name, MENUKIT_MENU* root);
    static MENUKIT_MENU_STACK* FindById(int32_t id);

    void Push(MENUKIT_MENU* menu);
    void Pop();
    int SwitchTo(MENUKIT_MENU* menu);
    void PushOverlay(MENUKIT_MENU* menu);
    void PopTo(MENUKIT_MENU* menu);
    int ClearStackSwitchTo(MENUKIT_MENU* menu);
    void ReturnToAnchor();
    // Pops the overlays, ends the entries below the top (each with a state
    // for its "Menu_Deinit") and moves the top entry whole to index 0.
    void CollapseToTop();
    // ReturnToAnchor, then SwitchTo.
    int CloseOverlaysSwitchTo(MENUKIT_MENU* menu);
    // Restricted mode: while on, only item menus that permit it are pushed.
    void EndRestrictedMode();
    bool IsRestrictedMode() const { return restricted_mode != 0; }
    bool PermitsRestrictedMode(MENUKIT_MENU* menu);
    // 1 when the menu on top at the start is still on top (also when masked out).
    int SendMenuEvent(int32_t event);

    MENUKIT_MENU* GetTopMenu() const { return entries[top].menu; }
    MENUKIT_MENU* GetMenuAt(int32_t index) const {
        return index >= 0 && index <= top ? entries[index].menu : nullptr;
    }
    MENUKIT_ENTRY_STATE* GetEntryState(int32_t offset) const {
        const int32_t index = top + offset;
        return index >= 0 && index < CAPACITY ? states[index] : nullptr;
    }
    bool Contains(const MENUKIT_MENU* menu) const;
    int32_t IsTopOverlay() const { return overlay[top]; }
    int32_t IsCoveredByOverlay() const { return covered[top]; }
    void MarkInputHandled() { input_handled = 1; }
    void SetAnchorDepth(int32_t depth) { anchor_depth = depth < 0 ? 0 : depth; }
    // The top entry's header texts and button legend; each answers the top
    // index, or -1 without a live top entry (or for a slot out of range).
    int32_t SetHeaderText(int32_t header, uint32_t text_id);
    int32_t SetHeaderSource(int32_t header, MENU_TEXT_FUNCTION function, uint32_t value);
    int32_t SetLegendText(int32_t slot, uint32_t text_id);
    int32_t SetLegendSource(int32_t slot, MENU_TEXT_FUNCTION function, uint32_t value);
    int32_t SetLegendEnabled(int32_t slot, int32_t enabled);
    bool IsLegendVisible(int32_t slot) const;
    // Visible slots among 2..19, and the index of the n-th of them (from 0; 0 when none).
    int32_t CountVisibleLegends() const;
    int32_t FindVisibleLegend(int32_t n) const;
    // Puts the top entry's legend back to its defaults.
    void ResetLegend();
    // Prints legend slot n of the top entry into the text at pen x: the
    // slot's function text, or its text id with the slot's button glyph and
    // button text; slot 19 prints nothing.
    void PrintLegendSlot(int32_t slot, KZTEXT* text, float x);
    // The button glyph name of a slot (page keys swapped: 13-15 with 16-18).
    string_crc GetLegendGlyph(int32_t slot) const;

    // True while the stack holds the front end busy (a dialog owns it); the
    // AI world does not update meanwhile.
    bool IsBusy() const { return busy != 0; }
    // The slot 0-9 of the controller that drives the menus.
    int32_t GetActiveController() const { return active_controller; }
    // Rebuilds every table of the top entry from its callbacks.
    void RefreshTopLists();
    // A column value (0-7) of the top entry's list state.
    void SetColumnValue(int32_t column, uint32_t value);
    uint32_t GetColumnValue(int32_t column) const;

    uint32_t marker = 0;
    string_crc name_hash = 0;
    ENTRY entries[CAPACITY] = {};
    int32_t overlay[CAPACITY] = {};
    int32_t covered[CAPACITY] = {};
    MENUKIT_ENTRY_STATE* states[CAPACITY] = {};
    int32_t id = -1;
    int32_t parent_id = -1;
    int32_t page_arrows = 0;
    int32_t busy = 0;
    // One pointer record a controller: where its pointer is and the
    // clickable text it lies on.
    MENU_POINTER_RECORD pointers[MENU_POINTER_RECORDS];
    // The controller slot whose pointer the stack follows; -1: none.
    int32_t pointer_controller = -1;
    int32_t restricted_mode = 0;
    int32_t restricted_mode_ended = 1;
    int32_t item_transition_state = 0;
    int32_t item_depth = 0;
    int32_t item_base = 0;
    // Set while every item level closes: event tables are skipped meanwhile.
    int32_t unwinding = 0;
    int32_t top = 0;
    int32_t anchor_depth = 0;
    int32_t changed = 0;
    int32_t input_handled = 0;
    float frame_time = 0.0f;
    int32_t active_controller = 0;
    uint32_t controller_mask = 0xFFFFFFFFu;
    int32_t current_event = 0;
    uint64_t event_mask = ~0ull;
    int32_t active = 0;
    uint32_t column_values[CAPACITY][8] = {};

    // Item menus: the selected item of each entry (outside restricted mode)
    // and of each level (in it), and the path of open levels.
    static constexpr int32_t ITEM_LEVELS = 255;
    struct ITEM_LEVEL {
        MENUKIT_MENU* menu;
        int32_t selected;
    };
    uint8_t selected_item[CAPACITY] = {};
    uint8_t selected_level[ITEM_LEVELS + 1] = {};
    ITEM_LEVEL item_stack[ITEM_LEVELS] = {};
    // The path of levels to reopen, and the last path saved.
    struct ITEM_PATH {
        int32_t count;
        int32_t lock;
        ITEM_LEVEL levels[ITEM_LEVELS];
    };
    ITEM_PATH pending_path = {};
    ITEM_PATH saved_path = {};
    // Empties the pending path unless it is locked.
    void ClearPendingPath() {
        if (!pending_path.lock) pending_path.count = 0;
    }
    // The entry's input is held (events 49 and 50) and its top item flag.
    int32_t item_input_blocked = 0;
    int32_t top_item_flagged[CAPACITY] = {};
    bool IsTopItemFlagged() const { return top_item_flagged[top] != 0; }
    void SetTopItemFlagged(bool flagged) { top_item_flagged[top] = flagged ? 1 : 0; }

private:
    void TakeLive(int32_t index);
    void Release(int32_t index);
    // Sends the event to the entry at index by lowering the top there.
    int SendAt(int32_t index, int32_t event);
    void SendRevealedDown(int32_t index);
    MENU_LEGEND_SLOT* TopLegendSlot(int32_t slot) const;
    // Refuses a push of that menu in restricted mode without its permission.
    bool RefusedByRestrictedMode(MENUKIT_MENU* menu);
    void LogOverlayPop();
    // Runs the menu's table; false when an action changed the top (dispatch ends).
    bool RunTable(MENUKIT_MENU* menu, int32_t event, int* answer);
};

// The log record a popped overlay writes to the general log: its event and
// the source lines with and without a menu on top after the pop.
constexpr string_crc MENU_TRANSITION_LOG_EVENT = 0x9bc36162u;
constexpr int32_t MENU_TRANSITION_LOG_LINE = 1242;
constexpr int32_t MENU_TRANSITION_LOG_LINE_NO_MENU = 1240;

// Forgets every stack and entry state (tests and shut-down).
void Menu_InitStackPool();
void Menu_ResetStacks();

// The per-frame passes of the stack with the context id: "Menu_Update"
// (again while a transition changed the stack, at most a few times), then
// the draw events 9, 7 and 8.
void Menu_StackUpdate(int32_t id, float dt);
// The same with the menus' own update left out while a dialog holds them.
void Menu_StackUpdateHeld(int32_t id, float dt, bool held_by_dialog);
void Menu_StackRender(int32_t id);
void Menu_DrawEntries(MENUKIT_MENU_STACK* stack);
// The UI layers the drawing pass renders around the menus' own drawing.
constexpr int32_t MENU_UI_LAYER_BACK = 0x20;
constexpr int32_t MENU_UI_LAYER_MIDDLE = 0x10;
constexpr int32_t MENU_UI_LAYER_FRONT = 0x40;

// The boot's names: a stack with no root menu yet (or the one of that name),
// the update and draw passes, and whether a stack is busy. The main loop's
// update first updates the open dialogs; while a modal one is open (or its
// own nested pass runs) the menus get no "Menu_Update".
MENUKIT_MENU_STACK* Menu_CreateStack(string_crc name_hash, int32_t* id);
MENUKIT_MENU_STACK* Menu_GetStack(int32_t id);
void Menu_UpdateStack(int32_t id, float dt);
void Menu_DrawStack(MENUKIT_MENU_STACK* stack);
bool Menu_IsBusy();
