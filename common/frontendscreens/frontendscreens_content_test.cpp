// The quick-game screens as the build packs them: the landing's script opens
// team select, whose scripts run the screen's natives.
#include <gtest/gtest.h>

#include "common/frontend/gamestartmark.h"
#include "common/frontendscreens/teamselectscreen.h"
#include "common/gameloader/loadinganimationmanager.h"
#include "common/lockstep/lockstep.h"
#include "common/menus/menuscreen_testing.h"
#include "common/settings/gamesetuptoggle.h"
#include "basketball/gametypes/gametype_base.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/team.h"

namespace {

class QuickGameScreens : public menuscreen_testing::MENU_SCREEN {
protected:
    QuickGameScreens() {
        current_.device.files["frontendscreens.iff"] = menuscreen_testing::BuiltFile("frontendscreens.iff");
        current_.device.files["frontendscreens_scripts.iff"] = menuscreen_testing::BuiltFile("frontendscreens_scripts.iff");
        screens_loaded_ = Load(&screens_, "FRONTENDSCREENS", u"frontendscreens.iff") &&
                          Load(&screen_scripts_, "FRONTENDSCREENS_SCRIPTS", u"frontendscreens_scripts.iff");
        KZUI_AddLayoutContext(&screens_);
        KZUI_AddLayoutContext(&screen_scripts_);
        Roster_Bind(RosterGen_BuildLeague(&builder_, 9));
        GameMode_InitSetup();
        GameMode_ResetUserSlots();
        Lockstep_BindSlot(0, true, 0);
        Lockstep_SetSlotFrame(0, 0, true, 0);
        stack_->active_controller = 0;
    }
    ~QuickGameScreens() override {
        TeamSelect_Deinit();
        Menu_ClearDeferredCalls(Menu_GetInterface());
        stack_->ClearStackSwitchTo(&root_);
        GameType_DestroyCurrent();
        LoadingAnimationManager_Reset();
        Lockstep_ResetSlots();
        GameMode_ResetUserSlots();
        GameMode_InitSetup();
        Roster_Bind(nullptr);
        KZUI_ResetUIResources();
        screens_.Unload();
        screen_scripts_.Unload();
    }
    string_crc TopName() const {
        const MENUKIT_MENU* top = stack_->GetTopMenu();
        return top ? top->name : 0;
    }
    // The fixture's pass lets go of every pad; controller 0 stays connected.
    static void KeepControllerConnected() { Lockstep_SetSlotFrame(0, 0, true, 0); }
    void Send(int32_t menu_event) {
        KeepControllerConnected();
        stack_->SendMenuEvent(menu_event);
        Pass();
    }
    void Frame() {
        KeepControllerConnected();
        Pass();
    }

    RosterImageBuilder builder_;
    KZSTATICCONTEXT screens_, screen_scripts_;
    bool screens_loaded_ = false;
};

TEST_F(QuickGameScreens, TheLandingOpensTeamSelectWhoseReadyStartsTheGameAndComesBack) {
    ASSERT_TRUE(loaded_);
    ASSERT_TRUE(screens_loaded_);
    ASSERT_TRUE(Menu_PushMenuByName(Menu_GetInterface(), TEAMSELECT_LANDING_MENU));
    Pass();
    EXPECT_EQ(TopName(), TEAMSELECT_LANDING_MENU);
    Send(12);  // accept
    ASSERT_EQ(TopName(), menuscreen_testing::Crc("TeamSelect")) << "the landing's script pushes team select";
    const TEAMSELECT_SCREEN_STATE* state = TeamSelect_GetScreenState();
    EXPECT_EQ(state->registered, 1) << "the screen's init ran the quick-game set-up";
    ASSERT_NE(state->homeTeam, nullptr);
    EXPECT_EQ(Team_GetTeamId(state->homeTeam), 25);
    EXPECT_EQ(Team_GetTeamId(state->awayTeam), 10);
    const int32_t marks = FrontEnd_GetGameStartMarks();
    Send(12);  // the one controller, at home, is ready
    EXPECT_EQ(state->started, 1);
    Frame();
    EXPECT_EQ(FrontEnd_GetGameStartMarks(), marks + 1) << "the exit step ran";
    EXPECT_EQ(TopName(), TEAMSELECT_LANDING_MENU) << "no game menu here: the landing is on top again";
    Send(10);  // back
    EXPECT_NE(TopName(), TEAMSELECT_LANDING_MENU) << "back leaves the landing";
}

TEST_F(QuickGameScreens, BackOnTeamSelectReturnsToTheLanding) {
    ASSERT_TRUE(screens_loaded_);
    ASSERT_TRUE(Menu_PushMenuByName(Menu_GetInterface(), TEAMSELECT_LANDING_MENU));
    Pass();
    Send(12);
    ASSERT_EQ(TopName(), menuscreen_testing::Crc("TeamSelect"));
    Send(10);
    Frame();
    EXPECT_EQ(TopName(), TEAMSELECT_LANDING_MENU);
    EXPECT_EQ(TeamSelect_GetScreenState()->registered, 0) << "leaving the screen ran its deinit";
}

}  // namespace
