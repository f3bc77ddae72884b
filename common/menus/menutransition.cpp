#include "common/menus/menutransition.h"

#include <new>

#include "common/kzui/kzui.h"
#include "common/main/main_frame.h"
#include "common/menus/layoutmenu.h"
#include "common/menus/menukitmenu.h"
#include "common/menus/menustack.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/heap/kzheapinterface.h"

namespace {

// What a script or screen asked for; lives from the request until the
// deferred start has handled it.
struct MENUTRANSITION_REQUEST {
    string_crc target;
    string_crc layout;
    string_crc kind;
};

class MENUTRANSITION_GAMEEVENT_HANDLER final : public KZUIGAMEEVENTHANDLER {
    KZ_CLASS("MENUTRANSITION_GAMEEVENT_HANDLER", KZUIGAMEEVENTHANDLER)
    int HandleGameEvent(const KZUIVALUE& event, const KZUIVALUE& first, const KZUIVALUE&, KZUIELEMENT* source) override {
        return MenuTransition_HandleGameEvent(event.GetStringCrc(), first.GetStringCrc(), source);
    }
};

MENUTRANSITION g_transition;
MENUTRANSITION_GAMEEVENT_HANDLER g_transition_handler;

void MenuTransition_DefaultSwitch(MENUKIT_MENU_STACK*, string_crc target, uint32_t, uint32_t) {
    Menu_SwitchToMenuByName(Menu_GetInterface(), target);
}

MENUTRANSITION_SWITCH MenuTransition_SwitchOfKind(string_crc kind) {
    // Both known kinds (none and "DefaultTransition") and any unknown one
    // replace the screen the default way.
    (void)kind;
    return MenuTransition_DefaultSwitch;
}

void MenuTransition_FreeRequest(MENUTRANSITION_REQUEST* request) {
    if (KZHEAPINTERFACE* heap = Menu_GetInterface()->Heap) heap->Free(request, KZ_FILE_HASH, __LINE__);
}

void MenuTransition_Begin(MENUKIT_MENU_STACK* stack, const MENUTRANSITION_REQUEST& request) {
    const string_crc layout = request.layout ? request.layout : MENUTRANSITION_DEFAULT_LAYOUT;
    if (g_transition.active || !request.target || !stack) return;
    KZUIELEMENT* root = Menu_FindLayoutElement(layout);
    KZUI* ui = KZUI_Get();
    if (!root || ui->IsRoot(root)) return;
    stack->SetTopItemFlagged(true);
    g_transition = {1, layout, root, request.target, MenuTransition_SwitchOfKind(request.kind), g_transition.swipe};
    ui->PushRoot(root, MENUTRANSITION_ROOT_PRIORITY, MENUTRANSITION_ROOT_FLAGS);
    KZUI::RemoveHandler(&g_transition_handler);
    ui->AddGameEventHandler(&g_transition_handler);
}

void MenuTransition_DeferredStart(MENUKIT_MENU_STACK* stack, uint64_t argument) {
    auto* request = reinterpret_cast<MENUTRANSITION_REQUEST*>(argument);
    MenuTransition_Begin(stack, *request);
    MenuTransition_FreeRequest(request);
}

void MenuTransition_DeferredSwitch(MENUKIT_MENU_STACK* stack, uint64_t) {
    if (!g_transition.active || !g_transition.switch_function) return;
    g_transition.switch_function(stack, g_transition.target, 0, 0);
    // The new screen stays locked until the animation has ended.
    if (stack) stack->SetTopItemFlagged(true);
}

void MenuTransition_DeferredEnd(MENUKIT_MENU_STACK* stack, uint64_t) {
    if (!g_transition.active) return;
    KZUI_Get()->PopRoot(g_transition.root);
    KZUI::RemoveHandler(&g_transition_handler);
    if (stack) stack->SetTopItemFlagged(false);
    g_transition = {0, 0, nullptr, 0, nullptr, g_transition.swipe};
}

bool MenuTransition_Queue(string_crc target, string_crc layout, string_crc kind) {
    KZHEAPINTERFACE* heap = Menu_GetInterface()->Heap;
    void* block = heap ? heap->Allocate(sizeof(MENUTRANSITION_REQUEST), alignof(MENUTRANSITION_REQUEST), 0,
                                        KZ_FILE_HASH, __LINE__)
                       : nullptr;
    if (!block) return false;
    auto* request = new (block) MENUTRANSITION_REQUEST{target, layout, kind};
    if (Menu_QueueDeferredCall(Menu_GetInterface(), MenuTransition_DeferredStart, reinterpret_cast<uint64_t>(request),
                               KZ_FILE_HASH, __LINE__))
        return true;
    // A request the full queue refused would never be handled, nor freed.
    MenuTransition_FreeRequest(request);
    return false;
}

}  // namespace

const MENUTRANSITION* MenuTransition_Get() { return &g_transition; }

bool MenuTransition_SwitchTo2(string_crc target, string_crc layout) { return MenuTransition_Queue(target, layout, 0); }
bool MenuTransition_SwitchTo3(string_crc target, string_crc layout, string_crc kind) {
    return MenuTransition_Queue(target, layout, kind);
}
bool MenuTransition_Request(string_crc target) { return MenuTransition_Queue(target, 0, 0); }
bool MenuTransition_Start(string_crc target) {
    return MenuTransition_Queue(target, MENUTRANSITION_DEFAULT_LAYOUT, MENUTRANSITION_DEFAULT_KIND);
}
bool MenuTransition_IsActive() { return g_transition.active != 0; }
bool MenuTransition_IsSwipingLeft() { return g_transition.swipe == 1; }
bool MenuTransition_IsSwipingRight() { return g_transition.swipe == 2; }

int MenuTransition_HandleGameEvent(string_crc event, string_crc argument, KZUIELEMENT* source) {
    if (!g_transition.active || event != MENUTRANSITION_GAME_EVENT || !source || source->parent != g_transition.root)
        return 0;
    if (argument == MENUTRANSITION_SWITCH_NOW) {
        Menu_QueueDeferredCall(Menu_GetInterface(), MenuTransition_DeferredSwitch, 0, KZ_FILE_HASH, __LINE__);
        return 1;
    }
    if (argument == MENUTRANSITION_FINISHED) {
        Menu_QueueDeferredCall(Menu_GetInterface(), MenuTransition_DeferredEnd, 0, KZ_FILE_HASH, __LINE__);
        return 1;
    }
    return 0;
}

void MenuTransition_Reset() {
    if (g_transition.active) MenuTransition_DeferredEnd(Main_GetMainMenuStack(), 0);
    KZUI::RemoveHandler(&g_transition_handler);
    g_transition = MENUTRANSITION{};
}
