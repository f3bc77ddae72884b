#include "common/menus/menuhud/menuhud2.h"

#include "common/frontendscreens/namedcallbacks.h"
#include "common/kzui/kzui.h"
#include "common/main/main_frame.h"
#include "common/menus/menuaudio.h"
#include "common/menus/menuhud/menuhud.h"
#include "common/menus/menuhud/menuhudresource.h"
#include "common/menus/menukitmenu.h"
#include "common/menus/menustack.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/report/kzdebugmessage.h"

namespace {

struct MENUHUD2_FIXED_NAMES {
    string_crc hud_menu, item_list, sub_item_list;
};
constexpr MENUHUD2_FIXED_NAMES kMenuHud2Names[MENUHUD2_LEVELS] = {
    {0x1b84b0fau, 0xbe6752a5u, 0x380fdf4du}, {0x828de140u, 0xc9606233u, 0x4f08efdbu},
    {0xf58ad1d6u, 0x50693389u, 0xd601be61u}, {0x6bee4475u, 0x276e031fu, 0xa1068ef7u},
    {0x1ce974e3u, 0xb90a96bcu, 0x3f621b54u},
};
constexpr string_crc kMenuHud2Channel = KZStringCrcConst("MENU");
constexpr string_crc kMenuHud2OpenSound = 0xe2217fa5u;
constexpr string_crc kMenuHud2DismissSound = 0x2952430du;
constexpr string_crc kMenuHud2TargetExitC = 0xb0c34748u;
constexpr string_crc kMenuHud2Popped = KZStringCrcConst("Popped");

class MENUHUD2_GAMEEVENT_HANDLER final : public KZUIGAMEEVENTHANDLER {
    KZ_CLASS("MENUHUD2_GAMEEVENT_HANDLER", KZUIGAMEEVENTHANDLER)
    int HandleGameEvent(const KZUIVALUE& event, const KZUIVALUE& first, const KZUIVALUE&, KZUIELEMENT*) override {
        return MenuHUD2_HandleGameEvent(event.GetStringCrc(), first.GetStringCrc());
    }
};

class MENUHUD2_HANDLER final : public KZUIELEMENTCALLBACKHANDLER {
    KZ_CLASS("MENUHUD2_HANDLER", KZUIELEMENTCALLBACKHANDLER)
    int HandleElementCallback(string_crc callback, KZUIELEMENT* element) override {
        if (callback == kMenuHud2Popped) MenuHUD2_ElementDestroyed(element);
        return 0;
    }
};

MENUHUD2 g_menuhud2_levels[MENUHUD2_LEVELS];
int32_t g_menuhud2_index = -1;
int32_t g_menuhud2_busy = 0;
int32_t g_menuhud2_blocked = 0;
int32_t g_menuhud2_pushing = 0;
MENUHUD2_GAMEEVENT_HANDLER g_menuhud2_game_events;
MENUHUD2_HANDLER g_menuhud2_elements;

void MenuHud2_ResetLevel(int32_t level) {
    g_menuhud2_levels[level] = MENUHUD2{};
    g_menuhud2_levels[level].hud_menu = kMenuHud2Names[level].hud_menu;
    g_menuhud2_levels[level].item_list_element = kMenuHud2Names[level].item_list;
    g_menuhud2_levels[level].sub_item_list_element = kMenuHud2Names[level].sub_item_list;
}

bool MenuHud2_IsSpecial(string_crc target) {
    return target == 0 || target == 0x25cbfc4fu || target == MENUHUD_TARGET_EXIT_A || target == MENUHUD_TARGET_EXIT_B ||
           target == kMenuHud2TargetExitC || target == MENUHUD_TARGET_SELECT_ONLY;
}

bool MenuHud2_IsExit(string_crc target) {
    return target == 0 || target == MENUHUD_TARGET_EXIT_A || target == MENUHUD_TARGET_EXIT_B ||
           target == kMenuHud2TargetExitC;
}

// An entry is taken unless its availability callback answers 1; a named
// callback without a function is reported and the entry taken.
bool MenuHud2_SubItemSelectable(const MENULIST_ENTRY& entry, const MENUHUD2_ITEM* item) {
    if (!entry.availability) return true;
    FRONTEND_NAMED_FUNCTION function = FrontEnd_FindNamedCallback(FRONTEND_CALLBACK_LIST_AVAILABILITY, entry.availability,
                                                                  nullptr);
    if (!function) {
        KZReport_Printf(kMenuHud2Channel, u"MenuList: Can't find callback {0}: for item {1}!\n", entry.availability,
                        item ? item->id : 0u);
        return true;
    }
    return function(entry.availability, 0, 0, &entry) != 1;
}

string_crc MenuHud2_SubListName(const MENUHUD2_ITEM* item) {
    if (!item) return 0;
    if (item->sub_list) return static_cast<string_crc>(FrontEnd_CallNamed(FRONTEND_CALLBACK_TARGET, item->sub_list, 0, 0, item, 0));
    return item->target;
}

void MenuHud2_DeferredOpen(MENUKIT_MENU_STACK*, uint64_t argument) {
    if (argument >= static_cast<uint64_t>(MENUHUD2_LEVELS)) return;
    MENUHUD2& level = g_menuhud2_levels[argument];
    if (Menu_IsMenuOnStack(Menu_GetInterface(), level.hud_menu)) return;
    Menu_PushOverlayByName(Menu_GetInterface(), level.hud_menu);
    g_menuhud2_busy = 0;
    if (level.data) FrontEnd_CallNamed(FRONTEND_CALLBACK_START, level.data->start, 0, 0, level.data, 0);
    PlayMenuAudio(kMenuHud2OpenSound);
}

// Closes the current level: argument 1 for an exit target (its exit
// callback runs first).
void MenuHud2_DeferredDismiss(MENUKIT_MENU_STACK*, uint64_t argument) {
    MENUHUD2* level = MenuHUD2_GetCurrent();
    if (argument && level && level->data) FrontEnd_CallNamed(FRONTEND_CALLBACK_DISMISS, level->data->exit, 0, 0, level->data, 0);
    g_menuhud2_busy = 0;
    PlayMenuAudio(kMenuHud2DismissSound);
    Menu_PopMain();
}

struct MENUHUD2_PUSH {
    string_crc screen;
    int32_t overlay;
};
MENUHUD2_PUSH g_menuhud2_pending_push = {};

void MenuHud2_DeferredPush(MENUKIT_MENU_STACK*, uint64_t) {
    const MENUHUD2_PUSH push = g_menuhud2_pending_push;
    g_menuhud2_pending_push = {};
    g_menuhud2_pushing = 1;
    if (push.overlay)
        Menu_PushOverlayByName(Menu_GetInterface(), push.screen);
    else
        Menu_PushMenuByName(Menu_GetInterface(), push.screen);
    g_menuhud2_pushing = 0;
    g_menuhud2_busy = 0;
}

void MenuHud2_LinkHandlers() {
    KZUI::RemoveHandler(&g_menuhud2_game_events);
    KZUI::RemoveHandler(&g_menuhud2_elements);
    KZUI_Get()->AddGameEventHandler(&g_menuhud2_game_events);
    KZUI_Get()->AddElementCallbackHandler(&g_menuhud2_elements);
}

}  // namespace

MENUHUD2* MenuHUD2_GetCurrent() { return g_menuhud2_index >= 0 ? &g_menuhud2_levels[g_menuhud2_index] : nullptr; }
int32_t MenuHUD2_GetLevelIndex() { return g_menuhud2_index; }
string_crc MenuHUD2_GetHudMenuName(int32_t level) {
    return level >= 0 && level < MENUHUD2_LEVELS ? kMenuHud2Names[level].hud_menu : 0;
}

void MenuHUD2_Reset() {
    for (int32_t level = 0; level < MENUHUD2_LEVELS; ++level) MenuHud2_ResetLevel(level);
    g_menuhud2_index = -1;
    g_menuhud2_busy = g_menuhud2_blocked = g_menuhud2_pushing = 0;
    g_menuhud2_pending_push = {};
    KZUI::RemoveHandler(&g_menuhud2_game_events);
    KZUI::RemoveHandler(&g_menuhud2_elements);
}

bool MenuHUD2_HasSubItems(const MENUHUD2_ITEM* item) {
    const MENULIST_RESOURCE* list = MenuHud_FindMenuList(MenuHud2_SubListName(item));
    for (int32_t i = 0; list && i < list->count; ++i)
        if (MenuHud2_SubItemSelectable(list->Entries()[i], item)) return true;
    return false;
}

void MenuHUD2_InitItemList(MENUHUD2* level) {
    level->item_count = 0;
    level->data = FrontEnd_FindMenuListData(level->list_name);
    if (!level->data) {
        KZReport_Printf(kMenuHud2Channel, u"MenuList: list '{0}' has null data!\n", level->list_name);
        return;
    }
    for (int32_t i = 0; i < level->data->item_count && level->item_count < MENUHUD2_ITEMS; ++i) {
        const MENUHUD2_ITEM* item = &level->data->items[i];
        int32_t state = FrontEnd_CallNamed(FRONTEND_CALLBACK_AVAILABILITY, item->availability, 0, 0, item, MENUHUD_NORMAL);
        if (state == MENUHUD_HIDDEN) continue;
        // A section whose screens are all unavailable cannot be chosen.
        if (!MenuHud2_IsSpecial(item->target) && MenuHud_FindMenuList(MenuHud2_SubListName(item)) &&
            !MenuHUD2_HasSubItems(item))
            state = MENUHUD_GREYED;
        level->item_states[level->item_count] = state;
        level->items[level->item_count++] = item;
    }
}

void MenuHUD2_InitSubItemList(MENUHUD2* level) {
    level->sub_item_count = 0;
    level->sub_item_row = 0;
    const MENUHUD2_ITEM* item = level->item_count > 0 ? level->items[level->item_row] : nullptr;
    level->sub_list_name = MenuHud2_SubListName(item);
    level->sub_list = MenuHud_FindMenuList(level->sub_list_name);
    for (int32_t i = 0; level->sub_list && i < level->sub_list->count && level->sub_item_count < MENUHUD2_SUB_ITEMS; ++i) {
        const MENULIST_ENTRY& entry = level->sub_list->Entries()[i];
        if (MenuHud2_SubItemSelectable(entry, item)) level->sub_items[level->sub_item_count++] = &entry;
    }
}

void MenuHUD2_Start(string_crc list_name) {
    for (int32_t level = 0; level <= g_menuhud2_index; ++level)
        if (g_menuhud2_levels[level].list_name == list_name) return;
    if (g_menuhud2_index >= MENUHUD2_LEVELS - 1) return;
    MenuHud2_ResetLevel(++g_menuhud2_index);
    MenuHud2_LinkHandlers();
    MENUHUD2* level = MenuHUD2_GetCurrent();
    level->list_name = list_name;
    MenuHUD2_InitItemList(level);
    MenuHUD2_InitSubItemList(level);
    g_menuhud2_busy = 1;
    Menu_QueueDeferredCall(Menu_GetInterface(), MenuHud2_DeferredOpen, static_cast<uint64_t>(g_menuhud2_index),
                           KZ_FILE_HASH, __LINE__);
}

void MenuHUD2_Dismiss() {
    MENUHUD2* level = MenuHUD2_GetCurrent();
    if (!level || g_menuhud2_busy) return;
    if (MENUKIT_MENU_STACK* stack = Main_GetMainMenuStack()) stack->MarkInputHandled();
    if (level->data) FrontEnd_CallNamed(FRONTEND_CALLBACK_DISMISS, level->data->dismiss, 0, 0, level->data, 0);
    g_menuhud2_busy = 1;
    Menu_QueueDeferredCall(Menu_GetInterface(), MenuHud2_DeferredDismiss, 0, KZ_FILE_HASH, __LINE__);
}

void MenuHUD2_Select() {
    MENUHUD2* level = MenuHUD2_GetCurrent();
    if (!level || g_menuhud2_busy || level->item_count <= 0) return;
    const MENUHUD2_ITEM* item = level->items[level->item_row];
    if (level->item_states[level->item_row] == MENUHUD_GREYED) return;
    if (!FrontEnd_CallNamed(FRONTEND_CALLBACK_PRE_SELECT, item->pre_select, 0, 0, item, 1)) return;
    FrontEnd_CallNamed(FRONTEND_CALLBACK_SELECT, item->select, 0, 0, item, 0);
    if (item->target == MENUHUD_TARGET_SELECT_ONLY) return;
    if (MenuHud2_IsExit(item->target)) {
        g_menuhud2_busy = 1;
        Menu_QueueDeferredCall(Menu_GetInterface(), MenuHud2_DeferredDismiss, 1, KZ_FILE_HASH, __LINE__);
        return;
    }
    if (level->sub_item_count <= 0) return;
    const MENULIST_ENTRY* sub_item = level->sub_items[level->sub_item_row];
    if (!sub_item->menu) return;
    g_menuhud2_pending_push = {sub_item->menu, item->push_mode};
    g_menuhud2_busy = 1;
    Menu_QueueDeferredCall(Menu_GetInterface(), MenuHud2_DeferredPush, 0, KZ_FILE_HASH, __LINE__);
}

void MenuHUD2_GetSelection(string_crc* list_name, string_crc* item_target, string_crc* sub_item_screen,
                           int32_t* sub_item_row) {
    *list_name = *item_target = *sub_item_screen = 0;
    *sub_item_row = 0;
    const MENUHUD2* level = MenuHUD2_GetCurrent();
    if (!level) return;
    *list_name = level->list_name;
    if (level->item_count > 0) *item_target = level->items[level->item_row]->target;
    if (level->sub_item_count > 0) *sub_item_screen = level->sub_items[level->sub_item_row]->menu;
    *sub_item_row = level->sub_item_row;
}

bool MenuHUD2_IsPushing() { return g_menuhud2_pushing != 0; }
void MenuHUD2_SetBlocked(bool blocked) { g_menuhud2_blocked = blocked ? 1 : 0; }
void MenuHUD2_ClearBusy() { g_menuhud2_busy = 0; }
bool MenuHUD2_IsBusy() { return g_menuhud2_busy != 0; }

bool MenuHUD2_IsTopMenuHUD2() {
    string_crc top = 0;
    Menu_GetTopMenuName(Menu_GetInterface(), &top);
    for (const MENUHUD2_FIXED_NAMES& names : kMenuHud2Names)
        if (top && names.hud_menu == top) return true;
    return false;
}

int MenuHUD2_HandleGameEvent(string_crc event, string_crc argument) {
    MENUHUD2* level = MenuHUD2_GetCurrent();
    if (!level) return 0;
    if (event == MENUHUD2_EVENT_COMMAND && argument == MENUHUD2_BACK) {
        if (g_menuhud2_busy || g_menuhud2_blocked) {
            if (MENUKIT_MENU_STACK* stack = Main_GetMainMenuStack()) stack->MarkInputHandled();
        } else {
            MenuHUD2_Dismiss();
        }
        return 1;
    }
    if (event == MENUHUD2_EVENT_ITEM_MOVED) {
        MenuHUD2_InitSubItemList(level);
        return 1;
    }
    if (event == MENUHUD2_EVENT_SELECT && argument == MENUHUD2_SELECT_NOW) {
        if (!g_menuhud2_blocked) MenuHUD2_Select();
        return 1;
    }
    return 0;
}

void MenuHUD2_ElementDestroyed(KZUIELEMENT* element) {
    MENUHUD2* level = MenuHUD2_GetCurrent();
    if (!level || !element || element->name != level->hud_menu) return;
    MenuHud2_ResetLevel(g_menuhud2_index--);
    if (g_menuhud2_index < 0) {
        KZUI::RemoveHandler(&g_menuhud2_game_events);
        KZUI::RemoveHandler(&g_menuhud2_elements);
    }
}
