#include "qbl/roster/createdplayers.h"

#include <gtest/gtest.h>

#include <string>

#include "common/datastore/createdplayerstore.h"
#include "kzlibrary/core/kzstring.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/draftclass.h"

namespace {

// Every test starts from an empty store and no draft class.
class CreatedPlayers : public testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < CREATED_PLAYER_CAPACITY; ++i) Record(i)->Player.PlayerId = CREATED_PLAYER_FREE_ID;
        GameMode_BindData(&m_Mode);
        GameMode_Reset();
    }
    void TearDown() override {
        Roster_FreeDraftClass();
        GameMode_BindData(nullptr);
    }
    static CREATED_PLAYER_RECORD* Record(int i) { return &GameDataStore_GetCreatedPlayers()[i]; }
    // A used record with its names written, whose player still points at
    // storage of the session that wrote it.
    static void Fill(int i, const char16_t* first, const char16_t* last) {
        CREATED_PLAYER_RECORD* record = Record(i);
        record->Player = PLAYERDATA{};
        record->Player.PlayerId = static_cast<uint16_t>(i);
        KZString_WideCopyN(record->NameText1, first, CREATED_PLAYER_NAME_CHARS);
        KZString_WideCopyN(record->NameText2, last, CREATED_PLAYER_NAME_CHARS);
        record->Player.LastName = reinterpret_cast<kzwchar*>(0x10);  // stale
        record->Head[0] = 0x3C;
    }
    GAMEMODE_DATA m_Mode = {};
};

TEST_F(CreatedPlayers, TheFirstFreeRecordCountsTheLeadingOnes) {
    Fill(0, u"A", u"B");
    Fill(1, u"C", u"D");
    Fill(5, u"E", u"F");
    EXPECT_EQ(CreatedPlayers_CountLeading(), 2);
    EXPECT_EQ(CreatedPlayers_FindFree(), 2);
    EXPECT_TRUE(CreatedPlayers_IsUsed(5));
    EXPECT_FALSE(CreatedPlayers_IsUsed(2));
    for (int i = 0; i < CREATED_PLAYER_CAPACITY; ++i) Record(i)->Player.PlayerId = 1;
    EXPECT_EQ(CreatedPlayers_CountLeading(), CREATED_PLAYER_CAPACITY);
    EXPECT_EQ(CreatedPlayers_FindFree(), -1);
}

TEST_F(CreatedPlayers, IndicesOutsideTheStoreAnswerNothing) {
    EXPECT_EQ(CreatedPlayers_GetRecord(150), nullptr);
    EXPECT_EQ(CreatedPlayers_GetRecord(-1), nullptr);
    EXPECT_EQ(CreatedPlayers_GetNameText1(150), nullptr);
    EXPECT_EQ(CreatedPlayers_GetNameText2(150), nullptr);
    EXPECT_FALSE(CreatedPlayers_IsUsed(150));
    EXPECT_EQ(CreatedPlayers_GetNameText2(7), Record(7)->NameText2);
    EXPECT_EQ(CreatedPlayers_IndexOf(Record(7)), 7);
    EXPECT_EQ(CreatedPlayers_IndexOf(nullptr), -1);
    CREATED_PLAYER_RECORD foreign{};
    EXPECT_EQ(CreatedPlayers_IndexOf(&foreign), -1);
}

TEST_F(CreatedPlayers, AddingToTheDraftClassCopiesFromTheRecordsOwnStorage) {
    Fill(3, u"Rae", u"Okafor");
    Record(3)->DraftValue = 77;
    EXPECT_EQ(CreatedPlayers_AddToDraftClass(0, 3), 3);  // no draft class yet
    ASSERT_EQ(Roster_LoadDraftClass(10), 1);
    Fill(4, u"First", u"Prospect");
    ASSERT_EQ(CreatedPlayers_AddToDraftClass(0, 4), 0);
    DraftClass_GetBuffer()->Count = 1;
    ASSERT_EQ(CreatedPlayers_AddToDraftClass(0, 3), 0);
    PLAYERDATA* prospect = DraftClass_GetPlayer(0);
    ASSERT_NE(prospect, nullptr);
    EXPECT_EQ(std::u16string(prospect->LastName), u"Okafor");
    EXPECT_EQ(std::u16string(prospect->FirstName), u"Rae");
    EXPECT_EQ(DraftClass_GetBuffer()->Entries[0].Head[0], 0x3C);
    EXPECT_EQ(DraftClass_GetCollegeId(0), 77u);
    EXPECT_EQ(Bits_Get(prospect->StatusWord, 11, 1), 1u);  // not in the league yet
    EXPECT_EQ(CreatedPlayers_AddToDraftClass(0, 150), 3);
    EXPECT_EQ(CreatedPlayers_AddToDraftClass(DRAFT_CLASS_CAPACITY, 3), 3);  // no such entry
    EXPECT_EQ(CreatedPlayers_WaitForSave(), 1);
}

}  // namespace
