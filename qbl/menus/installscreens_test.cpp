#include "qbl/menus/installscreens.h"

#include <gtest/gtest.h>

#include "common/menus/menukitmenu.h"
#include "qbl/menus/menukitmenuhost_testing.h"
#include "qbl/storyenvironment/storyscenes.h"

namespace {

using kzui_testing::Crc;
using kzui_testing::Element;

class InstallLanding : public menukitmenuhost_testing::HOST_SCREEN {
protected:
    InstallLanding() {
        InstallScreens_ResetState();
        Game_SetFullyInstalled(false);
        landing_ = AddLayout(Element("GameInstall_Landing"));
        ui_->PushRoot(landing_, 0, 1);
    }
    ~InstallLanding() override {
        Menu_ClearDeferredCalls(Menu_GetInterface());
        Game_SetFullyInstalled(true);
        InstallScreens_ResetState();
    }
    void Frame(float seconds) { InstallLanding_Frame(stack_, seconds); }
    KZUIELEMENT* landing_ = nullptr;
};

TEST_F(InstallLanding, ThePromptIsShownOneSecondAndHiddenThreeQuarters) {
    INSTALL_SCREENS_STATE* state = InstallScreens_GetState();
    EXPECT_TRUE(InstallLanding_IsActive());
    EXPECT_EQ(state->installPromptShown, 1);
    Frame(0.5f);
    EXPECT_EQ(state->installPromptShown, 1);
    Frame(0.5f);
    EXPECT_EQ(state->installPromptShown, 0);
    Frame(0.5f);
    EXPECT_EQ(state->installPromptShown, 0);
    Frame(0.25f);
    EXPECT_EQ(state->installPromptShown, 1);
    EXPECT_FALSE(Menu_HasDeferredCalls(Menu_GetInterface()));
}

TEST_F(InstallLanding, StartQueuesTheGameOnTheThirdFrameEvenWhenTheInstallFinishesMeanwhile) {
    stack_->active_controller = 3;
    ui_->SendGameEvent(KZUIVALUE::StringCrc(INSTALL_EVENT_START), KZUIVALUE{}, KZUIVALUE{}, landing_);
    EXPECT_EQ(InstallScreens_GetState()->startController, 3);
    Frame(0.016f);
    Game_SetFullyInstalled(true);
    Frame(0.016f);
    EXPECT_FALSE(Menu_HasDeferredCalls(Menu_GetInterface()));
    Frame(0.016f);
    EXPECT_TRUE(Menu_HasDeferredCalls(Menu_GetInterface()));
    EXPECT_EQ(InstallScreens_GetState()->overlayHidden, 1);
}

TEST_F(InstallLanding, AFinishedInstallReturnsToTheStartAndTheHomeMenuFollows) {
    Frame(0.016f);
    EXPECT_FALSE(Menu_HasDeferredCalls(Menu_GetInterface()));
    Game_SetFullyInstalled(true);
    Frame(0.016f);
    EXPECT_TRUE(Menu_HasDeferredCalls(Menu_GetInterface()));
    ui_->PopRoot(landing_);
    EXPECT_FALSE(InstallLanding_IsActive());
}

}  // namespace
