#include "common/stat/statcache.h"

#include <gtest/gtest.h>

#include <thread>

#include "common/stat/stat_test_readers.h"
#include "common/stat/statquery.h"
#include "kzlibrary/system/kzmain_services.h"
#include "kzlibrary/thread/kzthread.h"
#include "qbl/roster/rosterrecords.h"

namespace {

class StatCacheTest : public testing::Test {
protected:
    void SetUp() override {
        m_Player.PlayerId = 12;
        m_Readers.Set(&m_Player, 60, 20, 30.0f);
        m_Readers.Set(&m_Player, 75, 20, 3.0f);
    }
    void TearDown() override {
        StatCache_Shutdown();
        Main_SetMainThreadId(m_SavedMainThread);
    }
    // The number of store reads one query of points per game costs.
    int ReadsOfOneQuery() {
        const int before = m_Readers.ComputeCalls();
        EXPECT_FLOAT_EQ(Stat_GetPlayerStat(&m_Player, 123, 20, 0), 10.0f);
        return m_Readers.ComputeCalls() - before;
    }
    StatTestReaders m_Readers;
    PLAYERDATA m_Player{};
    uint32_t m_SavedMainThread = Main_MainThreadId();
};

TEST_F(StatCacheTest, OnlyTheRankScopesHaveSlots) {
    const STAT_SCOPE cached[] = {20, 21, 24, 34, 36, 42, 43, 12, 48};
    for (int slot = 0; slot < STAT_CACHE_SLOTS; ++slot) EXPECT_EQ(StatCache_GetScopeSlot(cached[slot]), slot);
    StatCache_Init(0, nullptr);
    for (STAT_SCOPE scope = -1; scope <= 53; ++scope)
        EXPECT_EQ(StatCache_IsCached(60, scope), StatCache_GetScopeSlot(scope) >= 0) << scope;
    EXPECT_FALSE(StatCache_IsCached(60, 15));
}

TEST_F(StatCacheTest, ValuesAreComputedOncePerOnPeriod) {
    EXPECT_EQ(ReadsOfOneQuery(), 2);
    StatCache_Init(0, nullptr);
    StatCache_Init(0, nullptr);  // the first set-up stays
    EXPECT_EQ(ReadsOfOneQuery(), 2);
    EXPECT_EQ(ReadsOfOneQuery(), 0);
    StatCache_Shutdown();
    StatCache_Shutdown();
    StatCache_Init(0, nullptr);
    EXPECT_EQ(ReadsOfOneQuery(), 2);
}

TEST_F(StatCacheTest, BackgroundOnlyLeavesTheMainThreadUncached) {
    Main_SetMainThreadId(KZThread_GetCurrentId());
    StatCache_Init(1, nullptr);
    EXPECT_FALSE(StatCache_IsCached(123, 20));
    EXPECT_EQ(ReadsOfOneQuery(), 2);
    EXPECT_EQ(ReadsOfOneQuery(), 2);
    int worker_reads[2] = {};
    std::thread worker([&] {
        worker_reads[0] = ReadsOfOneQuery();
        worker_reads[1] = ReadsOfOneQuery();
    });
    worker.join();
    EXPECT_EQ(worker_reads[0], 2);  // nothing was left cached by the main thread
    EXPECT_EQ(worker_reads[1], 0);
}

// A subject the cache cannot hold is still answered with its real value:
// callers were told the value is cached and would otherwise read 0.
TEST_F(StatCacheTest, SubjectsWithoutABlockAreComputedUncached) {
    StatCache_Init(0, nullptr);
    m_Player.PlayerId = 0x4000;
    m_Readers.Set(&m_Player, 60, 20, 30.0f);
    ASSERT_TRUE(StatCache_IsCached(123, 20));
    EXPECT_FLOAT_EQ(StatCache_GetPlayerValue(&m_Player, 123, 20), 10.0f);
    EXPECT_EQ(ReadsOfOneQuery(), 2);

    TEAMDATA outside{};
    outside.ModeIndex = 45;
    m_Readers.Set(&outside, 60, 20, 500.0f);
    m_Readers.Set(&outside, 75, 20, 5.0f);
    EXPECT_FLOAT_EQ(Stat_GetTeamStat(&outside, 123, 20, 0), 100.0f);
}

TEST_F(StatCacheTest, AFullRegionStillAnswersRealValues) {
    StatCache_Init(0, nullptr);
    while (StatCache_AllocateBlock(STAT_CACHE_BLOCK_BYTES)) {
    }
    EXPECT_FLOAT_EQ(Stat_GetPlayerStat(&m_Player, 123, 20, 0), 10.0f);
    EXPECT_FLOAT_EQ(StatCache_GetPlayerValue(&m_Player, 60, 20), 30.0f);
}

}  // namespace
