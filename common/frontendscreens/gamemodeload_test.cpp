#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "basketball/gametypes/gametype_base.h"
#include "common/datastore/gamedatastore_saves.h"
#include "common/frontendscreens/gamemodesaves.h"
#include "common/frontendscreens/saveslots.h"
#include "common/menus/menuinput.h"
#include "common/menus/menukitmenu.h"
#include "common/menus/menuscreen_testing.h"
#include "common/online/onlineactions.h"
#include "common/online/telemetrysession.h"
#include "common/userdata/userdata.h"
#include "kzlibrary/kzonline/kzusers.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/gamemodes/modeload.h"

namespace {

// The load flow on the menu-screen fixture: its dialogs are answered by pads.
class GameModeLoad : public menuscreen_testing::MENU_SCREEN {
protected:
    GameModeLoad() {
        ModeLoad_Reset();
        GameModeSaveMgr_ResetTables();
        GameDataStore_ClearParkedAbortFlag();
        Online_SetAbortFlag(5);
        record_.SaveSlot = 4;
        GameMode_BindData(&record_);
        GameModeSaveMgr_SetSlotInfo(4, {GAMEMODESAVE_KIND_LEAGUE, 0, u"League"});
        Menu_InitMenu(&save_manager_);
        save_manager_.name = 0x2978A197u;
        Menu_RegisterCodeMenu(save_manager_.name, &save_manager_);
    }
    ~GameModeLoad() override {
        GameDataStore_SetLoadGameModeAnswer(0);
        GameDataStore_SetResumeRequest(0);
        GameDataStore_ClearParkedAbortFlag();
        Online_SetAbortFlag(0);
        GameMode_SetResumingGame(false);
        GameType_DestroyCurrent();
        GameMode_BindData(nullptr);
        GameModeSaveMgr_ResetTables();
        ModeLoad_Reset();
    }
    void AnswerWith(std::initializer_list<uint32_t> buttons) {
        std::vector<uint32_t> presses(buttons);
        step_ = [this, presses](int32_t pass) {
            const size_t index = static_cast<size_t>(pass / 2);
            if (pass % 2 == 0 && index >= 1 && index <= presses.size()) Press(0, presses[index - 1]);
        };
    }
    GAMEMODE_DATA record_{};
    MENUKIT_MENU save_manager_;
};

TEST_F(GameModeLoad, ALoadedFranchiseEntersItsModeParksTheAbortFlagAndGoesHome) {
    record_.Mode = GAMEMODE_FRANCHISE;
    GameDataStore_SetLoadGameModeAnswer(1);
    EXPECT_EQ(GameModeSaveMgr_LoadSlot(4), 1);
    EXPECT_EQ(GameMode_GetKind(), GAMEMODE_FRANCHISE);
    EXPECT_EQ(ModeLoad_CountCalls("Franchise_PrepareForPlay"), 1);
    EXPECT_EQ(ModeLoad_CountCalls("CareerMode_AfterLoad"), 1);
    EXPECT_TRUE(GameDataStore_IsAbortFlagParked());
    EXPECT_EQ(GameDataStore_GetParkedAbortFlag(), 5);
    EXPECT_EQ(Online_GetAbortFlag(), 0);
    EXPECT_TRUE(Menu_HasDeferredCalls(Menu_GetInterface())) << "the return to the home screen is queued";
    GameModeSaveMgr_LeaveMode(0);
    EXPECT_EQ(Online_GetAbortFlag(), 5) << "leaving the mode puts the parked flag back";
    EXPECT_FALSE(GameDataStore_IsAbortFlagParked());
}

TEST_F(GameModeLoad, ASaveHoldingASuspendedGameResumesIt) {
    record_.Mode = GAMEMODE_FRANCHISE;
    GameDataStore_SetLoadGameModeAnswer(1);
    KZUsers_SetLocalIdentity("Ann");
    UserData_SetPrimaryUserIndex(0);
    ASSERT_EQ(GameModeSaveMgr_SaveMidGame(), 1);
    EXPECT_EQ(GameModeSaveMgr_LoadSlot(4), 1);
    EXPECT_FALSE(record_.MidGameSaved);
    EXPECT_EQ(GameDataStore_GetResumeRequest(), 1);
    EXPECT_TRUE(GameMode_IsResumingGame());
    EXPECT_NE(GameType_GetCurrent(), nullptr);
    KZUsers_Reset();
    UserData_SetPrimaryUserIndex(-1);
}

TEST_F(GameModeLoad, AFailedLoadShowsItsMessageAndAbandonsTheMode) {
    ASSERT_TRUE(loaded_);
    record_.Mode = GAMEMODE_FRANCHISE;
    GameDataStore_SetLoadGameModeAnswer(3);
    AnswerWith({MENU_BUTTON_PRIMARY});
    EXPECT_EQ(GameModeSaveMgr_LoadSlot(4), 0);
    EXPECT_GT(passes_, 0) << "the message was shown";
    EXPECT_EQ(GameMode_GetKind(), GAMEMODE_NOGAME);
    EXPECT_EQ(record_.SaveSlot, 0u);
}

TEST_F(GameModeLoad, AFranchiseAtItsLimitWithEverySlotTakenOpensTheSaveManager) {
    ASSERT_TRUE(loaded_);
    for (int32_t slot = 1; slot <= SAVESLOT_COUNT; ++slot)
        GameModeSaveMgr_SetSlotInfo(slot, {GAMEMODESAVE_KIND_LEAGUE, 0, u"x"});
    record_.Mode = GAMEMODE_FRANCHISE;
    ModeLoad_GetFacts()->stage = 10;
    ModeLoad_GetFacts()->stage_limit = 10;
    GameDataStore_SetLoadGameModeAnswer(1);
    AnswerWith({MENU_BUTTON_DOWN, MENU_BUTTON_PRIMARY});
    const int32_t sessions = Telemetry_GetModeSessionCount();
    EXPECT_EQ(GameModeSaveMgr_LoadSlot(4), 0);
    EXPECT_EQ(GameMode_GetKind(), GAMEMODE_NOGAME);
    EXPECT_EQ(Telemetry_GetModeSessionCount(), sessions + 1);
    EXPECT_EQ(stack_->GetTopMenu(), &save_manager_) << "a slot must be freed first";
}

}  // namespace
