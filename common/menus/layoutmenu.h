// Layout menus: a menu built from an element tree of the UI. The menu pushes
// its tree as a UI root when it is placed, forwards each menu event to the
// tree under the event's UI name ("Menu_Init", "Menu_Update" ...), and loads
// the tree's script module while the tree is live. The menu-stack natives of
// the scripts go through the by-name operations here.
#pragma once

#include "kzlibrary/core/kztypes.h"

struct KZUIELEMENT;
struct MENUKIT_MENU;
struct MENUKIT_MENU_STACK;

// The UI event name hash a layout receives for a menu event; 0 for none.
string_crc LayoutMenu_UiEventOf(int32_t menu_event);

// A new description for the layout (freed when the menu leaves its stack).
MENUKIT_MENU* Menu_CreateMenuFromLayout(KZUIELEMENT* layout);
int LayoutMenu_Callback(MENUKIT_MENU_STACK* stack, int32_t event, MENUKIT_MENU* menu);
// Links the element callback that loads and unloads layout modules into the UI.
void LayoutMenu_RegisterElementCallback();
void LayoutMenu_UnregisterElementCallback();

// A menu of that name: the layout of that name, else a menu defined in code
// (none exist yet); null when neither exists.
MENUKIT_MENU* Menu_FindMenuByName(string_crc name);
// The main stack's transitions by name; false when no menu has the name.
bool Menu_PushMenuByName(string_crc name);
bool Menu_PushOverlayByName(string_crc name);
bool Menu_SwitchToMenuByName(string_crc name);
bool Menu_ClearStackSwitchToByName(string_crc name);
bool Menu_PopToMenuByName(string_crc name);
void Menu_PopMain();

// Calls kept for after the menu update (six slots; a seventh is dropped).
constexpr int32_t MENU_DEFERRED_CALL_SLOTS = 6;
using MENU_DEFERRED_FUNCTION = void (*)(string_crc argument);
bool Menu_QueueDeferredCall(MENU_DEFERRED_FUNCTION function, string_crc argument);
void Menu_RunDeferredCalls();
int32_t Menu_GetDeferredCallCount();
