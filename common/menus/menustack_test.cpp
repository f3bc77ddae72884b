#include "common/menus/menustack.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
struct RECORDING_MENU final : MENUKIT_MENU {
    void HandleEvent(int32_t event, float) override { events.push_back(event); }
    std::vector<int32_t> events;
};

class MenuStacks : public ::testing::Test {
protected:
    void SetUp() override { Menu_ResetStacks(); }
    void TearDown() override { Menu_ResetStacks(); }
};
}  // namespace

TEST_F(MenuStacks, CreatingByNameGivesOneStackPerName) {
    int32_t main_id = -1, other_id = -1, again_id = -1;
    MENUKIT_MENU_STACK* main = Menu_CreateStack(0x1F1A625Au, &main_id);
    MENUKIT_MENU_STACK* other = Menu_CreateStack(0x12345678u, &other_id);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(main_id, other_id);
    EXPECT_EQ(Menu_CreateStack(0x1F1A625Au, &again_id), main);
    EXPECT_EQ(again_id, main_id);
    EXPECT_EQ(Menu_GetStack(main_id), main);
    EXPECT_EQ(Menu_GetStack(7), nullptr);
    Menu_CreateStack(1u, nullptr);
    Menu_CreateStack(2u, nullptr);
    EXPECT_EQ(Menu_CreateStack(3u, nullptr), nullptr);  // all four in use
}

TEST_F(MenuStacks, TopMenuReceivesUpdateAndTheThreeDrawEventsInOrder) {
    int32_t id = -1;
    MENUKIT_MENU_STACK* stack = Menu_CreateStack(0x1F1A625Au, &id);
    RECORDING_MENU below, top;
    ASSERT_TRUE(stack->Push(&below));
    ASSERT_TRUE(stack->Push(&top));
    Menu_UpdateStack(id, 0.016f);
    Menu_DrawStack(stack);
    EXPECT_EQ(top.events, (std::vector<int32_t>{6, 9, 7, 8}));
    EXPECT_TRUE(below.events.empty());
    // An empty stack is a quiet no-op.
    stack->Pop();
    stack->Pop();
    EXPECT_EQ(stack->Pop(), nullptr);
    Menu_UpdateStack(id, 0.016f);
    Menu_DrawStack(stack);
}

TEST_F(MenuStacks, PushIsRefusedWhenAllSixteenEntriesAreUsed) {
    MENUKIT_MENU_STACK* stack = Menu_CreateStack(1u, nullptr);
    RECORDING_MENU menu;
    for (int i = 0; i < MENUKIT_MENU_STACK::CAPACITY; ++i) EXPECT_TRUE(stack->Push(&menu));
    EXPECT_FALSE(stack->Push(&menu));
    EXPECT_FALSE(stack->Push(nullptr));
    EXPECT_EQ(stack->depth, 16);
}
