// The paired collision and hand-off records of "qbl_animations.iff" as the
// build writes them, prepared by the collision utilities.
#include <gtest/gtest.h>

#include "basketball/ai/collision_multi_anim.h"
#include "basketball/ai/multi_anim_util.h"
#include "basketball/ai/mvs_collision.h"
#include "basketball/ai/mvs_locomotion_content.h"
#include "common/ai/ai_report.h"
#include "common/ai/anm_animation.h"
#include "kzlibrary/core/kzstringcrc_const.h"

namespace {

class CollisionMultiContent : public ::testing::Test {
protected:
    ~CollisionMultiContent() override { Col_ReleaseCollisionModels(); }
    static ANM_MULTI_ANIMATION* FindPair(const char* name) {
        MultiAnimUtilEntry entry;
        entry.flags = MULTI_ANIM_ENTRY_LOOKUP_BY_NAME;
        entry.animation_a.name = KZStringCrcConst(name);
        MultiAnimUtilMatch match;
        match.entry = &entry;
        return MultiAnimUtil_GetMatchAnimation(match);
    }
    LOCOMOTION_CONTENT content_;
    const bool loaded_ = content_.loaded;
};

TEST_F(CollisionMultiContent, CollisionPairsTouchAfterTheirSyncTime) {
    if (!loaded_) GTEST_SKIP() << "qbl_animations.iff was not built";
    COLLISION_MULTI_ENTRY entries[2];
    entries[0].pair = FindPair("multi_midair_collision");
    entries[1].pair = FindPair("multi_air_to_ground");
    ASSERT_NE(entries[0].pair, nullptr);
    ASSERT_NE(entries[1].pair, nullptr);
    entries[0].sync_time = 0.3f;
    entries[1].sync_time = 0.3f;
    EXPECT_EQ(CollisionMulti_PrepareEntries(COLLISION_MULTI_MIDAIR, &entries[0], 1), 1);
    EXPECT_NEAR(entries[0].contact_time[0], 0.6f, 1e-3f);
    EXPECT_NEAR(entries[0].contact_time[1], 0.6f, 1e-3f);
    // The second stands 150 cm ahead of the first, facing him.
    EXPECT_NEAR(entries[0].relative_facing & 0xFFFF, 32768, 2);
    EXPECT_GT(entries[0].relative_offset[1], 0.0f);
    EXPECT_EQ(CollisionMulti_PrepareEntries(COLLISION_MULTI_AIR_TO_GROUND, &entries[1], 1), 1);
    EXPECT_EQ(entries[1].launching_actor, 0);
    EXPECT_NEAR(entries[1].contact_time[1], 0.7f, 1e-3f) << "both take the launcher's contact";
}

TEST_F(CollisionMultiContent, TheRootCorrectionKeepsTwoThirdsOfTheAnimationsTravel) {
    if (!loaded_) GTEST_SKIP() << "qbl_animations.iff was not built";
    COLLISION_MULTI_ENTRY entry;
    entry.pair = FindPair("multi_midair_collision");
    ASSERT_NE(entry.pair, nullptr);
    entry.sync_time = 0.3f;
    ASSERT_EQ(CollisionMulti_PrepareEntries(COLLISION_MULTI_MIDAIR, &entry, 1), 1);
    COLLISION_MULTI_CANDIDATE candidate;
    candidate.entry = &entry;
    // The lead clip travels 300 cm/s: 180 cm to the contact at 0.6 s; the
    // actor asks for 300 cm/s over the 0.3 s after the sync, half of that.
    COLLISION_ROOT_CORRECTION correction;
    EXPECT_FLOAT_EQ(CollisionMulti_GetRootCorrection(&candidate, KZVECTOR4{0, 0, 300, 0}, &correction), 0.0f);
    EXPECT_NEAR(correction.z, 0.66f * 180.0f - 180.0f, 2.0f);
    EXPECT_NEAR(correction.x, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(correction.contact_time, 0.6f);
}

TEST_F(CollisionMultiContent, AnEntryWhoseContactComesFirstIsDroppedWithAReport) {
    if (!loaded_) GTEST_SKIP() << "qbl_animations.iff was not built";
    COLLISION_MULTI_ENTRY entry;
    entry.pair = FindPair("multi_midair_collision");
    ASSERT_NE(entry.pair, nullptr);
    entry.sync_time = 0.6f;
    const int32_t reports = AI_GetReportCount();
    EXPECT_EQ(CollisionMulti_PrepareEntries(COLLISION_MULTI_MIDAIR, &entry, 1), 0);
    EXPECT_EQ(entry.pair, nullptr);
    EXPECT_EQ(AI_GetReportCount(), reports + 1);
}

TEST_F(CollisionMultiContent, TheHandOffPairCachesItsApproach) {
    if (!loaded_) GTEST_SKIP() << "qbl_animations.iff was not built";
    HANDOFF_MULTI_ENTRY entry;
    entry.pair = FindPair("multi_handoff_pair");
    entry.mirrored_pair = entry.pair;
    ASSERT_NE(entry.pair, nullptr);
    EXPECT_EQ(HandOffMulti_PrepareEntries(&entry, 1), 1);
    EXPECT_NEAR(entry.speed[0], 60.0f, 6.0f);
    EXPECT_NEAR(entry.speed[1], 80.0f, 8.0f);
    EXPECT_GT(entry.displacement[1][0].z, 0.0f);
}

}  // namespace
