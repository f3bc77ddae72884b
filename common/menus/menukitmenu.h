// The menu interface: the one object through which scripts and code move
// between menus on the main stack. Every move exists at once and deferred:
// a deferred call waits in one of six slots until the main loop runs the
// queue after the menu and UI updates, so a menu (or a UI event script)
// may ask to leave without tearing down the code that is still running.
#pragma once

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/core/kztypes.h"

class KZHEAPINTERFACE;
struct KZUIELEMENT;
struct MENUKIT_MENU;
struct MENUKIT_MENU_STACK;

constexpr int32_t MENU_DEFERRED_CALL_SLOTS = 6;
// A deferred function: the stack and one 64-bit argument (a menu name hash,
// a menu record, an event hash or 0); its answer is not kept.
using MENU_DEFERRED_FUNCTION = void (*)(MENUKIT_MENU_STACK* stack, uint64_t argument);

// The menu heap the layout menu records come from.
constexpr int32_t MENU_INTERFACE_HEAP_BYTES = 0x4000;
// The background stack's transition word.
constexpr int32_t MENU_BACKGROUND_IDLE = 0;
constexpr int32_t MENU_BACKGROUND_PUSHING = 1;
constexpr int32_t MENU_BACKGROUND_POPPING = 2;

struct MENUKITMENU_INTERFACE {
    KZHEAPINTERFACE* Heap = nullptr;
    MENU_DEFERRED_FUNCTION Calls[MENU_DEFERRED_CALL_SLOTS] = {};
    uint64_t Arguments[MENU_DEFERRED_CALL_SLOTS] = {};
    // Where each call was queued: for the transition log only.
    uint32_t SourceFiles[MENU_DEFERRED_CALL_SLOTS] = {};
    int32_t SourceLines[MENU_DEFERRED_CALL_SLOTS] = {};
    int32_t Running = 0;
    int32_t BackgroundTransition = MENU_BACKGROUND_IDLE;
};

// The one interface object.
MENUKITMENU_INTERFACE* Menu_GetInterface();
// UI start-up: gives the interface its own 16 KB heap (once) and links its
// game-event and element-callback handlers into the UI.
void Menu_StartInterface();
// Unlinks the handlers and empties the queue (tests and shut-down).
void Menu_StopInterface();
void Menu_RegisterInterfaceHandlers(MENUKITMENU_INTERFACE* menu_interface);
void Menu_UnregisterInterfaceHandlers();

// --- the deferred queue ---------------------------------------------------
// Takes the first free slot; false (and nothing kept) when all six are used.
bool Menu_QueueDeferredCall(MENUKITMENU_INTERFACE* menu_interface, MENU_DEFERRED_FUNCTION function, uint64_t argument,
                            uint32_t source_file, int32_t source_line);
void DeferredPop(uint32_t source_file, int32_t source_line);
void Menu_QueuePushMenu(MENUKIT_MENU* menu, uint32_t source_file, int32_t source_line);
void Menu_QueueSwitchToMenu(MENUKIT_MENU* menu, uint32_t source_file, int32_t source_line);
void Menu_QueuePopTo(string_crc name, uint32_t source_file, int32_t source_line);
// The deferred forms of the by-name moves (the script natives' bodies).
void Menu_QueuePushMenuByName(string_crc name, uint32_t source_file, int32_t source_line);
void Menu_QueuePushOverlayByName(string_crc name, uint32_t source_file, int32_t source_line);
void Menu_QueueSwitchToMenuByName(string_crc name, uint32_t source_file, int32_t source_line);
void Menu_QueueClearStackSwitchToByName(string_crc name, uint32_t source_file, int32_t source_line);
void Menu_QueueCloseOverlaysSwitchToByName(string_crc name, uint32_t source_file, int32_t source_line);
void Menu_QueueSendEvent(string_crc event, uint32_t source_file, int32_t source_line);
int Menu_HasDeferredCalls(const MENUKITMENU_INTERFACE* menu_interface);
void Menu_ClearDeferredCalls(MENUKITMENU_INTERFACE* menu_interface);
// The per-pass runner: the calls queued so far, in slot order; calls they
// queue wait for the next pass. Holds back while a modal dialog is open.
void Menu_RunDeferredCalls(MENUKITMENU_INTERFACE* menu_interface, MENUKIT_MENU_STACK* stack);
// The transition log record of a deferred call that changed the top menu.
constexpr string_crc MENU_DEFERRED_TRANSITION_LOG_EVENT = 0x5873e7b1u;

// --- moves at once on the main stack ----------------------------------------
// A menu of that name: a new layout menu record for a layout of that name,
// else the menu defined in code; null when neither exists.
MENUKIT_MENU* Menu_FindMenuByName(MENUKITMENU_INTERFACE* menu_interface, string_crc name);
// Each answers false when no menu has the name (nothing happens then).
bool Menu_PushMenuByName(MENUKITMENU_INTERFACE* menu_interface, string_crc name);
bool Menu_PushOverlayByName(MENUKITMENU_INTERFACE* menu_interface, string_crc name);
bool Menu_SwitchToMenuByName(MENUKITMENU_INTERFACE* menu_interface, string_crc name);
bool Menu_CloseOverlaysSwitchToByName(MENUKITMENU_INTERFACE* menu_interface, string_crc name);
bool Menu_ClearStackSwitchToByName(MENUKITMENU_INTERFACE* menu_interface, string_crc name);
// Ready records; a null record is ignored.
void Menu_PushMenu(MENUKITMENU_INTERFACE* menu_interface, MENUKIT_MENU* menu);
void Menu_SwitchToMenu(MENUKITMENU_INTERFACE* menu_interface, MENUKIT_MENU* menu);
void Menu_CloseOverlaysSwitchTo(MENUKITMENU_INTERFACE* menu_interface, MENUKIT_MENU* menu);
// Pops until the named menu is the top; nothing when it is not on the stack.
void Menu_PopToMenu(MENUKITMENU_INTERFACE* menu_interface, string_crc name);
// Pops until the named menu lies directly below the top.
void Menu_PopUntilPrevious(string_crc name);
void Menu_PopMain();

// --- questions about the main stack -----------------------------------------
int Menu_GetTopMenuName(MENUKITMENU_INTERFACE* menu_interface, string_crc* out);
int Menu_GetCurrentMenuName(MENUKITMENU_INTERFACE* menu_interface, string_crc* out);
int Menu_IsMenuOnStack(MENUKITMENU_INTERFACE* menu_interface, string_crc name);
int Menu_IsPreviousMenu(MENUKITMENU_INTERFACE* menu_interface, string_crc name);
MENUKIT_MENU* Menu_FindMenuOnStack(MENUKITMENU_INTERFACE* menu_interface, string_crc name);

// A UI game event 0x53292CE3 with the value as a name hash and the number.
int Menu_SendGameEvent(MENUKITMENU_INTERFACE* menu_interface, string_crc value, int32_t number);
constexpr string_crc MENU_GAME_EVENT = 0x53292ce3u;

// The UI game events layouts raise to move between menus.
constexpr string_crc MENU_GAME_EVENT_PUSH = 0x68237729u;
constexpr string_crc MENU_GAME_EVENT_SWITCH = 0x2729fb34u;
constexpr string_crc MENU_GAME_EVENT_SWITCH_2 = 0x39aede64u;
constexpr string_crc MENU_GAME_EVENT_CLEAR_SWITCH = 0x39c3c855u;
constexpr string_crc MENU_GAME_EVENT_CLOSE_OVERLAYS_SWITCH = 0x56c56114u;
constexpr string_crc MENU_GAME_EVENT_CLOSE_OVERLAYS_SWITCH_2 = 0xe2454a95u;
constexpr string_crc MENU_GAME_EVENT_POP = 0x9bc36162u;
// A layout record heard its enter event: from now on its exit frees it.
void Menu_NoteLayoutMenuEntered(MENUKIT_MENU* menu);
// The name the script natives queue their calls under (diagnostic only).
constexpr uint32_t MENU_NATIVES_SOURCE = KZStringCrcConst("menukitmenu natives");

// The game-event handler's answer for one event (1 handled); tests call it
// directly as the UI does.
int Menu_HandleInterfaceGameEvent(string_crc event, string_crc first_value);
