#include "common/frontendscreens/saveslots.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "common/datastore/gamedatastore_saves.h"
#include "common/menus/menuscreen_testing.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/thread/kzasyncthread.h"

namespace {

std::u16string SaveSlotsTest_Text(const kzwchar* text) { return text ? std::u16string(text) : u"(null)"; }

// A "SAVE:" device whose files the test lists (names after the colon).
class SaveSlotsDevice {
public:
    SaveSlotsDevice() : device_("SAVE:") {
        KZRESULT result;
        KZFile_Get()->RegisterDevice(&result, &device_);
    }
    ~SaveSlotsDevice() {
        KZRESULT result;
        KZFile_Get()->UnregisterDevice(&result, KZStringCrcConst("SAVE:"));
    }
    kzfile_testing::LOGGING_DEVICE device_;
};

class SaveSlots : public ::testing::Test {
protected:
    SaveSlots() {
        GameModeSaveMgr_ResetTables();
        GameDataStore_ResetSaveRequests();
    }
    ~SaveSlots() override {
        GameModeSaveMgr_ResetTables();
        GameDataStore_ResetSaveRequests();
    }
    static void SetRecord(int32_t slot, uint32_t kind, const kzwchar* description) {
        GameModeSaveMgr_SetSlotInfo(slot, {kind, 1, description});
    }
    SaveSlotsDevice save_;
};

TEST_F(SaveSlots, FileNamesCarryTheKindAndFourDigits) {
    kzwchar name[64];
    GameModeSaveMgr_FormatSlotFileName(GAMEMODESAVE_KIND_FRONT_OFFICE, 7, name, 64);
    EXPECT_EQ(SaveSlotsTest_Text(name), u"SAVE:FrontOffice0007");
    RosterMgr_FormatSlotFileName(ROSTERSAVE_KIND_DRAFT_CLASS, 12, name, 64);
    EXPECT_EQ(SaveSlotsTest_Text(name), u"SAVE:DraftClass0012");
    GameModeSaveMgr_FormatSlotFileName(GAMEMODESAVE_KIND_CAREER_OFFLINE, 100, name, 64);
    EXPECT_EQ(SaveSlotsTest_Text(name), u"SAVE:ProPathOffline0100");
    RosterMgr_FormatSlotFileName(ROSTERSAVE_KIND_UNKNOWN, 1, name, 10);
    EXPECT_EQ(SaveSlotsTest_Text(name), u"SAVE:Unkn") << "cut to the caller's capacity";
    EXPECT_LT(GameModeSaveMgr_FormatSlotFileName(5, 1, name, 64), 0);
}

TEST_F(SaveSlots, TheDiskCheckKeepsTheHighestKindOfASlotAndEmptiesItsDescription) {
    SetRecord(3, GAMEMODESAVE_KIND_CAREER_ONLINE, u"Career, week 3");
    save_.device_.files["ProPath0003"] = "a";
    save_.device_.files["FrontOffice0003"] = "b";
    GameModeSaveMgr_RunDiskCheck();
    EXPECT_TRUE(GameModeSaveMgr_IsSlotUsed(3));
    const GAMEMODESAVEMGR_SLOT_INFO info = GameModeSaveMgr_GetSlotInfo(3);
    EXPECT_EQ(info.kind, GAMEMODESAVE_KIND_FRONT_OFFICE);
    EXPECT_EQ(info.online, 0u);
    EXPECT_EQ(SaveSlotsTest_Text(info.description), u"");
}

TEST_F(SaveSlots, TheDiskCheckKeepsAMatchingRecordAndEmptiesARecordWhoseFileIsGone) {
    SetRecord(4, GAMEMODESAVE_KIND_LEAGUE, u"League 2031");
    SetRecord(6, GAMEMODESAVE_KIND_LEAGUE, u"Kept");
    GameModeSaveMgr_MarkSlot(GAMEMODESAVE_KIND_LEAGUE, 4, 1);
    save_.device_.files["CircuitDesk0006"] = "x";
    GameModeSaveMgr_RunDiskCheck();
    EXPECT_FALSE(GameModeSaveMgr_IsSlotUsed(4));
    EXPECT_EQ(GameModeSaveMgr_GetSlotInfo(4).kind, 0u);
    EXPECT_EQ(SaveSlotsTest_Text(GameModeSaveMgr_GetSlotInfo(6).description), u"Kept");
    EXPECT_EQ(GameModeSaveMgr_FindSlotOfKind(GAMEMODESAVE_KIND_LEAGUE), 6);
    EXPECT_EQ(GameModeSaveMgr_FindFreeSlot(), 1);
}

TEST_F(SaveSlots, TheRosterDiskCheckRebuildsTheRosterTable) {
    RosterMgr_SetSlotRecord(2, {ROSTERSAVE_KIND_ROSTER, u"Gone"});
    RosterMgr_MarkSlot(ROSTERSAVE_KIND_ROSTER, 2, 1);
    save_.device_.files["Roster0005"] = "r";
    save_.device_.files["DraftClass0009"] = "d";
    RosterMgr_RunDiskCheck();
    EXPECT_FALSE(RosterMgr_IsSlotUsed(2));
    EXPECT_EQ(RosterMgr_GetSlotRecord(2)->kind, 0u);
    EXPECT_TRUE(RosterMgr_IsSlotUsed(5));
    EXPECT_EQ(RosterMgr_GetSlotRecord(9)->kind, ROSTERSAVE_KIND_DRAFT_CLASS);
    EXPECT_EQ(RosterMgr_CountRosters(), 1);
    EXPECT_EQ(RosterMgr_CountDraftClasses(), 1);
    EXPECT_EQ(RosterMgr_FindFreeSlot(), 1);
}

TEST_F(SaveSlots, FindSlotOfKindPrefersTheRememberedSlotWhileItStillHoldsThatKind) {
    SetRecord(2, GAMEMODESAVE_KIND_FRONT_OFFICE, u"a");
    SetRecord(8, GAMEMODESAVE_KIND_FRONT_OFFICE, u"b");
    SetRecord(5, GAMEMODESAVE_KIND_CAREER_ONLINE, u"c");
    EXPECT_EQ(GameModeSaveMgr_FindSlotOfKind(GAMEMODESAVE_KIND_FRONT_OFFICE), 8) << "the highest without a memory";
    GameModeSaveMgr_RememberSlot(GAMEMODESAVE_KIND_FRONT_OFFICE, 2);
    EXPECT_EQ(GameModeSaveMgr_FindSlotOfKind(GAMEMODESAVE_KIND_FRONT_OFFICE), 2);
    GameModeSaveMgr_RememberSlot(GAMEMODESAVE_KIND_FRONT_OFFICE, 5);
    EXPECT_EQ(GameModeSaveMgr_FindSlotOfKind(GAMEMODESAVE_KIND_FRONT_OFFICE), 8) << "slot 5 holds a career";
    EXPECT_FALSE(GameModeSaveMgr_HasSlotOfKind(GAMEMODESAVE_KIND_LEAGUE));
}

TEST_F(SaveSlots, RememberSlotClampsToTheSlotRange) {
    GameModeSaveMgr_RememberSlot(GAMEMODESAVE_KIND_FRONT_OFFICE, 150);
    EXPECT_EQ(GameDataStore_GetGameModeSaveMgrData()->lastSlot[3], 100);
    GameModeSaveMgr_RememberSlot(GAMEMODESAVE_KIND_FRONT_OFFICE, -3);
    EXPECT_EQ(GameDataStore_GetGameModeSaveMgrData()->lastSlot[3], 0);
    RosterMgr_RememberSlot(ROSTERSAVE_KIND_DRAFT_CLASS, 150);
    EXPECT_EQ(GameDataStore_GetRosterMgrData()->lastSlot[2], 100);
}

TEST_F(SaveSlots, UsedSlotsAreBitsOfTwoWords) {
    GameModeSaveMgr_MarkSlot(GAMEMODESAVE_KIND_LEAGUE, 64, 1);
    EXPECT_EQ(GameModeSaveMgr_GetUsedSet().words[1], 1u);
    EXPECT_EQ(GameModeSaveMgr_GetUsedSet().words[0], 0u);
    GameModeSaveMgr_MarkSlot(GAMEMODESAVE_KIND_LEAGUE, 63, 1);
    EXPECT_EQ(GameModeSaveMgr_GetUsedSet().words[0], uint64_t{1} << 63);
    GameModeSaveMgr_MarkSlot(GAMEMODESAVE_KIND_LEAGUE, 0, 1);
    GameModeSaveMgr_MarkSlot(GAMEMODESAVE_KIND_LEAGUE, 101, 1);
    EXPECT_EQ(GameModeSaveMgr_GetUsedSet().words[0], uint64_t{1} << 63) << "invalid slots touch no bit";
    EXPECT_EQ(GameModeSaveMgr_GetUsedSet().words[1], 1u);
}

TEST_F(SaveSlots, WithAllSlotsUsedTheTwoTablesAnswerTheirOwnNoSlotValue) {
    for (int32_t slot = 1; slot <= SAVESLOT_COUNT; ++slot) {
        GameModeSaveMgr_MarkSlot(GAMEMODESAVE_KIND_FRONT_OFFICE, slot, 1);
        RosterMgr_MarkSlot(ROSTERSAVE_KIND_ROSTER, slot, 1);
    }
    EXPECT_EQ(GameModeSaveMgr_FindFreeSlot(), 0);
    EXPECT_EQ(RosterMgr_FindFreeSlot(), -1);
    EXPECT_EQ(GameModeSaveMgr_HasEmptyRecord(), 0);
    GameModeSaveMgr_MarkSlot(0, 100, 0);
    RosterMgr_MarkSlot(0, 100, 0);
    EXPECT_EQ(GameModeSaveMgr_FindFreeSlot(), 100);
    EXPECT_EQ(RosterMgr_FindFreeSlot(), 100);
    EXPECT_EQ(GameModeSaveMgr_HasEmptyRecord(), 1);
}

TEST_F(SaveSlots, MarkingKeepsARecordOfTheSameKindAndEmptiesAnyOther) {
    SetRecord(10, GAMEMODESAVE_KIND_FRONT_OFFICE, u"Mine");
    GameModeSaveMgr_MarkSlot(GAMEMODESAVE_KIND_FRONT_OFFICE, 10, 1);
    EXPECT_EQ(SaveSlotsTest_Text(GameModeSaveMgr_GetSlotInfo(10).description), u"Mine");
    EXPECT_EQ(GameModeSaveMgr_GetSlotInfo(10).online, 1u);
    GameModeSaveMgr_MarkSlot(GAMEMODESAVE_KIND_LEAGUE, 10, 1);
    EXPECT_EQ(GameModeSaveMgr_GetSlotInfo(10).kind, GAMEMODESAVE_KIND_LEAGUE);
    EXPECT_EQ(GameModeSaveMgr_GetSlotInfo(10).online, 0u);
    EXPECT_EQ(SaveSlotsTest_Text(GameModeSaveMgr_GetSlotInfo(10).description), u"");
    GameModeSaveMgr_MarkSlot(GAMEMODESAVE_KIND_LEAGUE, 10, 0);
    EXPECT_EQ(GameModeSaveMgr_GetSlotInfo(10).kind, 0u);
    EXPECT_FALSE(GameModeSaveMgr_IsSlotUsed(10));
}

TEST_F(SaveSlots, TextsAreCutAt63CharactersAndSlotsOutsideTheRangeAnswerEmpty) {
    const std::u16string long_text(80, u'x');
    SetRecord(1, GAMEMODESAVE_KIND_LEAGUE, long_text.c_str());
    EXPECT_EQ(SaveSlotsTest_Text(GameModeSaveMgr_GetSlotInfo(1).description), std::u16string(63, u'x'));
    SetRecord(1, GAMEMODESAVE_KIND_LEAGUE, nullptr);
    EXPECT_EQ(SaveSlotsTest_Text(GameModeSaveMgr_GetSlotInfo(1).description), u"");
    SetRecord(0, GAMEMODESAVE_KIND_LEAGUE, u"no");
    SetRecord(101, GAMEMODESAVE_KIND_LEAGUE, u"no");
    const GAMEMODESAVEMGR_SLOT_INFO outside = GameModeSaveMgr_GetSlotInfo(101);
    EXPECT_EQ(outside.kind, 0u);
    EXPECT_EQ(outside.description, nullptr);
    EXPECT_EQ(RosterMgr_GetSlotRecord(0), nullptr);
    EXPECT_EQ(RosterMgr_GetSlotRecord(101), nullptr);
    RosterMgr_SetSlotRecord(100, {ROSTERSAVE_KIND_ROSTER, u"Slot 100"});
    EXPECT_EQ(SaveSlotsTest_Text(RosterMgr_GetSlotRecord(100)->name), u"Slot 100");
}

TEST_F(SaveSlots, RosterLookupsByNameAndByKindOrder) {
    RosterMgr_SetSlotRecord(5, {ROSTERSAVE_KIND_DRAFT_CLASS, u"Class"});
    RosterMgr_SetSlotRecord(9, {ROSTERSAVE_KIND_ROSTER, u"Roster"});
    RosterMgr_SetSlotRecord(12, {ROSTERSAVE_KIND_ROSTER, u"Roster"});
    RosterMgr_MarkSlot(ROSTERSAVE_KIND_DRAFT_CLASS, 5, 1);
    RosterMgr_MarkSlot(ROSTERSAVE_KIND_ROSTER, 9, 1);
    kzwchar name[64] = {};
    EXPECT_EQ(RosterMgr_GetNthSlotOfKind(ROSTERSAVE_KIND_ROSTER, 0, name, 64), 9);
    EXPECT_EQ(SaveSlotsTest_Text(name), u"SAVE:Roster0009");
    EXPECT_EQ(RosterMgr_GetNthSlotOfKind(ROSTERSAVE_KIND_ROSTER, 1), -1) << "slot 12 is not in the used set";
    EXPECT_EQ(RosterMgr_FindSlotByName(u"Roster"), 9);
    EXPECT_EQ(RosterMgr_FindSlotByName(u"Rost"), -1);
    EXPECT_EQ(RosterMgr_FindSlotByName(u"Class"), 5);
}

TEST_F(SaveSlots, DeletingRemovesTheFileOfTheOldKindAndSavesTheManifest) {
    save_.device_.files["FrontOffice0004"] = "x";
    SetRecord(4, GAMEMODESAVE_KIND_FRONT_OFFICE, u"Dynasty");
    GameModeSaveMgr_MarkSlot(GAMEMODESAVE_KIND_FRONT_OFFICE, 4, 1);
    GameModeSaveMgr_DeleteSlot(4);
    EXPECT_EQ(save_.device_.files.count("FrontOffice0004"), 0u);
    EXPECT_EQ(GameModeSaveMgr_GetSlotInfo(4).kind, 0u);
    EXPECT_FALSE(GameModeSaveMgr_IsSlotUsed(4));
    EXPECT_EQ(GameDataStore_GetSaveRequestCount(GAMEDATASTORE_SAVE_GAME_MODE_MANIFEST), 1);

    RosterMgr_SetSlotRecord(7, {ROSTERSAVE_KIND_DRAFT_CLASS, u"Class"});
    RosterMgr_MarkSlot(ROSTERSAVE_KIND_DRAFT_CLASS, 7, 1);
    RosterMgr_DeleteSlot(7);  // its file is already gone
    EXPECT_EQ(RosterMgr_GetSlotRecord(7)->kind, 0u);
    EXPECT_FALSE(RosterMgr_IsSlotUsed(7));
    EXPECT_EQ(GameDataStore_GetSaveRequestCount(GAMEDATASTORE_SAVE_ROSTER_MANIFEST), 1);
    EXPECT_EQ(save_.device_.log.back(), "delete:DraftClass0007");
}

TEST_F(SaveSlots, StoredTablesAreRepairedBeforeUse) {
    GAMEMODESAVEMGR_DATA* data = GameDataStore_GetGameModeSaveMgrData();
    data->lastSlot[GAMEMODESAVE_KIND_LEAGUE] = 200;
    data->slots[1].kind = 9;
    for (kzwchar& c : data->slots[2].description) c = u'y';
    data->slots[2].kind = GAMEMODESAVE_KIND_LEAGUE;
    EXPECT_EQ(GameModeSaveMgr_FindSlotOfKind(GAMEMODESAVE_KIND_LEAGUE), 3) << "a wild last slot is not followed";
    EXPECT_EQ(GameModeSaveMgr_RepairData(data), 3);
    EXPECT_EQ(data->lastSlot[GAMEMODESAVE_KIND_LEAGUE], 0);
    EXPECT_EQ(data->slots[1].kind, 0u);
    EXPECT_EQ(SaveSlotsTest_Text(GameModeSaveMgr_GetSlotInfo(3).description), std::u16string(63, u'y'));
    EXPECT_EQ(GameModeSaveMgr_RepairData(data), 0);

    ROSTERMGR_DATA* rosters = GameDataStore_GetRosterMgrData();
    rosters->lastSlot[0] = 101;
    rosters->slots[0].kind = 3;
    for (kzwchar& c : rosters->slots[4].name) c = u'z';
    EXPECT_EQ(RosterMgr_FindSlotByName(u"nothing"), -1) << "an unterminated name is not read past its field";
    EXPECT_EQ(RosterMgr_RepairData(rosters), 3);
    EXPECT_EQ(rosters->slots[0].kind, 0u);
}

// The check as the screens run it: queued on the asynchronous thread while a
// task dialog blocks the main stack.
class SaveSlotsDiskCheckScreen : public menuscreen_testing::MENU_SCREEN {
protected:
    SaveSlotsDiskCheckScreen() {
        GameModeSaveMgr_ResetTables();
        // Each pass gives the worker a moment, so a loaded machine cannot use
        // up the dialog's pass limit before the check finishes.
        step_ = [](int32_t) {
            KZAsyncThread_GetGlobal()->Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
    }
    ~SaveSlotsDiskCheckScreen() override { GameModeSaveMgr_ResetTables(); }
    SaveSlotsDevice save_;
};

TEST_F(SaveSlotsDiskCheckScreen, TheCheckRunsOnTheWorkerWhileTheDialogWaits) {
    ASSERT_TRUE(loaded_);
    save_.device_.files["ProPathOffline0002"] = "c";
    save_.device_.files["DraftClass0011"] = "d";
    GameDataStore_GetGameModeSaveMgrData()->lastSlot[1] = 250;
    GameModeSaveMgr_CheckDisk(stack_);
    EXPECT_GT(passes_, 0) << "the dialog ran";
    EXPECT_LT(passes_, pass_limit_);
    EXPECT_TRUE(GameModeSaveMgr_IsSlotUsed(2));
    EXPECT_EQ(GameModeSaveMgr_GetSlotInfo(2).kind, GAMEMODESAVE_KIND_CAREER_OFFLINE);
    EXPECT_EQ(GameDataStore_GetGameModeSaveMgrData()->lastSlot[1], 0) << "the stored table was repaired first";
    RosterMgr_CheckDisk(stack_);
    EXPECT_TRUE(RosterMgr_IsSlotUsed(11));
    EXPECT_EQ(RosterMgr_GetNthSlotOfKind(ROSTERSAVE_KIND_DRAFT_CLASS, 0), 11);
}

}  // namespace
