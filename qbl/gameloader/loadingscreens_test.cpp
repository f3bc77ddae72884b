#include "qbl/gameloader/loadingscreens.h"

#include <gtest/gtest.h>

#include "common/gameloader/loadinganimationmanager.h"
#include "common/kzui/kzuielementresource.h"
#include "common/lockstep/lockstep.h"
#include "common/menus/menustack.h"

namespace {

// The league-today screen stepped frame by frame with the characters loaded
// from the start.
class LeagueTodayScreen : public testing::Test {
protected:
    LeagueTodayScreen() {
        LoadingAnimationManager_Reset();
        Lockstep_ResetSlots();
        stack_.frame_time = 0.5f;
        LoadingAnimationManager_SetCharactersLoaded(1);
    }
    ~LeagueTodayScreen() override {
        KZUI_RemoveUIResource(LOADINGSCREEN_QBLTODAY_LAYOUT);
        Lockstep_ResetSlots();
        LoadingAnimationManager_Reset();
    }
    // Runs frames until ok to start, answering the frames it took (-1 never).
    int FramesUntilOkToStart(LOADING_ANIMATION_QBLTODAY* screen, int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            screen->Update(&stack_);
            if (LoadingAnimationManager_IsOkToStart()) return frame;
        }
        return -1;
    }
    MENUKIT_MENU_STACK stack_;
    KZUIELEMENT layout_{};
};

TEST_F(LeagueTodayScreen, WithoutItsLayoutTheGameNeverMayStart) {
    LOADING_ANIMATION_QBLTODAY screen;
    screen.Enter(&stack_);
    LoadingAnimationManager_SetOkToStart(1);
    EXPECT_EQ(FramesUntilOkToStart(&screen, 40), -1);
}

TEST_F(LeagueTodayScreen, WithoutALocalPlayerTheFirstPanelSwitchAfterEightSecondsStartsTheGame) {
    ASSERT_TRUE(KZUI_AddUIResource(LOADINGSCREEN_QBLTODAY_LAYOUT, &layout_));
    LOADING_ANIMATION_QBLTODAY screen;
    screen.Enter(&stack_);
    // The first frame finds the layout; 8 s of panel time then pass in 16
    // frames of 0.5 s, and only the 17th exceeds them.
    EXPECT_EQ(FramesUntilOkToStart(&screen, 40), 18);
    EXPECT_EQ(LoadingAnimationManager_GetWaitText(), LOADINGANIMATION_WAIT_TEXT_CHARACTERS_READY);
}

TEST_F(LeagueTodayScreen, ALocalPlayerStartsTheGameWithTheStartButton) {
    ASSERT_TRUE(KZUI_AddUIResource(LOADINGSCREEN_QBLTODAY_LAYOUT, &layout_));
    LOADING_ANIMATION_QBLTODAY screen;
    screen.Enter(&stack_);
    screen.SetLocalPlayers(1);
    Lockstep_BindSlot(3, true, 0);
    Lockstep_SetSlotFrame(3, 0, true, 0x1);
    EXPECT_EQ(FramesUntilOkToStart(&screen, 3), -1) << "another button does nothing";
    Lockstep_SetSlotFrame(3, 0, true, LOADINGSCREEN_START_BUTTON);
    EXPECT_EQ(FramesUntilOkToStart(&screen, 1), 1);
}

TEST(LeagueTodayStats, ANewUserWithoutAttemptsReadsZero) {
    EXPECT_EQ(LoadingScreenStats_Ratio(0.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(LoadingScreenStats_Ratio(3.0f, 4.0f), 0.75f);
}

TEST(LoadingScreens, EachSimpleKindHasItsScreenAndUnbuiltKindsNone) {
    for (int32_t kind : {1, 2, 5, 10, 11, 12}) {
        LOADING_ANIMATION* screen = LoadingScreens_Create(kind);
        EXPECT_NE(screen, nullptr) << kind;
        delete screen;
    }
    EXPECT_EQ(LoadingScreens_Create(3), nullptr);
}

}  // namespace
