#include "common/menus/menuhud/menuhud.h"

#include "common/frontendscreens/codemenus.h"
#include "common/frontendscreens/namedcallbacks.h"
#include "common/kzui/kzui.h"
#include "common/main/main_frame.h"
#include "common/menus/layoutmenu.h"
#include "common/menus/menuaudio.h"
#include "common/menus/menuhud/menuhudresource.h"
#include "common/menus/menukitmenu.h"
#include "common/menus/menustack.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/report/kzdebugmessage.h"

namespace {

constexpr string_crc kMenuHudMenus[MENUHUD_LEVELS] = {0x0367f380u, 0x9a6ea23au, 0xed6992acu, 0x730d070fu, 0x040a3799u};
constexpr string_crc kMenuHudIndicators[MENUHUD_LEVELS] = {0x19260dc4u, 0x802f5c7eu, 0xf7286ce8u, 0x694cf94bu,
                                                           0x1e4bc9ddu};
constexpr string_crc kMenuHudRefreshSound = 0x53ef95b7u;
constexpr string_crc kMenuHudPushCallback = KZStringCrcConst("Push");
constexpr string_crc kMenuHudPoppedCallback = KZStringCrcConst("Popped");

class MENUHUD_GAMEEVENT_HANDLER final : public KZUIGAMEEVENTHANDLER {
    KZ_CLASS("MENUHUD_GAMEEVENT_HANDLER", KZUIGAMEEVENTHANDLER)
    int HandleGameEvent(const KZUIVALUE& event, const KZUIVALUE& first, const KZUIVALUE&, KZUIELEMENT*) override {
        return MenuHud_HandleGameEvent(event.GetStringCrc(), first.GetStringCrc());
    }
};

// Follows the HUD menu's element: its level starts and ends with it.
class MENUHUD_HANDLER final : public KZUIELEMENTCALLBACKHANDLER {
    KZ_CLASS("MENUHUD_HANDLER", KZUIELEMENTCALLBACKHANDLER)
    int HandleElementCallback(string_crc callback, KZUIELEMENT* element) override {
        if (callback == kMenuHudPushCallback) MenuHud_ElementCreated(element);
        if (callback == kMenuHudPoppedCallback) MenuHud_ElementDestroyed(element);
        return 0;
    }
};

MENUHUD g_menuhud_levels[MENUHUD_LEVELS];
int32_t g_menuhud_index = -1;
int32_t g_menuhud_from_hud = 0;
MENUHUD_GAMEEVENT_HANDLER g_menuhud_game_events;
MENUHUD_HANDLER g_menuhud_elements;

struct MENUHUD_DISABLED {
    string_crc navigation;
    string_crc entry;
    uint32_t mask;
};
constexpr int32_t kMenuHudDisabledCapacity = 32;
MENUHUD_DISABLED g_menuhud_disabled[kMenuHudDisabledCapacity] = {};
MENUHUD_DISABLED g_menuhud_blocked[kMenuHudDisabledCapacity] = {};

void MenuHud_ResetLevel(int32_t level) {
    g_menuhud_levels[level] = MENUHUD{};
    g_menuhud_levels[level].hud_menu = kMenuHudMenus[level];
    g_menuhud_levels[level].indicator = kMenuHudIndicators[level];
}

const MENUHUD_DISABLED* MenuHud_FindListed(const MENUHUD_DISABLED* list, string_crc navigation, string_crc entry) {
    for (int32_t i = 0; i < kMenuHudDisabledCapacity; ++i)
        if (list[i].entry && list[i].navigation == navigation && list[i].entry == entry) return &list[i];
    return nullptr;
}

void MenuHud_AddListed(MENUHUD_DISABLED* list, const MENUHUD_DISABLED& row) {
    for (int32_t i = 0; i < kMenuHudDisabledCapacity; ++i) {
        if (list[i].entry) continue;
        list[i] = row;
        return;
    }
}

int32_t MenuHud_EntryState(const MENUHUD& level, const NAVMENU_ENTRY& entry) {
    if (MenuHud_FindListed(g_menuhud_disabled, level.navigation_name, entry.name)) {
        KZReport_Printf(KZStringCrcConst("MENU"), u"[HUD] (\"{0}\" -> \"{1}\") DISABLED\n", level.navigation_name,
                        entry.name);
        return MENUHUD_HIDDEN;
    }
    return FrontEnd_CallNamed(FRONTEND_CALLBACK_AVAILABILITY, entry.availability, 0, 0, &entry, MENUHUD_NORMAL);
}

bool MenuHud_IsExit(string_crc target) {
    return target == 0 || target == MENUHUD_TARGET_EXIT_A || target == MENUHUD_TARGET_EXIT_B;
}

const NAVMENU_ENTRY* MenuHud_Centre(const MENUHUD& level) { return level.display[MENUHUD_CENTRE_SLOT]; }

void MenuHud_BuildItems(MENUHUD* level) {
    level->selected_row = 0;
    level->count = 0;
    const NAVMENU_RESOURCE* navigation = level->navigation;
    if (!navigation) return;
    for (int32_t i = 0; i < navigation->count; ++i) {
        const NAVMENU_ENTRY& entry = navigation->Entries()[i];
        const int32_t state = MenuHud_EntryState(*level, entry);
        if (state == MENUHUD_HIDDEN || level->count >= MENUHUD_ITEMS) continue;
        level->states[level->count] = state;
        level->items[level->count++] = &entry;
    }
    level->wrap = navigation->wrap;
    // Without wrap the bar starts in its middle.
    if (!level->wrap && level->count > 0) level->selected_row = (level->count - 1) / 2;
    if (!navigation->initial) return;
    for (int32_t i = 0; i < level->count; ++i) {
        if (level->items[i]->label != navigation->initial) continue;
        level->selected_row = i;
        break;
    }
}

void MenuHud_BuildDisplay(MENUHUD* level) {
    for (int32_t slot = 0; slot < MENUHUD_DISPLAY_SLOTS; ++slot) {
        int32_t row = level->selected_row + slot - MENUHUD_CENTRE_SLOT;
        if (level->wrap && level->count > 0) row = ((row % level->count) + level->count) % level->count;
        const bool inside = row >= 0 && row < level->count;
        level->display[slot] = inside ? level->items[row] : nullptr;
        level->display_states[slot] = inside ? level->states[row] : MENUHUD_NORMAL;
    }
    level->current_label = level->target_label = MenuHud_Centre(*level);
    level->current_label_greyed = level->target_label_greyed = level->display_states[MENUHUD_CENTRE_SLOT];
}

void MenuHud_UpdateIndicator(MENUHUD* level) {
    KZUIELEMENT* indicator = level->root ? level->root->FindChild(level->indicator) : nullptr;
    const NAVMENU_ENTRY* centre = MenuHud_Centre(*level);
    if (!indicator || !indicator->values || !centre) return;
    indicator->values->SetValue(MENUHUD_INDICATOR_KEY, KZUIVALUE::Int(centre->greyed_look == 0 ? 1 : 0));
}

void MenuHud_LockInput(bool locked) {
    MENUKIT_MENU_STACK* stack = Main_GetMainMenuStack();
    MENUKIT_ENTRY_STATE* state = stack ? stack->GetEntryState(0) : nullptr;
    if (!state) return;
    if (locked)
        state->flags |= MENUKIT_ENTRY_FLAG_INPUT_BLOCKED;
    else
        state->flags &= ~MENUKIT_ENTRY_FLAG_INPUT_BLOCKED;
}

bool MenuHud_TopFlagged() {
    const MENUKIT_MENU_STACK* stack = Main_GetMainMenuStack();
    return stack && stack->IsTopItemFlagged();
}

// --- deferred HUD actions (the argument is the level index) ----------------------

MENUHUD* MenuHud_LevelOf(uint64_t argument) {
    return argument < static_cast<uint64_t>(MENUHUD_LEVELS) ? &g_menuhud_levels[argument] : nullptr;
}

void MenuHud_DeferredOpen(MENUKIT_MENU_STACK*, uint64_t argument) {
    MENUHUD* level = MenuHud_LevelOf(argument);
    if (!level || Menu_IsMenuOnStack(Menu_GetInterface(), level->hud_menu)) return;
    Menu_PushOverlayByName(Menu_GetInterface(), level->hud_menu);
    level->busy = 0;
    if (level->navigation) FrontEnd_CallNamed(FRONTEND_CALLBACK_START, level->navigation->start, 0, 0, level->navigation, 0);
}

void MenuHud_DismissWith(MENUHUD* level, bool run_dismiss_callback) {
    if (run_dismiss_callback && level->navigation)
        FrontEnd_CallNamed(FRONTEND_CALLBACK_DISMISS, level->navigation->dismiss, 0, 0, level->navigation, 0);
    level->list_entry = 0;
    level->list = nullptr;
    level->busy = 0;
    Menu_PopMain();
}
void MenuHud_DeferredDismissExit(MENUKIT_MENU_STACK*, uint64_t argument) {
    if (MENUHUD* level = MenuHud_LevelOf(argument)) MenuHud_DismissWith(level, true);
}
void MenuHud_DeferredDismissBack(MENUKIT_MENU_STACK*, uint64_t argument) {
    if (MENUHUD* level = MenuHud_LevelOf(argument)) MenuHud_DismissWith(level, false);
}

bool MenuHud_ListEntryUsable(const MENULIST_ENTRY& entry) {
    return Menu_MenuExists(Menu_GetInterface(), entry.menu) &&
           FrontEnd_CallNamed(FRONTEND_CALLBACK_LIST_AVAILABILITY, entry.availability, 0, 0, &entry, 0) == 0;
}

void MenuHud_DeferredOpenList(MENUKIT_MENU_STACK*, uint64_t argument) {
    MENUHUD* level = MenuHud_LevelOf(argument);
    if (!level) return;
    level->busy = 0;
    if (!level->list || level->list->count <= 0 || level->states[level->selected_row] == MENUHUD_GREYED) return;
    const int32_t count = level->list->count;
    for (int32_t step = 0; step < count; ++step) {
        const int32_t index = (level->list_entry + step) % count;
        const MENULIST_ENTRY& entry = level->list->Entries()[index];
        if (!MenuHud_ListEntryUsable(entry)) continue;
        level->list_entry = index;
        const NAVMENU_ENTRY* centre = MenuHud_Centre(*level);
        g_menuhud_from_hud = 1;
        if (centre && centre->push_mode)
            Menu_PushOverlayByName(Menu_GetInterface(), entry.menu);
        else
            Menu_PushMenuByName(Menu_GetInterface(), entry.menu);
        g_menuhud_from_hud = 0;
        return;
    }
}

void MenuHud_Queue(MENU_DEFERRED_FUNCTION function) {
    Menu_QueueDeferredCall(Menu_GetInterface(), function, static_cast<uint64_t>(g_menuhud_index), KZ_FILE_HASH,
                           __LINE__);
}

void MenuHud_Select(MENUHUD* level) {
    if (level->busy || MenuHud_TopFlagged() || level->count <= 0) return;
    const NAVMENU_ENTRY* item = level->items[level->selected_row];
    FrontEnd_CallNamed(FRONTEND_CALLBACK_SELECT, item->select, 0, 0, item, 0);
    const NAVMENU_ENTRY* centre = MenuHud_Centre(*level);
    const string_crc target = centre ? centre->target : 0;
    if (target == MENUHUD_TARGET_SELECT_ONLY) return;
    level->busy = 1;
    if (MenuHud_IsExit(target)) {
        MenuHud_Queue(MenuHud_DeferredDismissExit);
        return;
    }
    const string_crc list_name = centre->target_callback
                                     ? static_cast<string_crc>(FrontEnd_CallNamed(FRONTEND_CALLBACK_TARGET,
                                                                            centre->target_callback, 0, 0, centre, 0))
                                     : target;
    level->list_entry = 0;
    level->list = MenuHud_FindMenuList(list_name);
    MenuHud_Queue(level->list ? MenuHud_DeferredOpenList : MenuHud_DeferredDismissExit);
}

void MenuHud_Refresh(MENUHUD* level) {
    const NAVMENU_RESOURCE* navigation = level->navigation;
    if (!navigation) return;
    MENUHUD fresh = *level;
    MenuHud_BuildItems(&fresh);
    bool same_set = fresh.count == level->count;
    for (int32_t i = 0; same_set && i < fresh.count; ++i) same_set = fresh.items[i] == level->items[i];
    if (!same_set) {
        *level = fresh;
        MenuHud_BuildDisplay(level);
    } else {
        for (int32_t i = 0; i < fresh.count; ++i) level->states[i] = fresh.states[i];
    }
    MenuHud_UpdateIndicator(level);
}

void MenuHud_StartScroll(MENUHUD* level, int32_t direction) {
    if (level->busy || MenuHud_TopFlagged()) return;
    const int32_t slot = MENUHUD_CENTRE_SLOT + (direction == 1 ? -1 : 1);
    level->target_label = level->display[slot];
    level->target_label_greyed = level->display_states[slot];
    level->pending_scroll = direction;
    MenuHud_LockInput(true);
}

void MenuHud_EndScroll(MENUHUD* level) {
    if (level->count > 0 && level->pending_scroll == 1)
        level->selected_row = level->selected_row == 0 ? level->count - 1 : level->selected_row - 1;
    if (level->count > 0 && level->pending_scroll == 2)
        level->selected_row = level->selected_row == level->count - 1 ? 0 : level->selected_row + 1;
    level->pending_scroll = 0;
    MenuHud_BuildDisplay(level);
    MenuHud_UpdateIndicator(level);
    MenuHud_LockInput(false);
    level->busy = 0;
}

// Flips the menu list by one entry in the direction (+1 / -1).
bool MenuHud_Flip(int32_t direction) {
    MENUHUD* level = MenuHud_GetCurrent();
    if (!level || !level->list || level->list->count <= 1) return false;
    if (!Menu_IsPreviousMenu(Menu_GetInterface(), level->hud_menu)) return false;
    const int32_t count = level->list->count;
    const MENULIST_ENTRY* entries = level->list->Entries();
    const int32_t start = level->list_entry;
    const MENULIST_ENTRY& current = entries[start];
    int32_t chosen = start;
    bool allowed = true;
    for (int32_t step = 1; step < count; ++step) {
        const int32_t candidate = ((start + direction * step) % count + count) % count;
        allowed = FrontEnd_CallNamed(FRONTEND_CALLBACK_LEAVE, current.leave, current.menu, entries[candidate].menu, &current,
                               1) != 0;
        if (!allowed) return false;
        if (!MenuHud_ListEntryUsable(entries[candidate])) continue;
        chosen = candidate;
        break;
    }
    if (chosen == start) return allowed;
    level->list_entry = chosen;
    const MENULIST_ENTRY& next = entries[chosen];
    FrontEnd_CallNamed(FRONTEND_CALLBACK_ENTER, next.enter, 0, 0, &next, 0);
    if (MENUKIT_MENU* code_menu = Menu_FindCodeMenu(next.menu))
        Menu_SwitchToMenu(Menu_GetInterface(), code_menu);
    else
        Menu_SwitchToMenuByName(Menu_GetInterface(), next.menu);
    return allowed;
}

void MenuHud_LinkHandlers() {
    KZUI::RemoveHandler(&g_menuhud_game_events);
    KZUI::RemoveHandler(&g_menuhud_elements);
    KZUI_Get()->AddGameEventHandler(&g_menuhud_game_events);
    KZUI_Get()->AddElementCallbackHandler(&g_menuhud_elements);
}

}  // namespace

MENUHUD* MenuHud_GetCurrent() { return g_menuhud_index >= 0 ? &g_menuhud_levels[g_menuhud_index] : nullptr; }
int32_t MenuHud_GetLevelIndex() { return g_menuhud_index; }
string_crc MenuHud_GetHudMenuName(int32_t level) {
    return level >= 0 && level < MENUHUD_LEVELS ? kMenuHudMenus[level] : 0;
}

void MenuHud_Reset() {
    for (int32_t level = 0; level < MENUHUD_LEVELS; ++level) MenuHud_ResetLevel(level);
    g_menuhud_index = -1;
    g_menuhud_from_hud = 0;
    for (MENUHUD_DISABLED& row : g_menuhud_disabled) row = {};
    for (MENUHUD_DISABLED& row : g_menuhud_blocked) row = {};
    KZUI::RemoveHandler(&g_menuhud_game_events);
    KZUI::RemoveHandler(&g_menuhud_elements);
}

void MenuHUD_Start(string_crc navigation_name) {
    if (g_menuhud_index >= MENUHUD_LEVELS - 1) return;
    MenuHud_ResetLevel(++g_menuhud_index);
    MenuHud_LinkHandlers();
    MENUHUD* level = MenuHud_GetCurrent();
    level->navigation_name = navigation_name;
    level->navigation = MenuHud_FindNavMenu(navigation_name);
    if (!level->navigation) return;
    MenuHud_BuildItems(level);
    MenuHud_BuildDisplay(level);
    level->busy = 1;
    MenuHud_Queue(MenuHud_DeferredOpen);
}

void MenuHUD_Dismiss() {
    MENUHUD* level = MenuHud_GetCurrent();
    if (!level || level->busy) return;
    if (MENUKIT_MENU_STACK* stack = Main_GetMainMenuStack()) stack->MarkInputHandled();
    if (level->navigation) FrontEnd_CallNamed(FRONTEND_CALLBACK_BACK, level->navigation->back, 0, 0, level->navigation, 0);
    level->busy = 1;
    MenuHud_Queue(MenuHud_DeferredDismissBack);
}

bool MenuHUD_MenuList_NextMenu() { return MenuHud_Flip(1); }
bool MenuHUD_MenuList_PrevMenu() { return MenuHud_Flip(-1); }

bool MenuHUD_IsSelectedItemExit() {
    const MENUHUD* level = MenuHud_GetCurrent();
    const NAVMENU_ENTRY* centre = level ? MenuHud_Centre(*level) : nullptr;
    return !centre || MenuHud_IsExit(centre->target);
}

bool MenuHUD_IsSelectedItemGreyed() {
    const MENUHUD* level = MenuHud_GetCurrent();
    return !level || (level->count > 0 && level->states[level->selected_row] == MENUHUD_GREYED);
}

bool MenuHUD_IsFromMenuHUD() { return g_menuhud_from_hud != 0; }

bool MenuHUD_IsScrollLeftAllowed() {
    const MENUHUD* level = MenuHud_GetCurrent();
    return level && level->display[MENUHUD_CENTRE_SLOT - 1];
}

bool MenuHUD_IsScrollRightAllowed() {
    const MENUHUD* level = MenuHud_GetCurrent();
    return level && level->display[MENUHUD_CENTRE_SLOT + 1];
}

bool MenuHUD_HandlePreSelect() {
    const MENUHUD* level = MenuHud_GetCurrent();
    if (!level || level->count <= 0) return false;
    const NAVMENU_ENTRY* item = level->items[level->selected_row];
    const MENUKIT_MENU_STACK* stack = Main_GetMainMenuStack();
    const MENUHUD_DISABLED* blocked = MenuHud_FindListed(g_menuhud_blocked, level->navigation_name, item->name);
    if (blocked && stack && (blocked->mask & (1u << stack->GetActiveController()))) return false;
    bool has_row = false;
    FRONTEND_NAMED_FUNCTION function = FrontEnd_FindNamedCallback(FRONTEND_CALLBACK_PRE_SELECT, item->pre_select, &has_row);
    if (!function) return true;
    return function(item->pre_select, 0, 0, item) != 0;
}

bool MenuHUD_HandleBack() {
    const MENUHUD* level = MenuHud_GetCurrent();
    if (!level || !level->navigation || !level->navigation->back) return false;
    bool has_row = false;
    FRONTEND_NAMED_FUNCTION function = FrontEnd_FindNamedCallback(FRONTEND_CALLBACK_BACK, level->navigation->back, &has_row);
    if (!has_row) return true;
    return function && function(level->navigation->back, 0, 0, level->navigation) != 0;
}

void MenuHUD_SetIsInTransition(bool in_transition) {
    if (MENUHUD* level = MenuHud_GetCurrent()) level->in_transition = in_transition ? 1 : 0;
}

bool MenuHUD_GetIsInTransition() {
    const MENUHUD* level = MenuHud_GetCurrent();
    return level && level->in_transition;
}

int MenuHud_HandleGameEvent(string_crc event, string_crc argument) {
    MENUHUD* level = MenuHud_GetCurrent();
    if (event != MENUHUD_GAME_EVENT || !level) return 0;
    switch (argument) {
        case MENUHUD_SCROLL_PREVIOUS: MenuHud_StartScroll(level, 1); return 1;
        case MENUHUD_SCROLL_NEXT: MenuHud_StartScroll(level, 2); return 1;
        case MENUHUD_SCROLL_ENDED: MenuHud_EndScroll(level); return 1;
        case MENUHUD_SELECT: MenuHud_Select(level); return 1;
        case MENUHUD_DISMISS:
            if (!level->busy && !MenuHud_TopFlagged()) {
                level->busy = 1;
                MenuHud_Queue(MenuHud_DeferredDismissExit);
            }
            return 1;
        case MENUHUD_REFRESH:
            MenuHud_Refresh(level);
            if (level->navigation)
                FrontEnd_CallNamed(FRONTEND_CALLBACK_START, level->navigation->start, 0, 0, level->navigation, 0);
            level->busy = 0;
            PlayMenuAudio(kMenuHudRefreshSound);
            return 1;
        default: return 0;
    }
}

void MenuHud_ElementCreated(KZUIELEMENT* element) {
    MENUHUD* level = MenuHud_GetCurrent();
    if (!level || !element || !level->hud_menu || element->name != level->hud_menu) return;
    level->root = element;
    MenuHud_UpdateIndicator(level);
}

void MenuHud_ElementDestroyed(KZUIELEMENT* element) {
    MENUHUD* level = MenuHud_GetCurrent();
    if (!level || !element || !level->hud_menu || element->name != level->hud_menu) return;
    MenuHud_ResetLevel(g_menuhud_index--);
    if (g_menuhud_index < 0) {
        KZUI::RemoveHandler(&g_menuhud_game_events);
        KZUI::RemoveHandler(&g_menuhud_elements);
    }
}

void MenuHud_DisableEntry(string_crc navigation_name, string_crc entry_name) {
    MenuHud_AddListed(g_menuhud_disabled, {navigation_name, entry_name, 0});
}

void MenuHud_BlockEntry(string_crc navigation_name, string_crc entry_name, uint32_t controller_mask) {
    MenuHud_AddListed(g_menuhud_blocked, {navigation_name, entry_name, controller_mask});
}
