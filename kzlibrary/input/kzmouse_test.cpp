#include "kzlibrary/input/kzmouse.h"

#include "kzlibrary/input/kzinput_testing.h"

namespace {

using kzinput_testing::InputBench;

TEST(MouseWheelNotches, WholeNotchesAreTakenAndTheRemainderKept) {
    struct CASE {
        int32_t total, consumed, notches, consumed_after;
    };
    const CASE cases[] = {
        {120, 0, 1, 120}, {200, 0, 1, 120}, {-130, 0, -1, -120}, {119, 0, 0, 0},
        {360, 0, 3, 360}, {200, 120, 0, 120}, {-240, 0, -2, -240},
    };
    for (const CASE& c : cases) {
        int32_t consumed = c.consumed;
        EXPECT_EQ(KZMouse_TakeWheelNotches(c.total, &consumed), c.notches) << c.total;
        EXPECT_EQ(consumed, c.consumed_after) << c.total;
    }
}

class Mouse : public InputBench {
protected:
    void SetUp() override {
        InputBench::SetUp();
        mouse_ = KZMouse_Create();
        Submit(plat::InputEventKind::ClientSize, 0, 200, 100);
        Submit(plat::InputEventKind::MouseEnter);
        Update();
        KZMouse_ClearEvents(mouse_);
    }
    void Update(double seconds = 0.02) {
        kzinput_testing::g_ticks += KZInput_SecondsToTicks(seconds);
        KZMouse_Update(mouse_);
    }
    void Submit(plat::InputEventKind kind, int32_t button = 0, int32_t x = 0, int32_t y = 0, int32_t px = 0,
                int32_t py = 0) {
        plat::InputEvent e;
        e.kind = kind;
        e.button = button;
        e.x = x;
        e.y = y;
        e.pointer_x = px;
        e.pointer_y = py;
        plat::Input_Submit(e);
    }
    KZMOUSE* mouse_ = nullptr;
};

TEST_F(Mouse, MotionAndWheelAreCountedOnce) {
    Submit(plat::InputEventKind::MouseMotion, 0, 10, -4, 50, 50);
    Submit(plat::InputEventKind::MouseWheel, 0, 0, 120);
    Update();
    EXPECT_EQ(mouse_->motion_x_total, 10);
    EXPECT_EQ(mouse_->motion_y_total, -4);
    EXPECT_EQ(mouse_->wheel_total, 120);
    EXPECT_FLOAT_EQ(mouse_->pointer_x, 0.25f);
    EXPECT_FLOAT_EQ(mouse_->pointer_y, 0.5f);
    float px = 0;
    int32_t wheel = 0;
    uint32_t button = 9;
    ASSERT_TRUE(KZMouse_ReadEvent(mouse_, &px, nullptr, nullptr, nullptr, &wheel, &button, 0));  // the move
    EXPECT_FLOAT_EQ(px, 0.25f);
    EXPECT_EQ(button, 0u);
    ASSERT_TRUE(KZMouse_ReadEvent(mouse_, nullptr, nullptr, nullptr, nullptr, &wheel, &button, 0));
    EXPECT_EQ(wheel, 120);
    EXPECT_FALSE(KZMouse_ReadEvent(mouse_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0));
}

TEST_F(Mouse, ThePointerIsNormalisedToTheViewport) {
    KZMouse_SetViewport(20, 10, 160, 80);
    Submit(plat::InputEventKind::MouseMotion, 0, 1, 1, 100, 50);
    Update();
    EXPECT_FLOAT_EQ(mouse_->pointer_x, 0.5f);
    EXPECT_FLOAT_EQ(mouse_->pointer_y, 0.5f);
    KZMouse_SetViewport(0, 0, 0, 0);
}

TEST_F(Mouse, ClicksCountOnlyInsideTheClientArea) {
    Submit(plat::InputEventKind::MouseLeave);
    Submit(plat::InputEventKind::MouseButtonDown, 0);
    Update();
    EXPECT_EQ(mouse_->buttons, 0u);
    EXPECT_FALSE(KZMouse_ReadEvent(mouse_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0));
    Submit(plat::InputEventKind::MouseButtonUp, 0);
    Submit(plat::InputEventKind::MouseEnter);
    Submit(plat::InputEventKind::MouseButtonDown, 2);
    Update();
    EXPECT_EQ(mouse_->buttons, 0x4u);
    uint32_t button = 0;
    ASSERT_TRUE(KZMouse_ReadEvent(mouse_, nullptr, nullptr, nullptr, nullptr, nullptr, &button, 1));  // peek
    EXPECT_EQ(button, 0x4u);
    KZMouse_ClearEvents(mouse_);
    EXPECT_FALSE(KZMouse_ReadEvent(mouse_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0));
}

TEST_F(Mouse, FocusLossReportsInputLost) {
    Focus(false);
    Update();
    EXPECT_EQ(mouse_->input_lost, 1);
    Focus(true);
    Update();
    EXPECT_EQ(mouse_->input_lost, 0);
    EXPECT_EQ(mouse_->present, 1);
}

int g_hidden = -1;

TEST_F(Mouse, TheCursorHidesAfterTheIdleTimeAndShowsOnTheNextChange) {
    KZMouse_SetCursorHiddenHandler([](int hidden) { g_hidden = hidden; });
    KZMouse_SetCursorIdleTime(3.0f);
    Submit(plat::InputEventKind::MouseMotion, 0, 1, 0, 10, 10);
    Update();
    Update(2.9);
    EXPECT_NE(g_hidden, 1);
    Update(0.2);
    EXPECT_EQ(g_hidden, 1);
    Submit(plat::InputEventKind::MouseMotion, 0, 1, 0, 11, 10);
    Update();
    EXPECT_EQ(g_hidden, 0);
    KZMouse_SetCursorIdleTime(0.0f);
    g_hidden = -1;
    Update(10.0);
    EXPECT_EQ(g_hidden, -1);  // 0: never hidden by the mouse
    KZMouse_SetCursorHiddenHandler(nullptr);
}

TEST_F(Mouse, AFullQueueDropsNewEvents) {
    for (int i = 0; i < KZMOUSE_QUEUE_SIZE + 8; ++i) Submit(plat::InputEventKind::MouseWheel, 0, 0, 120);
    Update();
    int count = 0;
    while (KZMouse_ReadEvent(mouse_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0)) ++count;
    EXPECT_EQ(count, KZMOUSE_QUEUE_SIZE);
    EXPECT_EQ(mouse_->wheel_total, 120 * (KZMOUSE_QUEUE_SIZE + 8));
}

}  // namespace
