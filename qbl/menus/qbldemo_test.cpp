#include "qbl/menus/qbldemo.h"

#include <gtest/gtest.h>

#include <string>

#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "common/audio/gameservices.h"
#include "common/conversation/gamestate.h"
#include "common/gameloader/loadinganimationmanager.h"
#include "common/module/standin.h"
#include "common/settings/gamesettings.h"
#include "kzlibrary/text/kzlocalize_testing.h"
#include "kzlibrary/text/kzstringbuffer.h"
#include "qbl/game/game.h"
#include "qbl/game/gamemodulestate.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/menus/menukitmenuhost_testing.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/rosterrecords.h"

namespace {

using kzui_testing::Crc;
using kzui_testing::Element;

// What the screen's text handler of a token writes; "<none>" when no
// handler of the token is registered.
std::u16string QblDemoTokenText(string_crc token) {
    KZLOCALIZE_PARAMETER_HANDLER* anchor = GameText_GetParameterAnchor();
    for (KZLOCALIZE_PARAMETER_HANDLER* handler = anchor->next; handler != anchor; handler = handler->next) {
        if (handler->token_hash != token) continue;
        kzwchar storage[128] = {};
        KZSTRINGBUFFER buffer(storage, 128, 0);
        const kzwchar* cursor = u"";
        handler->ProcessParameter(handler, &buffer, &cursor);
        return std::u16string(buffer.GetWideText(), buffer.GetLength());
    }
    return u"<none>";
}

class QblDemoScreen : public menukitmenuhost_testing::HOST_SCREEN {
protected:
    QblDemoScreen() {
        QblDemo_ResetState();
        KZUIELEMENT_SOURCE source = Element("Demo");
        source.name = QBLDEMO_ELEMENT_NAME;
        screen_ = AddLayout(source);
        stack_->frame_time = 0.25f;
        ui_->PushRoot(screen_, 0, 1);
    }
    ~QblDemoScreen() override {
        Menu_ClearDeferredCalls(Menu_GetInterface());
        if (ui_->IsRoot(screen_)) ui_->PopRoot(screen_);
        QblDemo_ResetState();
    }
    int Command(string_crc command) {
        return ui_->SendGameEvent(KZUIVALUE::StringCrc(QBLDEMO_GAME_EVENT), KZUIVALUE::StringCrc(command),
                                  KZUIVALUE{}, screen_);
    }
    int Update() { return Command(KZStringCrcConst("UPDATE")); }
    QBLDEMO_STATE* State() { return QblDemo_GetState(); }
    KZUIELEMENT* screen_ = nullptr;
    kzlocalize_testing::LOCALIZED_TEXTS texts_{{{QBLDEMO_TEXT_PROMPT, u"Press start"},
                                                {QBLDEMO_TEXT_MATCHUP, u"{0} at {1}"}}};
};

TEST_F(QblDemoScreen, InitStartsFromTheStartValues) {
    EXPECT_EQ(State()->demoElement, screen_);
    EXPECT_EQ(State()->promptVisible, 1);
    EXPECT_FLOAT_EQ(State()->promptTimer, 1.0f);
    EXPECT_EQ(State()->matchupCount, 1);
    EXPECT_EQ(State()->matchups[0].homeTeamId, 25);
    EXPECT_EQ(State()->matchups[0].awayTeamId, 10);
    EXPECT_EQ(State()->countdown, 0);
    EXPECT_EQ(Command(0x12345678u), 1) << "every command of the screen's event is taken";
    EXPECT_EQ(ui_->SendGameEvent(KZUIVALUE::StringCrc(0x12345678u), KZUIVALUE{}, KZUIVALUE{}, screen_), 0);
}

TEST_F(QblDemoScreen, ThePromptBlinksOneSecondShownAndAShorterTimeHidden) {
    // Updates of a quarter second: shown for four, hidden for three (0.65 s), shown again.
    const int32_t expected[] = {1, 1, 1, 0, 0, 0, 1, 1, 1, 1, 0};
    for (int32_t update = 0; update < 11; ++update) {
        Update();
        EXPECT_EQ(State()->promptVisible, expected[update]) << update;
    }
    State()->promptVisible = 1;
    EXPECT_EQ(QblDemoTokenText(QBLDEMO_TOKEN_PROMPT), u"Press start");
    State()->promptVisible = 0;
    EXPECT_EQ(QblDemoTokenText(QBLDEMO_TOKEN_PROMPT), u"");
}

TEST_F(QblDemoScreen, APressCountsDownFourUpdatesAndASecondPressIsIgnored) {
    LoadingAnimationManager_Reset();
    LoadingAnimationManager_InitModule(1);
    stack_->active_controller = 3;
    Command(KZStringCrcConst("PRIMARY"));
    EXPECT_EQ(State()->countdown, QBLDEMO_COUNTDOWN_UPDATES);
    EXPECT_EQ(State()->demoController, 3);
    EXPECT_EQ(QblDemoTokenText(QBLDEMO_TOKEN_PROMPT), u"") << "no prompt during the countdown";
    Update();
    stack_->active_controller = 5;
    Command(KZStringCrcConst("PRIMARY"));
    EXPECT_EQ(State()->countdown, 3) << "the second press changes nothing";
    EXPECT_EQ(State()->demoController, 3);
    Update();
    EXPECT_EQ(LoadingAnimationManager_GetCurrentContext(), QBLDEMO_LOADING_CONTEXT) << "chosen from 3 to 2";
    Update();
    EXPECT_FALSE(Menu_HasDeferredCalls(Menu_GetInterface()));
    Update();
    EXPECT_EQ(State()->countdown, 0);
    EXPECT_TRUE(Menu_HasDeferredCalls(Menu_GetInterface())) << "the game starts after the fourth update";
    LoadingAnimationManager_Reset();
}

TEST_F(QblDemoScreen, BackIsMarkedHandledAndTheMatchupStepsWrapOnlyWhileIdle) {
    stack_->input_handled = 0;
    Command(KZStringCrcConst("BACK"));
    EXPECT_EQ(stack_->input_handled, 1);
    State()->matchupCount = 2;
    Command(QBLDEMO_COMMAND_NEXT_MATCHUP);
    EXPECT_EQ(State()->matchupIndex, 1);
    Command(QBLDEMO_COMMAND_NEXT_MATCHUP);
    EXPECT_EQ(State()->matchupIndex, 0) << "wraps forward";
    Command(QBLDEMO_COMMAND_PREVIOUS_MATCHUP);
    EXPECT_EQ(State()->matchupIndex, 1) << "wraps backward";
    EXPECT_EQ(QblDemoTokenText(QBLDEMO_TOKEN_MATCHUP), u"87 at 81");
    State()->countdown = 2;
    Command(QBLDEMO_COMMAND_NEXT_MATCHUP);
    EXPECT_EQ(State()->matchupIndex, 1) << "not during the countdown";
    State()->countdown = 0;
    State()->matchupCount = 1;
    EXPECT_EQ(QblDemoTokenText(QBLDEMO_TOKEN_MATCHUP), u"") << "one matchup: no matchup text";
}

TEST_F(QblDemoScreen, InitStartsTheFrontEndMusicInItsContext) {
    Music_PushContext(7);  // another context is current
    StandIn_ResetCounts();
    Command(KZStringCrcConst("INIT"));
    EXPECT_EQ(Music_GetCurrentContext(), QBLDEMO_MUSIC_CONTEXT);
    EXPECT_EQ(StandIn_GetCallCount("Music_PushContext"), 1);
    EXPECT_EQ(StandIn_GetCallCount("Music_StartPlayback"), 1);
    Command(KZStringCrcConst("INIT"));
    EXPECT_EQ(StandIn_GetCallCount("Music_PushContext"), 1) << "the context is current already";
    EXPECT_EQ(StandIn_GetCallCount("Music_StartPlayback"), 2);
    Music_PopContext();
    Music_PopContext();
}

TEST_F(QblDemoScreen, DeinitShowsThePromptAgainAndStopsTheCountdown) {
    Command(KZStringCrcConst("PRIMARY"));
    State()->promptVisible = 0;
    ui_->PopRoot(screen_);
    EXPECT_EQ(State()->demoElement, nullptr);
    EXPECT_EQ(State()->countdown, 0);
    EXPECT_EQ(State()->demoController, 0);
    EXPECT_EQ(State()->promptVisible, 1);
    EXPECT_EQ(QblDemoTokenText(QBLDEMO_TOKEN_PROMPT), u"<none>") << "the texts leave with the screen";
    EXPECT_EQ(Command(KZStringCrcConst("PRIMARY")), 0);
}

// The deferred start, with the league of seed 7 (teams 25 and 10). The push
// of the game menu then loads the game as the exhibition start's does.
class QblDemoStart : public menukitmenuhost_testing::HOST_SCREEN {
protected:
    QblDemoStart() {
        QblDemo_ResetState();
        Roster_Bind(RosterGen_BuildLeague(&builder_, 7));
        GameMode_InitSetup();
        GameMode_ApplyStartupDefaults();
        GameType_ResetFacts();
        Game_ResetModuleState();
        GameSettings_Reset();
    }
    ~QblDemoStart() override {
        Game_ResetModuleState();
        GameMode_InitSetup();
        GameSettings_Reset();
        Roster_Bind(nullptr);
        QblDemo_ResetState();
    }
    RosterImageBuilder builder_;
};

TEST_F(QblDemoStart, TheGameIsSetUpForTheMatchupAndThePressingController) {
    ASSERT_NE(QblDemo_GetHomeTeam(), nullptr);
    EXPECT_EQ(QblDemo_GetHomeTeam()->TeamId, 25u);
    EXPECT_EQ(QblDemo_GetAwayTeam()->TeamId, 10u);
    for (GAMEMODE_USER_SLOT& slot : GameMode_GetSetup()->Slots) slot.Side = GAMEMODE_SIDE_AWAY;
    Game_SetReturnMenu(0x1234u);
    QblDemo_GetState()->demoController = 4;
    ASSERT_TRUE(QblDemo_PrepareGame());
    EXPECT_EQ(GameMode_GetHomeTeam(), QblDemo_GetHomeTeam());
    EXPECT_EQ(GameMode_GetAwayTeam(), QblDemo_GetAwayTeam());
    EXPECT_EQ(GameMode_GetArena(), QblDemo_GetHomeTeam()->Arena);
    for (int32_t slot = 0; slot < GAMEMODE_USER_SLOTS; ++slot)
        EXPECT_EQ(GameMode_GetSetup()->Slots[slot].Side, slot == 4 ? GAMEMODE_SIDE_HOME : GAMEMODE_SIDE_NONE) << slot;
    EXPECT_EQ(GameSettings_GetQuarterLength(), QBLDEMO_QUARTER_MINUTES);
    EXPECT_EQ(GameMode_GetSetupMode(), 1);
    EXPECT_NE(GameType_GetCurrent(), nullptr);
    EXPECT_EQ(Game_GetReturnMenu(), 0u) << "the game ends on the home menu";
}

TEST_F(QblDemoStart, AMissingTeamStartsNothing) {
    QblDemo_GetState()->matchups[0].awayTeamId = 999;
    GameSettings_SetQuarterLength(12);
    EXPECT_FALSE(QblDemo_PrepareGame());
    QblDemo_StartGame(stack_, 0);
    EXPECT_EQ(stack_->GetTopMenu(), &root_) << "no game menu";
    EXPECT_EQ(GameSettings_GetQuarterLength(), 12);
    EXPECT_EQ(QblDemo_GetAwayTeam(), nullptr);
}

}  // namespace
