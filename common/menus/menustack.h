// Menu stacks: the front end is a stack of menus per stack name; the top menu
// receives the per-frame and draw events. A running game is itself a menu on
// the main stack.
#pragma once

#include "kzlibrary/core/kztypes.h"

class MENUKIT_MENU;

// Menu events sent to the top menu.
constexpr int32_t MENU_EVENT_UPDATE = 6;
constexpr int32_t MENU_EVENT_DRAW = 7;
constexpr int32_t MENU_EVENT_DRAW_AFTER = 8;
constexpr int32_t MENU_EVENT_DRAW_BEFORE = 9;

// A menu: the stack calls it with the events above.
class MENUKIT_MENU {
public:
    virtual ~MENUKIT_MENU() = default;
    virtual void HandleEvent(int32_t event, float dt) = 0;
};

struct MENUKIT_MENU_STACK {
    static constexpr int32_t CAPACITY = 16;
    // Pushes the menu; refused (false) when all 16 entries are in use or the menu is null.
    bool Push(MENUKIT_MENU* menu);
    // Pops the top menu; null when the stack is empty.
    MENUKIT_MENU* Pop();
    MENUKIT_MENU* Top() const { return depth > 0 ? entries[depth - 1] : nullptr; }
    // True while the stack holds the front end busy (a transition runs);
    // the AI world does not update meanwhile.
    bool IsBusy() const { return busy != 0; }
    // Hands a menu event (0-63) to the top menu; others are dropped.
    void SendMenuEvent(int32_t event);
    // The slot 0-9 of the controller that drives the menus.
    int32_t GetActiveController() const { return active_controller; }
    // A column value of the top entry's list state (0-7).
    void SetColumnValue(int32_t column, uint32_t value);
    uint32_t GetColumnValue(int32_t column) const;

    string_crc name_hash = 0;
    int32_t id = -1;
    int32_t active = 0;
    int32_t depth = 0;
    int32_t busy = 0;
    MENUKIT_MENU* entries[CAPACITY] = {};
    int32_t active_controller = 0;
    uint32_t column_values[CAPACITY][8] = {};
    float frame_time = 0.0f;  // seconds of the current frame, for animation
    int32_t covered_by_overlay = 0;
    bool IsCoveredByOverlay() const { return covered_by_overlay != 0; }
};

// The overlay list's open entries by name (set by the overlays; none yet).
bool OverlayList_HasOpenEntry(string_crc name);
void OverlayList_SetOpenEntry(string_crc name, bool open);
// Calls run from the main loop after the current step: six slots.
using MENU_DEFERRED_CALL = void (*)(void* argument);
bool Menu_QueueDeferredCall(MENU_DEFERRED_CALL function, void* argument);
// Runs and clears the queued calls (the main loop; tests).
void Menu_RunDeferredCalls();
// Pushes a menu description by name on the main menu stack (noted until
// menu descriptions exist: the last name is kept).
void Menu_PushMenu(MENUKIT_MENU_STACK* stack, string_crc menu_name);
string_crc Menu_GetLastPushedMenu();

// Plays a menu sound by name hash (no sound is played yet: the last one is kept).
void PlayMenuAudio(string_crc sound);
string_crc Menu_GetLastMenuAudio();
void Menu_ResetMenuAudio();

constexpr int32_t MENU_STACK_LIMIT = 4;

// Creates the stack with the name hash (or returns the one that exists) and
// gives its id; null when every stack is in use.
MENUKIT_MENU_STACK* Menu_CreateStack(string_crc name_hash, int32_t* id);
// The stack with the id, or null.
MENUKIT_MENU_STACK* Menu_GetStack(int32_t id);
// Per-frame update of the stack with the id: event 6 to its top menu.
void Menu_UpdateStack(int32_t id, float dt);
// The draw events 9, 7 and 8 to the top menu of the stack.
void Menu_DrawStack(MENUKIT_MENU_STACK* stack);
// True while a stack's menu holds the front end busy (nothing does yet).
bool Menu_IsBusy();
// Forgets every stack (tests and shut-down).
void Menu_ResetStacks();
