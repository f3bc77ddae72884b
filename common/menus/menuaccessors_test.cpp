#include "common/menus/menuaccessors.h"

#include <gtest/gtest.h>

#include "common/menus/menustack.h"

namespace {

TEST(MenuAccessors, GlobalWordsAndTheRightHandlerKeepWhatTheyAreGiven) {
    MenuStack_SetEntryMarkFlag(1);
    EXPECT_EQ(MenuStack_GetEntryMarkFlag(), 1);
    MenuStack_SetEntryMarkFlag(0);
    EXPECT_EQ(MenuStack_GetHoldFlag(), 0);
    const int32_t original = MenuPicker_ExchangeMode(7);
    EXPECT_EQ(MenuPicker_ExchangeMode(3), 7);
    EXPECT_EQ(MenuPicker_ExchangeMode(original), 3);
    MENU_RIGHT_HANDLER handler = [](MENUKIT_MENU_STACK*) {};
    MenuStack_SetRightHandler(handler);
    EXPECT_EQ(MenuStack_GetRightHandler(), handler);
    MenuStack_SetRightHandler(nullptr);
}

TEST(MenuAccessors, ThePointerIsOnATextOnlyWhenItsRecordHitsAndTheTopIsFree) {
    Menu_InitStackPool();
    MENUKIT_MENU root, second;
    Menu_InitMenu(&root);
    Menu_InitMenu(&second);
    MENUKIT_MENU_STACK* stack = MENUKIT_MENU_STACK::FindById(MENUKIT_MENU_STACK::Create(1, &root));
    ASSERT_NE(stack, nullptr);
    EXPECT_FALSE(MenuLayout_IsPointerOnText(stack));  // no pointer controller
    MENU_LAYOUT_NODE* node = reinterpret_cast<MENU_LAYOUT_NODE*>(&second);  // any address will do
    stack->pointer_controller = 2;
    stack->pointers[2] = MENU_POINTER_RECORD{};
    stack->pointers[2].x = 0.3f;
    EXPECT_FALSE(MenuLayout_IsPointerOnText(stack));  // no hit yet
    stack->pointers[2].hit = 1;
    stack->pointers[2].node = node;
    EXPECT_TRUE(MenuLayout_IsPointerOnText(stack));
    stack->busy = 1;
    EXPECT_FALSE(MenuLayout_IsPointerOnText(stack));
    stack->busy = 0;
    stack->PushOverlay(&second);  // the menu below an overlay keeps its state
    EXPECT_EQ(MenuStack_GetEntryStateAt(stack, 0), stack->GetEntryState(0));
    EXPECT_NE(MenuStack_GetEntryStateAt(stack, -1), nullptr);
    EXPECT_EQ(MenuStack_GetEntryStateAt(nullptr, 0), nullptr);
    Menu_InitStackPool();
}

}  // namespace
