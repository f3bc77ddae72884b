// The referee call table against the animation package the build writes:
// every clip an entry names is there.
#include <gtest/gtest.h>

#include "basketball/ai/anm_package_testing.h"
#include "basketball/ai/anm_resources.h"
#include "basketball/ai/bhv_tracker.h"
#include "basketball/ai/mvs_refcall.h"
#include "kzlibrary/resource/kzstaticcontext.h"

TEST(RefereeCallContent, EveryClipOfTheCallTableIsInThePackage) {
    ANM_TEST_PACKAGE package("REFCALLCONTENT:");
    if (!package.Loaded()) GTEST_SKIP() << "qbl_animations.iff was not built";
    KZSTATICCONTEXT& context = *package.Context();
    int32_t mirrors = 0;
    for (int32_t i = 0; i < REFCALL_TABLE_SIZE; ++i) {
        const REFCALL_ENTRY& entry = RefCall_GetTable()[i];
        char plain[64];
        char mirror[64];
        RefCall_GetEntryNames(i, plain, mirror, 64);
        ASSERT_NE(entry.plain_id, 0u) << plain;
        EXPECT_NE(Anm_FindAnimation(&context, entry.plain_id, 1), nullptr) << plain;
        if (!entry.mirror_id) continue;
        ++mirrors;
        EXPECT_NE(Anm_FindAnimation(&context, entry.mirror_id, 1), nullptr) << mirror;
    }
    EXPECT_GT(mirrors, 0);
}

TEST(InbounderAnimationContent, EveryNamedClipOfTheInbounderTableIsInThePackage) {
    ANM_TEST_PACKAGE package("INBOUNDERCONTENT:");
    if (!package.Loaded()) GTEST_SKIP() << "qbl_animations.iff was not built";
    int32_t named = 0;
    for (int32_t i = 0; i < INBOUNDER_ANIMATION_COUNT; ++i) {
        const uint32_t hash = Bhv_GetInbounderAnimations()[i].name_hash;
        if (hash == 0 || hash == BHV_NONE_ANIMATION_ID) continue;
        ++named;
        EXPECT_NE(Anm_FindAnimation(package.Context(), hash, 1), nullptr) << i;
    }
    EXPECT_EQ(named, 12);
}
