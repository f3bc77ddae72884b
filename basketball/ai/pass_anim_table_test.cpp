#include "basketball/ai/pass_anim_table.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/anm_package_testing.h"
#include "basketball/ai/contact_anim.h"
#include "common/ai/anm_test_records.h"

namespace {

ANM_TEST_RECORD PassAnimTestClip() {
    ANM_CLIP_SOURCE clip = AnmTest_RootClip(25, 20.0f);
    clip.tokens.push_back({13, 0.25f, {}});
    clip.tokens.push_back({14, 0.25f, {}});
    clip.flags2 = 0x80;
    return AnmTest_Build(clip);
}

class PassAnimSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        clip_ = PassAnimTestClip();
        ASSERT_NE(clip_.Get(), nullptr);
        entry_.lowest_angle = -30;
        entry_.highest_angle = 30;
        entry_.bits = 0x4000 | 0x800 | 0x40000000ull;
        ASSERT_TRUE(Pass_PrepareAnimationEntry(&entry_, clip_.Get(), nullptr));
    }
    int32_t Search(PASS_ANIM_ENTRY* table, int32_t count, uint32_t angle, int32_t reference, uint64_t care,
                   uint64_t required) {
        return Pass_SearchAnimationTable(&choice_, table, count, angle, reference, care, required);
    }

    ANM_TEST_RECORD clip_;
    PASS_ANIM_ENTRY entry_;
    PASS_ANIM_CHOICE choice_;
    static constexpr uint64_t kCare = 0x4000 | 0x3ffde80800ull;
    static constexpr uint64_t kRequired = 0x4000 | 0x800 | 0x40000000ull;
};

TEST_F(PassAnimSearchTest, PreparationReadsTheReleaseToken) {
    EXPECT_FLOAT_EQ(entry_.release_time, 0.25f);
    EXPECT_EQ(entry_.release_flags, 0x80u);
    EXPECT_TRUE(entry_.bits & PASS_ENTRY_PREPARED);
    PASS_ANIM_ENTRY outside;
    outside.lowest_angle = -181;
    EXPECT_FALSE(Pass_PrepareAnimationEntry(&outside, clip_.Get(), nullptr));
    EXPECT_EQ(outside.animation, nullptr);
}

TEST_F(PassAnimSearchTest, HeadingDifferenceIsTestedUnwrappedUpTo13653) {
    struct Case {
        int32_t entry_heading, reference;
        int32_t fits;
    } cases[] = {{0, 13653, 1}, {0, 13654, 0}, {20000, 6347, 1}, {-13653, 0, 1},
                 // Not wrapped: 32000 and -32000 are close as angles but far as integers.
                 {32000, -32000, 0},
                 // Reference 0 (inbounds, flag 0x800) skips the heading test.
                 {30000, 0, 1}};
    for (const Case& c : cases) {
        entry_.heading = c.entry_heading;
        EXPECT_EQ(Search(&entry_, 1, 0, c.reference, kCare, kRequired), c.fits)
            << c.entry_heading << " vs " << c.reference;
    }
}

TEST_F(PassAnimSearchTest, AngleWindowIsInclusive) {
    // 30 degrees = 5461.3 units; the search truncates to whole degrees.
    EXPECT_EQ(Search(&entry_, 1, 5462, 0, kCare, kRequired), 1);
    EXPECT_EQ(Search(&entry_, 1, 5643, 0, kCare, kRequired), 1);  // 30.998 degrees truncates to 30
    EXPECT_EQ(Search(&entry_, 1, 5644, 0, kCare, kRequired), 0);  // 31.003
    EXPECT_EQ(Search(&entry_, 1, static_cast<uint32_t>(-5643) & 0xffffu, 0, kCare, kRequired), 1);
    EXPECT_EQ(Search(&entry_, 1, static_cast<uint32_t>(-5644) & 0xffffu, 0, kCare, kRequired), 0);
}

TEST_F(PassAnimSearchTest, SecondStyleBitNeverFits) {
    entry_.bits |= 0x20000000ull;
    EXPECT_EQ(Search(&entry_, 1, 0, 0, kCare, kRequired), 0);
    // Bits outside the care mask are ignored.
    entry_.bits &= ~0x20000000ull;
    entry_.bits |= 0x8000 | 0x1000;
    EXPECT_EQ(Search(&entry_, 1, 0, 0, kCare, kRequired), 1);
}

TEST_F(PassAnimSearchTest, MirroredFitsCountAsCandidatesOfTheirOwn) {
    entry_.mirror = clip_.Get();
    entry_.lowest_angle = -30;
    entry_.highest_angle = 30;
    EXPECT_EQ(Search(&entry_, 1, 0, 0, kCare, kRequired), 1);
    EXPECT_EQ(choice_.candidates, 2);
    // Only the mirrored side fits a pass from the other side of the window.
    entry_.lowest_angle = 10;
    entry_.highest_angle = 30;
    EXPECT_EQ(Search(&entry_, 1, static_cast<uint32_t>(-3641) & 0xffffu, 0, kCare, kRequired), 1);
    EXPECT_EQ(choice_.candidates, 1);
    EXPECT_EQ(choice_.mirrored, 1);
    EXPECT_EQ(Pass_MirrorRequirementBits(1ull << 27), 1ull << 28);
    EXPECT_EQ(Pass_MirrorRequirementBits((1ull << 39) | 1u), (1ull << 38) | 1u);
}

// The game table with test clips behind its entries.
class PassAnimSelectTest : public ::testing::Test {
protected:
    void SetUp() override {
        clip_ = PassAnimTestClip();
        table_ = Pass_GetAnimationTable(&count_);
        for (int32_t i = 0; i < count_; ++i) ASSERT_TRUE(Pass_PrepareAnimationEntry(&table_[i], clip_.Get(), nullptr));
    }
    void TearDown() override {
        for (int32_t i = 0; i < count_; ++i) table_[i].animation = table_[i].mirror = nullptr;
    }

    AI_TEST_SCENE scene_{2};
    ANM_TEST_RECORD clip_;
    PASS_ANIM_ENTRY* table_ = nullptr;
    int32_t count_ = 0;
};

TEST_F(PassAnimSelectTest, EachStyleFindsItsEntry) {
    for (int32_t style = 1; style <= 3; ++style) {
        PassAnimRecord record;
        record.style = style;
        record.flags = PASS_RECORD_INBOUND;  // no heading test
        record.origin = {0, 0, 0, 1};
        record.target = {0, 0, 600, 1};
        PASS_ANIM_CHOICE choice;
        Pass_SelectAnimation(scene_.players[0], scene_.players[1], &choice, &record);
        ASSERT_EQ(choice.found, 1) << style;
        const uint64_t style_bit = 0x10000000ull << style;
        EXPECT_TRUE(choice.entry->bits & style_bit) << style;
    }
}

TEST_F(PassAnimSelectTest, AlternateHeadingWithoutAFitIsCleared) {
    PassAnimRecord record;
    record.style = 2;
    record.flags = PASS_RECORD_INBOUND | PASS_RECORD_ALTERNATE;
    record.alternate_heading = 0x4000;
    record.heading = 0;
    record.target = {0, 0, 600, 1};
    PASS_ANIM_CHOICE choice;
    Pass_SelectAnimation(scene_.players[0], scene_.players[1], &choice, &record);
    // No entry carries the alternate bit: the flag goes and the plain search fits.
    EXPECT_FALSE(record.flags & PASS_RECORD_ALTERNATE);
    EXPECT_EQ(record.heading, 0u);
    EXPECT_EQ(choice.found, 1);
    // An entry with the alternate bit takes the alternate heading.
    table_[0].bits |= 0x80000;
    record.flags |= PASS_RECORD_ALTERNATE;
    Pass_SelectAnimation(scene_.players[0], scene_.players[1], &choice, &record);
    table_[0].bits &= ~0x80000ull;
    EXPECT_EQ(record.heading, 0x4000u);
    EXPECT_TRUE(record.flags & PASS_RECORD_ALTERNATE);
}

TEST_F(PassAnimSelectTest, AStyleNoEntryMeetsIsNeverRelaxed) {
    PassAnimRecord record;
    record.style = 2;
    record.flags = PASS_RECORD_INBOUND;
    record.variant = 2;  // no entry has a variant bit: relaxed first
    record.target = {0, 0, 600, 1};
    PASS_ANIM_CHOICE choice;
    Pass_SelectAnimation(scene_.players[0], scene_.players[1], &choice, &record);
    EXPECT_EQ(choice.found, 1);
    record.variant = 0;
    record.flags |= PASS_RECORD_FREE_THROW;  // a hand no entry carries stays required
    Pass_SelectAnimation(scene_.players[0], scene_.players[1], &choice, &record);
    EXPECT_EQ(choice.found, 0);
    EXPECT_EQ(choice.entry, &table_[0]);
    EXPECT_EQ(Pass_TakesAlternateTarget(scene_.players[1], record), 1);  // the free-throw flag
    record.flags = PASS_RECORD_INBOUND;
    EXPECT_EQ(Pass_TakesAlternateTarget(scene_.players[1], record), 0);
}

TEST(PassChain, QuickPassesCountUntilAPause) {
    Pass_ResetChain();
    Pass_NoteLaunch(1.0f, 0.9f);
    EXPECT_EQ(Pass_GetQuickPassCount(), 1);
    Pass_NoteLaunch(1.5f, 1.4f);
    EXPECT_EQ(Pass_GetQuickPassCount(), 2);
    Pass_NoteLaunch(2.0f, 1.7f);  // 0.3 s after the catch
    EXPECT_EQ(Pass_GetQuickPassCount(), 0);
    EXPECT_FLOAT_EQ(Pass_GetLastPassTime(), 2.0f);
    Pass_ResetChain();
}

TEST(PassAnimContent, TheBuiltPassClipsFillTheTable) {
    ANM_TEST_PACKAGE package("PASSANIMCONTENT:");
    if (!package.Loaded()) GTEST_SKIP() << "qbl_animations.iff was not built";
    package.LinkToDirectory();
    int32_t count = 0;
    PASS_ANIM_ENTRY* table = Pass_GetAnimationTable(&count);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(Pass_InitAnimationTable(), 3);
    for (int32_t i = 0; i < count; ++i) {
        EXPECT_NE(table[i].mirror, nullptr);
        EXPECT_EQ(table[i].release_flags, 0x80u);
        EXPECT_EQ(table[i].lowest_angle, -180);
        EXPECT_EQ(table[i].highest_angle, 180);
    }
    EXPECT_FLOAT_EQ(table[0].release_time, 0.25f);  // the chest pass
    for (int32_t i = 0; i < count; ++i) table[i].animation = table[i].mirror = nullptr;
}

}  // namespace
