#include "qbl/menus/menukitmenuhost.h"

#include "common/audio/gameservices.h"
#include "common/conversation/gamestate.h"
#include "common/kzui/kzui.h"
#include "common/kzui/kzuielementresource.h"
#include "common/main/main_frame.h"
#include "common/menus/menustack.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/menus/elementhandler.h"
#include "qbl/shoes/quickgamelanding.h"

namespace {

// The root the host pushes its screen as, and the background's.
constexpr int8_t kHostScreenLayer = 0;
constexpr int8_t kHostBackgroundLayer = 10;
constexpr int32_t kHostRootValue = 1;
// The input column of a stack entry: 0 while a screen blocks the input.
constexpr int32_t kHostInputColumn = 2;

MENUKITMENU_HOST_STATE g_host;

KZUI* HostUi() { return KZUI_Get(); }

void HostPost(string_crc event) { HostUi()->PostEventSimple(event); }

// Takes the shown screen and the background out of the UI.
void HostReleaseScreen() {
    KZUI* ui = HostUi();
    if (g_host.currentElement && ui->IsRoot(g_host.currentElement)) {
        KZUIELEMENT* element = g_host.currentElement;
        ui->PopRoot(element);  // the dispatcher tells the screen's handler
        g_host.currentElement = nullptr;
        g_host.currentScreen = 0;
        g_host.currentHandler = nullptr;
        g_host.keepUnpushed = 0;
    }
    if (g_host.backgroundElement) {
        if (ui->IsRoot(g_host.backgroundElement)) ui->PopRoot(g_host.backgroundElement);
        g_host.backgroundElement = nullptr;
        g_host.backgroundLayout = MENUKITMENU_BACKGROUND_LAYOUT;
    }
}

bool HostRootWithAliasExists(string_crc alias) {
    KZUI* ui = HostUi();
    for (KZUIELEMENT* root = ui->GetFirstRoot(); root; root = ui->GetNextRoot(root))
        if (root->base_name == alias) return true;
    return false;
}

void HostShowBackground() {
    if (!g_host.currentElement || g_host.useBackground != 1 || g_host.backgroundElement || !g_host.backgroundLayout)
        return;
    KZUIELEMENT* background = KZUI_FindLayout(g_host.backgroundLayout);
    if (!background) return;  // looked for again next update
    g_host.backgroundElement = background;
    if (!HostRootWithAliasExists(background->base_name))
        HostUi()->PushRoot(background, kHostBackgroundLayer, kHostRootValue);
}

void HostBuildScreen() {
    if (g_host.currentElement || !g_host.currentScreen) return;
    KZUIELEMENT* element = KZUI_FindLayout(g_host.currentScreen);
    g_host.currentElement = element;
    if (element && !g_host.keepUnpushed && !HostUi()->IsRoot(element))
        HostUi()->PushRoot(element, kHostScreenLayer, kHostRootValue);
}

// --- menu events -------------------------------------------------------------

class MENUKITMENU_KZUUIGAMEEVENTHANDLER final : public KZUIGAMEEVENTHANDLER {
    KZ_CLASS("MENUKITMENU_KZUUIGAMEEVENTHANDLER", KZUIGAMEEVENTHANDLER)
    int HandleGameEvent(const KZUIVALUE& event, const KZUIVALUE& argument, const KZUIVALUE&, KZUIELEMENT*) override {
        return MenuKitMenu_HandleCommand(event.GetStringCrc(), argument.GetStringCrc());
    }
};
MENUKITMENU_KZUUIGAMEEVENTHANDLER g_host_game_events;

void HostActivate(MENUKIT_MENU_STACK*) {
    HostUi()->PrependGameEventHandler(&g_host_game_events);
    g_host.backgroundLayout = MENUKITMENU_BACKGROUND_LAYOUT;
    g_host.useBackground = 1;
    g_host.currentElement = nullptr;
    g_host.currentHandler = nullptr;
    g_host.backgroundElement = nullptr;
    g_host.deferredMenu = nullptr;
    g_host.deferredCall = nullptr;
    g_host.keepUnpushed = 0;
    g_host.inputBlocked = 0;
}

void HostDeactivate(MENUKIT_MENU_STACK*) {
    g_host.backScreen = 0;
    HostReleaseScreen();
    KZUI::RemoveHandler(&g_host_game_events);
}

void HostUpdate(MENUKIT_MENU_STACK* stack) {
    if (g_host.requestedScreen != g_host.currentScreen) {
        HostReleaseScreen();
        g_host.currentScreen = g_host.requestedScreen;
    }
    if (g_host.deferredCall) {
        // A command that changes the menus runs alone in its update, after
        // the event that asked for it has finished.
        MENUKITMENU_DEFERRED_CALL call = g_host.deferredCall;
        g_host.deferredCall = nullptr;
        call(stack);
        return;
    }
    HostShowBackground();
    HostBuildScreen();
    if (Game_IsActive()) Announcer_Update(stack ? stack->frame_time : 0.0f);
}

void HostDraw(MENUKIT_MENU_STACK*) {
    if (g_host.currentHandler && g_host.currentHandler->Draw(g_host.currentElement)) return;
    HostUi()->Render(nullptr, kHostRootValue);
}

void HostBack(MENUKIT_MENU_STACK*) {
    if (MENUKIT_MENU_STACK* main = Main_GetMainMenuStack()) main->MarkInputHandled();
    HostPost(KZStringCrcConst("BACK"));
}
void HostAdvance(MENUKIT_MENU_STACK*) { HostPost(0xd8c4e5e9u); }
void HostPrimary(MENUKIT_MENU_STACK*) { HostPost(KZStringCrcConst("PRIMARY")); }
void HostSecondary(MENUKIT_MENU_STACK*) {
    HostPost(KZStringCrcConst("SECONDARY"));
    HostPost(0x03adb7f9u);
}
void HostNextPage(MENUKIT_MENU_STACK*) {
    HostPost(KZStringCrcConst("NEXT_PAGE"));
    HostPost(0x288914d0u);
}
void HostPrevPage(MENUKIT_MENU_STACK*) {
    HostPost(KZStringCrcConst("PREV_PAGE"));
    HostPost(0x7134e904u);
}
void HostEvent16(MENUKIT_MENU_STACK*) {
    HostPost(0x6375c54fu);
    HostPost(0x065cf93cu);
}
void HostEvent17(MENUKIT_MENU_STACK*) {
    HostPost(0xfd37083bu);
    HostPost(0x981e3448u);
}
void HostEvent18(MENUKIT_MENU_STACK*) { HostPost(0x00397445u); }
void HostUp(MENUKIT_MENU_STACK*) { HostPost(KZStringCrcConst("UP")); }
void HostDown(MENUKIT_MENU_STACK*) { HostPost(KZStringCrcConst("DOWN")); }
void HostLeft(MENUKIT_MENU_STACK*) { HostPost(KZStringCrcConst("LEFT")); }
void HostRight(MENUKIT_MENU_STACK*) { HostPost(KZStringCrcConst("RIGHT")); }
void HostOnline(MENUKIT_MENU_STACK*) { HostPost(KZStringCrcConst("ONLINE")); }
void HostEvent32(MENUKIT_MENU_STACK*) { HostPost(0x4187bf3bu); }
void HostEvent35(MENUKIT_MENU_STACK*) { HostPost(0xffd35333u); }

using HOST_ACTION = void (*)(MENUKIT_MENU_STACK*);
#define KZ_HOST_ACTIONS(NAME, FUNCTION) \
    const MENUKIT_MENU_ACTION NAME[] = {{1, reinterpret_cast<const void*>(static_cast<HOST_ACTION>(FUNCTION)), nullptr}, {0, nullptr, nullptr}}
KZ_HOST_ACTIONS(kHostOnActivate, HostActivate);
KZ_HOST_ACTIONS(kHostOnDeactivate, HostDeactivate);
KZ_HOST_ACTIONS(kHostOnUpdate, HostUpdate);
KZ_HOST_ACTIONS(kHostOnDraw, HostDraw);
KZ_HOST_ACTIONS(kHostOnBack, HostBack);
KZ_HOST_ACTIONS(kHostOnAdvance, HostAdvance);
KZ_HOST_ACTIONS(kHostOnPrimary, HostPrimary);
KZ_HOST_ACTIONS(kHostOnSecondary, HostSecondary);
KZ_HOST_ACTIONS(kHostOnNextPage, HostNextPage);
KZ_HOST_ACTIONS(kHostOnPrevPage, HostPrevPage);
KZ_HOST_ACTIONS(kHostOn16, HostEvent16);
KZ_HOST_ACTIONS(kHostOn17, HostEvent17);
KZ_HOST_ACTIONS(kHostOn18, HostEvent18);
KZ_HOST_ACTIONS(kHostOnUp, HostUp);
KZ_HOST_ACTIONS(kHostOnDown, HostDown);
KZ_HOST_ACTIONS(kHostOnLeft, HostLeft);
KZ_HOST_ACTIONS(kHostOnRight, HostRight);
KZ_HOST_ACTIONS(kHostOnOnline, HostOnline);
KZ_HOST_ACTIONS(kHostOn32, HostEvent32);
KZ_HOST_ACTIONS(kHostOn35, HostEvent35);
#undef KZ_HOST_ACTIONS

// The menu kit sends 3 when a menu becomes the shown top menu (after a
// push, or when the menu above it leaves) and 5 when it is covered or left.
const MENUKIT_MENU_EVENT_ENTRY kHostEvents[] = {
    {MENU_EVENT_ACTIVATE, kHostOnActivate}, {MENU_EVENT_DEACTIVATE, kHostOnDeactivate},
    {MENU_EVENT_UPDATE, kHostOnUpdate},     {MENU_EVENT_DRAW, kHostOnDraw},
    {10, kHostOnBack},                      {11, kHostOnAdvance},
    {12, kHostOnPrimary},                   {13, kHostOnSecondary},
    {14, kHostOnNextPage},                  {15, kHostOnPrevPage},
    {16, kHostOn16},                        {17, kHostOn17},
    {18, kHostOn18},                        {19, kHostOnUp},
    {20, kHostOnDown},                      {21, kHostOnLeft},
    {22, kHostOnRight},                     {30, kHostOnOnline},
    {32, kHostOn32},                        {35, kHostOn35},
    {0, nullptr}};

MENUKIT_MENU* HostBuildMenu() {
    static MENUKIT_MENU menu;
    Menu_InitMenu(&menu);
    menu.name = MENUKITMENU_NAME;
    menu.event_table = kHostEvents;
    return &menu;
}

// --- deferred commands ---------------------------------------------------------

void HostGoBack(MENUKIT_MENU_STACK* stack) {
    if (g_host.backScreen == 0) {
        if (stack) stack->Pop();
        return;
    }
    g_host.requestedScreen = g_host.backScreen;
    g_host.backScreen = 0;
}
void HostPushMenu(MENUKIT_MENU_STACK* stack) {
    if (stack && g_host.deferredMenu) stack->Push(g_host.deferredMenu);
}
void HostSwitchMenu(MENUKIT_MENU_STACK* stack) {
    if (stack && g_host.deferredMenu) stack->CloseOverlaysSwitchTo(g_host.deferredMenu);
}
void HostPushOverlay(MENUKIT_MENU_STACK* stack) {
    if (stack && g_host.deferredMenu) stack->PushOverlay(g_host.deferredMenu);
}
void HostClearSwitchMenu(MENUKIT_MENU_STACK* stack) {
    if (stack && g_host.deferredMenu) stack->ClearStackSwitchTo(g_host.deferredMenu);
}

void HostDeferMenuCommand(MENUKITMENU_DEFERRED_CALL call, string_crc menu_name) {
    g_host.deferredMenu = FrontEnd_FindCodeMenu(menu_name);
    g_host.deferredCall = call;
}

void HostSwitchToElement(string_crc layout_name) {
    KZUI* ui = HostUi();
    if (g_host.currentElement) ui->QueueRemoveRoot(g_host.currentElement);
    if (KZUIELEMENT* layout = KZUI_FindLayout(layout_name)) ui->QueuePushRoot(layout, kHostScreenLayer, kHostRootValue);
}

void HostSetInputColumn(uint32_t value) {
    if (MENUKIT_MENU_STACK* main = Main_GetMainMenuStack()) main->SetColumnValue(kHostInputColumn, value);
}

// --- the element dispatcher ------------------------------------------------------

constexpr string_crc kDispatchPush = KZStringCrcConst("Push");
constexpr string_crc kDispatchPop = KZStringCrcConst("Pop");
constexpr string_crc kDispatchInit = KZStringCrcConst("Init");
constexpr string_crc kContainerKindOther = 0x7bb2e017u;

bool DispatchIsContainer(const KZUIELEMENT* element) {
    return element->type == KZUI_TYPE_GROUP || element->type == kContainerKindOther;
}

void DispatchChildren(KZUIELEMENT* element, string_crc action) {
    for (KZUIELEMENT* child = element->first_child; child; child = child->next) {
        if (!DispatchIsContainer(child)) continue;
        if (ELEMENT_HANDLER* handler = ElementHandler_Find(child->name, child->base_name)) {
            if (action == kDispatchInit)
                handler->Init(child);
            else
                handler->Deinit(child);
        }
        DispatchChildren(child, action);
    }
}

void DispatchPop(KZUIELEMENT* element, ELEMENT_HANDLER* handler) {
    if (g_host.currentScreen == element->name) g_host.currentScreen = 0;
    // The UI is about to release this tree: the host must not keep it.
    if (g_host.currentElement == element) {
        g_host.currentElement = nullptr;
        g_host.currentHandler = nullptr;
    }
    if (handler) handler->Deinit(element);
}

void DispatchPush(KZUIELEMENT* element, ELEMENT_HANDLER* handler) {
    if (element->name == g_host.currentScreen || g_host.currentScreen == 0) {
        g_host.currentScreen = g_host.requestedScreen = element->name;
        g_host.currentElement = element;
        g_host.currentHandler = handler;
        g_host.useBackground = 1;
    }
    if (handler) {
        handler->Init(element);
        g_host.useBackground = handler->UsesMenuBackground() ? 1 : 0;
    }
}

class MENUKITMENU_KZUIELEMENTCALLBACK final : public KZUIELEMENTCALLBACKHANDLER {
    KZ_CLASS("MENUKITMENU_KZUIELEMENTCALLBACK", KZUIELEMENTCALLBACKHANDLER)
    int HandleElementCallback(string_crc event, KZUIELEMENT* element) override {
        if (!element || (event != kDispatchPush && event != kDispatchPop)) return 0;
        ELEMENT_HANDLER* handler = ElementHandler_Find(element->name, element->base_name);
        if (element->base_name == g_host.backgroundLayout) return 0;  // the background is nobody's screen
        if (event == kDispatchPop) {
            DispatchPop(element, handler);
            DispatchChildren(element, KZStringCrcConst("Deinit"));
        } else {
            DispatchPush(element, handler);
            DispatchChildren(element, kDispatchInit);
        }
        return 0;  // the other element-callback handlers hear it too
    }
};
MENUKITMENU_KZUIELEMENTCALLBACK g_host_dispatcher;

}  // namespace

MENUKITMENU_HOST_STATE* MenuKitMenu_GetState() { return &g_host; }

MENUKIT_MENU* MenuKitMenu_GetMenu() {
    static MENUKIT_MENU* menu = HostBuildMenu();
    return menu;
}

void MenuKitMenu_ResetState() {
    KZUI::RemoveHandler(&g_host_game_events);
    g_host = MENUKITMENU_HOST_STATE{};
}

void MenuKitMenu_InitModule() { HostUi()->PrependElementCallbackHandler(&g_host_dispatcher); }

void MenuKitMenu_RequestScreen(string_crc screen) { g_host.requestedScreen = screen; }

void MenuKitMenu_SetDeferredCall(MENUKITMENU_DEFERRED_CALL call) { g_host.deferredCall = call; }

void MenuKitMenu_ShowScreen(MENUKIT_MENU_STACK* stack, string_crc screen, int32_t keep_unpushed) {
    if (!stack || !screen) return;
    MENUKIT_MENU* host = MenuKitMenu_GetMenu();
    if (stack->Contains(host) && stack->GetTopMenu() == host) {
        g_host.backScreen = g_host.currentScreen;
        g_host.requestedScreen = screen;
    } else {
        g_host.requestedScreen = screen;
        stack->Push(host);
    }
    g_host.keepUnpushed = keep_unpushed;
}

void MenuKitMenu_SwitchToScreen(MENUKIT_MENU_STACK* stack, string_crc screen, int32_t keep_unpushed) {
    if (!stack || !screen) return;
    g_host.requestedScreen = screen;
    stack->CloseOverlaysSwitchTo(MenuKitMenu_GetMenu());
    g_host.keepUnpushed = keep_unpushed;
}

int MenuKitMenu_HandleCommand(string_crc command, string_crc argument) {
    switch (command) {
        case MENUKITMENU_COMMAND_POP: g_host.deferredCall = HostGoBack; return 1;
        case MENUKITMENU_COMMAND_SWITCH_TO_ELEMENT: HostSwitchToElement(argument); return 1;
        case MENUKITMENU_COMMAND_PUSH_MENU: HostDeferMenuCommand(HostPushMenu, argument); return 1;
        case MENUKITMENU_COMMAND_SWITCH_MENU: HostDeferMenuCommand(HostSwitchMenu, argument); return 1;
        case MENUKITMENU_COMMAND_PUSH_OVERLAY: HostDeferMenuCommand(HostPushOverlay, argument); return 1;
        case MENUKITMENU_COMMAND_CLEAR_SWITCH_MENU: HostDeferMenuCommand(HostClearSwitchMenu, argument); return 1;
        case MENUKITMENU_COMMAND_BLOCK_INPUT:
            g_host.inputBlocked = 1;
            HostSetInputColumn(0);
            return 1;
        case MENUKITMENU_COMMAND_UNBLOCK_INPUT:
            g_host.inputBlocked = 0;
            HostSetInputColumn(1);
            return 1;
        case MENUKITMENU_COMMAND_START: {
            MENUKIT_MENU_STACK* main = Main_GetMainMenuStack();
            if (main && main->GetTopMenu() == MenuKitMenu_GetMenu()) MenuKitMenu_StartAction(main);
            return 1;
        }
        default: return 0;
    }
}

void MenuKitMenu_StartAction(MENUKIT_MENU_STACK* stack) {
    if (!g_host.currentElement || g_host.inputBlocked) return;
    if (GameMode_GetKind() != 0)
        QuickGameLanding_OpenModeEntry(stack);
    else
        QuickGameLanding_OpenDefaultEntry(stack);
}
