#include "basketball/ai/pass_anim_query.h"

#include <gtest/gtest.h>

namespace {

TEST(PassQueryWords, FarPassesNeverCarryBits36And37) {
    const uint64_t bits_36_37 = 0x3000000000ull;
    const uint64_t all = ~0ull;
    for (bool variant : {false, true}) {
        const PassQueryWords near = PassAnim_SplitQueryFlags(all, all, 1371.6f, variant, true);
        EXPECT_EQ(near.w1 & bits_36_37, bits_36_37);
        EXPECT_EQ(near.w3 & bits_36_37, bits_36_37);
        const PassQueryWords far = PassAnim_SplitQueryFlags(all, all, 1371.7f, variant, true);
        EXPECT_EQ(far.w1 & bits_36_37, 0u);
        EXPECT_EQ(far.w3 & bits_36_37, 0u);
        // What the mask leaves goes to the other word: nothing is lost.
        EXPECT_EQ(far.w1 | far.w2, all);
        EXPECT_EQ(far.w3 | far.w4, all);
    }
}

TEST(PassQueryWords, LeadBitMovesToThePreferredWordForAnOpenLead) {
    const PassQueryWords words = PassAnim_SplitQueryFlags(0x60000000ull | 0x10, 0, 500.0f, false, false);
    EXPECT_TRUE(words.w1 & 0x10);
    EXPECT_FALSE(words.w2 & 0x10);
    const PassQueryWords held = PassAnim_SplitQueryFlags(0x60000000ull | 0x10, 0, 500.0f, false, true);
    EXPECT_TRUE(held.w1 & 0x10);  // 0x10 lies in the preferred mask itself
}

TEST(PassEntryFilter, ArcDistanceAndTime) {
    EXPECT_TRUE(Angle_IsInArc(12345, 0, 0, 0));  // equal ends: every turn
    const int32_t thirty = PassAnim_DegreesToUnits(30.0f);
    EXPECT_EQ(thirty, 5461);
    // An arc across heading 0 holds its inside, not the rest of the circle.
    EXPECT_TRUE(Angle_IsInArc(0, thirty, thirty, 0));
    EXPECT_TRUE(Angle_IsInArc(5461, thirty, thirty, 0));
    EXPECT_TRUE(Angle_IsInArc(65536 - 5461, thirty, thirty, 0));
    EXPECT_FALSE(Angle_IsInArc(5462, thirty, thirty, 0));
    EXPECT_FALSE(Angle_IsInArc(32768, thirty, thirty, 0));
    PassAnimEntryLimits entry;
    entry.release_time = 0.3f;
    entry.min_feet = 5.0f;
    entry.max_feet = 20.0f;
    entry.centre_degrees = 90.0f;
    entry.width_below_degrees = 20.0f;
    entry.width_above_degrees = 20.0f;
    const uint32_t turn_90 = 16384;
    EXPECT_TRUE(PassAnim_EntryFits(entry, 0.5f, false, 300.0f, turn_90));
    EXPECT_FALSE(PassAnim_EntryFits(entry, 0.2f, false, 300.0f, turn_90));  // releases too late
    EXPECT_TRUE(PassAnim_EntryFits(entry, 0.2f, true, 300.0f, turn_90));    // no limit
    EXPECT_FALSE(PassAnim_EntryFits(entry, 0.5f, false, 152.0f, turn_90));
    EXPECT_FALSE(PassAnim_EntryFits(entry, 0.5f, false, 610.0f, turn_90));
    EXPECT_TRUE(PassAnim_EntryFits(entry, 0.5f, true, 615.0f, turn_90));  // the distance slack
    EXPECT_FALSE(PassAnim_EntryFits(entry, 0.5f, false, 300.0f, 0));
}

TEST(PassEntryScore, NearerEndOfAHalfTurnAndTies) {
    EXPECT_FLOAT_EQ(PassAnim_AngleError(180.0f, -170.0f), 10.0f);
    EXPECT_FLOAT_EQ(PassAnim_AngleError(-180.0f, 170.0f), 10.0f);
    EXPECT_FLOAT_EQ(PassAnim_AngleError(90.0f, 80.0f), 10.0f);
    PassBestList list;
    int a = 0, b = 0, c = 0;
    EXPECT_TRUE(PassAnim_CollectIfBest(&list, &a, 5.0f));
    EXPECT_TRUE(PassAnim_CollectIfBest(&list, &b, 5.0f));
    EXPECT_EQ(list.count, 2);
    EXPECT_FALSE(PassAnim_CollectIfBest(&list, &c, 6.0f));
    EXPECT_TRUE(PassAnim_CollectIfBest(&list, &c, 4.0f));
    EXPECT_EQ(list.count, 1);
    EXPECT_EQ(list.entries[0], &c);
}

}  // namespace
