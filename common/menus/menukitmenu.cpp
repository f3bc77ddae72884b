#include "common/menus/menukitmenu.h"

#include "common/frontendscreens/codemenus.h"
#include "common/kzui/kzui.h"
#include "common/main/main_frame.h"
#include "common/menus/dialog.h"
#include "common/menus/layoutmenu.h"
#include "common/menus/menuhud/menuhudresource.h"
#include "common/menus/menustack.h"
#include "kzlibrary/heap/kzgeneralheap.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/kzonline/kzlog.h"
#include "kzlibrary/text/kzformat.h"

namespace {

// Hands UI game events of layouts on as deferred menu moves.
class MENUKITMENU_INTERFACE_GAMEEVENTHANDLER final : public KZUIGAMEEVENTHANDLER {
    KZ_CLASS("MENUKITMENU_INTERFACE_GAMEEVENTHANDLER", KZUIGAMEEVENTHANDLER)
    int HandleGameEvent(const KZUIVALUE& event, const KZUIVALUE& first, const KZUIVALUE&, KZUIELEMENT*) override {
        return Menu_HandleInterfaceGameEvent(event.GetStringCrc(), first.GetStringCrc());
    }
};

// Feeds draw events and script modules to layout elements.
class MENUKITMENU_INTERFACE_KZUIELEMENTCALLBACK final : public KZUIELEMENTCALLBACKHANDLER {
    KZ_CLASS("MENUKITMENU_INTERFACE_KZUIELEMENTCALLBACK", KZUIELEMENTCALLBACKHANDLER)
    int HandleElementCallback(string_crc callback, KZUIELEMENT* element) override {
        return Menu_HandleInterfaceElementCallback(callback, element);
    }
};

MENUKITMENU_INTERFACE g_menu_interface;
MENUKITMENU_INTERFACE_GAMEEVENTHANDLER g_menu_game_event_handler;
MENUKITMENU_INTERFACE_KZUIELEMENTCALLBACK g_menu_element_callback;
KZHEAP g_menu_heap;
alignas(16) unsigned char g_menu_heap_memory[MENU_INTERFACE_HEAP_BYTES];


// The layout record handed to a stack move that has not entered yet: a move
// the stack refuses leaves it here, and its builder frees it.
MENUKIT_MENU* g_menu_awaiting_entry = nullptr;

MENUKIT_MENU_STACK* MenuKit_MainStack() { return Main_GetMainMenuStack(); }

template <class MOVE>
void MenuKit_MoveWithRecord(MENUKIT_MENU_STACK* stack, MENUKIT_MENU* menu, MOVE move) {
    if (!stack || !menu) return;
    MENUKIT_MENU* outer = g_menu_awaiting_entry;
    const bool layout_record = Menu_IsLayoutMenu(menu);
    if (layout_record) g_menu_awaiting_entry = menu;
    move(stack, menu);
    // Entering clears the mark; a record still marked was refused and no
    // exit event will ever free it.
    if (layout_record && g_menu_awaiting_entry == menu) Menu_FreeLayoutMenu(&g_menu_interface, menu);
    g_menu_awaiting_entry = outer;
}

void MenuKit_Push(MENUKIT_MENU_STACK* stack, MENUKIT_MENU* menu) {
    MenuKit_MoveWithRecord(stack, menu, [](MENUKIT_MENU_STACK* s, MENUKIT_MENU* m) {
        Menu_StashStackLayouts(s);
        const MENUKIT_MENU* before = s->GetTopMenu();
        const int32_t depth = s->top;
        s->Push(m);
        // A refused push must not leave the screen without its layouts.
        if (s->top == depth && s->GetTopMenu() == before) Menu_RestoreTopLayouts(s);
    });
}
void MenuKit_PushOverlay(MENUKIT_MENU_STACK* stack, MENUKIT_MENU* menu) {
    MenuKit_MoveWithRecord(stack, menu, [](MENUKIT_MENU_STACK* s, MENUKIT_MENU* m) { s->PushOverlay(m); });
}
void MenuKit_Switch(MENUKIT_MENU_STACK* stack, MENUKIT_MENU* menu) {
    MenuKit_MoveWithRecord(stack, menu, [](MENUKIT_MENU_STACK* s, MENUKIT_MENU* m) { s->SwitchTo(m); });
}
void MenuKit_CloseOverlaysSwitch(MENUKIT_MENU_STACK* stack, MENUKIT_MENU* menu) {
    MenuKit_MoveWithRecord(stack, menu, [](MENUKIT_MENU_STACK* s, MENUKIT_MENU* m) { s->CloseOverlaysSwitchTo(m); });
}
void MenuKit_ClearSwitch(MENUKIT_MENU_STACK* stack, MENUKIT_MENU* menu) {
    MenuKit_MoveWithRecord(stack, menu, [](MENUKIT_MENU_STACK* s, MENUKIT_MENU* m) { s->ClearStackSwitchTo(m); });
}

int32_t MenuKit_FindIndex(const MENUKIT_MENU_STACK* stack, string_crc name) {
    for (int32_t index = 0; stack && index <= stack->top; ++index) {
        const MENUKIT_MENU* menu = stack->GetMenuAt(index);
        if (menu && menu->name == name) return index;
    }
    return -1;
}

void MenuKit_PopTo(MENUKIT_MENU_STACK* stack, string_crc name) {
    const int32_t index = MenuKit_FindIndex(stack, name);
    if (index >= 0) stack->PopTo(stack->GetMenuAt(index));
}

string_crc MenuKit_TopName(const MENUKIT_MENU_STACK* stack) {
    const MENUKIT_MENU* menu = stack ? stack->GetTopMenu() : nullptr;
    return menu ? menu->name : 0;
}

// --- the deferred functions ---------------------------------------------------

MENUKIT_MENU* MenuKit_Record(uint64_t argument) { return reinterpret_cast<MENUKIT_MENU*>(argument); }
string_crc MenuKit_Name(uint64_t argument) { return static_cast<string_crc>(argument); }

void MenuKitDeferred_Pop(MENUKIT_MENU_STACK* stack, uint64_t) {
    if (stack) stack->Pop();
}
void MenuKitDeferred_PushRecord(MENUKIT_MENU_STACK* stack, uint64_t argument) { MenuKit_Push(stack, MenuKit_Record(argument)); }
void MenuKitDeferred_SwitchRecord(MENUKIT_MENU_STACK* stack, uint64_t argument) {
    MenuKit_Switch(stack, MenuKit_Record(argument));
}
void MenuKitDeferred_PopTo(MENUKIT_MENU_STACK* stack, uint64_t argument) { MenuKit_PopTo(stack, MenuKit_Name(argument)); }
void MenuKitDeferred_PushByName(MENUKIT_MENU_STACK* stack, uint64_t argument) {
    MenuKit_Push(stack, Menu_FindMenuByName(&g_menu_interface, MenuKit_Name(argument)));
}
void MenuKitDeferred_PushOverlayByName(MENUKIT_MENU_STACK* stack, uint64_t argument) {
    MenuKit_PushOverlay(stack, Menu_FindMenuByName(&g_menu_interface, MenuKit_Name(argument)));
}
void MenuKitDeferred_SwitchByName(MENUKIT_MENU_STACK* stack, uint64_t argument) {
    MenuKit_Switch(stack, Menu_FindMenuByName(&g_menu_interface, MenuKit_Name(argument)));
}
void MenuKitDeferred_ClearSwitchByName(MENUKIT_MENU_STACK* stack, uint64_t argument) {
    MenuKit_ClearSwitch(stack, Menu_FindMenuByName(&g_menu_interface, MenuKit_Name(argument)));
}
void MenuKitDeferred_CloseOverlaysSwitchByName(MENUKIT_MENU_STACK* stack, uint64_t argument) {
    MenuKit_CloseOverlaysSwitch(stack, Menu_FindMenuByName(&g_menu_interface, MenuKit_Name(argument)));
}
void MenuKitDeferred_SendEvent(MENUKIT_MENU_STACK*, uint64_t argument) {
    KZUI_Get()->SendEventToElement(0, MenuKit_Name(argument));
}

void MenuKit_LogTransition(int32_t slot, uint32_t file, int32_t line, string_crc before, string_crc after) {
    KZLOG* log = KZLog_GetGeneral();
    if (!log->enabled) return;
    KZLog_WriteEvent(log, MENU_DEFERRED_TRANSITION_LOG_EVENT, line, KZFormatArgs(slot, line, file, before, after));
}

}  // namespace

MENUKITMENU_INTERFACE* Menu_GetInterface() { return &g_menu_interface; }

void Menu_StartInterface() {
    if (!g_menu_interface.Heap) {
        g_menu_heap.ConstructNamed(0, nullptr, 0, u"menu interface");
        g_menu_heap.AddMemory(g_menu_heap_memory, sizeof(g_menu_heap_memory), KZ_FILE_HASH, __LINE__, 0);
        g_menu_interface.Heap = &g_menu_heap;
    }
    Menu_RegisterInterfaceHandlers(&g_menu_interface);
    MenuHud_RegisterResourceHandlers();
}

void Menu_StopInterface() {
    Menu_UnregisterInterfaceHandlers();
    Menu_ClearDeferredCalls(&g_menu_interface);
    g_menu_interface.Running = 0;
    g_menu_interface.BackgroundTransition = MENU_BACKGROUND_IDLE;
    Menu_ResetBackgrounds();
}

void Menu_RegisterInterfaceHandlers(MENUKITMENU_INTERFACE*) {
    // Linking twice would tie the lists into a knot: unlink first.
    Menu_UnregisterInterfaceHandlers();
    KZUI_Get()->AddGameEventHandler(&g_menu_game_event_handler);
    KZUI_Get()->AddElementCallbackHandler(&g_menu_element_callback);
}

void Menu_UnregisterInterfaceHandlers() {
    KZUI::RemoveHandler(&g_menu_game_event_handler);
    KZUI::RemoveHandler(&g_menu_element_callback);
}

// --- the deferred queue ---------------------------------------------------

bool Menu_QueueDeferredCall(MENUKITMENU_INTERFACE* menu_interface, MENU_DEFERRED_FUNCTION function, uint64_t argument,
                            uint32_t source_file, int32_t source_line) {
    if (!menu_interface || !function) return false;
    for (int32_t slot = 0; slot < MENU_DEFERRED_CALL_SLOTS; ++slot) {
        if (menu_interface->Calls[slot]) continue;
        menu_interface->Calls[slot] = function;
        menu_interface->Arguments[slot] = argument;
        menu_interface->SourceFiles[slot] = source_file;
        menu_interface->SourceLines[slot] = source_line;
        return true;
    }
    return false;
}

void DeferredPop(uint32_t source_file, int32_t source_line) {
    Menu_QueueDeferredCall(&g_menu_interface, MenuKitDeferred_Pop, 0, source_file, source_line);
}
void Menu_QueuePushMenu(MENUKIT_MENU* menu, uint32_t source_file, int32_t source_line) {
    Menu_QueueDeferredCall(&g_menu_interface, MenuKitDeferred_PushRecord, reinterpret_cast<uint64_t>(menu), source_file,
                           source_line);
}
void Menu_QueueSwitchToMenu(MENUKIT_MENU* menu, uint32_t source_file, int32_t source_line) {
    Menu_QueueDeferredCall(&g_menu_interface, MenuKitDeferred_SwitchRecord, reinterpret_cast<uint64_t>(menu),
                           source_file, source_line);
}
void Menu_QueuePopTo(string_crc name, uint32_t source_file, int32_t source_line) {
    Menu_QueueDeferredCall(&g_menu_interface, MenuKitDeferred_PopTo, name, source_file, source_line);
}
void Menu_QueuePushMenuByName(string_crc name, uint32_t source_file, int32_t source_line) {
    Menu_QueueDeferredCall(&g_menu_interface, MenuKitDeferred_PushByName, name, source_file, source_line);
}
void Menu_QueuePushOverlayByName(string_crc name, uint32_t source_file, int32_t source_line) {
    Menu_QueueDeferredCall(&g_menu_interface, MenuKitDeferred_PushOverlayByName, name, source_file, source_line);
}
void Menu_QueueSwitchToMenuByName(string_crc name, uint32_t source_file, int32_t source_line) {
    Menu_QueueDeferredCall(&g_menu_interface, MenuKitDeferred_SwitchByName, name, source_file, source_line);
}
void Menu_QueueClearStackSwitchToByName(string_crc name, uint32_t source_file, int32_t source_line) {
    Menu_QueueDeferredCall(&g_menu_interface, MenuKitDeferred_ClearSwitchByName, name, source_file, source_line);
}
void Menu_QueueCloseOverlaysSwitchToByName(string_crc name, uint32_t source_file, int32_t source_line) {
    Menu_QueueDeferredCall(&g_menu_interface, MenuKitDeferred_CloseOverlaysSwitchByName, name, source_file,
                           source_line);
}
void Menu_QueueSendEvent(string_crc event, uint32_t source_file, int32_t source_line) {
    Menu_QueueDeferredCall(&g_menu_interface, MenuKitDeferred_SendEvent, event, source_file, source_line);
}

int Menu_HasDeferredCalls(const MENUKITMENU_INTERFACE* menu_interface) {
    if (!menu_interface) return 0;
    for (MENU_DEFERRED_FUNCTION call : menu_interface->Calls)
        if (call) return 1;
    return 0;
}

void Menu_ClearDeferredCalls(MENUKITMENU_INTERFACE* menu_interface) {
    if (!menu_interface) return;
    for (int32_t slot = 0; slot < MENU_DEFERRED_CALL_SLOTS; ++slot) {
        menu_interface->Calls[slot] = nullptr;
        menu_interface->Arguments[slot] = 0;
        menu_interface->SourceFiles[slot] = 0;
        menu_interface->SourceLines[slot] = 0;
    }
}

void Menu_RunDeferredCalls(MENUKITMENU_INTERFACE* menu_interface, MENUKIT_MENU_STACK* stack) {
    if (!menu_interface || menu_interface->Running || Dialog_IsModalOpen()) return;
    menu_interface->Running = 1;
    // Calls queued while these run wait for the next pass.
    const MENUKITMENU_INTERFACE taken = *menu_interface;
    Menu_ClearDeferredCalls(menu_interface);
    for (int32_t slot = 0; slot < MENU_DEFERRED_CALL_SLOTS; ++slot) {
        if (!taken.Calls[slot]) continue;
        const string_crc before = MenuKit_TopName(stack);
        taken.Calls[slot](stack, taken.Arguments[slot]);
        const string_crc after = MenuKit_TopName(stack);
        if (after != before) MenuKit_LogTransition(slot, taken.SourceFiles[slot], taken.SourceLines[slot], before, after);
    }
    menu_interface->Running = 0;
    // A menu that entered from the queue gets its first update this pass.
    while (stack && stack->changed) {
        stack->changed = 0;
        stack->SendMenuEvent(MENU_EVENT_UPDATE);
    }
}

// --- moves at once ------------------------------------------------------------

MENUKIT_MENU* Menu_FindMenuByName(MENUKITMENU_INTERFACE* menu_interface, string_crc name) {
    if (KZUIELEMENT* layout = Menu_FindLayoutElement(name)) {
        // One tree backs one live menu: a layout on screen (or stashed under
        // a covering menu) is not built into a second record.
        KZUI* ui = KZUI_Get();
        if (ui->IsRoot(layout) || ui->IsStashed(layout)) return nullptr;
        return Menu_CreateMenuFromLayout(menu_interface, layout);
    }
    return Menu_FindCodeMenu(name);
}

int Menu_MenuExists(MENUKITMENU_INTERFACE*, string_crc name) {
    return Menu_FindLayoutElement(name) || Menu_FindCodeMenu(name) ? 1 : 0;
}

namespace {

template <class MOVE>
bool MenuKit_ByName(MENUKITMENU_INTERFACE* menu_interface, string_crc name, MOVE move) {
    MENUKIT_MENU_STACK* stack = MenuKit_MainStack();
    MENUKIT_MENU* menu = stack ? Menu_FindMenuByName(menu_interface, name) : nullptr;
    if (!menu) return false;
    move(stack, menu);
    return true;
}

}  // namespace

bool Menu_PushMenuByName(MENUKITMENU_INTERFACE* menu_interface, string_crc name) {
    return MenuKit_ByName(menu_interface, name, MenuKit_Push);
}
bool Menu_PushOverlayByName(MENUKITMENU_INTERFACE* menu_interface, string_crc name) {
    return MenuKit_ByName(menu_interface, name, MenuKit_PushOverlay);
}
bool Menu_SwitchToMenuByName(MENUKITMENU_INTERFACE* menu_interface, string_crc name) {
    return MenuKit_ByName(menu_interface, name, MenuKit_Switch);
}
bool Menu_CloseOverlaysSwitchToByName(MENUKITMENU_INTERFACE* menu_interface, string_crc name) {
    return MenuKit_ByName(menu_interface, name, MenuKit_CloseOverlaysSwitch);
}
bool Menu_ClearStackSwitchToByName(MENUKITMENU_INTERFACE* menu_interface, string_crc name) {
    return MenuKit_ByName(menu_interface, name, MenuKit_ClearSwitch);
}

void Menu_PushMenu(MENUKITMENU_INTERFACE*, MENUKIT_MENU* menu) { MenuKit_Push(MenuKit_MainStack(), menu); }
void Menu_SwitchToMenu(MENUKITMENU_INTERFACE*, MENUKIT_MENU* menu) { MenuKit_Switch(MenuKit_MainStack(), menu); }
void Menu_CloseOverlaysSwitchTo(MENUKITMENU_INTERFACE*, MENUKIT_MENU* menu) {
    MenuKit_CloseOverlaysSwitch(MenuKit_MainStack(), menu);
}

void Menu_PopToMenu(MENUKITMENU_INTERFACE*, string_crc name) {
    if (MENUKIT_MENU_STACK* stack = MenuKit_MainStack()) MenuKit_PopTo(stack, name);
}

void Menu_PopUntilPrevious(string_crc name) {
    MENUKIT_MENU_STACK* stack = MenuKit_MainStack();
    if (!stack || MenuKit_FindIndex(stack, name) < 0) return;
    while (stack->top > 0 && MenuKit_TopName(stack) != name && stack->GetMenuAt(stack->top - 1)->name != name) {
        const int32_t before = stack->top;
        stack->Pop();
        if (stack->top == before) return;
    }
}

void Menu_PopMain() {
    if (MENUKIT_MENU_STACK* stack = MenuKit_MainStack()) stack->Pop();
}

// --- questions ------------------------------------------------------------------

int Menu_GetTopMenuName(MENUKITMENU_INTERFACE*, string_crc* out) {
    const string_crc name = MenuKit_TopName(MenuKit_MainStack());
    if (out) *out = name;
    return name != 0;
}

int Menu_GetCurrentMenuName(MENUKITMENU_INTERFACE*, string_crc* out) {
    const MENUKIT_MENU_STACK* stack = MenuKit_MainStack();
    string_crc name = 0;
    for (int32_t index = 0; stack && index < MENUKIT_MENU_STACK::CAPACITY; ++index) {
        const MENUKIT_MENU* menu = stack->entries[index].menu;
        const bool last = index + 1 == MENUKIT_MENU_STACK::CAPACITY || !stack->entries[index + 1].menu;
        if (!last) continue;
        name = menu ? menu->name : 0;
        break;
    }
    if (out) *out = name;
    return name != 0;
}

int Menu_IsMenuOnStack(MENUKITMENU_INTERFACE*, string_crc name) {
    return MenuKit_FindIndex(MenuKit_MainStack(), name) >= 0 ? 1 : 0;
}

int Menu_IsPreviousMenu(MENUKITMENU_INTERFACE*, string_crc name) {
    const MENUKIT_MENU_STACK* stack = MenuKit_MainStack();
    if (!stack || stack->top <= 0) return 0;
    const MENUKIT_MENU* below = stack->GetMenuAt(stack->top - 1);
    return below && below->name == name ? 1 : 0;
}

MENUKIT_MENU* Menu_FindMenuOnStack(MENUKITMENU_INTERFACE*, string_crc name) {
    MENUKIT_MENU_STACK* stack = MenuKit_MainStack();
    const int32_t index = MenuKit_FindIndex(stack, name);
    return index >= 0 ? stack->GetMenuAt(index) : nullptr;
}

int Menu_SendGameEvent(MENUKITMENU_INTERFACE*, string_crc value, int32_t number) {
    // Two values reach the game under other names.
    if (value == 0x98e7a23cu) value = 0x24687107u;
    if (value == 0xa6d4ef25u) value = 0xc943a7d8u;
    return KZUI_Get()->SendGameEvent(KZUIVALUE::StringCrc(MENU_GAME_EVENT), KZUIVALUE::StringCrc(value),
                                     KZUIVALUE::Int(number), nullptr);
}

int Menu_HandleInterfaceGameEvent(string_crc event, string_crc first_value) {
    struct GAME_EVENT_MOVE {
        string_crc event;
        MENU_DEFERRED_FUNCTION function;
    };
    static constexpr GAME_EVENT_MOVE kMoves[] = {
        {MENU_GAME_EVENT_PUSH, MenuKitDeferred_PushByName},
        {MENU_GAME_EVENT_SWITCH, MenuKitDeferred_SwitchByName},
        {MENU_GAME_EVENT_SWITCH_2, MenuKitDeferred_SwitchByName},
        {MENU_GAME_EVENT_CLEAR_SWITCH, MenuKitDeferred_ClearSwitchByName},
        {MENU_GAME_EVENT_CLOSE_OVERLAYS_SWITCH, MenuKitDeferred_CloseOverlaysSwitchByName},
        {MENU_GAME_EVENT_CLOSE_OVERLAYS_SWITCH_2, MenuKitDeferred_CloseOverlaysSwitchByName},
        {MENU_GAME_EVENT_POP, MenuKitDeferred_Pop},
    };
    for (const GAME_EVENT_MOVE& move : kMoves) {
        if (move.event != event) continue;
        const uint64_t argument = event == MENU_GAME_EVENT_POP ? 0 : first_value;
        Menu_QueueDeferredCall(&g_menu_interface, move.function, argument, MENU_NATIVES_SOURCE, __LINE__);
        return 1;
    }
    return 0;
}

void Menu_NoteLayoutMenuEntered(MENUKIT_MENU* menu) {
    if (g_menu_awaiting_entry == menu) g_menu_awaiting_entry = nullptr;
}
