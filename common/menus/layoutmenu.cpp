#include "common/menus/layoutmenu.h"

#include <new>

#include "common/kzui/kzangelscriptresourcehandler.h"
#include "common/kzui/kzscripthost.h"
#include "common/kzui/kzui.h"
#include "common/kzui/uipages.h"
#include "common/kzui/kzuielementresource.h"
#include "common/kzui/kzuiwidget.h"
#include "common/main/main_frame.h"
#include "common/menus/menukitmenu.h"
#include "common/menus/menuinput.h"
#include "common/menus/menustack.h"
#include "kzlibrary/heap/kzheapinterface.h"
#include "kzlibrary/resource/kzresourcepackage.h"

namespace {

constexpr string_crc kLayoutMenuTitleKey = KZStringCrcConst("MenuTitle");
constexpr string_crc kLayoutMenuInitEvent = KZStringCrcConst("Init");
constexpr int kLayoutMenuSetValueOpcode = 1;
constexpr int8_t kBackgroundPriority = 10;
constexpr int32_t kBackgroundPushFlags = 32;
constexpr int32_t kLayoutPushFlags = 2;
constexpr int32_t kLayoutByNameFlags = 16;

// The UI event each menu event 0-59 reaches a layout as; 0 is not passed on.
constexpr string_crc kLayoutMenuUiEvents[LAYOUT_MENU_EVENT_TABLE_SIZE] = {
    0,           0x2cf839a7u, 0xc632fd83u, 0xd03f6898u, 0x4f202812u, 0x18035acfu, 0xca52e741u, 0x9a7e60dcu,
    0xa2b5ea8du, 0xc8ef6955u, 0x87421ce4u, 0xb8d6e429u, 0x1b8b7ce4u, 0x74ff96bdu, 0x61cb6d36u, 0x6f0bae4au,
    0x5bbbf5eeu, 0x7de322e9u, 0x612617e2u, 0x6a437d0cu, 0xf6734de8u, 0x90eb3abbu, 0xabfa7aa7u, 0x4060f002u,
    0xfbf9b5d8u, 0x9d61c28bu, 0x8d2ec0f3u, 0,           0x831277c7u, 0x663b4925u, 0xcc456cd3u, 0,
    0xfc2b18ceu, 0x8fca5265u, 0x07a21b41u, 0x662d5892u, 0x8f99c8bdu, 0x5d94d967u, 0x375261cbu, 0,
    0,           0,           0,           0,           0,           0,           0,           0,
    0,           0,           0,           0,           0,           0x9ed64761u, 0,           0xd73aacc5u,
    0,           0,           0,           0,
};

// Draw events the element callback forwards (menu events 9, 7 and 8).
constexpr string_crc kLayoutMenuDrawBefore = 0xc8ef6955u;
constexpr string_crc kLayoutMenuDraw = 0x9a7e60dcu;
constexpr string_crc kLayoutMenuDrawAfter = 0xa2b5ea8du;

string_crc g_backgrounds[MENU_BACKGROUND_SLOTS] = {};
int32_t g_background_top = 0;

// Finds the value a layout's "Init" list sets for a key (a layout not yet
// pushed has no database of its own).
class LAYOUTMENU_STORED_VALUE_FINDER final : public KZUI_EVENTCOMMAND_ITERATOR_CALLBACK {
    KZ_CLASS("LAYOUTMENU_STORED_VALUE_FINDER", KZUI_EVENTCOMMAND_ITERATOR_CALLBACK)
public:
    explicit LAYOUTMENU_STORED_VALUE_FINDER(string_crc key) : key_(key) {}
    int32_t HandleCommand(int opcode, int argument_count, KZUIVALUE* values) override {
        if (opcode != kLayoutMenuSetValueOpcode || argument_count < 2 || values[0].GetStringCrc() != key_) return 1;
        value = values[1].GetStringCrc();
        found = true;
        return 0;
    }
    string_crc value = 0;
    bool found = false;

private:
    string_crc key_;
};

// A name-hash value of the layout: its database once it has one, else the
// value its "Init" list will set.
string_crc LayoutMenu_ReadCrc(KZUIELEMENT* element, string_crc key) {
    if (!element) return 0;
    string_crc value = 0;
    if (element->values) return element->values->GetStringCrc(key, &value) ? value : 0;
    LAYOUTMENU_STORED_VALUE_FINDER finder(key);
    element->ForEachCommand(KZUI_STATE_START, kLayoutMenuInitEvent, &finder);
    return finder.found ? finder.value : 0;
}

KZUIELEMENT* LayoutMenu_ElementAt(MENUKIT_MENU_STACK* stack, int32_t index) {
    MENUKIT_MENU* menu = stack->GetMenuAt(index);
    return menu ? menu->layout_element : nullptr;
}

// Brings a stashed layout back, or pushes it anew when it is neither a root
// nor stashed.
void LayoutMenu_ShowElement(MENUKITMENU_INTERFACE* menu_interface, KZUIELEMENT* element) {
    KZUI* ui = KZUI_Get();
    if (!element || ui->IsRoot(element) || ui->RestoreStashedElement(element->name)) return;
    Menu_PushLayoutElement(menu_interface, element, element->priority, kLayoutPushFlags);
}

// Takes a layout out of the UI whether it is a root or stashed.
void LayoutMenu_RemoveElement(KZUIELEMENT* element) {
    KZUI* ui = KZUI_Get();
    if (ui->IsStashed(element)) ui->RestoreStashedElement(element->name);
    ui->PopRoot(element);
}

void LayoutMenu_Entered(MENUKIT_MENU_STACK* stack, KZUIELEMENT* layout) {
    MENUKITMENU_INTERFACE* menu_interface = Menu_GetInterface();
    if (stack->IsTopOverlay() && stack->top > 0) LayoutMenu_ShowElement(menu_interface, LayoutMenu_ElementAt(stack, stack->top - 1));
    LayoutMenu_ShowElement(menu_interface, layout);
    KZUI_Get()->SendGameEvent(KZUIVALUE::StringCrc(LAYOUT_MENU_ENTERED_GAME_EVENT), KZUIVALUE::Int(0), KZUIVALUE::Int(0),
                              layout);
}

void LayoutMenu_Exited(MENUKIT_MENU_STACK* stack, MENUKIT_MENU* menu, KZUIELEMENT* layout) {
    const string_crc background = LayoutMenu_ReadCrc(layout, LAYOUT_MENU_KEY_BACKGROUND);
    LayoutMenu_RemoveElement(layout);
    layout->priority = 0;
    if (background) Menu_PopBackground(Menu_GetInterface());
    if (stack->entries[stack->top].menu == menu) stack->entries[stack->top].menu = nullptr;
    Menu_FreeLayoutMenu(Menu_GetInterface(), menu);
}

// The element of the UI's current event and its nearest ancestor with a
// widget: the item that input event goes to and the widget hosting it.
bool LayoutMenu_FindFocusedItem(KZUI* ui, KZUIELEMENT** item, KZUIELEMENT** host) {
    for (KZUIELEMENT* element = ui->current_element; element; element = element->parent) {
        if (!element->HasWidget() || !element->extension) continue;
        *item = ui->current_element;
        *host = element;
        return true;
    }
    return false;
}

void LayoutMenu_SendQueuedMenuEvent(MENUKIT_MENU_STACK* stack, uint64_t event) {
    if (stack) stack->SendMenuEvent(static_cast<int32_t>(event));
}

int LayoutMenu_HandleInputEvent(KZUI* ui, KZUIELEMENT* layout, int32_t event) {
    const string_crc key = event == 32 ? LAYOUT_MENU_KEY_REDIRECT_32 : LAYOUT_MENU_KEY_REDIRECT_34;
    KZUIELEMENT* source = ui->current_element ? ui->current_element : layout;
    string_crc redirect = 0;
    if (layout && source && source->values && source->values->GetStringCrc(key, &redirect)) {
        struct REDIRECT {
            string_crc value;
            int32_t menu_event;
        };
        static constexpr REDIRECT kRedirects[] = {{0xc444be30u, 12}, {0x4992f3adu, 30}, {0x6b203fadu, 13}};
        for (const REDIRECT& entry : kRedirects) {
            if (event != 32 || entry.value != redirect) continue;
            Menu_QueueDeferredCall(Menu_GetInterface(), LayoutMenu_SendQueuedMenuEvent, static_cast<uint64_t>(entry.menu_event),
                                   KZ_FILE_HASH, __LINE__);
            return 1;
        }
        ui->SendEventToChildren(layout, redirect);
        return 1;
    }
    KZUIELEMENT* item = nullptr;
    KZUIELEMENT* host = nullptr;
    if (!LayoutMenu_FindFocusedItem(ui, &item, &host)) return 0;
    auto* widget = static_cast<KZUIWIDGET*>(host->extension);
    if (event == 32) {
        widget->PointerSelect(ui, host, item, ui->current_element);
        return 0;
    }
    widget->PointerAlternate(ui, host, item, ui->current_element);
    return 1;
}

}  // namespace

string_crc Menu_GetLayoutResourceType() { return KZUIELEMENT_TYPE; }

KZUIELEMENT* Menu_FindLayoutElement(string_crc name) {
    if (!name) return nullptr;
    return static_cast<KZUIELEMENT*>(
        KZUI_FindContextResource(KZRESOURCE_SECTION::DRAM, name, Menu_GetLayoutResourceType()));
}

string_crc LayoutMenu_UiEventOf(int32_t menu_event) {
    return menu_event >= 0 && menu_event < LAYOUT_MENU_EVENT_TABLE_SIZE ? kLayoutMenuUiEvents[menu_event] : 0;
}

MENUKIT_MENU* Menu_CreateMenuFromLayout(MENUKITMENU_INTERFACE* menu_interface, KZUIELEMENT* layout) {
    if (!menu_interface || !menu_interface->Heap || !layout) return nullptr;
    void* block = menu_interface->Heap->Allocate(sizeof(MENUKIT_MENU), alignof(MENUKIT_MENU), 0, KZ_FILE_HASH, __LINE__);
    if (!block) return nullptr;
    auto* menu = new (block) MENUKIT_MENU;
    Menu_InitMenu(menu);
    menu->layout_element = layout;
    menu->title = LayoutMenu_ReadCrc(layout, kLayoutMenuTitleKey);
    menu->name = layout->name;
    menu->callback = Menu_LayoutMenuCallback;
    return menu;
}

void Menu_FreeLayoutMenu(MENUKITMENU_INTERFACE* menu_interface, MENUKIT_MENU* menu) {
    if (!menu_interface || !menu_interface->Heap || !menu) return;
    menu->~MENUKIT_MENU();
    menu_interface->Heap->Free(menu, KZ_FILE_HASH, __LINE__);
}

bool Menu_IsLayoutMenu(const MENUKIT_MENU* menu) { return menu && menu->callback == Menu_LayoutMenuCallback; }

int Menu_LayoutMenuCallback(MENUKIT_MENU_STACK* stack, int32_t event, MENUKIT_MENU*) {
    MENUKIT_MENU* menu = stack->GetTopMenu();
    KZUIELEMENT* layout = menu ? menu->layout_element : nullptr;
    const string_crc ui_event = LayoutMenu_UiEventOf(event);
    if (!layout || !ui_event) return 0;
    KZUI* ui = KZUI_Get();
    if (event == MENU_EVENT_INIT) Menu_NoteLayoutMenuEntered(menu);
    if (event == MENU_EVENT_INIT) Menu_PushLayoutElement(Menu_GetInterface(), layout, layout->priority, kLayoutPushFlags);
    if (event == MENU_EVENT_ACTIVATE || event == MENU_EVENT_POP_OVERLAY) LayoutMenu_Entered(stack, layout);
    if (event == 32 && Menu_HandleInputEvent32(ui, layout)) return 0;
    if (event == 34 && Menu_HandleInputEvent34(ui, layout)) return 0;
    ui->SendEventToChildren(layout, ui_event);
    if (event == MENU_EVENT_UPDATE && stack->GetTopMenu() == menu) MenuInput_Update(stack);
    if (event == MENU_EVENT_UPDATE) Spreadsheet_UpdateLayout(layout, stack->frame_time);
    if (event == MENU_EVENT_DRAW && ui->IsRoot(layout)) ui->Render(layout, 1);
    if (event == MENU_EVENT_DEINIT) LayoutMenu_Exited(stack, menu, layout);
    return 0;
}

int LayoutMenu_Callback(MENUKIT_MENU_STACK* stack, int32_t event, MENUKIT_MENU* menu) {
    return Menu_LayoutMenuCallback(stack, event, menu);
}

void Menu_PushLayoutElement(MENUKITMENU_INTERFACE* menu_interface, KZUIELEMENT* element, int8_t priority,
                            int32_t flags) {
    if (!element) return;
    if (const string_crc background = LayoutMenu_ReadCrc(element, LAYOUT_MENU_KEY_BACKGROUND))
        Menu_PushBackground(menu_interface, background);
    KZUI_Get()->PushRoot(element, priority, flags);
}

int Menu_PushLayoutByName(MENUKITMENU_INTERFACE* menu_interface, string_crc name, int8_t priority) {
    KZUIELEMENT* element = Menu_FindLayoutElement(name);
    if (!element) return 0;
    Menu_PushLayoutElement(menu_interface, element, priority, kLayoutByNameFlags);
    return 1;
}

int Menu_QueueRemoveLayoutRoot(MENUKITMENU_INTERFACE*, string_crc name) {
    KZUIELEMENT* element = Menu_FindLayoutElement(name);
    if (!element) return 0;
    KZUI_Get()->QueueRemoveRoot(element);
    return 1;
}

int Menu_RemoveLayoutRoot(MENUKITMENU_INTERFACE*, string_crc name) {
    KZUIELEMENT* element = Menu_FindLayoutElement(name);
    if (!element) return 0;
    KZUI_Get()->PopRoot(element);
    return 1;
}

void Menu_StashStackLayouts(MENUKIT_MENU_STACK* stack) {
    if (!stack) return;
    KZUI* ui = KZUI_Get();
    const string_crc background = Menu_GetBackground();
    for (int32_t index = 0; index <= stack->top; ++index) {
        KZUIELEMENT* element = LayoutMenu_ElementAt(stack, index);
        if (element && element->name != background) ui->StashElement(element->name);
    }
    KZUIELEMENT* shown = background ? Menu_FindLayoutElement(background) : nullptr;
    if (shown && (ui->IsRoot(shown) || ui->RestoreStashedElement(background))) shown->priority = kBackgroundPriority;
}

void Menu_RestoreTopLayouts(MENUKIT_MENU_STACK* stack) {
    if (!stack) return;
    KZUI* ui = KZUI_Get();
    for (int32_t index = stack->top; index >= 0; --index) {
        KZUIELEMENT* element = LayoutMenu_ElementAt(stack, index);
        if (element && ui->IsStashed(element)) ui->RestoreStashedElement(element->name);
        if (!stack->overlay[index]) break;
    }
}

// --- the background stack ---------------------------------------------------

void Menu_UpdateBackground(string_crc event) {
    const string_crc name = Menu_GetBackground();
    KZUIELEMENT* element = name ? Menu_FindLayoutElement(name) : nullptr;
    if (!element) return;
    KZUI* ui = KZUI_Get();
    if (event == MENU_BACKGROUND_HIDE) {
        if (ui->IsRoot(element)) ui->PopRoot(element);
        return;
    }
    if (event != MENU_BACKGROUND_SHOW) return;
    if (ui->IsRoot(element) || ui->RestoreStashedElement(name)) {
        element->priority = kBackgroundPriority;
        return;
    }
    Menu_MarkDrawEvents(element);
    ui->PushRoot(element, kBackgroundPriority, kBackgroundPushFlags);
}

void Menu_PushBackground(MENUKITMENU_INTERFACE* menu_interface, string_crc name) {
    if (g_background_top > MENU_BACKGROUND_SLOTS - 2) return;
    if (menu_interface) menu_interface->BackgroundTransition = MENU_BACKGROUND_PUSHING;
    Menu_UpdateBackground(MENU_BACKGROUND_HIDE);
    g_backgrounds[++g_background_top] = name;
    Menu_UpdateBackground(MENU_BACKGROUND_SHOW);
    if (menu_interface) menu_interface->BackgroundTransition = MENU_BACKGROUND_IDLE;
}

void Menu_PopBackground(MENUKITMENU_INTERFACE* menu_interface) {
    if (g_background_top <= 0) return;
    if (menu_interface) menu_interface->BackgroundTransition = MENU_BACKGROUND_POPPING;
    Menu_UpdateBackground(MENU_BACKGROUND_HIDE);
    g_backgrounds[g_background_top--] = 0;
    Menu_UpdateBackground(MENU_BACKGROUND_SHOW);
    if (menu_interface) menu_interface->BackgroundTransition = MENU_BACKGROUND_IDLE;
}

void Menu_SwitchBackground(string_crc name) {
    Menu_UpdateBackground(MENU_BACKGROUND_HIDE);
    g_backgrounds[g_background_top] = name;
    Menu_UpdateBackground(MENU_BACKGROUND_SHOW);
}

string_crc Menu_GetBackground() {
    return g_background_top >= 0 && g_background_top < MENU_BACKGROUND_SLOTS ? g_backgrounds[g_background_top] : 0;
}

int32_t Menu_GetBackgroundTop() { return g_background_top; }

int32_t Menu_GetBackgroundTransition(const MENUKITMENU_INTERFACE* menu_interface) {
    return menu_interface ? menu_interface->BackgroundTransition : MENU_BACKGROUND_IDLE;
}

void Menu_ResetBackgrounds() {
    for (string_crc& name : g_backgrounds) name = 0;
    g_background_top = 0;
}

// --- drawing and the element callback ---------------------------------------

void Menu_MarkDrawEvents(KZUIELEMENT* element) {
    if (!element) return;
    for (int32_t s = 0; s < element->state_count; ++s) {
        const KZUI_STATE_ENTRY* state = element->states[s];
        for (int32_t e = 0; state && e < state->event_count; ++e) {
            const string_crc event = state->events[e]->event;
            if (event == kLayoutMenuDraw || event == kLayoutMenuDrawBefore) element->callback_flags |= LAYOUT_MENU_DRAWS_BEFORE;
            if (event == kLayoutMenuDrawAfter) element->callback_flags |= LAYOUT_MENU_DRAWS_AFTER;
        }
    }
}

int Menu_HandleInterfaceElementCallback(string_crc callback, KZUIELEMENT* element) {
    constexpr string_crc kPreDraw = KZStringCrcConst("PreDraw");
    constexpr string_crc kPostDraw = KZStringCrcConst("PostDraw");
    constexpr string_crc kPrePush = KZStringCrcConst("PrePush");
    constexpr string_crc kPopped = KZStringCrcConst("Popped");
    KZUI* ui = KZUI_Get();
    if (callback == kPreDraw) {
        if (!(element->callback_flags & KZUIELEMENT_CALLBACK_MENU_PREDRAW)) return 0;
        ui->SendEventToChildren(element, kLayoutMenuDrawBefore);
        ui->SendEventToChildren(element, kLayoutMenuDraw);
        return 1;
    }
    if (callback == kPostDraw) {
        if (!(element->callback_flags & KZUIELEMENT_CALLBACK_MENU_POSTDRAW)) return 0;
        ui->SendEventToChildren(element, kLayoutMenuDrawAfter);
        return 1;
    }
    if (callback != kPrePush && callback != kPopped) return 0;
    // Screen modules are compiled script resources named like their layout.
    auto* module = static_cast<KZANGELSCRIPT_RESOURCE*>(
        KZUI_FindContextResource(KZRESOURCE_SECTION::DRAM, element->name, KZANGELSCRIPT_RESOURCE_TYPE));
    if (module && callback == kPrePush) KZAngelScript_LoadModule(KZAngelScript_GetHost(), module);
    if (module && callback == kPopped) KZAngelScript_UnloadModule(KZAngelScript_GetHost(), module);
    return 0;
}

int Menu_HandleInputEvent32(KZUI* ui, KZUIELEMENT* layout) { return LayoutMenu_HandleInputEvent(ui, layout, 32); }
int Menu_HandleInputEvent34(KZUI* ui, KZUIELEMENT* layout) { return LayoutMenu_HandleInputEvent(ui, layout, 34); }
