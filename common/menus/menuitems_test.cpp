#include "common/menus/menuitems.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/menus/menuaudio.h"
#include "common/menus/menulayout.h"
#include "common/menus/menustack.h"

namespace {

// A stack whose root is a plain menu, and item menus of up to 12 items.
class ItemMenus : public ::testing::Test {
protected:
    static constexpr int32_t kItems = 12;
    struct ITEM_MENU {
        MENUKIT_MENU menu;
        MENU_ITEM items[kItems];
        MENU_ITEM_ACTIVATION activations[kItems];
    };

    ItemMenus() {
        Menu_InitStackPool();
        Menu_ResetMenuAudio();
        MenuItems_ResetNavigation();
        Menu_InitMenu(&root_);
        stack_ = MENUKIT_MENU_STACK::FindById(MENUKIT_MENU_STACK::Create(1, &root_));
    }
    ~ItemMenus() override {
        MenuItems_SetGlobalHooks(nullptr, nullptr);
        Menu_InitStackPool();
    }

    // An item menu of that arrangement whose first `hidden` items are hidden
    // and whose other items call a function.
    void Build(ITEM_MENU* m, int32_t kind, int32_t count, int32_t hidden = 0) {
        Menu_InitMenu(&m->menu);
        m->menu.callback = MenuItems_Callback;
        m->menu.restricted_permission = 1;
        m->menu.kind = kind;
        m->menu.items = m->items;
        m->menu.item_count = count;
        for (int32_t i = 0; i < kItems; ++i) {
            m->activations[i] = MENU_ITEM_ACTIVATION{};
            m->items[i] = MENU_ITEM{};
            m->items[i].defaults.activation = &m->activations[i];
            m->items[i].defaults.flags = i < hidden ? MENU_ITEM_HIDDEN : 0;
            m->items[i].state = m->items[i].defaults;
        }
    }
    // Makes item i open the nested menu.
    static void Opens(ITEM_MENU* m, int32_t i, ITEM_MENU* nested) {
        m->activations[i].kind = MENU_ITEM_OPEN_LEVEL;
        m->activations[i].target = &nested->menu;
    }
    // Pushes a plain menu whose item root opens the given menu.
    void PushHost(MENUKIT_MENU* root_menu) {
        host_root_ = MENU_ITEM_ROOT{nullptr, root_menu};
        Menu_InitMenu(&host_);
        host_.item_root = &host_root_;
        stack_->Push(&host_);
    }
    int32_t SelectedVisible() { return MenuItems_VisibleIndexOf(stack_, *MenuItems_SelectedByte(stack_)); }

    MENUKIT_MENU root_;
    MENUKIT_MENU_STACK* stack_ = nullptr;
    ITEM_MENU a_, b_, c_;
    MENU_ITEM_ROOT host_root_;
    MENUKIT_MENU host_;
};

TEST_F(ItemMenus, SelectionMovesOverListsAndGridsOfVisibleItems) {
    enum MOVE { UP, DOWN, LEFT, RIGHT };
    struct CASE {
        const char* name;
        int32_t kind, visible_count, from, move, expected;
    } cases[] = {
        {"grid of 7: up from 1 goes to the same column of the last full row", MENU_ITEMS_GRID, 7, 1, UP, 4},
        {"grid of 7: up from 0 reaches the last row", MENU_ITEMS_GRID, 7, 0, UP, 6},
        {"grid of 3: down from 0 stays", MENU_ITEMS_GRID, 3, 0, DOWN, 0},
        {"grid of 3: up from 0 stays", MENU_ITEMS_GRID, 3, 0, UP, 0},
        {"grid of 7: down from 4 goes to the last item", MENU_ITEMS_GRID, 7, 4, DOWN, 6},
        {"grid of 7: down from the last row goes to its column's top", MENU_ITEMS_GRID, 7, 6, DOWN, 0},
        {"grid: right in the third column does nothing", MENU_ITEMS_GRID, 7, 2, RIGHT, 2},
        {"grid: right at the last item does nothing", MENU_ITEMS_GRID, 7, 6, RIGHT, 6},
        {"grid: right moves within a row", MENU_ITEMS_GRID, 7, 3, RIGHT, 4},
        {"grid: left in the first column does nothing", MENU_ITEMS_GRID, 7, 3, LEFT, 3},
        {"grid: left moves within a row", MENU_ITEMS_GRID, 7, 5, LEFT, 4},
        {"list: up at the first item wraps to the last", MENU_ITEMS_LIST, 5, 0, UP, 4},
        {"list: down at the last item wraps to the first", MENU_ITEMS_LIST_2, 5, 4, DOWN, 0},
        {"list: left and right do not move", MENU_ITEMS_LIST, 5, 2, RIGHT, 2},
        {"fixed pages do not move", MENU_ITEMS_PAGES, 5, 2, UP, 2},
    };
    for (const CASE& c : cases) {
        Menu_InitStackPool();
        stack_ = MENUKIT_MENU_STACK::FindById(MENUKIT_MENU_STACK::Create(1, &root_));
        // Two hidden items in front: visible indices differ from item indices.
        Build(&a_, c.kind, c.visible_count + 2, 2);
        stack_->Push(&a_.menu);
        *MenuItems_SelectedByte(stack_) = static_cast<uint8_t>(MenuItems_ItemAtVisibleIndex(stack_, c.from));
        switch (c.move) {
            case UP: MenuItems_Up(stack_); break;
            case DOWN: MenuItems_Down(stack_); break;
            case LEFT: MenuItems_Left(stack_); break;
            default: MenuItems_Right(stack_); break;
        }
        EXPECT_EQ(SelectedVisible(), c.expected) << c.name;
        EXPECT_GE(*MenuItems_SelectedByte(stack_), 2) << c.name << ": a hidden item is never selected";
    }
}

TEST_F(ItemMenus, AMovePlaysTheMoveSoundOnlyWithMoreThanOneItem) {
    Build(&a_, MENU_ITEMS_LIST, 1);
    stack_->Push(&a_.menu);
    MenuItems_Up(stack_);
    EXPECT_NE(Menu_GetLastMenuAudio(), MENU_ITEMS_SOUND_MOVE);
    a_.menu.item_count = 2;
    MenuItems_Up(stack_);
    EXPECT_EQ(Menu_GetLastMenuAudio(), MENU_ITEMS_SOUND_MOVE);
}

std::vector<std::vector<int32_t>> g_changes;
MENU_ITEM_ACTIVATION* RecordChange(MENUKIT_MENU_STACK*, int32_t kind, int32_t previous, int32_t current) {
    g_changes.push_back({kind, previous, current});
    return nullptr;
}

TEST_F(ItemMenus, GridsReportRealMovesWithIndicesAndListsReportKindsOnly) {
    g_changes.clear();
    MenuItems_GetNavigation()->change_callback = RecordChange;
    Build(&a_, MENU_ITEMS_GRID, 3);
    stack_->Push(&a_.menu);
    MenuItems_Right(stack_);
    MenuItems_Down(stack_);  // three items: stays, reports nothing
    Build(&b_, MENU_ITEMS_LIST, 3);
    stack_->Push(&b_.menu);
    MenuItems_Down(stack_);
    const std::vector<std::vector<int32_t>> expected = {{MENU_ITEM_CHANGE_RIGHT, 0, 1}, {MENU_ITEM_CHANGE_DOWN, -1, -1}};
    EXPECT_EQ(g_changes, expected);
}

TEST_F(ItemMenus, AnItemThatOpensALevelIsUsableWhenSomethingBelowItIs) {
    Build(&a_, MENU_ITEMS_LIST, 1);
    Build(&b_, MENU_ITEMS_LIST, 0);
    Opens(&a_, 0, &b_);
    EXPECT_EQ(MenuItem_IsUnavailable(stack_, &a_.items[0].state), 0) << "a nested menu without items";

    Build(&b_, MENU_ITEMS_LIST, 2);
    b_.items[0].availability = [](MENUKIT_MENU_STACK*, MENU_ITEM_STATE* state) { state->flags |= MENU_ITEM_HIDDEN; };
    b_.items[1].availability = [](MENUKIT_MENU_STACK*, MENU_ITEM_STATE* state) { state->flags |= MENU_ITEM_DISABLED; };
    EXPECT_EQ(MenuItem_IsUnavailable(stack_, &a_.items[0].state), 1) << "everything below hidden or disabled";

    a_.items[0].state.flags = MENU_ITEM_DISABLED;
    b_.items[1].availability = nullptr;
    EXPECT_EQ(MenuItem_IsUnavailable(stack_, &a_.items[0].state), 1) << "disabled itself";
    a_.items[0].state.flags = 0;
    EXPECT_EQ(MenuItem_IsUnavailable(stack_, &a_.items[0].state), 0);
}

TEST_F(ItemMenus, TwoMenusThatOpenEachOtherAreLookedIntoOnce) {
    Build(&a_, MENU_ITEMS_LIST, 1);
    Build(&b_, MENU_ITEMS_LIST, 1);
    Opens(&a_, 0, &b_);
    Opens(&b_, 0, &a_);
    EXPECT_EQ(MenuItem_IsUnavailable(stack_, &a_.items[0].state), 1) << "nothing usable anywhere, and no endless walk";
    b_.menu.item_count = 2;  // a leaf next to the loop
    EXPECT_EQ(MenuItem_IsUnavailable(stack_, &a_.items[0].state), 0);
}

TEST_F(ItemMenus, ChoosingALevelItemOpensTheLevelAndBackReturnsToIt) {
    Build(&a_, MENU_ITEMS_LIST, 3);
    Build(&b_, MENU_ITEMS_LIST, 2);
    Opens(&a_, 1, &b_);
    MenuItems_OpenRoot(stack_, &a_.menu);
    ASSERT_TRUE(stack_->IsRestrictedMode());
    EXPECT_EQ(stack_->item_depth, 1);
    EXPECT_EQ(stack_->GetTopMenu(), &a_.menu);
    EXPECT_TRUE(stack_->IsTopOverlay());

    MenuItems_Down(stack_);
    stack_->SendMenuEvent(12);
    EXPECT_EQ(stack_->item_depth, 2);
    EXPECT_EQ(stack_->GetTopMenu(), &b_.menu) << "only the deepest level is on the stack";
    EXPECT_EQ(stack_->top, 1);
    EXPECT_EQ(stack_->item_stack[0].selected, 1) << "the path keeps where the level was opened";

    stack_->SendMenuEvent(MENU_EVENT_BACK);
    EXPECT_EQ(stack_->item_depth, 1);
    EXPECT_EQ(stack_->GetTopMenu(), &a_.menu);
    EXPECT_EQ(*MenuItems_SelectedByte(stack_), 1) << "back on the item that opened the level";
}

TEST_F(ItemMenus, BackAtTheRootLeavesAndTheNextUpdateEndsRestrictedMode) {
    Build(&a_, MENU_ITEMS_LIST, 2);
    MenuItems_OpenRoot(stack_, &a_.menu);
    stack_->restricted_mode_ended = 1;
    Menu_StackUpdate(stack_->id, 0.0f);  // the intro finishes
    EXPECT_EQ(stack_->item_transition_state, MENU_ITEMS_RUNNING);
    stack_->SendMenuEvent(MENU_EVENT_BACK);
    EXPECT_EQ(stack_->item_transition_state, MENU_ITEMS_LEAVING);
    EXPECT_EQ(Menu_GetLastMenuAudio(), MENU_ITEMS_SOUND_LEAVE);
    Menu_StackUpdate(stack_->id, 0.0f);
    EXPECT_FALSE(stack_->IsRestrictedMode());
    EXPECT_EQ(stack_->item_depth, 0);
    EXPECT_EQ(stack_->GetTopMenu(), &root_);
}

TEST_F(ItemMenus, ThePathStartsOverAtItsRootOnThe256thLevel) {
    Build(&a_, MENU_ITEMS_LIST, 2);
    Build(&b_, MENU_ITEMS_LIST, 2);
    MenuItems_OpenRoot(stack_, &a_.menu);
    while (stack_->item_depth < MENUKIT_MENU_STACK::ITEM_LEVELS) MenuItems_PushLevel(stack_, nullptr, &b_.menu);
    EXPECT_EQ(stack_->top, 1) << "one level on the menu stack however deep the path";
    MenuItems_PushLevel(stack_, nullptr, &b_.menu);
    EXPECT_TRUE(stack_->IsRestrictedMode());
    EXPECT_EQ(stack_->item_depth, 2);
    EXPECT_EQ(stack_->item_stack[0].menu, &a_.menu);
    EXPECT_EQ(stack_->item_stack[1].menu, &b_.menu);
    EXPECT_EQ(stack_->GetTopMenu(), &b_.menu);
}

TEST_F(ItemMenus, APrePushAnswering0OpensNoLevel) {
    Build(&a_, MENU_ITEMS_LIST, 2);
    Build(&b_, MENU_ITEMS_LIST, 2);
    Opens(&a_, 0, &b_);
    a_.activations[0].pre_push = [](MENUKIT_MENU_STACK*) { return 0; };
    MenuItems_OpenRoot(stack_, &a_.menu);
    stack_->SendMenuEvent(12);
    EXPECT_EQ(stack_->item_depth, 1);
    EXPECT_EQ(stack_->GetTopMenu(), &a_.menu);
}

int g_leaf_runs = 0;
int HostTakesTheAccept(MENUKIT_MENU_STACK* stack, int32_t event, MENUKIT_MENU*) {
    if (event == MENU_EVENT_ITEM_LEVEL_BACK) stack->GetEntryState(0)->flags |= 0x2;
    return 0;
}

TEST_F(ItemMenus, AHostThatTakesALeafAcceptEndsRestrictedModeAndTheItemDoesNotRun) {
    g_leaf_runs = 0;
    Build(&a_, MENU_ITEMS_LIST, 2);
    a_.activations[0].function = [](MENUKIT_MENU_STACK*, MENU_ITEM_ACTIVATION*) { ++g_leaf_runs; };
    root_.callback = HostTakesTheAccept;
    MenuItems_OpenRoot(stack_, &a_.menu);
    stack_->SendMenuEvent(12);
    EXPECT_FALSE(stack_->IsRestrictedMode());
    EXPECT_EQ(g_leaf_runs, 0);

    root_.callback = Menu_StandardCallback;
    MenuItems_OpenRoot(stack_, &a_.menu);
    stack_->SendMenuEvent(12);
    EXPECT_EQ(g_leaf_runs, 1) << "a host that lets it pass: the item runs";
}

TEST_F(ItemMenus, ClampingMovesOffHiddenItemsAndAllHiddenGivesTheLastIndex) {
    Build(&a_, MENU_ITEMS_LIST, 4, 2);
    stack_->Push(&a_.menu);
    *MenuItems_SelectedByte(stack_) = 1;
    MenuItems_ClampSelection(stack_, 0);
    EXPECT_EQ(*MenuItems_SelectedByte(stack_), 2);
    *MenuItems_SelectedByte(stack_) = 9;
    MenuItems_ClampSelection(stack_, 0);
    EXPECT_EQ(*MenuItems_SelectedByte(stack_), 3);
    Build(&a_, MENU_ITEMS_LIST, 4, 4);
    *MenuItems_SelectedByte(stack_) = 0;
    MenuItems_ClampSelection(stack_, 0);
    EXPECT_EQ(*MenuItems_SelectedByte(stack_), 3);
    EXPECT_FALSE(MenuItems_IsSelectionUsable(stack_, 0));
}

TEST_F(ItemMenus, NavigationColumnsFollowTheDepth) {
    stack_->item_depth = 7;
    EXPECT_TRUE(MenuNav_IsCurrentColumn(stack_, 4)) << "from depth 6 on the fifth column is current";
    EXPECT_FALSE(MenuNav_IsCurrentColumnNarrow(stack_, 4));
    for (int32_t column = 0; column < 4; ++column) EXPECT_EQ(MenuNav_LevelOfColumn(stack_, column), column + 2);
    EXPECT_EQ(MenuNav_LevelOfColumn(stack_, 4), 6);
    stack_->item_depth = 2;
    EXPECT_TRUE(MenuNav_IsCurrentColumnNarrow(stack_, 1));
    EXPECT_EQ(MenuNav_LevelOfColumn(stack_, 2), -1);
    stack_->item_depth = 0;
}

TEST_F(ItemMenus, WindowsFollowTheSelectionByItemsInListsAndRowsInGrids) {
    MenuItems_GetNavigation()->window_size = 3;
    Build(&a_, MENU_ITEMS_GRID, 12);
    stack_->Push(&a_.menu);
    *MenuItems_SelectedByte(stack_) = 10;
    MenuItems_KeepWindows(stack_);
    EXPECT_EQ(MenuItems_GetNavigation()->window_start[1], 9);
    MenuItems_ResetNavigation();
    MenuItems_GetNavigation()->window_size = 3;
    Build(&b_, MENU_ITEMS_LIST, 12);
    stack_->Push(&b_.menu);
    *MenuItems_SelectedByte(stack_) = 7;
    MenuItems_KeepWindows(stack_);
    EXPECT_EQ(MenuItems_GetNavigation()->window_start[1], 5);
}

TEST_F(ItemMenus, ThePointerSelectsTheTileItLiesOnWithinTheWindow) {
    Build(&a_, MENU_ITEMS_LIST, 12, 1);
    stack_->Push(&a_.menu);
    *MenuItems_SelectedByte(stack_) = 1;
    MenuItems_GetNavigation()->window_start[1] = 2;
    MENU_LAYOUT_NODE tile;
    tile.id = 0x7b131729u;  // the tile at window offset 3
    stack_->pointer_controller = -1;
    stack_->pointers[4].hit = 1;
    stack_->pointers[4].node = &tile;
    stack_->SendMenuEvent(31);
    EXPECT_EQ(SelectedVisible(), 5);

    tile.id = 0x05a26b94u;  // offset 8: beyond the visible items
    MenuItems_GetNavigation()->window_start[1] = 5;
    MenuItems_SelectUnderPointer(stack_);
    EXPECT_EQ(SelectedVisible(), 5);
    tile.id = 0x12345678u;  // not a tile
    MenuItems_GetNavigation()->window_start[1] = 0;
    MenuItems_SelectUnderPointer(stack_);
    EXPECT_EQ(SelectedVisible(), 5);
    EXPECT_EQ(MenuItems_TileOffsetOfNode(0x86af8f05u), 0);
    EXPECT_EQ(MenuItems_TileOffsetOfNode(0), -1);
}

TEST_F(ItemMenus, ThePendingPathReopensTheRememberedLevels) {
    Build(&a_, MENU_ITEMS_LIST, 3);
    Build(&b_, MENU_ITEMS_LIST, 4);
    Opens(&a_, 1, &b_);
    PushHost(&a_.menu);
    stack_->pending_path.count = 2;
    stack_->pending_path.levels[0] = {&a_.menu, 1};
    stack_->pending_path.levels[1] = {&b_.menu, 2};
    EXPECT_EQ(MenuItems_ReopenPendingPath(stack_), 1);
    EXPECT_EQ(stack_->item_depth, 2);
    EXPECT_EQ(stack_->GetTopMenu(), &b_.menu);
    EXPECT_EQ(stack_->selected_level[0], 1);
    EXPECT_EQ(stack_->selected_level[1], 2);

    MenuItems_SavePath(stack_, nullptr);
    ASSERT_EQ(stack_->saved_path.count, 2);
    EXPECT_EQ(stack_->saved_path.levels[1].selected, 2) << "the last level keeps its current selection";
    MenuItems_SavePath(stack_, &b_.menu);
    EXPECT_EQ(stack_->saved_path.count, 1) << "levels before the given menu are dropped";
}

TEST_F(ItemMenus, APathStopsAtALevelItsSelectionCannotOpen) {
    Build(&a_, MENU_ITEMS_LIST, 3);
    Build(&b_, MENU_ITEMS_LIST, 4);
    PushHost(&a_.menu);
    stack_->pending_path.count = 2;
    a_.items[1].defaults.activation = nullptr;  // item 1 does nothing: no level below it
    stack_->pending_path.levels[0] = {&a_.menu, 1};
    stack_->pending_path.levels[1] = {&b_.menu, 2};
    EXPECT_EQ(MenuItems_ReopenPendingPath(stack_), 1);
    EXPECT_EQ(stack_->item_depth, 1);
    stack_->pending_path.lock = 1;
    stack_->ClearPendingPath();
    EXPECT_EQ(stack_->pending_path.count, 2) << "a locked path stays";
    stack_->pending_path.lock = 0;
    stack_->ClearPendingPath();
    EXPECT_EQ(stack_->pending_path.count, 0);
}

TEST_F(ItemMenus, OpeningForAControllerTakesTheSlotAndOpensTheItemRoot) {
    Build(&a_, MENU_ITEMS_LIST, 3);
    PushHost(&a_.menu);
    EXPECT_EQ(MenuItems_OpenRootFor(stack_, &host_, 3), 1);
    EXPECT_EQ(stack_->GetActiveController(), 3);
    EXPECT_TRUE(stack_->IsRestrictedMode());
    EXPECT_EQ(stack_->GetTopMenu(), &a_.menu);
    EXPECT_EQ(MenuItems_OpenRootFor(stack_, &a_.menu, 0), 0) << "an item menu that may stand in restricted mode";
}

}  // namespace
