#include <gtest/gtest.h>

#include <memory>

#include "qbl/roster/recordpools.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterimage_builder.h"

namespace {

// A bound roster with many boost entries and modifier records and both pools.
class RecordPools : public testing::Test {
protected:
    static constexpr int kBoostEntries = 8;
    static constexpr int kModifierRecords = 2300;

    void SetUp() override {
        m_Builder = std::make_unique<RosterImageBuilder>();
        m_Builder->Reserve(ROSTER_TABLE_PLAYER_ACCESSORIES, kBoostEntries);
        m_Builder->Reserve(ROSTER_TABLE_MODIFIER_POOL_A, 1);
        m_Builder->Reserve(ROSTER_TABLE_PLAYER_BOOSTS, kModifierRecords);
        m_Builder->Reserve(ROSTER_TABLE_MODIFIER_POOL_B, 1);
        ASSERT_NE(m_Builder->Build(), nullptr);
        Roster_Bind(m_Builder->GetImage());
    }
    void TearDown() override { Roster_Bind(nullptr); }

    ROSTER_BOOST_POOL* BoostPool() { return static_cast<ROSTER_BOOST_POOL*>(Roster_GetModifierPoolA()); }
    ROSTER_MODIFIER_POOL* ModifierPool() { return static_cast<ROSTER_MODIFIER_POOL*>(Roster_GetModifierPoolB()); }
    PLAYERACCESSORYDATA* Entry(int i) {
        return static_cast<PLAYERACCESSORYDATA*>(Roster_GetRecord(ROSTER_TABLE_PLAYER_ACCESSORIES, i));
    }
    PLAYERBOOSTDATA* Modifier(int i) { return static_cast<PLAYERBOOSTDATA*>(Roster_GetPlayerBoostByIndex(i)); }

    std::unique_ptr<RosterImageBuilder> m_Builder;
};

TEST_F(RecordPools, TakingFromEmptyPoolsGivesNothing) {
    BoostPool()->Count = 0;
    ModifierPool()->Count = 0;
    EXPECT_EQ(Roster_TakeBoostRecord(), nullptr);
    EXPECT_EQ(Roster_TakeModifierRecord(), nullptr);
    EXPECT_EQ(BoostPool()->Count, 0);
    EXPECT_EQ(ModifierPool()->Count, 0);
}

TEST_F(RecordPools, BoostEntriesComeBackLastInFirstOut) {
    Roster_ReleaseBoostRecord(Entry(2));
    Roster_ReleaseBoostRecord(Entry(5));
    PLAYERACCESSORYDATA* taken = Roster_TakeBoostRecord();
    EXPECT_EQ(taken, Entry(5));
    EXPECT_EQ(taken->Flags & RECORD_IN_USE, RECORD_IN_USE);
    EXPECT_EQ(Roster_TakeBoostRecord(), Entry(2));
}

TEST_F(RecordPools, ReleaseIntoAFullBoostPoolOnlyClearsInUse) {
    BoostPool()->Count = BOOST_POOL_CAPACITY;
    PLAYERACCESSORYDATA* entry = Entry(1);
    entry->Flags = RECORD_IN_USE | 0x10;
    Roster_ReleaseBoostRecord(entry);
    EXPECT_EQ(BoostPool()->Count, BOOST_POOL_CAPACITY);
    EXPECT_EQ(entry->Flags, 0x10u);
}

TEST_F(RecordPools, ForeignEntriesAreNeverPooledAndCompactionDropsThem) {
    PLAYERACCESSORYDATA outside_a = {}, outside_b = {};
    Roster_ReleaseBoostRecord(&outside_a);
    EXPECT_EQ(BoostPool()->Count, 0);

    // A pool that came from elsewhere may still hold foreign pointers, two
    // of them side by side.
    ROSTER_BOOST_POOL* pool = BoostPool();
    pool->Entries[0] = Entry(0);
    pool->Entries[1] = &outside_a;
    pool->Entries[2] = &outside_b;
    pool->Entries[3] = Entry(3);
    pool->Entries[4] = nullptr;
    pool->Count = 5;
    Roster_CompactBoostPool();
    ASSERT_EQ(pool->Count, 2);
    EXPECT_EQ(pool->Entries[0], Entry(0));
    EXPECT_EQ(pool->Entries[1], Entry(3));
}

TEST_F(RecordPools, RebuildPoolsTheFirstFreeRecordsUpToCapacity) {
    Modifier(0)->Flags = RECORD_IN_USE;
    Modifier(0)->Key = 77;
    Modifier(1)->Key = 99;
    Modifier(kModifierRecords - 1)->Values[3] = 12;
    Roster_RebuildModifierPool();
    ROSTER_MODIFIER_POOL* pool = ModifierPool();
    ASSERT_EQ(pool->Count, MODIFIER_POOL_CAPACITY);
    EXPECT_EQ(pool->Entries[0], Modifier(1));
    EXPECT_EQ(pool->Entries[MODIFIER_POOL_CAPACITY - 1], Modifier(MODIFIER_POOL_CAPACITY));
    // Records in use are left alone; free records beyond the pool are still reset.
    EXPECT_EQ(Modifier(0)->Key, 77u);
    EXPECT_EQ(Modifier(1)->Key, 0u);
    EXPECT_EQ(Modifier(kModifierRecords - 1)->Values[3], 0);
    EXPECT_EQ(Roster_TakeModifierRecord(), Modifier(MODIFIER_POOL_CAPACITY));
}

TEST_F(RecordPools, ModifierValuesKeepTheLowByteSigned) {
    PLAYERBOOSTDATA* record = Modifier(0);
    struct Case { int stored, read; } cases[] = {{300, 44}, {200, -56}, {-3, -3}, {127, 127}};
    for (const Case& c : cases) {
        Modifier_SetValue(record, 57, c.stored);
        EXPECT_EQ(Modifier_GetValue(record, 57), c.read) << c.stored;
    }
    Modifier_SetValue(record, 58, 9);
    EXPECT_EQ(Modifier_GetValue(record, 58), 0);
    EXPECT_EQ(Modifier_GetValue(nullptr, 0), 0);
    Modifier_SetKey(record, 0xABCD);
    EXPECT_EQ(record->Key, 0xABCDu);
}

TEST(BoostSlots, KeysOfTheGearSlots) {
    EXPECT_EQ(BoostSlot_GetKey(0), 0x4905ED7Bu);
    EXPECT_EQ(BoostSlot_GetKey(5), 0x887E5D40u);
    EXPECT_EQ(BoostSlot_GetKey(29), 0x943164CFu);
    EXPECT_EQ(BoostSlot_GetKey(30), 0u);
}

}  // namespace
