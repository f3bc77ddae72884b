#include "qbl/menus/gamereload.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "common/datastore/savekinds.h"
#include "common/frontendscreens/codemenus.h"
#include "common/main/datareload.h"
#include "common/menus/layoutmenu.h"
#include "kzlibrary/boot/kzboot.h"
#include "qbl/menus/installscreens.h"
#include "qbl/menus/menukitmenuhost_testing.h"
#include "qbl/menus/modeselect.h"
#include "qbl/menus/startup.h"
#include "qbl/menus/uiarena.h"
#include "qbl/storyenvironment/storyscenes.h"

namespace {

using kzui_testing::Crc;
using kzui_testing::Element;

// Every reload fact back to a quiet installed machine.
void GameReloadTestFacts() {
    Main_SetSyncDataChanged(false);
    Main_UpdateDataReload();
    Main_SetSyncDataChanged(false);
    Game_SetFullyInstalled(true);
    InstallScreens_ResetState();
    UIArena_ResetState();
    Menu_ResetBackgrounds();
}

class GameReloadScreen : public menukitmenuhost_testing::HOST_SCREEN {
protected:
    GameReloadScreen() {
        GameReloadTestFacts();
        *Startup_GetState() = STARTUP_STATE{};
        for (MENUKIT_MENU* home : {&home_, &landing_}) Menu_InitMenu(home);
        home_.name = MODESELECT_MENU_NAME;
        landing_.name = InstallScreens_GetLandingMenu();
        Menu_RegisterCodeMenu(home_.name, &home_);
        Menu_RegisterCodeMenu(landing_.name, &landing_);
        screen_ = AddTree(Element("Game_Reload"));
        // The menu the reload layout makes, as the stack sees it.
        Menu_InitMenu(&reload_menu_);
        reload_menu_.name = GAMERELOAD_MENU_NAME;
        Menu_RegisterCodeMenu(reload_menu_.name, &reload_menu_);
    }
    // A tree the UI shows only when a test pushes it.
    KZUIELEMENT* AddTree(KZUIELEMENT_SOURCE source) {
        trees_.push_back(std::make_unique<kzui_testing::TREE>(source));
        return trees_.back()->Root();
    }
    ~GameReloadScreen() override {
        Menu_ClearDeferredCalls(Menu_GetInterface());
        stack_->ClearStackSwitchTo(&root_);
        Menu_ClearCodeMenus();
        GameReloadTestFacts();
        *Startup_GetState() = STARTUP_STATE{};
    }
    int Event(string_crc event) {
        return ui_->SendGameEvent(KZUIVALUE::StringCrc(event), KZUIVALUE{}, KZUIVALUE{}, screen_);
    }
    KZUIELEMENT* screen_ = nullptr;
    MENUKIT_MENU home_;
    MENUKIT_MENU landing_;
    MENUKIT_MENU reload_menu_;
};

TEST_F(GameReloadScreen, AReloadThatCannotBeginGoesHomeThroughAFreshStartUp) {
    struct CASE {
        const char* what;
        bool changed, installed;
        MENUKIT_MENU* home;
    } cases[] = {{"no changed data", false, true, &home_}, {"still installing", true, false, &landing_}};
    for (const CASE& c : cases) {
        Main_SetSyncDataChanged(c.changed);
        Game_SetFullyInstalled(c.installed);
        Startup_GetState()->startupState = 5;
        stack_->Push(&root_);
        ui_->PushRoot(screen_, 0, 1);
        EXPECT_EQ(GameReload_GetElement(), screen_) << c.what;
        EXPECT_EQ(Event(GAMERELOAD_EVENT_BEGIN), 1) << c.what;
        EXPECT_EQ(stack_->GetTopMenu(), &root_) << c.what << ": not under the screen's own event";
        Menu_RunDeferredCalls(Menu_GetInterface(), stack_);
        EXPECT_EQ(stack_->GetTopMenu(), c.home) << c.what;
        EXPECT_EQ(stack_->top, 0) << c.what << ": the home menu is the only menu";
        EXPECT_EQ(Startup_GetState()->startupState, 0) << c.what;
        EXPECT_TRUE(Main_IsDataReloadDone()) << c.what;
        ui_->PopRoot(screen_);
        EXPECT_EQ(GameReload_GetElement(), nullptr);
        stack_->ClearStackSwitchTo(&root_);
    }
}

TEST_F(GameReloadScreen, ARunningReloadIsWaitedForBeforeGoingHome) {
    Main_SetSyncDataChanged(true);
    ui_->PushRoot(screen_, 0, 1);
    Event(GAMERELOAD_EVENT_BEGIN);
    EXPECT_FALSE(Main_IsDataReloadDone());
    EXPECT_FALSE(Menu_HasDeferredCalls(Menu_GetInterface())) << "the reload runs";
    for (int32_t wait = 0; wait < 3; ++wait) EXPECT_EQ(Event(GAMERELOAD_EVENT_WAIT), 1);
    EXPECT_FALSE(Menu_HasDeferredCalls(Menu_GetInterface())) << "still waiting";
    Main_UpdateDataReload();
    EXPECT_FALSE(Main_HasSyncDataChanged()) << "the reload took the change";
    Event(GAMERELOAD_EVENT_WAIT);
    Menu_RunDeferredCalls(Menu_GetInterface(), stack_);
    EXPECT_EQ(stack_->GetTopMenu(), &home_);
}

TEST_F(GameReloadScreen, TheIdleEventIsTakenAndTheArenaEventReleasesAShownArena) {
    KZUIELEMENT_SOURCE arena = Element("Arena");
    arena.base_name = UIARENA_LAYOUT;
    arena.name = UIARENA_LAYOUT;
    KZUIELEMENT* arena_root = AddLayout(arena);
    ui_->PushRoot(screen_, 0, 1);
    EXPECT_EQ(Event(GAMERELOAD_EVENT_IDLE), 1);
    EXPECT_FALSE(Menu_HasDeferredCalls(Menu_GetInterface())) << "the idle event does nothing";
    EXPECT_EQ(Event(GAMERELOAD_EVENT_RELEASE_ARENA), 1) << "no arena: taken, nothing popped";
    const int32_t backgrounds = Menu_GetBackgroundTop();
    UIArena_Show();
    if (!ui_->IsRoot(arena_root)) ui_->PushRoot(arena_root, 0, 1);
    ASSERT_TRUE(UIArena_IsShown());
    ASSERT_EQ(Menu_GetBackgroundTop(), backgrounds + 1);
    Event(GAMERELOAD_EVENT_RELEASE_ARENA);
    EXPECT_EQ(Menu_GetBackgroundTop(), backgrounds) << "the arena's background was popped";
    EXPECT_EQ(Event(KZStringCrcConst("UPDATE")), 0) << "other events are left to other handlers";
    ui_->PopRoot(screen_);
    EXPECT_EQ(Event(GAMERELOAD_EVENT_IDLE), 0) << "the handler leaves with its screen";
}

// --- the start-up's way to the reload screen -----------------------------------------------

class StartupToReload : public GameReloadScreen {
protected:
    StartupToReload() {
        // A settings save written by a newer version than this one.
        bytes_ = {'E', 'B', 'N', 'H', 0, 0, 0, 0, 'B', 'N', 'H', 0x1a, STARTUP_SETTINGS_SAVE_VERSION + 1, 0, 0, 0};
        bytes_.resize(8 + STARTUP_SETTINGS_SAVE_MINIMUM_BYTES + 8, 0);
        GameDataStore_SetSaveKindBytes(DATASTORE_KIND_SETTINGS, bytes_.data(), static_cast<uint32_t>(bytes_.size()));
        GameDataStore_SetParseResult(true);
        Startup_GetState()->startupState = 3;
    }
    ~StartupToReload() override {
        GameDataStore_SetSaveKindBytes(DATASTORE_KIND_SETTINGS, nullptr, 0);
        GameDataStore_SetParseResult(false);
    }
    std::vector<uint8_t> bytes_;
};

TEST_F(StartupToReload, ANewerSaveWithChangedDataSwitchesToTheReloadScreenOnce) {
    Main_SetSyncDataChanged(true);
    Startup_Update(stack_);
    EXPECT_EQ(Startup_GetLastSettingsSaveOutcome(), STARTUP_SETTINGS_SAVE::NEWER_VERSION);
    EXPECT_EQ(Startup_GetState()->startupState, 3) << "the user data waits for the reload";
    EXPECT_EQ(Startup_GetState()->reloadNeeded, 0) << "taken by the switch";
    Menu_RunDeferredCalls(Menu_GetInterface(), stack_);
    EXPECT_EQ(stack_->GetTopMenu(), &reload_menu_) << "switched to the reload screen";
    ui_->PushRoot(screen_, 0, 1);  // the UI shows its layout
    EXPECT_EQ(GameReload_GetElement(), screen_);
    // The reload runs and the start-up begins again; this time step 3 goes on.
    Event(GAMERELOAD_EVENT_BEGIN);
    Main_UpdateDataReload();
    Event(GAMERELOAD_EVENT_WAIT);
    Menu_RunDeferredCalls(Menu_GetInterface(), stack_);
    EXPECT_EQ(stack_->GetTopMenu(), &home_);
    Startup_GetState()->startupState = 3;
    Startup_Update(stack_);
    EXPECT_EQ(Startup_GetState()->startupState, 4);
}

TEST_F(StartupToReload, ANewerSaveWithoutChangedDataGoesOnToTheUserData) {
    Startup_Update(stack_);
    EXPECT_EQ(Startup_GetState()->startupState, 4);
    EXPECT_FALSE(Menu_HasDeferredCalls(Menu_GetInterface()));
}

// --- the exit screen --------------------------------------------------------------------------

class ExitScreen : public menukitmenuhost_testing::HOST_SCREEN {
protected:
    ExitScreen() {
        KZUIELEMENT_SOURCE source = Element("ExitScreen");
        source.base_name = EXIT_MENU_NAME;
        trees_.push_back(std::make_unique<kzui_testing::TREE>(source));
        screen_ = trees_.back()->Root();
        Menu_InitMenu(&exit_menu_);
        exit_menu_.name = EXIT_MENU_NAME;
        Menu_RegisterCodeMenu(exit_menu_.name, &exit_menu_);
        Quit().store(0);
    }
    ~ExitScreen() override {
        stack_->ClearStackSwitchTo(&root_);
        Menu_ClearCodeMenus();
        Quit().store(0);
    }
    MENUKIT_MENU exit_menu_;
    static std::atomic<int32_t>& Quit() { return KZBoot_GetGlobalModuleData()->quit; }
    int Event(string_crc event, string_crc argument) {
        return ui_->SendGameEvent(KZUIVALUE::StringCrc(event), KZUIVALUE::StringCrc(argument), KZUIVALUE{}, screen_);
    }
    KZUIELEMENT* screen_ = nullptr;
};

TEST_F(ExitScreen, TheSwitchToTheExitMenuSetsTheQuitFlagOnItsUpdates) {
    // What the mode select's exit tile does once the user said yes.
    Menu_CloseOverlaysSwitchToByName(Menu_GetInterface(), EXIT_MENU_NAME);
    EXPECT_EQ(stack_->GetTopMenu(), &exit_menu_);
    ui_->PushRoot(screen_, 0, 1);  // the UI shows its layout, claimed by the alias
    EXPECT_EQ(Event(EXIT_GAME_EVENT, KZStringCrcConst("INIT")), 1) << "every argument is taken";
    EXPECT_EQ(Quit().load(), 0) << "only an update quits";
    for (int32_t update = 0; update < 3; ++update) EXPECT_EQ(Event(EXIT_GAME_EVENT, KZStringCrcConst("UPDATE")), 1);
    EXPECT_EQ(Quit().load(), 1);
    EXPECT_EQ(Event(0x12345678u, KZStringCrcConst("UPDATE")), 0) << "other events are not the screen's";
    stack_->ClearStackSwitchTo(&root_);
    if (ui_->IsRoot(screen_)) ui_->PopRoot(screen_);
    Quit().store(0);
    EXPECT_EQ(Event(EXIT_GAME_EVENT, KZStringCrcConst("UPDATE")), 0) << "the handler leaves with its screen";
    EXPECT_EQ(Quit().load(), 0);
}

}  // namespace
