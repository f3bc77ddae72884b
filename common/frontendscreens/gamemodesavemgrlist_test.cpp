#include "common/frontendscreens/gamemodesavemgrlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kzlibrary/featurecode/kzfeaturecode.h"

namespace {

class SaveManagerList : public ::testing::Test {
protected:
    SaveManagerList() {
        GameModeSaveMgr_ResetTables();
        GameModeSaveMgrList_Clear();
    }
    ~SaveManagerList() override {
        SetCode(GAMEMODESAVEMGR_RECOVERY_SLOT_CODE, 0);
        SetCode(GAMEMODESAVEMGR_RECOVERY_MODE_CODE, 0);
        KZRESULT result;
        KZFeatureCode_GetList()->SetBool(&result, GAMEMODESAVEMGR_QASAVE_CODE, 0);
        GameModeSaveMgr_SetMode(0);
        GameModeSaveMgr_ResetTables();
        GameModeSaveMgrList_Clear();
    }
    static void SetCode(string_crc name, uint64_t value) {
        KZRESULT result;
        KZFeatureCode_GetList()->SetInt64(&result, name, value);
    }
    static void Save(int32_t slot, uint32_t kind) { GameModeSaveMgr_SetSlotInfo(slot, {kind, 0, u"save"}); }
    static std::vector<int32_t> Entries() {
        const GAMEMODESAVEMGR_LIST& list = GameModeSaveMgrList_Get();
        return std::vector<int32_t>(list.entries, list.entries + list.entryCount);
    }
};

TEST_F(SaveManagerList, AFranchiseListShowsItsSavesAndTheNewSaveEntryLast) {
    Save(2, GAMEMODESAVE_KIND_FRONT_OFFICE);
    Save(5, GAMEMODESAVE_KIND_FRONT_OFFICE);
    Save(7, GAMEMODESAVE_KIND_LEAGUE);
    GameModeSaveMgr_SetMode(GAMEMODESAVE_KIND_FRONT_OFFICE);
    GameModeSaveMgrList_Build();
    EXPECT_EQ(Entries(), (std::vector<int32_t>{2, 5, -1}));
    EXPECT_EQ(GameModeSaveMgrList_HelpTextId(2), 0u) << "no help on the new-save entry";
    EXPECT_EQ(GameModeSaveMgrList_HelpTextId(1), GAMEMODESAVEMGR_TEXT_HELP);
    int32_t items = 0;
    EXPECT_TRUE(GameModeSaveMgrList_GetDatabaseInt(GAMEMODESAVEMGR_NUM_ITEMS_KEY, &items));
    EXPECT_EQ(items, 3) << "the count includes the new-save entry";
    EXPECT_FALSE(GameModeSaveMgrList_GetDatabaseInt(0x1234u, &items));
    EXPECT_EQ(GameModeSaveMgrList_RoomTextId(), GAMEMODESAVEMGR_TEXT_ROOM);
    GameModeSaveMgrList_Build();
    EXPECT_EQ(Entries(), (std::vector<int32_t>{2, 5, -1})) << "a rebuild adds no second new-save entry";
}

TEST_F(SaveManagerList, CareerModesListEachOthersSaves) {
    Save(3, GAMEMODESAVE_KIND_CAREER_OFFLINE);
    Save(4, GAMEMODESAVE_KIND_CAREER_ONLINE);
    Save(6, GAMEMODESAVE_KIND_FRONT_OFFICE);
    GameModeSaveMgr_SetMode(GAMEMODESAVE_KIND_CAREER_ONLINE);
    GameModeSaveMgrList_Build();
    EXPECT_EQ(Entries(), (std::vector<int32_t>{3, 4, -1}));
}

TEST_F(SaveManagerList, WithEveryRecordTakenAllSlotsAreListedWithoutANewSaveEntry) {
    for (int32_t slot = 1; slot <= SAVESLOT_COUNT; ++slot) Save(slot, slot % 2 ? 3 : 4);
    GameModeSaveMgr_SetMode(GAMEMODESAVE_KIND_FRONT_OFFICE);
    GameModeSaveMgrList_Build();
    ASSERT_EQ(Entries().size(), 100u);
    EXPECT_EQ(Entries().front(), 1);
    EXPECT_EQ(Entries().back(), 100);
    EXPECT_EQ(GameModeSaveMgrList_RoomTextId(), GAMEMODESAVEMGR_TEXT_NO_ROOM);
}

TEST_F(SaveManagerList, RoomFoundOnceInAnAppearanceKeepsTheFamilyList) {
    for (int32_t slot = 1; slot < SAVESLOT_COUNT; ++slot) Save(slot, GAMEMODESAVE_KIND_LEAGUE);
    GameModeSaveMgr_SetMode(GAMEMODESAVE_KIND_FRONT_OFFICE);
    GameModeSaveMgrList_Build();
    EXPECT_EQ(Entries(), (std::vector<int32_t>{-1}));
    Save(100, GAMEMODESAVE_KIND_FRONT_OFFICE);
    GameModeSaveMgrList_Build();
    EXPECT_EQ(Entries(), (std::vector<int32_t>{100})) << "the family's saves, no new-save entry, not every slot";
    GameModeSaveMgrList_Clear();
    GameModeSaveMgrList_Build();
    EXPECT_EQ(Entries().size(), 100u) << "a new appearance lists every slot";
}

TEST_F(SaveManagerList, ARecoveryRecordIsWrittenOnlyIntoAnEmptyRecordOfSlotsOneToFive) {
    SetCode(GAMEMODESAVEMGR_RECOVERY_SLOT_CODE, 3);
    SetCode(GAMEMODESAVEMGR_RECOVERY_MODE_CODE, 4);
    GameModeSaveMgr_SetMode(GAMEMODESAVE_KIND_LEAGUE);
    GameModeSaveMgrList_Build();
    EXPECT_EQ(Entries(), (std::vector<int32_t>{3, -1}));
    const GAMEMODESAVEMGR_SLOT_INFO info = GameModeSaveMgr_GetSlotInfo(3);
    EXPECT_EQ(info.kind, 4u);
    EXPECT_EQ(info.online, 1u);
    EXPECT_EQ(std::u16string(info.description), u"RECOVERY");
    GameModeSaveMgr_ResetTables();
    SetCode(GAMEMODESAVEMGR_RECOVERY_SLOT_CODE, 6);
    GameModeSaveMgrList_Build();
    EXPECT_EQ(GameModeSaveMgr_GetSlotInfo(6).kind, 0u) << "slot 6 is beyond the recovery range";
}

TEST_F(SaveManagerList, RowActionsSelectTheRowsSlotAndIgnoreMissingRows) {
    Save(2, GAMEMODESAVE_KIND_FRONT_OFFICE);
    GameModeSaveMgr_SetMode(GAMEMODESAVE_KIND_FRONT_OFFICE);
    GameModeSaveMgrList_Build();
    EXPECT_EQ(GameModeSaveMgrList_SelectForAction(0, KZStringCrcConst("ONLINE")), 2);
    EXPECT_EQ(GameModeSaveMgrList_Get().selectedSlot, 2);
    EXPECT_EQ(GameModeSaveMgrList_SelectForAction(1, KZStringCrcConst("ONLINE")), 0) << "the new-save entry";
    EXPECT_EQ(GameModeSaveMgrList_SelectForAction(9, KZStringCrcConst("PRIMARY")), 0);
    EXPECT_EQ(GameModeSaveMgrList_SelectForAction(0, KZStringCrcConst("SECONDARY")), 0) << "upload switched off";
    KZRESULT result;
    KZFeatureCode_GetList()->SetBool(&result, GAMEMODESAVEMGR_QASAVE_CODE, 1);
    EXPECT_EQ(GameModeSaveMgrList_SelectForAction(0, KZStringCrcConst("SECONDARY")), 2);
}

TEST(SaveManagerTexts, TextsByModeAndKind) {
    EXPECT_EQ(GameModeSaveMgrList_NewSaveTextId(0), 0x24AA1D05u);
    EXPECT_EQ(GameModeSaveMgrList_NewSaveTextId(4), 0xE7ED1B6Du);
    EXPECT_EQ(GameModeSaveMgrList_NewSaveTextId(5), 0u);
    EXPECT_EQ(GameModeSaveMgrList_KindTextId(2), 0x9F759F02u);
    EXPECT_EQ(GameModeSaveMgrList_ConnectionTextId(1), 0xD335FE81u);
    EXPECT_EQ(GameModeSaveMgrList_ConnectionTextId(3), 0u);
}

}  // namespace
