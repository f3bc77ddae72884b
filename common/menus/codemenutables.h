// The constant tables that bind a menu defined in code to its functions:
// the event table (menustack.h), the help hints, the element callbacks that
// refresh named elements of the menu's layout, the list functions that feed
// its lists, and the record the back step follows.
#pragma once

#include <cstdint>

#include "common/menus/menustack.h"
#include "kzlibrary/core/kztypes.h"

class KZTEXT;

// One event row of a menu defined in code.
using MENUKIT_MENU_EVENT_BINDING = MENUKIT_MENU_EVENT_ENTRY;

// What an action of an event row does; kinds 6 to 9 end the dispatch.
enum MENUKIT_ACTION_KIND : int32_t {
    ACTION_END = 0,
    ACTION_CALL_STACK = 1,
    ACTION_CALL = 2,
    ACTION_CALL_DATA = 3,
    ACTION_CALL_TIME = 4,
    ACTION_CALL_PLAIN = 5,
    ACTION_POP = 6,
    ACTION_SWITCH_TO = 7,
    ACTION_PUSH = 8,
    ACTION_PUSH_OVERLAY = 9,
    ACTION_CLEAR_STACK = 10,
};

// Menu events of the back step.
constexpr int32_t MENU_EVENT_BACK_STEP = 27;
constexpr int32_t MENU_EVENT_BACK_STEP_DONE = 39;

// A labelled button hint of the help bar; slot 0 ends the list.
struct MENUKIT_MENU_HELP_ENTRY {
    int32_t slot;
    uint32_t label;
};

// Where the back step leads: the function, or without one the target menu.
struct MENUKIT_MENU_BACK {
    void (*function)(MENUKIT_MENU_STACK* stack, MENUKIT_MENU* target);
    MENUKIT_MENU* target;
};

// Element kinds of an element callback set.
enum MENUKIT_ELEMENT_KIND : int32_t {
    MENUKIT_ELEMENT_TEXT = 0,
    MENUKIT_ELEMENT_MATERIAL = 1,
    MENUKIT_ELEMENT_STATE_NODE = 2,
    MENUKIT_ELEMENT_ANIMATION = 3,
    MENUKIT_ELEMENT_MODEL = 6,
    MENUKIT_ELEMENT_KINDS = 7,
};

// The argument records the callbacks of each element kind receive.
struct MENUKIT_TEXT_ELEMENT_ARGS {
    const int64_t* parameters;
    KZTEXT* text;
};
struct MENUKIT_MATERIAL_ELEMENT_ARGS {
    const int64_t* parameters;
    string_crc bound_texture;  // bound to the element's sampler 0xb6e7ae40; 0 none
    int32_t visible;           // -1 shown, 0 hidden
};
struct MENUKIT_STATE_NODE_ARGS {
    const int64_t* parameters;
    int32_t state;  // 1 shown, 0 hidden
};
struct MENUKIT_ANIMATION_ELEMENT_ARGS {
    const int64_t* parameters;
    string_crc animation;
    float track_times[2];
};
struct MENUKIT_MODEL_ELEMENT_ARGS {
    const int64_t* parameters;
    float model_values[2];
};

// One row of an element table; a null function ends the table.
struct MENUKIT_ELEMENT_CALLBACK {
    string_crc owner;    // the layout or node holding the element
    string_crc element;  // 0: the owner alone names the node
    void (*function)(void* arguments);
    const int64_t* parameters;
};

struct MENUKIT_ELEMENT_CALLBACK_SET {
    const MENUKIT_ELEMENT_CALLBACK* tables[MENUKIT_ELEMENT_KINDS];
};

// The row of a kind's table that addresses (owner, element); null when none.
const MENUKIT_ELEMENT_CALLBACK* MenuKit_FindElementCallback(const MENUKIT_ELEMENT_CALLBACK_SET* set, int32_t kind,
                                                            string_crc owner, string_crc element);
// Runs that row's function on the argument record, first filling in the
// row's parameters; false when no row addresses the element.
bool MenuKit_RunElementCallback(const MENUKIT_ELEMENT_CALLBACK_SET* set, int32_t kind, string_crc owner,
                                string_crc element, void* arguments);
// Rows of a kind's table.
int32_t MenuKit_CountElementCallbacks(const MENUKIT_ELEMENT_CALLBACK_SET* set, int32_t kind);

// Where each argument of a list function comes from.
enum MENUKIT_LIST_ARGUMENT_SOURCE : uint16_t {
    LIST_ARG_LITERAL = 0,
    LIST_ARG_LIST = 1,
    LIST_ARG_CELL = 2,
    LIST_ARG_ROW = 3,
    LIST_ARG_COLUMN = 4,
    LIST_ARG_INDEX_A = 5,
    LIST_ARG_INDEX_B = 6,
    LIST_ARG_BUILT_A = 7,
    LIST_ARG_FILTER = 8,
    LIST_ARG_BUILT_B = 9,
    LIST_ARG_ROW_ITEM = 10,
    LIST_ARG_COLUMN_ITEM = 11,
    LIST_ARG_CELL_VALUE = 12,
    LIST_ARG_STACK = 13,
    LIST_ARG_TEXT = 14,
    LIST_ARG_ZERO = 15,
};

// What a list offers its functions when it calls one (every value as a word).
struct MENUKIT_LIST_CONTEXT {
    uint64_t values[16] = {};
};

// How a list calls a function: up to four arguments, each from a source.
struct MENUKIT_LIST_FUNCTION {
    void (*function)();  // called with argument_count words, answering a word
    uint16_t argument_sources;  // four bits per argument
    uint16_t argument_count;
    uint64_t literals[4];
};

// The argument source of argument i.
constexpr uint16_t MenuKit_ListArgumentSource(uint16_t sources, int32_t argument) {
    return static_cast<uint16_t>((sources >> (4 * argument)) & 0xF);
}
// Calls the function with its described arguments; 0 for a null function or
// a count above four.
uint64_t MenuKit_CallListFunction(const MENUKIT_LIST_FUNCTION& record, const MENUKIT_LIST_CONTEXT& context);

// The descriptions a menu defined in code adds to its record.
struct MENUKIT_CODE_MENU_TABLES {
    const MENUKIT_MENU_HELP_ENTRY* help = nullptr;
    string_crc element_owner = 0;
    const MENUKIT_ELEMENT_CALLBACK_SET* element_callbacks = nullptr;
    const MENUKIT_MENU_BACK* back = nullptr;
};

// The back step of a menu with a back record: events 27 and 39, then the
// record's function, or without one a return to its target (popping to it
// when it is on the stack, else switching to it). False without a record.
bool MenuKit_RunBackStep(MENUKIT_MENU_STACK* stack, const MENUKIT_MENU_BACK* back);
// The back input on the top menu: ignored without flag bit 1; with bit 0, a
// back record and no event-10 row the back step runs; otherwise event 10 is
// raised and, unless a handler marked the input handled, the menu is popped.
void MenuKit_HandleBackInput(MENUKIT_MENU_STACK* stack, const MENUKIT_MENU_BACK* back);
// Whether the menu's event table has a row for the event.
bool MenuKit_BindsEvent(const MENUKIT_MENU* menu, int32_t event);
// Puts the help list's labels into the top entry's legend.
void MenuKit_ApplyHelpList(MENUKIT_MENU_STACK* stack, const MENUKIT_MENU_HELP_ENTRY* help);
