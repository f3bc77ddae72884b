#include "common/menus/menuinput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/lockstep/lockstep.h"
#include "common/menus/menustack.h"

namespace {

std::vector<int32_t> g_seen;
bool g_mark_back_handled = false;

int Recording(MENUKIT_MENU_STACK* stack, int32_t event, MENUKIT_MENU* menu) {
    g_seen.push_back(event);
    if (event == MENU_EVENT_BACK && g_mark_back_handled) stack->MarkInputHandled();
    return Menu_StandardCallback(stack, event, menu);
}

class MenuInput : public ::testing::Test {
protected:
    MenuInput() {
        Menu_InitStackPool();
        MenuInput_Reset();
        g_seen.clear();
        g_mark_back_handled = false;
        for (MENUKIT_MENU& menu : menus_) {
            Menu_InitMenu(&menu);
            menu.callback = Recording;
        }
        id_ = MENUKIT_MENU_STACK::Create(1, &menus_[0]);
        stack_ = MENUKIT_MENU_STACK::FindById(id_);
        stack_->Push(&menus_[1]);
    }
    ~MenuInput() override {
        Hold(0);
        MenuInput_Reset();
        Menu_InitStackPool();
    }
    static void Hold(uint32_t buttons) { Lockstep_SetSlotInput(0, 1, buttons, nullptr, 0); }
    // Events of the kind seen during one update.
    int32_t Count(int32_t event) const {
        int32_t n = 0;
        for (int32_t e : g_seen) n += e == event ? 1 : 0;
        return n;
    }

    MENUKIT_MENU menus_[2];
    int32_t id_ = -1;
    MENUKIT_MENU_STACK* stack_ = nullptr;
};

TEST_F(MenuInput, AHeldDirectionRepeatsFasterDownToTheFloor) {
    Hold(MENU_BUTTON_DOWN);
    constexpr float dt = 0.0005f;
    std::vector<float> fired;
    float now = 0.0f;
    for (int frame = 0; frame < 5000; ++frame, now += dt) {
        g_seen.clear();
        Menu_StackUpdate(id_, dt);
        if (Count(MENU_EVENT_DOWN)) fired.push_back(now);
    }
    ASSERT_GE(fired.size(), 25u);
    EXPECT_FLOAT_EQ(fired[0], 0.0f);
    EXPECT_NEAR(fired[1] - fired[0], 0.25f, 0.002f);
    EXPECT_NEAR(fired[2] - fired[1], 0.1f, 0.002f);
    EXPECT_NEAR(fired[3] - fired[2], 0.1f - 0.07f / 18, 0.002f);
    EXPECT_NEAR(fired[21] - fired[20], 0.03f, 0.002f);  // the floor after 18 repeats
    EXPECT_NEAR(fired[24] - fired[23], 0.03f, 0.002f);
}

TEST_F(MenuInput, OppositeDirectionsResolveToUpAndRight) {
    Hold(MENU_BUTTON_UP | MENU_BUTTON_DOWN);
    Menu_StackUpdate(id_, 0.016f);
    EXPECT_EQ(Count(MENU_EVENT_UP), 1);
    EXPECT_EQ(Count(MENU_EVENT_DOWN), 0);
    Hold(0);
    Menu_StackUpdate(id_, 0.016f);
    g_seen.clear();
    Hold(MENU_BUTTON_LEFT | MENU_BUTTON_RIGHT);
    Menu_StackUpdate(id_, 0.016f);
    EXPECT_EQ(Count(MENU_EVENT_RIGHT), 1);
    EXPECT_EQ(Count(MENU_EVENT_LEFT), 0);
}

TEST_F(MenuInput, AnUnhandledBackPopsAndAHandledOneKeeps) {
    g_mark_back_handled = true;
    Hold(MENU_BUTTON_BACK);
    Menu_StackUpdate(id_, 0.016f);
    EXPECT_EQ(Count(MENU_EVENT_BACK), 1);
    EXPECT_EQ(stack_->GetTopMenu(), &menus_[1]);
    Hold(0);
    Menu_StackUpdate(id_, 0.016f);
    g_mark_back_handled = false;
    Hold(MENU_BUTTON_BACK);
    Menu_StackUpdate(id_, 0.016f);
    EXPECT_EQ(stack_->GetTopMenu(), &menus_[0]);
}

TEST_F(MenuInput, BindingsSendTheirEventsOnThePress) {
    Hold(MENU_BUTTON_PRIMARY);
    Menu_StackUpdate(id_, 0.016f);
    Menu_StackUpdate(id_, 0.016f);  // still held: no second press
    EXPECT_EQ(Count(MENU_EVENT_PRIMARY_SELECT), 1);
}

}  // namespace
