#include "qbl/menus/startup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "common/datastore/savekinds.h"
#include "common/frontendscreens/codemenus.h"
#include "common/menus/menuscreen_testing.h"
#include "common/online/online.h"
#include "common/online/onlineactions.h"
#include "common/userdata/userprofile.h"
#include "kzlibrary/kzonline/kzusers.h"
#include "qbl/menus/installscreens.h"
#include "qbl/menus/menukitmenuhost_testing.h"
#include "qbl/menus/pushstart.h"
#include "qbl/menus/uiarena.h"
#include "qbl/storyenvironment/storyscenes.h"

namespace {

using kzui_testing::Crc;
using kzui_testing::Element;

// The facts the start-up reads, back to a fresh offline machine.
void StartupTestFacts() {
    *Startup_GetState() = STARTUP_STATE{};
    InstallScreens_ResetState();
    UIArena_ResetState();
    Menu_ResetBackgrounds();
    KZUsers_Reset();
    UserAccount_SetState(0);
    UserProfile_SetPrimaryIndex(-1);
    Online_SetConnectionFacts(false, false);
    Game_SetFullyInstalled(true);
    GameDataStore_SetSaveKindBytes(DATASTORE_KIND_SETTINGS, nullptr, 0);
}

class StartupSequence : public menukitmenuhost_testing::HOST_SCREEN {
protected:
    StartupSequence() {
        StartupTestFacts();
        KZUIELEMENT_SOURCE source = Element("StartupScreen", "Group", {Element("StartupTicker", "Group")});
        source.base_name = STARTUP_MENU_NAME;
        screen_ = AddLayout(source);
    }
    ~StartupSequence() override {
        StartupTestFacts();
        Menu_ClearCodeMenus();
    }
    // The screen's script: the update event from its first child.
    int SendUpdate(const char* from = "StartupTicker") {
        KZUIELEMENT* source = screen_->FindChild(Crc(from));
        return ui_->SendGameEvent(KZUIVALUE::StringCrc(STARTUP_GAME_EVENT), KZUIVALUE::StringCrc(Crc("UPDATE")),
                                  KZUIVALUE::Int(0), source ? source : screen_);
    }
    int32_t State() const { return Startup_GetState()->startupState; }
    KZUIELEMENT* screen_ = nullptr;
};

TEST_F(StartupSequence, EachUpdateEventOfTheScreenRunsOneStep) {
    ui_->PushRoot(screen_, 0, 1);
    EXPECT_TRUE(Startup_IsShown());
    EXPECT_EQ(Startup_GetState()->startupInits, 1);
    for (int32_t expected = 1; expected <= STARTUP_STATE_DONE; ++expected) {
        EXPECT_EQ(SendUpdate(), 1);
        EXPECT_EQ(State(), expected) << "one step per event";
    }
    EXPECT_TRUE(Startup_IsFinished());
    EXPECT_EQ(Startup_GetLastSettingsSaveOutcome(), STARTUP_SETTINGS_SAVE::MISSING);
    EXPECT_EQ(Startup_GetState()->settingsApplied, 1) << "the defaults were applied";
    ui_->PopRoot(screen_);
    EXPECT_FALSE(Startup_IsShown());
    EXPECT_EQ(SendUpdate(), 0) << "the handler leaves with its screen";
}

TEST_F(StartupSequence, UpdatesFromOtherElementsAreTakenButRunNothing) {
    ui_->PushRoot(screen_, 0, 1);
    kzui_testing::TREE other(Element("StartupStranger"));
    EXPECT_EQ(ui_->SendGameEvent(KZUIVALUE::StringCrc(STARTUP_GAME_EVENT), KZUIVALUE::StringCrc(Crc("UPDATE")),
                                 KZUIVALUE::Int(0), other.Root()),
              1);
    EXPECT_EQ(State(), 0);
    ui_->PopRoot(screen_);
}

TEST_F(StartupSequence, ACallWhileAStepRunsReturnsAtOnce) {
    Startup_GetState()->stepping = 1;
    Startup_Update(stack_);
    EXPECT_EQ(State(), 0);
    Startup_GetState()->stepping = 0;
    Startup_Update(stack_);
    EXPECT_EQ(State(), 1);
}

TEST_F(StartupSequence, AGameStillInstallingSkipsToTheEndAndItsHomeIsTheInstallLanding) {
    EXPECT_EQ(FrontEnd_GetHomeMenuId(), Crc("ModeSelect"));
    Game_SetFullyInstalled(false);
    Startup_Update(stack_);
    EXPECT_EQ(State(), STARTUP_STATE_DONE);
    EXPECT_EQ(FrontEnd_GetHomeMenuId(), Crc("GameInstall_Landing"));
}

TEST_F(StartupSequence, OfflineTheAccountStepEndsWithoutTheAccountMenu) {
    MENUKIT_MENU account;
    Menu_InitMenu(&account);
    account.name = STARTUP_ACCOUNT_MENU;
    ASSERT_TRUE(Menu_RegisterCodeMenu(account.name, &account));
    UserProfile_SetPrimaryIndex(0);
    Online_SetConnectionFacts(false, true);  // the connection is interrupted
    Startup_GetState()->startupState = 7;
    Startup_Update(stack_);
    EXPECT_EQ(State(), STARTUP_STATE_DONE);
    EXPECT_FALSE(stack_->Contains(&account));
    EXPECT_EQ(Startup_GetState()->musicStarted, 1);

    // Connected with a profile, the account screens come first.
    Online_SetConnectionFacts(true, false);
    Startup_GetState()->startupState = 7;
    Startup_Update(stack_);
    EXPECT_EQ(State(), 7);
    EXPECT_TRUE(stack_->Contains(&account));
    stack_->ClearStackSwitchTo(&root_);  // before the menu goes out of scope
}

TEST_F(StartupSequence, TheLastStepQueuesTheHomeMenuAsTheOnlyMenu) {
    MENUKIT_MENU home;
    Menu_InitMenu(&home);
    home.name = Crc("ModeSelect");
    ASSERT_TRUE(Menu_RegisterCodeMenu(home.name, &home));
    Startup_GetState()->startupState = STARTUP_STATE_DONE;
    Startup_Update(stack_);
    EXPECT_NE(stack_->GetTopMenu(), &home) << "not under the start-up's own event";
    Menu_RunDeferredCalls(Menu_GetInterface(), stack_);
    EXPECT_EQ(stack_->GetTopMenu(), &home);
    EXPECT_EQ(stack_->top, 0);
    stack_->ClearStackSwitchTo(&root_);
}

TEST_F(StartupSequence, ResetStartsOverAndRemembersTheRelaunch) {
    STARTUP_STATE* state = Startup_GetState();
    state->startupState = 5;
    state->signInWait = 0.0f;
    state->kindLoaded[2] = 1;
    Startup_Reset(1);
    EXPECT_EQ(state->startupState, 0);
    EXPECT_FLOAT_EQ(state->signInWait, STARTUP_SIGN_IN_WAIT_SECONDS);
    EXPECT_EQ(state->kindLoaded[2], 0);
    EXPECT_EQ(state->relaunch, 1);
    EXPECT_FALSE(Startup_IsRunning());
}

// --- the sign-in wait, with the dialogs the busy message needs ----------------------------

class StartupSignIn : public menuscreen_testing::MENU_SCREEN {
protected:
    StartupSignIn() {
        StartupTestFacts();
        KZUsers_SetLocalIdentity("tester");
    }
    ~StartupSignIn() override { StartupTestFacts(); }
    // Steps until step 0 ends; the number of update events it took.
    int32_t StepUntilSignedIn() {
        int32_t calls = 0;
        while (Startup_GetState()->startupState == 0 && calls < 4000) {
            stack_->frame_time = kPassSeconds;
            if (each_call_) each_call_(calls);
            Startup_Update(stack_);
            ++calls;
        }
        return calls;
    }
    std::function<void(int32_t call)> each_call_;
};

TEST_F(StartupSignIn, AnAccountThatNeverSignsInGetsTheBusyMessageAfterTwoSecondsUntilThirty) {
    ASSERT_TRUE(loaded_);
    const int32_t calls = StepUntilSignedIn();
    EXPECT_EQ(Startup_GetState()->busyMessages, 1);
    EXPECT_NEAR(calls, 121, 1) << "two seconds of update events before the message";
    EXPECT_NEAR((calls + passes_) * kPassSeconds, STARTUP_SIGN_IN_WAIT_SECONDS, 0.1f);
    EXPECT_EQ(Startup_GetState()->startupState, 1);
}

TEST_F(StartupSignIn, SigningInSeenEarlyKeepsWaitingAndTheNextIdleStateEndsIt) {
    each_call_ = [](int32_t call) { UserAccount_SetState(call < 30 ? STARTUP_ACCOUNT_SIGNING_IN : 0); };
    const int32_t calls = StepUntilSignedIn();
    EXPECT_EQ(calls, 31);
    EXPECT_EQ(Startup_GetState()->busyMessages, 0);
}

TEST_F(StartupSignIn, AnotherAccountStateOrNoSignedInUserEndsTheWaitAtOnce) {
    UserAccount_SetState(2);
    EXPECT_EQ(StepUntilSignedIn(), 1);
    StartupTestFacts();  // nobody signed in
    EXPECT_EQ(StepUntilSignedIn(), 1);
}

// --- the settings save's bytes ------------------------------------------------------------

std::vector<uint8_t> SettingsSaveBytes(bool outer_header, uint32_t version, uint32_t body) {
    std::vector<uint8_t> bytes;
    if (outer_header) bytes = {'E', 'B', 'N', 'H', 0, 0, 0, 0};
    const uint8_t chunk[] = {'B', 'N', 'H', 0x1a, static_cast<uint8_t>(version), static_cast<uint8_t>(version >> 8),
                             static_cast<uint8_t>(version >> 16), static_cast<uint8_t>(version >> 24)};
    bytes.insert(bytes.end(), chunk, chunk + sizeof chunk);
    bytes.resize(bytes.size() + body, 0x5a);
    return bytes;
}

TEST(StartupSettingsSave, TheBytesAreSortedByHeaderLengthAndVersion) {
    std::vector<uint8_t> short_after_header = {'E', 'B', 'N', 'H', 0, 0, 0, 0};
    short_after_header.resize(28, 0);
    std::vector<uint8_t> foreign(40, 0x11);
    const std::vector<uint8_t> tiny = {'E', 'B', 'N'};
    struct CASE {
        const char* what;
        std::vector<uint8_t> bytes;
        bool parsed;
        STARTUP_SETTINGS_SAVE outcome;
    } cases[] = {
        {"EBNH and 20 bytes", short_after_header, true, STARTUP_SETTINGS_SAVE::TOO_SHORT},
        {"this version", SettingsSaveBytes(true, STARTUP_SETTINGS_SAVE_VERSION, 100), true, STARTUP_SETTINGS_SAVE::CURRENT},
        {"no outer header", SettingsSaveBytes(false, STARTUP_SETTINGS_SAVE_VERSION, 16), false,
         STARTUP_SETTINGS_SAVE::CURRENT},
        {"a newer version", SettingsSaveBytes(true, STARTUP_SETTINGS_SAVE_VERSION + 1, 16), true,
         STARTUP_SETTINGS_SAVE::NEWER_VERSION},
        {"foreign bytes", foreign, true, STARTUP_SETTINGS_SAVE::UNRECOGNISED},
        {"a refused scrap", tiny, false, STARTUP_SETTINGS_SAVE::PARSE_FAILED},
        {"a taken scrap", tiny, true, STARTUP_SETTINGS_SAVE::TOO_SHORT},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(Startup_ExamineSettingsSave(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), c.parsed),
                  c.outcome)
            << c.what;
    EXPECT_EQ(Startup_ExamineSettingsSave(nullptr, 0, false), STARTUP_SETTINGS_SAVE::MISSING);
}

// Cut and scrambled saves: every answer stays inside the bytes it was given
// (the sanitizer checks each read of a block of exactly that size).
TEST(StartupSettingsSave, CutAndScrambledSavesAreReadOnlyWithinTheirBytes) {
    std::mt19937 random(7);
    const std::vector<uint8_t> whole = SettingsSaveBytes(true, STARTUP_SETTINGS_SAVE_VERSION, 40);
    for (int32_t round = 0; round < 3000; ++round) {
        const uint32_t size = random() % (whole.size() + 8);
        std::vector<uint8_t> bytes(whole.begin(), whole.begin() + std::min<size_t>(size, whole.size()));
        bytes.resize(size, static_cast<uint8_t>(random()));
        for (int32_t flips = random() % 4; flips > 0 && size > 0; --flips) bytes[random() % size] ^= 1u << (random() % 8);
        std::vector<uint8_t> exact(bytes);  // a block of exactly this size
        const STARTUP_SETTINGS_SAVE outcome =
            Startup_ExamineSettingsSave(exact.empty() ? nullptr : exact.data(), size, (round & 1) != 0);
        if (size < STARTUP_SETTINGS_SAVE_MINIMUM_BYTES) {
            EXPECT_NE(outcome, STARTUP_SETTINGS_SAVE::CURRENT) << size;
        }
    }
}

TEST_F(StartupSequence, TheSettingsStepReportsAShortSaveAndGoesOn) {
    std::vector<uint8_t> bytes = {'E', 'B', 'N', 'H', 0, 0, 0, 0};
    bytes.resize(28, 0);
    GameDataStore_SetSaveKindBytes(DATASTORE_KIND_SETTINGS, bytes.data(), static_cast<uint32_t>(bytes.size()));
    GameDataStore_SetParseResult(true);
    Startup_GetState()->startupState = 3;
    Startup_Update(stack_);
    EXPECT_EQ(Startup_GetLastSettingsSaveOutcome(), STARTUP_SETTINGS_SAVE::TOO_SHORT);
    EXPECT_EQ(State(), 4);
    GameDataStore_SetParseResult(false);
}

// --- the press-start stop -----------------------------------------------------------------

class PushStartScreen : public menukitmenuhost_testing::HOST_SCREEN {
protected:
    PushStartScreen() {
        StartupTestFacts();
        Menu_InitMenu(&home_);
        home_.name = Crc("ModeSelect");
        Menu_RegisterCodeMenu(home_.name, &home_);
    }
    ~PushStartScreen() override {
        stack_->ClearStackSwitchTo(&root_);
        StartupTestFacts();
        Menu_ClearCodeMenus();
    }
    void Frame() {
        Pass();
        Menu_RunDeferredCalls(Menu_GetInterface(), stack_);
    }
    MENUKIT_MENU home_;
};

TEST_F(PushStartScreen, ASignedInUserLeavesForTheHomeMenuInTheFirstUpdate) {
    KZUsers_SetLocalIdentity("tester");
    ASSERT_NE(FrontEnd_FindCodeMenu(PUSHSTART_MENU_NAME), nullptr) << "listed among the code menus";
    stack_->CloseOverlaysSwitchTo(PushStart_GetMenu());
    Frame();
    EXPECT_EQ(stack_->GetTopMenu(), &home_);
    EXPECT_EQ(stack_->top, 0);
}

TEST_F(PushStartScreen, PressesWithoutAUserKeepTheScreen) {
    const int32_t backgrounds = Menu_GetBackgroundTop();
    stack_->Push(PushStart_GetMenu());
    EXPECT_EQ(PushStart_IsPromptShown(), 0) << "no prompt layout is loaded: the wait goes on without it";
    for (int32_t event : {11, 12}) {
        stack_->SendMenuEvent(event);
        Frame();
        EXPECT_EQ(stack_->GetTopMenu(), PushStart_GetMenu()) << event;
    }
    KZUsers_SetLocalIdentity("tester");
    stack_->SendMenuEvent(12);
    Menu_RunDeferredCalls(Menu_GetInterface(), stack_);
    EXPECT_EQ(stack_->GetTopMenu(), &home_);
    EXPECT_EQ(Menu_GetBackgroundTop(), backgrounds) << "leaving without a prompt pops nothing";
}

TEST_F(PushStartScreen, TheShownPromptIsNotPushedAgainAndLeavingTakesItDown) {
    KZUIELEMENT_SOURCE prompt = Element("Prompt");
    prompt.name = PUSHSTART_PROMPT_LAYOUT;
    KZUIELEMENT* prompt_root = AddLayout(prompt);
    ui_->PushRoot(prompt_root, 0, 1);
    EXPECT_EQ(PushStart_IsPromptShown(), 1);
    const int32_t backgrounds = Menu_GetBackgroundTop();
    stack_->Push(PushStart_GetMenu());
    PushStart_OnActivate();
    EXPECT_EQ(Menu_GetBackgroundTop(), backgrounds) << "activating again pushes nothing";
    stack_->Pop();
    EXPECT_EQ(PushStart_IsPromptShown(), 0);
}

}  // namespace
