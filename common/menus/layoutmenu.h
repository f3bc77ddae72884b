// Layout menus: most screens are element trees of the UI that the menu stack
// treats as menus. A layout menu record lives from its creation by a by-name
// move until its exit event; while its menu is on the stack and uncovered the
// tree is a UI root and hears each menu event as a UI event ("Menu_Init",
// "Menu_Update" ...). Covered layouts are stashed with their state kept and
// come back unrebuilt. Behind the menus sits a stack of up to 16 background
// layouts.
#pragma once

#include "kzlibrary/core/kztypes.h"

class KZUI;
struct KZUIELEMENT;
struct MENUKIT_MENU;
struct MENUKIT_MENU_STACK;
struct MENUKITMENU_INTERFACE;

// Layouts are looked up as the element trees the UI loads ("KZUIELEMENT"),
// the one type the element resource handler registers and the layout tool
// writes.
string_crc Menu_GetLayoutResourceType();
KZUIELEMENT* Menu_FindLayoutElement(string_crc name);

// The UI event a layout hears for a menu event (60 entries); 0 for none.
constexpr int32_t LAYOUT_MENU_EVENT_TABLE_SIZE = 60;
string_crc LayoutMenu_UiEventOf(int32_t menu_event);

// A new record for the layout from the interface's heap; null without a
// layout or when the heap is spent.
MENUKIT_MENU* Menu_CreateMenuFromLayout(MENUKITMENU_INTERFACE* menu_interface, KZUIELEMENT* layout);
// Gives a record back to the heap (a record the stack refused never hears
// its exit event, so its builder frees it).
void Menu_FreeLayoutMenu(MENUKITMENU_INTERFACE* menu_interface, MENUKIT_MENU* menu);
bool Menu_IsLayoutMenu(const MENUKIT_MENU* menu);
// The event callback of every layout menu.
int Menu_LayoutMenuCallback(MENUKIT_MENU_STACK* stack, int32_t event, MENUKIT_MENU* menu);
// The earlier name of the callback.
int LayoutMenu_Callback(MENUKIT_MENU_STACK* stack, int32_t event, MENUKIT_MENU* menu);

// The database keys a layout is read for.
constexpr string_crc LAYOUT_MENU_KEY_BACKGROUND = 0x79397468u;
constexpr string_crc LAYOUT_MENU_KEY_REDIRECT_32 = 0x0abd997cu;
constexpr string_crc LAYOUT_MENU_KEY_REDIRECT_34 = 0xfce34a87u;
// The game event a layout sends when it has entered.
constexpr string_crc LAYOUT_MENU_ENTERED_GAME_EVENT = 0xc5601b31u;

// Pushes the layout's background (when it names one), then the layout.
void Menu_PushLayoutElement(MENUKITMENU_INTERFACE* menu_interface, KZUIELEMENT* element, int8_t priority,
                            int32_t flags);
int Menu_PushLayoutByName(MENUKITMENU_INTERFACE* menu_interface, string_crc name, int8_t priority);
int Menu_QueueRemoveLayoutRoot(MENUKITMENU_INTERFACE* menu_interface, string_crc name);
int Menu_RemoveLayoutRoot(MENUKITMENU_INTERFACE* menu_interface, string_crc name);
int Menu_MenuExists(MENUKITMENU_INTERFACE* menu_interface, string_crc name);
// Before a push (not an overlay push): stashes the stack's layouts except
// the background, and keeps the background in front of the stash.
void Menu_StashStackLayouts(MENUKIT_MENU_STACK* stack);
// Brings back the layouts of the top entry and the entries its overlays
// show (after a push the stack refused, so the screen does not go blank).
void Menu_RestoreTopLayouts(MENUKIT_MENU_STACK* stack);

// --- the background stack ---------------------------------------------------
constexpr int32_t MENU_BACKGROUND_SLOTS = 16;
constexpr string_crc MENU_BACKGROUND_SHOW = 0x3f132ef3u;
constexpr string_crc MENU_BACKGROUND_HIDE = 0x8d9cba1cu;
void Menu_PushBackground(MENUKITMENU_INTERFACE* menu_interface, string_crc name);
void Menu_PopBackground(MENUKITMENU_INTERFACE* menu_interface);
void Menu_SwitchBackground(string_crc name);
// The current background name; 0 with none.
string_crc Menu_GetBackground();
int32_t Menu_GetBackgroundTop();
int32_t Menu_GetBackgroundTransition(const MENUKITMENU_INTERFACE* menu_interface);
void Menu_UpdateBackground(string_crc event);
// Empties the background stack (program start, tests).
void Menu_ResetBackgrounds();

// --- drawing and the interface's element callback ---------------------------
constexpr uint8_t LAYOUT_MENU_DRAWS_BEFORE = 0x1 | 0x8;
constexpr uint8_t LAYOUT_MENU_DRAWS_AFTER = 0x2 | 0x10;
void Menu_MarkDrawEvents(KZUIELEMENT* element);
int Menu_HandleInterfaceElementCallback(string_crc callback, KZUIELEMENT* element);

// --- input events 32 and 34 -------------------------------------------------
int Menu_HandleInputEvent32(KZUI* ui, KZUIELEMENT* layout);
int Menu_HandleInputEvent34(KZUI* ui, KZUIELEMENT* layout);
