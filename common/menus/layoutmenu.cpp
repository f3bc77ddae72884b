#include "common/menus/layoutmenu.h"

#include "common/kzui/kzangelscriptresourcehandler.h"
#include "common/kzui/kzscripthost.h"
#include "common/kzui/kzui.h"
#include "common/kzui/kzuielementresource.h"
#include "common/main/main_frame.h"
#include "common/menus/menuinput.h"
#include "common/menus/menustack.h"
#include "kzlibrary/resource/kzresourcepackage.h"

namespace {

constexpr string_crc kPrePush = KZStringCrcConst("PrePush");
constexpr string_crc kPopped = KZStringCrcConst("Popped");
constexpr string_crc kPreDraw = KZStringCrcConst("PreDraw");
constexpr string_crc kPostDraw = KZStringCrcConst("PostDraw");
constexpr string_crc kTitleKey = 0xfd6c5599u;

struct UI_EVENT_NAME {
    int32_t menu_event;
    string_crc ui_event;
};
constexpr UI_EVENT_NAME kUiEvents[] = {
    {1, KZStringCrcConst("Menu_Init")},          {2, KZStringCrcConst("Menu_Deinit")},
    {3, KZStringCrcConst("Menu_Activate")},      {4, KZStringCrcConst("Menu_PostActivate")},
    {5, KZStringCrcConst("Menu_Deactivate")},    {6, KZStringCrcConst("Menu_Update")},
    {7, KZStringCrcConst("Menu_Draw")},          {8, KZStringCrcConst("Menu_PostDraw")},
    {9, KZStringCrcConst("Menu_PreDraw")},       {10, KZStringCrcConst("Menu_Back")},
    {11, KZStringCrcConst("Menu_Advance")},      {12, KZStringCrcConst("Menu_PrimarySelect")},
    {13, KZStringCrcConst("Menu_SecondarySelect")}, {14, KZStringCrcConst("Menu_NextPage")},
    {15, KZStringCrcConst("Menu_PrevPage")},     {16, 0x5bbbf5eeu},
    {17, 0x7de322e9u},                           {18, 0x612617e2u},
    {19, KZStringCrcConst("Menu_Up")},           {20, KZStringCrcConst("Menu_Down")},
    {21, KZStringCrcConst("Menu_Left")},         {22, KZStringCrcConst("Menu_Right")},
    {23, 0x4060f002u},                           {24, 0xfbf9b5d8u},
    {25, 0x9d61c28bu},                           {26, 0x8d2ec0f3u},
    {28, 0x831277c7u},                           {29, 0x663b4925u},
    {30, KZStringCrcConst("Menu_Online")},       {32, 0xfc2b18ceu},
    {33, 0x8fca5265u},                           {34, 0x07a21b41u},
    {35, 0x662d5892u},                           {36, 0x8f99c8bdu},
    {37, KZStringCrcConst("Menu_PushOverlay")},  {38, KZStringCrcConst("Menu_PopOverlay")},
    {53, KZStringCrcConst("Menu_OptionChanged")}, {55, 0xd73aacc5u},
};

// Loads a layout's module while its tree is live.
class LAYOUTMENU_ELEMENT_CALLBACK final : public KZUIELEMENTCALLBACKHANDLER {
    KZ_CLASS("LAYOUTMENU_ELEMENT_CALLBACK", KZUIELEMENTCALLBACKHANDLER)
    int HandleElementCallback(string_crc callback, KZUIELEMENT* element) override {
        if (callback == kPrePush || callback == kPopped) {
            auto* module = static_cast<KZANGELSCRIPT_RESOURCE*>(
                KZUI_FindContextResource(KZRESOURCE_SECTION::DRAM, element->name, KZANGELSCRIPT_RESOURCE_TYPE));
            if (module && callback == kPrePush) KZAngelScript_LoadModule(KZAngelScript_GetHost(), module);
            if (module && callback == kPopped) KZAngelScript_UnloadModule(KZAngelScript_GetHost(), module);
            return 0;
        }
        if (callback == kPreDraw && (element->callback_flags & KZUIELEMENT_CALLBACK_MENU_PREDRAW))
            return KZUI_Get()->SendEvent(element, LayoutMenu_UiEventOf(9));
        if (callback == kPostDraw && (element->callback_flags & KZUIELEMENT_CALLBACK_MENU_POSTDRAW))
            return KZUI_Get()->SendEvent(element, LayoutMenu_UiEventOf(8));
        return 0;
    }
};
LAYOUTMENU_ELEMENT_CALLBACK g_element_callback;

struct DEFERRED_CALL {
    MENU_DEFERRED_FUNCTION function;
    string_crc argument;
};
DEFERRED_CALL g_deferred[MENU_DEFERRED_CALL_SLOTS];

MENUKIT_MENU_STACK* MainStack() { return Main_GetMainMenuStack(); }

}  // namespace

string_crc LayoutMenu_UiEventOf(int32_t menu_event) {
    for (const UI_EVENT_NAME& name : kUiEvents)
        if (name.menu_event == menu_event) return name.ui_event;
    return 0;
}

MENUKIT_MENU* Menu_CreateMenuFromLayout(KZUIELEMENT* layout) {
    if (!layout) return nullptr;
    auto* menu = new MENUKIT_MENU;
    Menu_InitMenu(menu);
    menu->layout_element = layout;
    string_crc title = 0;
    if (layout->values && layout->values->GetStringCrc(kTitleKey, &title)) menu->title = title;
    menu->name = layout->name;
    menu->callback = LayoutMenu_Callback;
    return menu;
}

int LayoutMenu_Callback(MENUKIT_MENU_STACK* stack, int32_t event, MENUKIT_MENU* menu) {
    KZUI* ui = KZUI_Get();
    KZUIELEMENT* layout = menu->layout_element;
    if (event == MENU_EVENT_INIT && layout && !ui->IsRoot(layout)) ui->PushRoot(layout, 0, 1);
    if (const string_crc ui_event = LayoutMenu_UiEventOf(event); ui_event && layout && ui->IsRoot(layout))
        ui->SendEventToChildren(layout, ui_event);
    if (event == MENU_EVENT_UPDATE && stack->GetTopMenu() == menu) MenuInput_Update(stack);
    if (event == MENU_EVENT_DEINIT) {
        if (layout && ui->IsRoot(layout)) ui->PopRoot(layout);
        // The stack only compares the description's address after this.
        delete menu;
    }
    return 0;
}

void LayoutMenu_RegisterElementCallback() { KZUI_Get()->AddElementCallbackHandler(&g_element_callback); }
void LayoutMenu_UnregisterElementCallback() { KZUI::RemoveHandler(&g_element_callback); }

MENUKIT_MENU* Menu_FindMenuByName(string_crc name) {
    KZUIELEMENT* layout = KZUI_FindLayout(name);
    // A layout already on screen cannot be shown twice.
    if (!layout || KZUI_Get()->IsRoot(layout)) return nullptr;
    return Menu_CreateMenuFromLayout(layout);
}

namespace {

// Builds the menu of that name and hands it to the transition on the main
// stack; a menu the stack refused is freed again.
template <class TRANSITION>
bool ByName(string_crc name, TRANSITION transition) {
    MENUKIT_MENU_STACK* stack = MainStack();
    MENUKIT_MENU* menu = stack ? Menu_FindMenuByName(name) : nullptr;
    if (!menu) return false;
    transition(stack, menu);
    if (!stack->Contains(menu)) delete menu;
    return true;
}

}  // namespace

bool Menu_PushMenuByName(string_crc name) {
    return ByName(name, [](MENUKIT_MENU_STACK* stack, MENUKIT_MENU* menu) { stack->Push(menu); });
}

bool Menu_PushOverlayByName(string_crc name) {
    return ByName(name, [](MENUKIT_MENU_STACK* stack, MENUKIT_MENU* menu) { stack->PushOverlay(menu); });
}

bool Menu_SwitchToMenuByName(string_crc name) {
    return ByName(name, [](MENUKIT_MENU_STACK* stack, MENUKIT_MENU* menu) { stack->SwitchTo(menu); });
}

bool Menu_ClearStackSwitchToByName(string_crc name) {
    return ByName(name, [](MENUKIT_MENU_STACK* stack, MENUKIT_MENU* menu) { stack->ClearStackSwitchTo(menu); });
}

bool Menu_PopToMenuByName(string_crc name) {
    MENUKIT_MENU_STACK* stack = MainStack();
    if (!stack) return false;
    for (int32_t i = stack->top; i >= 0; --i) {
        MENUKIT_MENU* menu = stack->GetMenuAt(i);
        if (menu && menu->name == name) {
            stack->PopTo(menu);
            return true;
        }
    }
    return false;
}

void Menu_PopMain() {
    if (MENUKIT_MENU_STACK* stack = MainStack()) stack->Pop();
}

bool Menu_QueueDeferredCall(MENU_DEFERRED_FUNCTION function, string_crc argument) {
    for (DEFERRED_CALL& slot : g_deferred) {
        if (slot.function) continue;
        slot = {function, argument};
        return true;
    }
    return false;
}

void Menu_RunDeferredCalls() {
    for (DEFERRED_CALL& slot : g_deferred) {
        if (!slot.function) continue;
        const DEFERRED_CALL call = slot;
        slot = {};
        call.function(call.argument);
    }
}

int32_t Menu_GetDeferredCallCount() {
    int32_t count = 0;
    for (const DEFERRED_CALL& slot : g_deferred) count += slot.function ? 1 : 0;
    return count;
}
