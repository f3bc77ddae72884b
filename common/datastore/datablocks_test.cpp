#include "common/datastore/datablocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "common/datastore/gamedatastore.h"
#include "common/season/season.h"
#include "common/season/seasongame.h"
#include "common/season/seasonschedule.h"
#include "qbl/roster/gamedate.h"

namespace {

// The season block registered by the data store, saved and restored whole.
class SeasonBlock : public ::testing::Test {
protected:
    void SetUp() override {
        DataStore_RegisterContainers();
        season_ = DataStore_GetSeason();
        ASSERT_NE(season_, nullptr);
        Season_Attach(season_);
        for (int day = 1; day <= 3; ++day) ASSERT_NE(Season_InsertGame(season_, Date_Make(2014, 10, day, 19, 0)), nullptr);
        saved_.reset(new unsigned char[sizeof(SEASON)]);
        ASSERT_TRUE(DataStore_SaveBlock(DATASTORE_SEASON_BLOCK, saved_.get(), sizeof(SEASON)));
    }
    void TearDown() override { DataStore_ReleaseContainers(); }
    SEASON* season_ = nullptr;
    std::unique_ptr<unsigned char[]> saved_;
};

TEST_F(SeasonBlock, IsRegisteredOnceAtItsSize) {
    const DATASTORE_BLOCK* block = DataStore_FindBlock(DATASTORE_SEASON_BLOCK);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->data, season_);
    EXPECT_EQ(block->size, 2151472u);
    DataStore_RegisterContainers();
    int seasons = 0;
    for (int i = 0; i < DataStore_GetBlockCount(); ++i)
        seasons += std::strcmp(DataStore_GetBlock(i)->name, DATASTORE_SEASON_BLOCK) == 0 ? 1 : 0;
    EXPECT_EQ(seasons, 1);
    EXPECT_EQ(DataStore_GetSeason(), season_);
}

TEST_F(SeasonBlock, ARestoreBringsBackTheSavedScheduleAndRebindsIt) {
    ASSERT_NE(Season_InsertGame(season_, Date_Make(2014, 10, 9, 19, 0)), nullptr);
    ASSERT_EQ(Season_GetGameCount(), 4);
    EXPECT_EQ(DataStore_RestoreBlock(DATASTORE_SEASON_BLOCK, saved_.get(), sizeof(SEASON)), DATASTORE_RESTORED);
    EXPECT_EQ(Season_GetGameCount(), 3);
    // The rebound schedule is searchable and takes new games again.
    EXPECT_NE(Season_GetGameOnDate(Date_Make(2014, 10, 2, 19, 0), 0), nullptr);
    EXPECT_NE(Season_InsertGame(season_, Date_Make(2014, 10, 12, 19, 0)), nullptr);
    EXPECT_EQ(Season_GetGameCount(), 4);
}

TEST_F(SeasonBlock, ABadSaveIsRefusedAndKeepsTheSeasonInMemory) {
    ASSERT_NE(Season_InsertGame(season_, Date_Make(2014, 10, 9, 19, 0)), nullptr);
    // Counts beyond their capacities.
    auto* damaged = reinterpret_cast<SEASON*>(saved_.get());
    damaged->schedule.game_count = 100000;
    EXPECT_EQ(DataStore_RestoreBlock(DATASTORE_SEASON_BLOCK, saved_.get(), sizeof(SEASON)), DATASTORE_RESTORE_REFUSED);
    EXPECT_EQ(Season_GetGameCount(), 4);
    EXPECT_NE(Season_GetGameOnDate(Date_Make(2014, 10, 9, 19, 0), 0), nullptr);
    // A truncated save, an unknown block.
    EXPECT_EQ(DataStore_RestoreBlock(DATASTORE_SEASON_BLOCK, saved_.get(), sizeof(SEASON) - 1),
              DATASTORE_RESTORE_WRONG_SIZE);
    EXPECT_EQ(DataStore_RestoreBlock("NOSUCH", saved_.get(), sizeof(SEASON)), DATASTORE_RESTORE_NO_BLOCK);
    EXPECT_FALSE(DataStore_SaveBlock(DATASTORE_SEASON_BLOCK, saved_.get(), 16));
    EXPECT_EQ(Season_GetGameCount(), 4);
}

}  // namespace

namespace {

TEST(GameDataStoreContainers, TheFirstInitialisationRegistersTheSeasonBlock) {
    DataStore_ReleaseContainers();
    ASSERT_EQ(DataStore_FindBlock(DATASTORE_SEASON_BLOCK), nullptr);
    GAMEDATASTORE store;
    store.Init();
    const DATASTORE_BLOCK* block = DataStore_FindBlock(DATASTORE_SEASON_BLOCK);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->data, DataStore_GetSeason());
    DataStore_ReleaseContainers();
    EXPECT_EQ(DataStore_GetSeason(), nullptr);
}

}  // namespace
