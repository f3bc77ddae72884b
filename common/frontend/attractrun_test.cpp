#include <gtest/gtest.h>

#include <vector>

#include "common/frontend/attractdemo.h"
#include "common/frontend/attractrun.h"
#include "common/input/keyboardmouse.h"
#include "common/lockstep/lockstep.h"

namespace {

struct DemoPrompt {
    uint32_t text;
    float x, y;
};
std::vector<DemoPrompt> g_demo_prompts;

class AttractRun : public ::testing::Test {
protected:
    AttractRun() { ResetAll(); }
    ~AttractRun() override {
        ResetAll();
        Demo_SetPromptPrinter(nullptr);
    }
    static void ResetAll() {
        Demo_Reset();
        AttractDemo_InitState();
        Lockstep_ResetSlots();
        KeyboardMouse_SetInput(false, false);
        g_demo_prompts.clear();
    }
};

TEST_F(AttractRun, NothingHappensOutsideTheAttractMode) {
    Lockstep_SetSlotFrame(3, 0, true, 0x10);
    EXPECT_FALSE(Demo_Update(nullptr, 0.5f));
    EXPECT_FLOAT_EQ(Demo_GetBlinkTimer(), 0.0f);
    EXPECT_EQ(Lockstep_GetSlotPressedButtons(3, 0), 0x10u);
}

TEST_F(AttractRun, AButtonOnSlotThreeEndsTheDemoAndIsConsumed) {
    Demo_Enter();
    ASSERT_TRUE(Main_IsInDemo());
    EXPECT_FALSE(Demo_Update(nullptr, 0.1f));
    Lockstep_SetSlotFrame(3, 0, true, 0xC0000010u);  // bits 30-31 are not buttons
    EXPECT_TRUE(Demo_Update(nullptr, 0.1f));
    EXPECT_EQ(Lockstep_GetSlotPressedButtons(3, 0), 0xC0000000u);
}

TEST_F(AttractRun, KeyboardOrMouseInputEndsTheDemo) {
    Demo_Enter();
    KeyboardMouse_SetInput(true, true);
    EXPECT_TRUE(Demo_Update(nullptr, 0.1f));
}

TEST_F(AttractRun, RequestingExitClearsThePendingKeyboardInput) {
    KeyboardMouse_SetInput(true, true);
    Demo_RequestExit();
    EXPECT_TRUE(Demo_IsExitRequested());
    EXPECT_FALSE(KeyboardMouse_HasInput());
}

TEST_F(AttractRun, IdleTimerResetKeepsTheDemoAndRestoresNinetySeconds) {
    Demo_Enter();
    AttractDemo_InitState();
    Demo_Enter();
    Demo_ResetIdleTimer();
    EXPECT_FLOAT_EQ(AttractDemo_GetCountdown(), 90.0f);
    EXPECT_TRUE(Main_IsInDemo());
}

TEST_F(AttractRun, PromptBlinksInTheFirstSecondOfEveryTwo) {
    Demo_SetPromptPrinter([](uint32_t text, float x, float y) { g_demo_prompts.push_back({text, x, y}); });
    Demo_Enter();
    Demo_DrawPrompt(1280.0f, 690.0f);
    ASSERT_EQ(g_demo_prompts.size(), 1u);
    EXPECT_EQ(g_demo_prompts[0].text, DEMO_PROMPT_TEXT);
    EXPECT_FLOAT_EQ(g_demo_prompts[0].x, 640.0f);
    EXPECT_FLOAT_EQ(g_demo_prompts[0].y, 600.0f);
    Demo_Update(nullptr, 1.5f);
    Demo_DrawPrompt(1280.0f, 690.0f);
    EXPECT_EQ(g_demo_prompts.size(), 1u);
    Demo_Update(nullptr, 1.0f);  // 2.5 s wraps to 0.5 s
    EXPECT_FLOAT_EQ(Demo_GetBlinkTimer(), 0.5f);
    Demo_DrawPrompt(1280.0f, 690.0f);
    EXPECT_EQ(g_demo_prompts.size(), 2u);
}

}  // namespace
