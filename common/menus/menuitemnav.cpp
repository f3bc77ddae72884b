// Moving the selection of item menus, their windows of visible items, the
// back step of one level and the availability of items (an item that only
// opens a further level is usable when something below it is).
#include "common/menus/menuaudio.h"
#include "common/menus/menulayout.h"
#include "common/menus/menuitems.h"
#include "common/menus/menustack.h"

namespace {

MENU_ITEM_NAVIGATION g_item_navigation;

MENUKIT_MENU* ItemNav_TopMenu(MENUKIT_MENU_STACK* stack) { return stack ? stack->GetTopMenu() : nullptr; }

bool ItemNav_IsHidden(const MENU_ITEM& item) { return (item.state.flags & MENU_ITEM_HIDDEN) != 0; }

int32_t ItemNav_CountVisibleIn(const MENUKIT_MENU* menu) {
    int32_t count = 0;
    for (int32_t i = 0; menu && i < menu->item_count; ++i) count += ItemNav_IsHidden(menu->items[i]) ? 0 : 1;
    return count;
}

int32_t ItemNav_VisibleIndexIn(const MENUKIT_MENU* menu, int32_t item) {
    if (!menu || item < 0 || item >= menu->item_count) return MENU_ITEM_NONE;
    int32_t visible = 0;
    for (int32_t i = 0; i < item; ++i) visible += ItemNav_IsHidden(menu->items[i]) ? 0 : 1;
    return visible;
}

int32_t ItemNav_ItemAtVisibleIn(const MENUKIT_MENU* menu, int32_t visible) {
    for (int32_t i = 0, seen = 0; menu && i < menu->item_count; ++i) {
        if (ItemNav_IsHidden(menu->items[i])) continue;
        if (seen++ == visible) return i;
    }
    return MENU_ITEM_NONE;
}

bool ItemNav_IsGrid(const MENUKIT_MENU* menu) { return menu->kind == MENU_ITEMS_GRID; }
bool ItemNav_IsList(const MENUKIT_MENU* menu) { return menu->kind == MENU_ITEMS_LIST || menu->kind == MENU_ITEMS_LIST_2; }

// The selected item and its visible index of the top menu; false when
// there is nothing to move over.
struct ITEMNAV_MOVE {
    MENUKIT_MENU* menu;
    uint8_t* selected;
    int32_t visible;
    int32_t count;
};
bool ItemNav_Begin(MENUKIT_MENU_STACK* stack, ITEMNAV_MOVE* move) {
    move->menu = ItemNav_TopMenu(stack);
    if (!move->menu) return false;
    move->selected = MenuItems_SelectedByte(stack);
    move->visible = ItemNav_VisibleIndexIn(move->menu, *move->selected);
    move->count = ItemNav_CountVisibleIn(move->menu);
    return move->count > 0 && move->visible != MENU_ITEM_NONE;
}

// Selects the target, tells the template and plays the move sound.
void ItemNav_Finish(MENUKIT_MENU_STACK* stack, const ITEMNAV_MOVE& move, int32_t target, int32_t kind) {
    const int32_t item = ItemNav_ItemAtVisibleIn(move.menu, target);
    if (item == MENU_ITEM_NONE) return;
    *move.selected = static_cast<uint8_t>(item);
    MenuItems_NotifyChange(stack, kind, move.visible);
    if (move.count > 1) PlayMenuAudio(MENU_ITEMS_SOUND_MOVE);
}

int32_t ItemNav_CurrentLevel(const MENUKIT_MENU_STACK* stack) {
    return stack->restricted_mode && stack->item_depth > 0 ? stack->item_depth - 1 : 0;
}

// Moves a window start until the visible index lies inside it (by single
// items, or by rows of three for grids).
int32_t ItemNav_KeepWindow(int32_t start, int32_t visible, int32_t size, int32_t step) {
    if (visible == MENU_ITEM_NONE || size <= 0) return start;
    while (visible < start) start -= step;
    while (visible >= start + size) start += step;
    return start < 0 ? 0 : start;
}

// The tile nodes of the item layouts by their window offset (two names a
// tile for the first eight).
struct ITEMNAV_TILE {
    int32_t offset;
    string_crc node;
};
constexpr ITEMNAV_TILE kItemNavTiles[] = {
    {0, 0x0b79e3a6u}, {0, 0x86af8f05u}, {1, 0x9270b21cu}, {1, 0x1fa6debfu}, {2, 0xe577828au}, {2, 0x68a1ee29u},
    {3, 0x7b131729u}, {3, 0xf6c57b8au}, {4, 0x0c1427bfu}, {4, 0x81c24b1cu}, {5, 0x951d7605u}, {5, 0x18cb1aa6u},
    {6, 0xe21a4693u}, {6, 0x6fcc2a30u}, {7, 0x72a55b02u}, {7, 0xff7337a1u}, {8, 0x05a26b94u},
};

// The node under the pointer that drives the stack: its own pointer
// controller, else the first whose pointer record has the flag set.
const MENU_LAYOUT_NODE* ItemNav_PointedNode(const MENUKIT_MENU_STACK* stack, bool hit) {
    const int32_t own = stack->pointer_controller;
    if (own >= 0 && own < MENU_POINTER_RECORDS) return stack->pointers[own].node;
    for (const MENU_POINTER_RECORD& pointer : stack->pointers)
        if (hit ? pointer.hit : pointer.active) return pointer.node;
    return nullptr;
}

}  // namespace

MENU_ITEM_NAVIGATION* MenuItems_GetNavigation() { return &g_item_navigation; }
void MenuItems_ResetNavigation() { g_item_navigation = MENU_ITEM_NAVIGATION{}; }

uint8_t* MenuItems_SelectedByte(MENUKIT_MENU_STACK* stack) {
    if (stack->restricted_mode) return &stack->selected_level[ItemNav_CurrentLevel(stack)];
    return &stack->selected_item[stack->top];
}

int32_t MenuItems_VisibleIndexOf(MENUKIT_MENU_STACK* stack, int32_t item) {
    return ItemNav_VisibleIndexIn(ItemNav_TopMenu(stack), item);
}

int32_t MenuItems_ItemAtVisibleIndex(MENUKIT_MENU_STACK* stack, int32_t visible) {
    return ItemNav_ItemAtVisibleIn(ItemNav_TopMenu(stack), visible);
}

void MenuItems_Up(MENUKIT_MENU_STACK* stack) {
    ITEMNAV_MOVE move{};
    if (!ItemNav_Begin(stack, &move) || move.menu->kind == MENU_ITEMS_PAGES) return;
    const int32_t n = move.count;
    int32_t target = move.visible - 1;
    if (ItemNav_IsList(move.menu) && target < 0) target = n - 1;
    if (ItemNav_IsGrid(move.menu)) {
        target = move.visible - MENU_ITEMS_GRID_COLUMNS;
        if (target < 0) {
            // Into the same column of the last row.
            if (n < 4) return;
            const int32_t rows_back = n / 3 - (n % 3 == 0 ? 1 : 0);
            target = move.visible + 3 * rows_back;
            if (target >= n) target = rows_back < 2 ? n - 1 : target - 3;
        }
    }
    ItemNav_Finish(stack, move, target, MENU_ITEM_CHANGE_UP);
}

void MenuItems_Down(MENUKIT_MENU_STACK* stack) {
    ITEMNAV_MOVE move{};
    if (!ItemNav_Begin(stack, &move) || move.menu->kind == MENU_ITEMS_PAGES) return;
    const int32_t n = move.count;
    int32_t target = move.visible + 1;
    if (ItemNav_IsList(move.menu) && target >= n) target = 0;
    if (ItemNav_IsGrid(move.menu)) {
        target = move.visible + MENU_ITEMS_GRID_COLUMNS;
        if (target >= n) {
            if (n < 4) return;
            const int32_t rounded_rows = (n + 2) / 3;
            // From a row above the last: the last item; from the last row:
            // the first row's item of the same column.
            target = target < rounded_rows * 3 ? n - 1 : move.visible % 3;
        }
    }
    ItemNav_Finish(stack, move, target, MENU_ITEM_CHANGE_DOWN);
}

void MenuItems_Left(MENUKIT_MENU_STACK* stack) {
    ITEMNAV_MOVE move{};
    if (!ItemNav_Begin(stack, &move) || !ItemNav_IsGrid(move.menu)) return;
    if (move.visible % 3 == 0) return;
    ItemNav_Finish(stack, move, move.visible - 1, MENU_ITEM_CHANGE_LEFT);
}

void MenuItems_Right(MENUKIT_MENU_STACK* stack) {
    ITEMNAV_MOVE move{};
    if (!ItemNav_Begin(stack, &move) || !ItemNav_IsGrid(move.menu)) return;
    if (move.visible >= move.count - 1 || move.visible % 3 == 2) return;
    ItemNav_Finish(stack, move, move.visible + 1, MENU_ITEM_CHANGE_RIGHT);
}

int32_t MenuItems_TileOffsetOfNode(string_crc node) {
    for (const ITEMNAV_TILE& tile : kItemNavTiles)
        if (tile.node == node) return tile.offset;
    return -1;
}

void MenuItems_SelectUnderPointer(MENUKIT_MENU_STACK* stack) {
    ITEMNAV_MOVE move{};
    if (!ItemNav_Begin(stack, &move)) return;
    const MENU_LAYOUT_NODE* node = ItemNav_PointedNode(stack, true);
    const int32_t offset = node ? MenuItems_TileOffsetOfNode(node->id) : -1;
    if (offset < 0) return;
    const int32_t level = ItemNav_CurrentLevel(stack);
    const int32_t target = g_item_navigation.window_start[level + 1] + offset;
    const int32_t item = ItemNav_ItemAtVisibleIn(move.menu, target);
    if (target >= move.count || item == MENU_ITEM_NONE || item == *move.selected) return;
    ItemNav_Finish(stack, move, target, target < move.visible ? MENU_ITEM_CHANGE_UP : MENU_ITEM_CHANGE_DOWN);
}

void MenuItems_AcceptOnTileClick(MENUKIT_MENU_STACK* stack) {
    const MENU_LAYOUT_NODE* node = ItemNav_PointedNode(stack, false);
    if (node && MenuItems_TileOffsetOfNode(node->id) >= 0) stack->SendMenuEvent(12);
}

void MenuItems_NotifyChange(MENUKIT_MENU_STACK* stack, int32_t kind, int32_t previous_visible) {
    MENUKIT_MENU* menu = ItemNav_TopMenu(stack);
    if (!menu) return;
    if (ItemNav_IsList(menu)) {
        MenuItems_CallChangeCallback(stack, kind, -1, -1);
        return;
    }
    if (!ItemNav_IsGrid(menu)) return;
    const int32_t current = ItemNav_VisibleIndexIn(menu, *MenuItems_SelectedByte(stack));
    if (current != previous_visible) MenuItems_CallChangeCallback(stack, kind, previous_visible, current);
}

MENU_ITEM_ACTIVATION* MenuItems_CallChangeCallback(MENUKIT_MENU_STACK* stack, int32_t kind, int32_t previous,
                                                   int32_t current) {
    MENU_ITEM_NAVIGATION& navigation = g_item_navigation;
    navigation.previous_visible = previous;
    navigation.current_visible = current;
    if (previous == -1) navigation.highlighted_slot = -1;
    MENUKIT_MENU* menu = ItemNav_TopMenu(stack);
    if (kind == MENU_ITEM_CHANGE_ACTIVATION && menu && (ItemNav_IsGrid(menu) || menu->kind == MENU_ITEMS_PAGES)) {
        MENU_ITEM_ACTIVATION* activation = MenuItems_GetActivation(stack, ItemNav_CurrentLevel(stack));
        if (activation && activation->blocking) return activation;
    }
    return navigation.change_callback ? navigation.change_callback(stack, kind, previous, current) : nullptr;
}

MENU_ITEM_ACTIVATION* MenuItems_GetActivation(MENUKIT_MENU_STACK* stack, int32_t level) {
    MENUKIT_MENU* menu = ItemNav_TopMenu(stack);
    uint8_t selected = stack->selected_item[stack->top];
    if (stack->restricted_mode) {
        if (level < 0 || level >= stack->item_depth) return nullptr;
        menu = stack->item_stack[level].menu;
        selected = stack->selected_level[level];
    }
    if (!menu || selected >= menu->item_count) return nullptr;
    return menu->items[selected].state.activation;
}

MENU_ITEM_ACTIVATION* MenuItems_KeepWindows(MENUKIT_MENU_STACK* stack) {
    MENU_ITEM_NAVIGATION& navigation = g_item_navigation;
    const int32_t levels = stack->restricted_mode ? stack->item_depth : 1;
    for (int32_t level = 0; level < levels && level < MENU_ITEM_NAVIGATION::WINDOW_LEVELS; ++level) {
        const MENUKIT_MENU* menu = stack->restricted_mode ? stack->item_stack[level].menu : ItemNav_TopMenu(stack);
        if (!menu) continue;
        const uint8_t selected = stack->restricted_mode ? stack->selected_level[level] : stack->selected_item[stack->top];
        const int32_t visible = ItemNav_VisibleIndexIn(menu, selected);
        int32_t& start = navigation.window_start[level + 1];
        if (menu->kind == MENU_ITEMS_PAGES) {
            if (ItemNav_CountVisibleIn(menu) > 8) start = stack->page_arrows ? 8 : 0;
            continue;
        }
        start = ItemNav_KeepWindow(start, visible, navigation.window_size, ItemNav_IsGrid(menu) ? 3 : 1);
    }
    return MenuItems_GetActivation(stack, ItemNav_CurrentLevel(stack));
}

void MenuItems_Back(MENUKIT_MENU_STACK* stack) {
    if (stack->item_depth <= 0) return;
    MENUKIT_MENU* popped = stack->item_stack[stack->item_depth - 1].menu;
    const bool popped_item_menu = popped && popped->callback == MenuItems_Callback;
    if (popped_item_menu && stack->GetTopMenu() == popped) stack->Pop();
    stack->item_stack[stack->item_depth - 1] = {};
    --stack->item_depth;
    if (stack->item_depth <= 0) return;
    MENUKIT_MENU* revealed = stack->item_stack[stack->item_depth - 1].menu;
    if (popped_item_menu && revealed && revealed->callback == MenuItems_Callback) stack->PushOverlay(revealed);
    if (stack->item_depth > stack->item_base) PlayMenuAudio(MENU_ITEMS_SOUND_BACK);
}

void MenuItems_BackAll(MENUKIT_MENU_STACK* stack) {
    if (!stack) return;
    const int32_t saved = stack->unwinding;
    stack->unwinding = 1;
    while (stack->item_depth > stack->item_base) {
        const int32_t before = stack->item_depth;
        MenuItems_Back(stack);
        if (stack->item_depth >= before) break;
    }
    stack->unwinding = saved;
}

void MenuItems_CloseAllLevels(MENUKIT_MENU_STACK* stack) { MenuItems_BackAll(stack); }

// --- availability -------------------------------------------------------------------

int MenuItem_IsUnavailable(MENUKIT_MENU_STACK* stack, const MENU_ITEM_STATE* state) {
    const MENUKIT_MENU* visited[MENU_ITEMS_VISITED_LIMIT] = {};
    int32_t visited_count = 0;
    return MenuItem_IsUnavailableWithin(stack, state, visited, &visited_count);
}

namespace {

bool ItemNav_WasVisited(const MENUKIT_MENU* menu, const MENUKIT_MENU** visited, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        if (visited[i] == menu) return true;
    return false;
}

}  // namespace

int MenuItem_IsUnavailableWithin(MENUKIT_MENU_STACK* stack, const MENU_ITEM_STATE* state, const MENUKIT_MENU** visited,
                                 int32_t* visited_count) {
    if (!state) return 1;
    const MENU_ITEM_ACTIVATION* activation = state->activation;
    if (!activation || activation->kind != MENU_ITEM_OPEN_LEVEL) return (state->flags & MENU_ITEM_DISABLED) ? 1 : 0;
    if (state->flags & MENU_ITEM_DISABLED) return 1;
    const MENUKIT_MENU* nested = activation->target;
    if (!nested || nested->item_count <= 0) return 0;
    bool usable = false;
    for (int32_t i = 0; i < nested->item_count && !usable; ++i) {
        const MENU_ITEM& item = nested->items[i];
        MENU_ITEM_STATE probe{item.defaults.activation, item.defaults.label, item.defaults.label_id, 0};
        if (item.availability) item.availability(stack, &probe);
        if (probe.flags & MENU_ITEM_HIDDEN) continue;
        const MENU_ITEM_ACTIVATION* inner = probe.activation;
        if (inner && inner->kind == MENU_ITEM_OPEN_LEVEL && inner->target) {
            // Menus that open each other are looked into once.
            if (ItemNav_WasVisited(inner->target, visited, *visited_count)) continue;
            if (*visited_count < MENU_ITEMS_VISITED_LIMIT) visited[(*visited_count)++] = inner->target;
            usable = MenuItem_IsUnavailableWithin(stack, &probe, visited, visited_count) == 0;
            continue;
        }
        usable = (probe.flags & MENU_ITEM_DISABLED) == 0;
    }
    return usable ? 0 : 1;
}

MENU_ITEM_STATE* MenuItems_StateAtVisible(MENUKIT_MENU_STACK* stack, int32_t n) {
    MENUKIT_MENU* menu = ItemNav_TopMenu(stack);
    const int32_t item = ItemNav_ItemAtVisibleIn(menu, n);
    return item == MENU_ITEM_NONE ? nullptr : &menu->items[item].state;
}

int32_t MenuItems_CountVisible(MENUKIT_MENU_STACK* stack) { return ItemNav_CountVisibleIn(ItemNav_TopMenu(stack)); }

int32_t MenuItems_VisibleIndexOfLevel(MENUKIT_MENU_STACK* stack, int32_t level) {
    if (!stack->restricted_mode) return MenuItems_VisibleIndexOf(stack, stack->selected_item[stack->top]);
    if (level < 0 || level >= stack->item_depth) return MENU_ITEM_NONE;
    return ItemNav_VisibleIndexIn(stack->item_stack[level].menu, stack->selected_level[level]);
}

void MenuItems_ResetNestedStates(MENUKIT_MENU* nested) {
    for (int32_t i = 0; nested && i < nested->item_count; ++i) nested->items[i].state = nested->items[i].defaults;
}

void MenuItems_RunNestedAvailability(MENUKIT_MENU_STACK* stack, MENUKIT_MENU* nested) {
    for (int32_t i = 0; nested && i < nested->item_count; ++i)
        if (nested->items[i].availability) nested->items[i].availability(stack, &nested->items[i].state);
}

int32_t MenuItems_CountNestedVisible(const MENUKIT_MENU* nested) { return ItemNav_CountVisibleIn(nested); }

MENU_ITEM* MenuItems_NestedItemAt(MENUKIT_MENU* nested, int32_t n) {
    const int32_t item = ItemNav_ItemAtVisibleIn(nested, n);
    return item == MENU_ITEM_NONE ? nullptr : &nested->items[item];
}

void MenuItems_RefreshStates(MENUKIT_MENU_STACK* stack) {
    MENUKIT_MENU* menu = ItemNav_TopMenu(stack);
    MenuItems_ResetNestedStates(menu);
    MenuItems_RunNestedAvailability(stack, menu);
}

// --- navigation columns ---------------------------------------------------------------

bool MenuNav_IsCurrentColumn(MENUKIT_MENU_STACK* stack, int32_t column) {
    const int32_t depth = stack->item_depth;
    return depth == column + 1 || (depth > 5 && column == 4);
}

bool MenuNav_IsCurrentColumnNarrow(MENUKIT_MENU_STACK* stack, int32_t column) {
    return stack->item_depth == column + 1;
}

int32_t MenuNav_LevelOfColumn(MENUKIT_MENU_STACK* stack, int32_t column) {
    const int32_t depth = stack->item_depth;
    if (column < 0 || column > 4) return -1;
    const int32_t level = depth >= 6 ? depth + column - 5 : column;
    return level < depth ? level : -1;
}

int32_t MenuNav_SetRootWindowWord(int32_t flag) {
    g_item_navigation.window_start[0] = flag ? 0 : 1;
    return g_item_navigation.window_start[0];
}
