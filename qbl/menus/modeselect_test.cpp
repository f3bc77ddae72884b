#include "qbl/menus/modeselect.h"

#include <gtest/gtest.h>

#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "common/frontendscreens/codemenus.h"
#include "common/frontendscreens/gamemodesavemgrlist.h"
#include "common/frontendscreens/saveslots.h"
#include "common/gameloader/loadinganimationmanager.h"
#include "common/main/datareload.h"
#include "common/online/online.h"
#include "common/online/onlineactions.h"
#include "common/userdata/userprofile.h"
#include "kzlibrary/kzonline/kzusers.h"
#include "qbl/game/game.h"
#include "qbl/game/gamemodulestate.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/menus/exhibitionstart.h"
#include "qbl/menus/gamereload.h"
#include "qbl/menus/menukitmenuhost_testing.h"
#include "qbl/menus/startup.h"
#include "qbl/menus/titlescreen.h"
#include "qbl/menus/uiarena.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/rosterrecords.h"
#include "qbl/storyenvironment/storyscenes.h"

namespace {

using kzui_testing::Command;
using kzui_testing::Crc;
using kzui_testing::Element;
using kzui_testing::On;

KZUIELEMENT_SOURCE ModeTile(const char* name, string_crc tile) {
    KZUIELEMENT_SOURCE source = Element(name);
    source.type = MODESELECT_TILE_BUTTON_TYPE;
    On(&source, "START_STATE", "Init", {Command(1, {KZUIArg_Crc(MODESELECT_TILE_KEY), KZUIArg_Crc(tile)})});
    return source;
}

KZUIELEMENT_SOURCE ModeGroup(int32_t availability, std::vector<KZUIELEMENT_SOURCE> tiles) {
    KZUIELEMENT_SOURCE group = Element("ModeGroup", "Group", std::move(tiles));
    group.name = MODESELECT_GROUPS[availability];
    return group;
}

void SetOnline(bool online) {
    KZUsers_Reset();
    if (online) KZUsers_SetLocalIdentity("tester");
    UserProfile_SetPrimaryIndex(online ? 0 : -1);
    UserAccount_SetState(online ? 2 : 0);
    Online_SetConnectionFacts(online, false);
}

class ModeSelectScreen : public menukitmenuhost_testing::HOST_SCREEN {
protected:
    ModeSelectScreen() {
        ModeSelect_ResetState();
        UIArena_ResetState();
        SetOnline(false);
        Game_SetFullyInstalled(true);
        *Startup_GetState() = STARTUP_STATE{};
        Startup_GetState()->startupState = STARTUP_STATE_DONE;
        screen_ = AddLayout(Element("ModeSelect", "Group",
                                    {ModeGroup(0, {ModeTile("OnlineQuick", Crc("QUICKGAME"))}),
                                     ModeGroup(1, {ModeTile("Quick", Crc("QUICKGAME")),
                                                   ModeTile("Exhibition", MODESELECT_TILE_EXHIBITION),
                                                   ModeTile("Leave", Crc("EXIT"))})}));
        Menu_InitMenu(&startup_);
        startup_.name = STARTUP_MENU_NAME;
        Menu_RegisterCodeMenu(startup_.name, &startup_);
    }
    ~ModeSelectScreen() override {
        Menu_ClearDeferredCalls(Menu_GetInterface());
        stack_->ClearStackSwitchTo(&root_);
        Menu_ClearCodeMenus();
        ModeSelect_ResetState();
        SetOnline(false);
        *Startup_GetState() = STARTUP_STATE{};
        GameModeSaveMgr_SetMode(0);
    }
    void Show() { ui_->PushRoot(screen_, 0, 1); }
    int Press(const char* tile, const char* how = "PRIMARY") {
        return ui_->SendGameEvent(KZUIVALUE::StringCrc(MODESELECT_EVENT_TILE_PRESSED), KZUIVALUE::StringCrc(Crc(how)),
                                  KZUIVALUE::Int(0), screen_->FindChild(Crc(tile)));
    }
    void Command(const char* command) {
        ui_->SendGameEvent(KZUIVALUE::StringCrc(MODESELECT_EVENT_COMMAND), KZUIVALUE::StringCrc(Crc(command)),
                           KZUIVALUE::Int(0), screen_);
    }
    int32_t Visible(const char* tile) { return screen_->FindChild(Crc(tile))->values->GetIntOr(Crc("Visible"), -1); }
    KZUIELEMENT* screen_ = nullptr;
    MENUKIT_MENU startup_;
};

TEST_F(ModeSelectScreen, AvailabilityFollowsTheInstallAndTheOnlineUser) {
    struct CASE {
        bool installed, online;
        int32_t availability;
    } cases[] = {{true, true, 0}, {true, false, 1}, {false, true, 2}, {false, false, 3}};
    for (const CASE& c : cases) {
        Game_SetFullyInstalled(c.installed);
        SetOnline(c.online);
        EXPECT_EQ(ModeSelect_GetAvailability(), c.availability) << c.installed << c.online;
    }
    Game_SetFullyInstalled(true);
    SetOnline(false);
    Show();
    EXPECT_EQ(Visible("Quick"), 1) << "the offline group shows";
    EXPECT_EQ(Visible("OnlineQuick"), 0);
}

TEST_F(ModeSelectScreen, OnePressGivesOneActionUntilTheScreenIsEnteredAgain) {
    MENUKIT_MENU landing;
    Menu_InitMenu(&landing);
    landing.name = 0x6932b8cfu;
    Menu_RegisterCodeMenu(landing.name, &landing);
    Show();
    EXPECT_EQ(Press("Quick"), 1);
    EXPECT_EQ(Press("Quick"), 1);
    Menu_RunDeferredCalls(Menu_GetInterface(), stack_);
    EXPECT_EQ(stack_->GetTopMenu(), &landing);
    EXPECT_EQ(stack_->top, 1) << "the second press was ignored";
    EXPECT_EQ(FrontEnd_GetModeCategory(), 1);
    stack_->Pop();
    ui_->PopRoot(screen_);
    Show();
    EXPECT_EQ(ModeSelect_GetState()->modeSelectLocked, 0);
    EXPECT_EQ(ModeSelect_GetState()->selectedTile, Crc("QUICKGAME")) << "the last choice is kept for the focus";
}

TEST_F(ModeSelectScreen, ChangedSyncDataSendsAnInstalledGameToTheReloadScreenFirst) {
    MENUKIT_MENU reload;
    Menu_InitMenu(&reload);
    reload.name = GAMERELOAD_MENU_NAME;
    Menu_RegisterCodeMenu(reload.name, &reload);
    Show();
    const auto shown = [this] {
        ui_->SendGameEvent(KZUIVALUE::StringCrc(MODESELECT_EVENT_COMMAND), KZUIVALUE::StringCrc(0x705598e1u),
                           KZUIVALUE::Int(0), screen_);
    };
    struct CASE {
        bool changed, installed, reload;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const CASE& c : cases) {
        Main_SetSyncDataChanged(c.changed);
        Game_SetFullyInstalled(c.installed);
        ModeSelect_GetState()->modeSelectShown = 0;
        shown();
        EXPECT_EQ(ModeSelect_GetState()->modeSelectShown, c.reload ? 0 : 1) << c.changed << c.installed;
        EXPECT_EQ(Menu_HasDeferredCalls(Menu_GetInterface()), c.reload) << c.changed << c.installed;
        Menu_RunDeferredCalls(Menu_GetInterface(), stack_);
        EXPECT_EQ(stack_->GetTopMenu() == &reload, c.reload) << c.changed << c.installed;
        stack_->ClearStackSwitchTo(&root_);
    }
    Main_SetSyncDataChanged(false);
    Game_SetFullyInstalled(true);
}

TEST_F(ModeSelectScreen, InitBeforeTheStartUpFinishedGoesBackToIt) {
    Startup_GetState()->startupState = 3;
    Show();
    Command("INIT");
    Menu_RunDeferredCalls(Menu_GetInterface(), stack_);
    EXPECT_EQ(stack_->GetTopMenu(), &startup_);
}

TEST_F(ModeSelectScreen, AUserComingOnlineRestartsTheStartUp) {
    Show();
    EXPECT_EQ(ModeSelect_GetState()->availability, 1);
    Command("UPDATE");
    EXPECT_FALSE(Menu_HasDeferredCalls(Menu_GetInterface()));
    SetOnline(true);
    Command("UPDATE");
    EXPECT_EQ(ModeSelect_GetState()->availability, 0);
    Menu_RunDeferredCalls(Menu_GetInterface(), stack_);
    EXPECT_EQ(stack_->GetTopMenu(), &startup_);
    EXPECT_EQ(Startup_GetState()->relaunch, 1);
    EXPECT_EQ(Startup_GetState()->startupState, 0);
}

TEST_F(ModeSelectScreen, WithAnExhibitionTeamMissingNothingHappensAndTheScreenStaysLocked) {
    Roster_Bind(nullptr);
    Show();
    Press("Exhibition");
    Menu_RunDeferredCalls(Menu_GetInterface(), stack_);
    EXPECT_EQ(stack_->GetTopMenu(), &root_);
    EXPECT_EQ(ModeSelect_GetState()->modeSelectLocked, 1);
    Press("Exhibition");
    EXPECT_FALSE(Menu_HasDeferredCalls(Menu_GetInterface()));
}

TEST_F(ModeSelectScreen, TheExhibitionTileQueuesTheGameStart) {
    Show();
    Press("Exhibition");
    EXPECT_TRUE(Menu_HasDeferredCalls(Menu_GetInterface()));
    EXPECT_EQ(ModeSelect_GetState()->selectedTile, MODESELECT_TILE_EXHIBITION);
    EXPECT_EQ(FrontEnd_GetModeCategory(), 1);
}

// The exhibition start itself, as the game runner's tests play games: the
// league of seed 7 gives teams 25 and 10.
class ExhibitionStart : public testing::Test {
protected:
    ExhibitionStart() {
        Roster_Bind(RosterGen_BuildLeague(&builder_, 7));
        GameMode_InitSetup();
        GameMode_ApplyStartupDefaults();
        GameType_ResetFacts();
        Game_ResetModuleState();
        LoadingAnimationManager_Reset();
        LoadingAnimationManager_InitModule(1);  // as the boot does
    }
    ~ExhibitionStart() override {
        LoadingAnimationManager_Reset();
        Game_ResetModuleState();
        GameMode_InitSetup();
        Roster_Bind(nullptr);
    }
    RosterImageBuilder builder_;
    MENUKIT_MENU_STACK stack_;
};

// The push of the game menu then loads the game behind the loading screen,
// which waits for a press; the set-up before it is checked here.
TEST_F(ExhibitionStart, SetsUpTeamsSidesAndGameType) {
    for (GAMEMODE_USER_SLOT& slot : GameMode_GetSetup()->Slots) slot.Side = GAMEMODE_SIDE_AWAY;
    ASSERT_TRUE(Exhibition_Prepare(2, MODESELECT_EXHIBITION_CONTEXT));
    ASSERT_NE(GameMode_GetHomeTeam(), nullptr);
    EXPECT_EQ(GameMode_GetHomeTeam()->TeamId, 25u);
    EXPECT_EQ(GameMode_GetAwayTeam()->TeamId, 10u);
    EXPECT_EQ(GameMode_GetArena(), GameMode_GetHomeTeam()->Arena);
    for (int32_t slot = 0; slot < GAMEMODE_USER_SLOTS; ++slot)
        EXPECT_EQ(GameMode_GetSetup()->Slots[slot].Side, slot == 2 ? GAMEMODE_SIDE_HOME : GAMEMODE_SIDE_NONE) << slot;
    EXPECT_EQ(LoadingAnimationManager_GetCurrentContext(), MODESELECT_EXHIBITION_CONTEXT);
    EXPECT_EQ(GameMode_GetSetupMode(), 1);
    EXPECT_NE(GameType_GetCurrent(), nullptr);
}

TEST_F(ExhibitionStart, AMissingTeamStartsNothing) {
    Roster_Bind(nullptr);
    EXPECT_FALSE(Exhibition_Start(&stack_, 0, MODESELECT_EXHIBITION_CONTEXT));
    EXPECT_EQ(stack_.GetTopMenu(), nullptr);
}

// --- the title screen -------------------------------------------------------------------------

class TitleScreen : public menukitmenuhost_testing::HOST_SCREEN {
protected:
    TitleScreen() {
        SetOnline(false);
        GameModeSaveMgr_ResetTables();
        *Startup_GetState() = STARTUP_STATE{};
        Startup_GetState()->startupState = STARTUP_STATE_DONE;
        KZUIELEMENT_SOURCE source = Element("Title");
        source.name = TITLESCREEN_ELEMENT;
        screen_ = AddLayout(source);
        ui_->PushRoot(screen_, 0, 1);
    }
    ~TitleScreen() override {
        Menu_ClearDeferredCalls(Menu_GetInterface());
        stack_->ClearStackSwitchTo(&root_);
        Menu_ClearCodeMenus();
        GameModeSaveMgr_ResetTables();
        GameModeSaveMgr_SetMode(0);
        SetOnline(false);
        *Startup_GetState() = STARTUP_STATE{};
    }
    int Event(string_crc event, int32_t argument = 0) {
        return ui_->SendGameEvent(KZUIVALUE::StringCrc(event), KZUIVALUE::Int(argument), KZUIVALUE::Int(0), screen_);
    }
    std::vector<string_crc> Names() const {
        std::vector<string_crc> names;
        const TITLESCREEN_MENU* title = TitleScreen_Get();
        for (int32_t i = 0; i < title->optionCount; ++i) names.push_back(title->options[i].name);
        return names;
    }
    KZUIELEMENT* screen_ = nullptr;
};

TEST_F(TitleScreen, TheEntriesFollowTheOnlineStateAndTheOfflineCareerSave) {
    Event(TITLESCREEN_EVENT_SHOWN);
    EXPECT_EQ(Names(), (std::vector<string_crc>{TITLESCREEN_OFFLINE_PLAY, TITLESCREEN_CAREER, TITLESCREEN_FRANCHISE,
                                                TITLESCREEN_LEAGUE, TITLESCREEN_MENU_B}));
    EXPECT_EQ(TitleScreen_Get()->options[1].saveModeKind, 2u) << "the career offline";
    SetOnline(true);
    Event(TITLESCREEN_EVENT_SHOWN);
    EXPECT_EQ(Names(), (std::vector<string_crc>{TITLESCREEN_PLAY, TITLESCREEN_CAREER, TITLESCREEN_FRANCHISE,
                                                TITLESCREEN_LEAGUE, TITLESCREEN_MENU_A, TITLESCREEN_MENU_B}));
    GameModeSaveMgr_MarkSlot(2, 5, 1);
    Event(TITLESCREEN_EVENT_SHOWN);
    ASSERT_EQ(Names().size(), 7u);
    EXPECT_EQ(TitleScreen_Get()->options[6].saveModeKind, 2u);
}

TEST_F(TitleScreen, InputIsReadyAfterSixteenUpdates) {
    Event(TITLESCREEN_EVENT_SHOWN);
    KZUIVALUE value;
    KZUIDATABASE* database = KZ_Cast<KZUIDATABASE>(TitleScreen_Get()->handlers->IsKindOf(KZUIDATABASE::ClassId));
    ASSERT_NE(database, nullptr);
    for (int32_t update = 0; update < 16; ++update) {
        ASSERT_EQ(database->GetValue(TITLESCREEN_INPUT_READY_KEY, &value), 1);
        EXPECT_FLOAT_EQ(value.GetFloat(), 0.0f) << update;
        Event(TITLESCREEN_EVENT_FRAME);
    }
    database->GetValue(TITLESCREEN_INPUT_READY_KEY, &value);
    EXPECT_FLOAT_EQ(value.GetFloat(), 1.0f);
    ASSERT_EQ(database->GetValue(KZStringCrcConst("NUM_ITEMS"), &value), 1);
    EXPECT_EQ(value.GetInt(), 5);
}

TEST_F(TitleScreen, TheAlternatePressOnPlayOnlySetsTheSaveManagerMode) {
    SetOnline(true);
    Event(TITLESCREEN_EVENT_SHOWN);
    GameModeSaveMgr_SetMode(3);
    Event(TITLESCREEN_EVENT_CHOOSE_ALTERNATE, 0);
    Menu_RunDeferredCalls(Menu_GetInterface(), stack_);
    EXPECT_EQ(GameModeSaveMgr_GetMode(), 0);
    EXPECT_EQ(stack_->GetTopMenu(), &root_);
}

TEST_F(TitleScreen, ChoosingOfflinePlayPushesTheQuickGameLandingFromTheDeferredQueue) {
    MENUKIT_MENU landing;
    Menu_InitMenu(&landing);
    landing.name = 0x6932b8cfu;
    Menu_RegisterCodeMenu(landing.name, &landing);
    Event(TITLESCREEN_EVENT_SHOWN);
    Event(TITLESCREEN_EVENT_CHOOSE, 0);
    EXPECT_EQ(stack_->GetTopMenu(), &root_);
    Menu_RunDeferredCalls(Menu_GetInterface(), stack_);
    EXPECT_EQ(stack_->GetTopMenu(), &landing);
    stack_->ClearStackSwitchTo(&root_);
}

}  // namespace
