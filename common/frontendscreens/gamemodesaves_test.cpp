#include "common/frontendscreens/gamemodesaves.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/conversation/gamestate.h"
#include "common/datastore/gamedatastore_saves.h"
#include "common/online/onlineactions.h"
#include "common/online/suspendsave.h"
#include "common/userdata/userdata.h"
#include "kzlibrary/kzonline/kzusers.h"
#include "qbl/gamemodes/careersaves.h"
#include "qbl/gamemodes/gamemode.h"

namespace {

class GameModeAutoSave : public ::testing::Test {
protected:
    GameModeAutoSave() {
        GameDataStore_ResetSaveRequests();
        record_.Mode = GAMEMODE_FRANCHISE;
        record_.SaveSlot = 3;
        GameMode_BindData(&record_);
        KZUsers_SetLocalIdentity("Ann");
        UserData_SetPrimaryUserIndex(0);
    }
    ~GameModeAutoSave() override {
        GameMode_BindData(nullptr);
        KZUsers_Reset();
        UserData_SetPrimaryUserIndex(-1);
        Game_SetActive(false);
        Game_SetContextKind(0);
        CareerMode_SetStage(0);
        CareerMode_SetPlayerBackupPending(false);
        Online_SetSuspendSaving(false);
        Online_SetConnectionFacts(false, false);
        GameDataStore_ResetSaveRequests();
    }
    static int32_t ModeSaves() { return GameDataStore_GetSaveRequestCount(GAMEDATASTORE_SAVE_GAME_MODE); }
    static int32_t UserSaves() { return GameDataStore_GetSaveRequestCount(GAMEDATASTORE_SAVE_USER_DATA); }
    GAMEMODE_DATA record_{};
};

TEST_F(GameModeAutoSave, ARunningGameIsSavedOnlyInTheSuspendedGameContext) {
    Game_SetActive(true);
    Game_SetContextKind(5);
    GameModeSaveMgr_AutoSaveNow();
    EXPECT_EQ(ModeSaves(), 0);
    Game_SetContextKind(3);
    GameModeSaveMgr_AutoSaveNow();
    EXPECT_EQ(ModeSaves(), 1);
}

TEST_F(GameModeAutoSave, AFranchiseSavesItsModeAndACareerAlsoItsUserData) {
    GameModeSaveMgr_AutoSave(1, 0);
    EXPECT_EQ(ModeSaves(), 1);
    EXPECT_EQ(UserSaves(), 0);
    record_.Mode = GAMEMODE_CAREERMODE;
    GameModeSaveMgr_AutoSave(1, 0);
    EXPECT_EQ(ModeSaves(), 2);
    EXPECT_EQ(UserSaves(), 1);
    GameModeSaveMgr_AutoSave(1, 1);
    EXPECT_EQ(ModeSaves(), 2) << "skip cancels a career's autosave";
}

TEST_F(GameModeAutoSave, EveryGuardStopsTheSave) {
    struct GUARD {
        const char* name;
        std::function<void(GAMEMODE_DATA&)> apply;
    };
    const GUARD guards[] = {
        {"no mode", [](GAMEMODE_DATA& r) { r.Mode = 0; }},
        {"never saved", [](GAMEMODE_DATA& r) { r.SaveSlot = 0; }},
        {"player backup", [](GAMEMODE_DATA&) { CareerMode_SetPlayerBackupPending(true); }},
        {"nobody signed in", [](GAMEMODE_DATA&) { KZUsers_Reset(); }},
        {"connection interrupted", [](GAMEMODE_DATA&) { Online_SetConnectionFacts(true, true); }},
        {"mid-game save running", [](GAMEMODE_DATA&) { Online_SetSuspendSaving(true); }},
        {"no primary profile", [](GAMEMODE_DATA&) { UserData_SetPrimaryUserIndex(-1); }},
    };
    for (const GUARD& guard : guards) {
        GAMEMODE_DATA saved = record_;
        guard.apply(record_);
        GameModeSaveMgr_AutoSaveNow();
        EXPECT_EQ(ModeSaves(), 0) << guard.name;
        record_ = saved;
        KZUsers_SetLocalIdentity("Ann");
        UserData_SetPrimaryUserIndex(0);
        CareerMode_SetPlayerBackupPending(false);
        Online_SetConnectionFacts(false, false);
        Online_SetSuspendSaving(false);
    }
    GameModeSaveMgr_AutoSaveNow();
    EXPECT_EQ(ModeSaves(), 1) << "with every guard lifted the save runs";
}

TEST_F(GameModeAutoSave, TheTriggersFollowTheCareerStageRule) {
    record_.Mode = GAMEMODE_CAREERMODE;
    CareerMode_SetStage(78);
    GameModeSaveMgr_TriggerAutoSave(1);
    GameModeSaveMgr_TriggerAutoSaveBackground();
    GameModeSaveMgr_AutoSaveUnlessCareer();
    EXPECT_EQ(ModeSaves(), 0);
    GameModeSaveMgr_AutoSaveNow();
    EXPECT_EQ(ModeSaves(), 1) << "saving now ignores the stage";
    CareerMode_SetStage(79);
    GameModeSaveMgr_TriggerAutoSave(1);
    EXPECT_EQ(ModeSaves(), 2);
    record_.Mode = GAMEMODE_FRANCHISE;
    CareerMode_SetStage(0);
    GameModeSaveMgr_TriggerAutoSaveNative();
    EXPECT_EQ(ModeSaves(), 3) << "a franchise always saves";
}

TEST_F(GameModeAutoSave, ASaveAlreadyRunningIsNotRetried) {
    GameDataStore_SetSaveRunning(GAMEDATASTORE_SAVE_GAME_MODE, true);
    GameModeSaveMgr_AutoSave(0, 0);
    EXPECT_EQ(ModeSaves(), 0);
}

}  // namespace

#include <cstring>

#include "common/ai/animationstate.h"
#include "common/frontendscreens/ingamestate.h"
#include "common/history/historysave.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

TEST_F(GameModeAutoSave, AMidGameSavePacksTheGameAndALoadResumesIt) {
    EXPECT_EQ(GameModeSaveMgr_SaveMidGame(), 1);
    EXPECT_TRUE(record_.MidGameSaved);
    EXPECT_EQ(ModeSaves(), 1);
    const uint8_t* buffer = GameDataStore_GetInGameArea()->buffer;
    uint32_t size = 0, version = 0;
    std::memcpy(&size, buffer, 4);
    std::memcpy(&version, buffer + 4, 4);
    EXPECT_EQ(size, 1524073u);
    EXPECT_EQ(version, 0x29F26E47u);
    GameMode_SetResumingGame(false);
    EXPECT_TRUE(GameModeSaveMgr_ResumeSuspendedGame());
    EXPECT_FALSE(record_.MidGameSaved) << "the mark is cleared when the state is read";
    EXPECT_TRUE(GameMode_IsResumingGame());
    EXPECT_EQ(History_GetLoadOffset(), INGAMESTATE_HISTORY_OFFSET);
    EXPECT_FALSE(GameModeSaveMgr_ResumeSuspendedGame()) << "read only once";
    GameMode_SetResumingGame(false);
}

TEST_F(GameModeAutoSave, AMidGameSaveThatMayNotBeMadeTellsTheHistory) {
    Animation_SetStateReady(false);
    EXPECT_EQ(GameModeSaveMgr_SaveMidGame(), 0);
    EXPECT_EQ(History_GetSaveFlag(), 0);
    EXPECT_FALSE(record_.MidGameSaved);
    EXPECT_EQ(ModeSaves(), 0);
    Animation_SetStateReady(true);
}

TEST(InGameStateBlob, ABlobOfAnotherSizeOrLayoutIsNotRestored) {
    static uint8_t buffer[INGAMESTATE_BUFFER_SIZE];
    ASSERT_TRUE(InGameState_Write(buffer, sizeof buffer));
    EXPECT_FALSE(InGameState_Write(buffer, INGAMESTATE_TOTAL_BYTES - 1)) << "it must fit";
    EXPECT_FALSE(InGameState_Read(buffer, INGAMESTATE_TOTAL_BYTES - 1));
    uint8_t saved[8];
    std::memcpy(saved, buffer, 8);
    const uint32_t wrong_size = 0xFFFFFFF0u;
    std::memcpy(buffer, &wrong_size, 4);
    EXPECT_FALSE(InGameState_Read(buffer, sizeof buffer));
    std::memcpy(buffer, saved, 8);
    buffer[4] ^= 1;
    EXPECT_FALSE(InGameState_Read(buffer, sizeof buffer)) << "another layout version";
    std::memcpy(buffer, saved, 8);
    EXPECT_TRUE(InGameState_Read(buffer, sizeof buffer));
    EXPECT_EQ(buffer[INGAMESTATE_TOTAL_BYTES - 1], buffer[8 + 332 + 516 + 4620]) << "the animation block's first byte";
}

}  // namespace
