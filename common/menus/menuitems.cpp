// The item-menu callback, the levels of nested item menus and restricted
// mode: the root opens restricted mode as level 1, an item of kind 4 opens
// the next level, and the back button returns level by level.
#include "common/menus/menuitems.h"

#include "common/lockstep/lockstep.h"
#include "common/menus/menuaudio.h"
#include "common/menus/menukitmenu.h"
#include "common/menus/menustack.h"

namespace {

MENU_ITEM_HOOK g_item_hook = nullptr;
MENU_ITEM_HOOK g_stack_hook = nullptr;

constexpr int32_t kItemsMenuBack = 35;
constexpr int32_t kItemsOpenRoot = 27;
constexpr int32_t kItemsPointerHover = 31;
constexpr int32_t kItemsPointerClick = 32;
constexpr int32_t kItemsOpenRootQuery = 39;
constexpr int32_t kItemsRefreshA = 45;
constexpr int32_t kItemsRefreshB = 46;
constexpr int32_t kItemsBlockInput = 49;
constexpr int32_t kItemsUnblockInput = 50;
constexpr uint32_t kItemsHostAcceptedFlag = 0x2;
constexpr uint32_t kItemsRootForbiddenFlag = 0x4;
constexpr uint32_t kItemsAllButtons = 0x3fffffffu;

int32_t Items_PathLimit() { return MENUKIT_MENU_STACK::ITEM_LEVELS; }

bool Items_IsItemMenu(const MENUKIT_MENU* menu) { return menu && menu->callback == MenuItems_Callback; }

int32_t Items_CurrentLevel(const MENUKIT_MENU_STACK* stack) {
    return stack->restricted_mode && stack->item_depth > 0 ? stack->item_depth - 1 : 0;
}

MENU_ITEM_STATE* Items_SelectedState(MENUKIT_MENU_STACK* stack) {
    MENUKIT_MENU* menu = stack->GetTopMenu();
    const uint8_t selected = *MenuItems_SelectedByte(stack);
    return menu && selected < menu->item_count ? &menu->items[selected].state : nullptr;
}

// The intro of the level has nothing to wait for without a template layout:
// entering and backing out finish at once, and leaving ends restricted mode.
void Items_UpdateIntro(MENUKIT_MENU_STACK* stack) {
    MenuItems_KeepWindows(stack);
    switch (stack->item_transition_state) {
        case MENU_ITEMS_LEAVING:
            if (stack->restricted_mode) stack->EndRestrictedMode();
            break;
        case MENU_ITEMS_ENTERING: {
            MENU_ITEM_NAVIGATION* navigation = MenuItems_GetNavigation();
            navigation->highlighted_slot = -1;
            const int32_t current = MenuItems_VisibleIndexOfLevel(stack, Items_CurrentLevel(stack));
            MenuItems_CallChangeCallback(stack, MENU_ITEM_CHANGE_UP, -1, current);
            stack->item_transition_state = MENU_ITEMS_RUNNING;
            break;
        }
        case MENU_ITEMS_BACKING_OUT: stack->item_transition_state = MENU_ITEMS_RUNNING; break;
        default: break;
    }
}

void Items_Accept(MENUKIT_MENU_STACK* stack, MENUKIT_MENU* menu) {
    if (menu->kind == MENU_ITEMS_PAGES) MenuItems_ClampSelection(stack, Items_CurrentLevel(stack));
    if (MenuItems_OfferLeaf(stack)) MenuItems_Activate(stack);
}

void Items_SwitchTo(MENUKIT_MENU_STACK* stack, MENU_ITEM_ACTIVATION* activation) {
    if (activation->target)
        stack->CloseOverlaysSwitchTo(activation->target);
    else
        Menu_CloseOverlaysSwitchToByName(Menu_GetInterface(), activation->screen);
    PlayMenuAudio(MENU_ITEMS_SOUND_OPEN);
}

}  // namespace

void MenuItems_SetGlobalHooks(MENU_ITEM_HOOK item_hook, MENU_ITEM_HOOK stack_hook) {
    g_item_hook = item_hook;
    g_stack_hook = stack_hook;
}

void MenuItems_NotifyItem(MENUKIT_MENU_STACK* stack, int32_t kind) {
    const MENU_ITEM_NAVIGATION* navigation = MenuItems_GetNavigation();
    if (navigation->item_callback) navigation->item_callback(stack, kind, navigation->row, navigation->column);
}

int MenuItems_Callback(MENUKIT_MENU_STACK* stack, int32_t event, MENUKIT_MENU* menu) {
    switch (event) {
        case MENU_EVENT_INIT:
            stack->item_transition_state = MENU_ITEMS_ENTERING;
            if (stack->restricted_mode && stack->item_depth > 0)
                *MenuItems_SelectedByte(stack) = static_cast<uint8_t>(stack->item_stack[stack->item_depth - 1].selected);
            break;
        case MENU_EVENT_ACTIVATE:
            Menu_StandardCallback(stack, event, menu);
            if (stack->GetTopMenu() != menu) break;
            MenuItems_RefreshStates(stack);
            MenuItems_ClampSelection(stack, Items_CurrentLevel(stack));
            break;
        case MENU_EVENT_POST_ACTIVATE: stack->item_transition_state = MENU_ITEMS_ENTERING; break;
        case MENU_EVENT_UPDATE:
            Items_UpdateIntro(stack);
            if (stack->GetTopMenu() != menu) break;
            if (!stack->item_input_blocked) Menu_StandardCallback(stack, event, menu);
            break;
        case MENU_EVENT_DRAW: Menu_StandardCallback(stack, event, menu); break;
        case MENU_EVENT_BACK:
        case kItemsMenuBack:
            MenuItems_BackStep(stack);
            // An item menu is never popped by the standard back rule.
            stack->MarkInputHandled();
            break;
        case MENU_EVENT_ADVANCE:
        case 12: Items_Accept(stack, menu); break;
        case 19:
            if (stack->item_transition_state != MENU_ITEMS_LEAVING) MenuItems_Up(stack);
            break;
        case 20:
            if (stack->item_transition_state != MENU_ITEMS_LEAVING) MenuItems_Down(stack);
            break;
        case 21:
            if (menu->kind == MENU_ITEMS_GRID && stack->item_transition_state != MENU_ITEMS_LEAVING) MenuItems_Left(stack);
            if (menu->kind == MENU_ITEMS_LIST && stack->item_depth > 1) stack->SendMenuEvent(MENU_EVENT_BACK);
            break;
        case 22: {
            if (menu->kind == MENU_ITEMS_GRID && stack->item_transition_state != MENU_ITEMS_LEAVING) MenuItems_Right(stack);
            const MENU_ITEM_STATE* state = menu->kind == MENU_ITEMS_LIST ? Items_SelectedState(stack) : nullptr;
            if (state && state->activation && state->activation->kind == MENU_ITEM_OPEN_LEVEL) stack->SendMenuEvent(12);
            break;
        }
        case kItemsPointerHover:
            if (menu->kind == MENU_ITEMS_LIST) MenuItems_SelectUnderPointer(stack);
            break;
        case kItemsPointerClick: MenuItems_AcceptOnTileClick(stack); break;
        case kItemsOpenRoot:
            if (stack->restricted_mode && stack->restricted_mode_ended) MenuItems_Leave(stack);
            break;
        case MENU_EVENT_POP_OVERLAY: break;
        case kItemsRefreshA:
        case kItemsRefreshB:
            MenuItems_RefreshStates(stack);
            MenuItems_ClampSelection(stack, 0);
            break;
        case kItemsBlockInput: stack->item_input_blocked = 1; break;
        case kItemsUnblockInput: stack->item_input_blocked = 0; break;
        default: break;
    }
    return 0;
}

void MenuItems_OpenRoot(MENUKIT_MENU_STACK* stack, MENUKIT_MENU* root) {
    if (!stack || !root || stack->restricted_mode) return;
    stack->restricted_mode = 1;
    stack->item_base = 0;
    MenuItems_PushLevel(stack, nullptr, root);
    MenuItems_ResetNavigation();
    MenuItems_NotifyItem(stack, MENU_ITEM_CHANGE_OPENED);
}

void MenuItems_PushLevel(MENUKIT_MENU_STACK* stack, MENU_ITEM_ACTIVATION* activation, MENUKIT_MENU* menu) {
    if (stack->item_depth >= MENUKIT_MENU_STACK::ITEM_LEVELS) {
        // The path is full: it starts over at its root.
        MENUKIT_MENU* first = stack->item_stack[0].menu;
        if (stack->restricted_mode) {
            const int32_t end_flag = stack->restricted_mode_ended;
            stack->EndRestrictedMode();
            MenuItems_OpenRoot(stack, first);
            stack->restricted_mode_ended = end_flag;
        } else {
            MenuItems_CloseAllLevels(stack);
            if (first) MenuItems_PushLevel(stack, nullptr, first);
        }
    }
    const bool forbidden = activation && activation->kind == MENU_ITEM_OPEN_LEVEL && activation->pre_push &&
                           activation->pre_push(stack) == 0;
    if (!forbidden && menu) {
        const int32_t depth = stack->item_depth;
        if (depth > 0) stack->item_stack[depth - 1].selected = stack->selected_level[depth - 1];
        stack->item_stack[depth] = {menu, 0};
        stack->selected_level[depth] = 0;
        MENUKIT_MENU* previous = depth > 0 ? stack->item_stack[depth - 1].menu : nullptr;
        if (depth > 0 && Items_IsItemMenu(menu) && stack->GetTopMenu() == previous && stack->IsTopOverlay()) stack->Pop();
        ++stack->item_depth;
        if (Items_IsItemMenu(menu)) stack->PushOverlay(menu);
        if (stack->restricted_mode) MenuItems_ClampSelection(stack, stack->item_depth - 1);
    }
    if (stack->item_depth <= 1) PlayMenuAudio(MENU_ITEMS_SOUND_OPEN);
}

void MenuItems_Activate(MENUKIT_MENU_STACK* stack) {
    MENU_ITEM_STATE* state = Items_SelectedState(stack);
    if (!state || MenuItem_IsUnavailable(stack, state)) return;
    MENU_ITEM_ACTIVATION* activation = state->activation;
    if (!activation) return;
    if (activation->kind != MENU_ITEM_OPEN_LEVEL) {
        const MENUKIT_MENU* top = stack->GetTopMenu();
        if (activation->before_activation && !activation->before_activation(stack, activation)) return;
        if (!activation->blocking && g_item_hook && !g_item_hook(stack, activation)) return;
        if (!activation->blocking && g_stack_hook && !g_stack_hook(stack, activation)) return;
        if (stack->GetTopMenu() != top) return;
    }
    if (stack->restricted_mode && activation->kind == MENU_ITEM_OPEN_LEVEL)
        stack->item_transition_state = MENU_ITEMS_ENTERING;
    Lockstep_ConsumeSlotButtons(stack->active_controller, 0, kItemsAllButtons);
    if (stack->restricted_mode) MenuItems_NotifyItem(stack, MENU_ITEM_CHANGE_ACTIVATION);
    if (MenuItem_IsUnavailable(stack, state)) return;
    switch (activation->kind) {
        case MENU_ITEM_CALL:
            if (activation->function) activation->function(stack, activation);
            break;
        case MENU_ITEM_OPEN_LEVEL:
            if (activation->before_level) activation->before_level(stack);
            PlayMenuAudio(MENU_ITEMS_SOUND_LEVEL);
            MenuItems_PushLevel(stack, activation, activation->target);
            MenuItems_NotifyItem(stack, MENU_ITEM_CHANGE_LEVEL);
            break;
        case MENU_ITEM_SWITCH: Items_SwitchTo(stack, activation); break;
        default: break;
    }
}

int MenuItems_OfferLeaf(MENUKIT_MENU_STACK* stack) {
    const MENU_ITEM_STATE* state = Items_SelectedState(stack);
    if (!state || MenuItem_IsUnavailable(stack, state)) return 1;
    if (state->activation && state->activation->kind == MENU_ITEM_OPEN_LEVEL) return 1;
    if (stack->top <= 0) return 1;
    MENUKIT_ENTRY_STATE* host = stack->states[stack->top - 1];
    if (!host) return 1;
    host->flags &= ~kItemsHostAcceptedFlag;
    --stack->top;
    stack->SendMenuEvent(MENU_EVENT_ITEM_LEVEL_BACK);
    // Ending restricted mode during the event put the index back already.
    if (!stack->restricted_mode) return 0;
    ++stack->top;
    if (host->flags & kItemsHostAcceptedFlag) {
        stack->EndRestrictedMode();
        return 0;
    }
    return 1;
}

void MenuItems_BackStep(MENUKIT_MENU_STACK* stack) {
    if (stack->item_depth != stack->item_base + 1) {
        if (stack->item_depth <= 0) return;
        MENUKIT_MENU* menu = stack->GetTopMenu();
        stack->item_transition_state = MENU_ITEMS_BACKING_OUT;
        MenuItems_Back(stack);
        if (menu && (menu->kind == MENU_ITEMS_GRID || menu->kind == MENU_ITEMS_PAGES)) {
            PlayMenuAudio(MENU_ITEMS_SOUND_LEVEL);
            MenuItems_NotifyItem(stack, 0);
        } else {
            MenuItems_NotifyItem(stack, MENU_ITEM_CHANGE_LEFT);
        }
        stack->MarkInputHandled();
        return;
    }
    if (stack->restricted_mode && stack->restricted_mode_ended) MenuItems_Leave(stack);
}

void MenuItems_Leave(MENUKIT_MENU_STACK* stack) {
    if (stack->item_transition_state == MENU_ITEMS_ENTERING) return;
    stack->item_transition_state = MENU_ITEMS_LEAVING;
    MenuItems_NotifyItem(stack, MENU_ITEM_CHANGE_LEFT_ITEMS);
    PlayMenuAudio(MENU_ITEMS_SOUND_LEAVE);
}

void MenuItems_OpenRootEvent(MENUKIT_MENU_STACK* stack) {
    const MENUKIT_MENU* top = stack->GetTopMenu();
    const MENU_ITEM_ROOT* root = top ? top->item_root : nullptr;
    MENUKIT_ENTRY_STATE* entry = stack->GetEntryState(0);
    if (!root || !entry) return;
    entry->flags &= ~kItemsRootForbiddenFlag;
    stack->SendMenuEvent(kItemsOpenRootQuery);
    // A handler of event 39 forbade the root.
    if (entry->flags & kItemsRootForbiddenFlag) return;
    if (stack->restricted_mode) stack->restricted_mode_ended = 1;
    if (root->function)
        root->function(stack, root->user_data);
    else
        MenuItems_OpenRoot(stack, static_cast<MENUKIT_MENU*>(root->user_data));
}

void MenuItems_ClampSelection(MENUKIT_MENU_STACK* stack, int32_t level) {
    const MENUKIT_MENU* menu = stack->restricted_mode && level < stack->item_depth ? stack->item_stack[level].menu
                                                                                   : stack->GetTopMenu();
    if (!menu || menu->item_count <= 0) return;
    uint8_t& selected = stack->restricted_mode ? stack->selected_level[level] : stack->selected_item[stack->top];
    if (selected < menu->item_count && (menu->items[selected].state.flags & MENU_ITEM_HIDDEN)) {
        selected = 255;
        for (int32_t i = 0; i < menu->item_count; ++i) {
            if (menu->items[i].state.flags & MENU_ITEM_HIDDEN) continue;
            selected = static_cast<uint8_t>(i);
            break;
        }
    }
    if (selected >= menu->item_count) selected = static_cast<uint8_t>(menu->item_count - 1);
}

bool MenuItems_IsSelectionUsable(MENUKIT_MENU_STACK* stack, int32_t level) {
    const MENUKIT_MENU* menu = stack->restricted_mode && level < stack->item_depth ? stack->item_stack[level].menu
                                                                                   : stack->GetTopMenu();
    const uint8_t selected = stack->restricted_mode ? stack->selected_level[level] : stack->selected_item[stack->top];
    return menu && selected < menu->item_count && !(menu->items[selected].state.flags & MENU_ITEM_HIDDEN);
}

int MenuItems_ReopenPendingPath(MENUKIT_MENU_STACK* stack) {
    MENUKIT_MENU* top = stack->GetTopMenu();
    const MENUKIT_MENU_STACK::ITEM_PATH& path = stack->pending_path;
    if (!top || stack->PermitsRestrictedMode(top) || !top->item_root || path.count <= 0) return 0;
    MenuItems_OpenRoot(stack, path.levels[0].menu);
    if (stack->item_depth <= 0) return 0;
    stack->selected_level[0] = static_cast<uint8_t>(path.levels[0].selected);
    if (MenuItems_IsSelectionUsable(stack, 0)) {
        for (int32_t i = 1; i < path.count && i < Items_PathLimit(); ++i) {
            MENU_ITEM_ACTIVATION* activation = MenuItems_GetActivation(stack, stack->item_depth - 1);
            const MENU_ITEM_STATE* state = Items_SelectedState(stack);
            if (!activation || activation->kind == 0 || MenuItem_IsUnavailable(stack, state)) break;
            MenuItems_PushLevel(stack, activation, path.levels[i].menu);
            const int32_t level = stack->item_depth - 1;
            stack->selected_level[level] = static_cast<uint8_t>(path.levels[i].selected);
            if (!MenuItems_IsSelectionUsable(stack, level)) {
                MenuItems_ClampSelection(stack, level);
                break;
            }
        }
        MenuItems_NotifyItem(stack, MENU_ITEM_CHANGE_OPENED);
    } else {
        MenuItems_ClampSelection(stack, 0);
    }
    stack->MarkInputHandled();
    return 1;
}

int MenuItems_OpenRootFor(MENUKIT_MENU_STACK* stack, MENUKIT_MENU* menu, int32_t controller) {
    if (!menu || stack->PermitsRestrictedMode(menu)) return 0;
    if (MenuItems_ReopenPendingPath(stack)) return 1;
    if (!menu->item_root) return 0;
    const MENUKIT_MENU* before = stack->GetTopMenu();
    stack->active_controller = controller;
    stack->SendMenuEvent(kItemsOpenRoot);
    return stack->GetTopMenu() != before ? 1 : 0;
}

void MenuItems_SavePath(MENUKIT_MENU_STACK* stack, const MENUKIT_MENU* from) {
    MENUKIT_MENU_STACK::ITEM_PATH& saved = stack->saved_path;
    saved.count = 0;
    bool started = from == nullptr;
    for (int32_t level = 0; level < stack->item_depth; ++level) {
        MENUKIT_MENU_STACK::ITEM_LEVEL entry = stack->item_stack[level];
        if (level == stack->item_depth - 1) entry.selected = stack->selected_level[level];
        started = started || entry.menu == from;
        if (!started) continue;
        const bool repeated = saved.count > 0 && saved.levels[saved.count - 1].menu == entry.menu &&
                              saved.levels[saved.count - 1].selected == entry.selected;
        if (!repeated) saved.levels[saved.count++] = entry;
    }
}
