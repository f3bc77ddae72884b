// The front-end host menu: one menu of the main stack that shows one layout
// screen at a time. Screens ask for each other by name; the host builds the
// requested layout's tree, pushes it as a UI root (the element dispatcher
// then tells the screen's element handler), puts the shared menu background
// behind it, forwards the menu input as UI events and runs the commands the
// screen scripts send as UI game events.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kzstringcrc_const.h"

class ELEMENT_HANDLER;
struct KZUIELEMENT;
struct MENUKIT_MENU;
struct MENUKIT_MENU_STACK;

using MENUKITMENU_DEFERRED_CALL = void (*)(MENUKIT_MENU_STACK* stack);

constexpr string_crc MENUKITMENU_NAME = KZStringCrcConst("MenuKitMenu");
// The layout of the shared menu background shown behind screens that want it.
constexpr string_crc MENUKITMENU_BACKGROUND_LAYOUT = 0x0b420a19u;

struct MENUKITMENU_HOST_STATE {
    string_crc currentScreen = 0;
    KZUIELEMENT* currentElement = nullptr;
    ELEMENT_HANDLER* currentHandler = nullptr;
    // Set: the host builds the element but someone else pushes it.
    int32_t keepUnpushed = 0;
    string_crc requestedScreen = 0;
    // Where "go back" returns; 0: going back leaves the host.
    string_crc backScreen = 0;
    KZUIELEMENT* backgroundElement = nullptr;
    string_crc backgroundLayout = MENUKITMENU_BACKGROUND_LAYOUT;
    int32_t useBackground = 1;
    MENUKIT_MENU* deferredMenu = nullptr;
    MENUKITMENU_DEFERRED_CALL deferredCall = nullptr;
    int32_t inputBlocked = 0;
};

MENUKITMENU_HOST_STATE* MenuKitMenu_GetState();
// The host's menu record.
MENUKIT_MENU* MenuKitMenu_GetMenu();
// Back to the start state (tests; the process starts there).
void MenuKitMenu_ResetState();

// Links the element dispatcher into the UI (at the head of its element
// callback list); run once while the UI starts, and again after a UI reset.
void MenuKitMenu_InitModule();

void MenuKitMenu_RequestScreen(string_crc screen);
void MenuKitMenu_SetDeferredCall(MENUKITMENU_DEFERRED_CALL call);
// Shows the screen: inside the host at its next update when the host is the
// stack's top menu (the previous screen is remembered for one going back),
// else by pushing the host with the request.
void MenuKitMenu_ShowScreen(MENUKIT_MENU_STACK* stack, string_crc screen, int32_t keep_unpushed);
// Closes the stack's overlays and replaces its top menu by the host showing the screen.
void MenuKitMenu_SwitchToScreen(MENUKIT_MENU_STACK* stack, string_crc screen, int32_t keep_unpushed);

// The menus defined in code, by name hash; null for any other name. The host
// itself is not among them.
MENUKIT_MENU* FrontEnd_FindCodeMenu(string_crc name);
// Adds a code-defined menu under its own name (a table of 38); false when full.
// A menu built at start-up registers itself.
bool FrontEnd_RegisterCodeMenu(MENUKIT_MENU* menu);
void FrontEnd_UnregisterCodeMenu(MENUKIT_MENU* menu);
constexpr int32_t FRONTEND_CODE_MENU_CAPACITY = 38;

// The screen commands the screen scripts send as UI game events.
constexpr string_crc MENUKITMENU_COMMAND_POP = KZStringCrcConst("MenuKitMenu_Pop");
constexpr string_crc MENUKITMENU_COMMAND_SWITCH_TO_ELEMENT = KZStringCrcConst("MenuKitMenu_SwitchToElement");
constexpr string_crc MENUKITMENU_COMMAND_PUSH_MENU = 0x0b0d836cu;
constexpr string_crc MENUKITMENU_COMMAND_SWITCH_MENU = 0x2729fb34u;
constexpr string_crc MENUKITMENU_COMMAND_PUSH_OVERLAY = 0x3ddd88e1u;
constexpr string_crc MENUKITMENU_COMMAND_CLEAR_SWITCH_MENU = 0x9199fae6u;
constexpr string_crc MENUKITMENU_COMMAND_BLOCK_INPUT = 0xfd9464adu;
constexpr string_crc MENUKITMENU_COMMAND_UNBLOCK_INPUT = 0x497485a6u;
constexpr string_crc MENUKITMENU_COMMAND_START = 0xf4bd5934u;
// Runs a screen command as the host's game-event handler does; 1 when known.
int MenuKitMenu_HandleCommand(string_crc command, string_crc argument);
// The start control on the host (also the start command).
void MenuKitMenu_StartAction(MENUKIT_MENU_STACK* stack);
