// The fall, get-up and airborne tables against the animation package the
// build writes: every clip they name exists, and a fall row plays from it.
#include "basketball/ai/mvs_fall_content.h"

#include <gtest/gtest.h>

#include "basketball/ai/anm_package_testing.h"
#include "basketball/ai/mvs_freefall.h"
#include "common/ai/anm_animation.h"
#include "kzlibrary/core/kzstringcrc_const.h"

namespace {

class FallContent : public ::testing::Test {
protected:
    FallContent() : package_("FALLCONTENT:"), context_(*package_.Context()), loaded_(package_.Loaded()) {}
    ANM_TEST_PACKAGE package_;
    KZSTATICCONTEXT& context_;
    const bool loaded_;
};

TEST_F(FallContent, EveryClipTheTablesNameIsInThePackage) {
    if (!loaded_) GTEST_SKIP() << "qbl_animations.iff was not built";
    ASSERT_GT(Mvs_GetFallContentNameCount(), 20);
    for (int32_t i = 0; i < Mvs_GetFallContentNameCount(); ++i) {
        const char* name = Mvs_GetFallContentName(i);
        EXPECT_NE(Anm_FindAnimation(&context_, KZStringCrcConst(name), 1), nullptr) << name;
    }
    EXPECT_EQ(Mvs_GetFallContentName(Mvs_GetFallContentNameCount()), nullptr);
}

TEST_F(FallContent, FallRowsResolveWithTheirLandingsAndMirrors) {
    if (!loaded_) GTEST_SKIP() << "qbl_animations.iff was not built";
    KZResource_LinkContextFront(&KZResource_GetGlobal()->contexts, &context_);
    Mvs_InitFallContent();
    int32_t count = 0;
    const FALL_ENTRY* row = Mvs_GetFallRow(1, &count);
    ASSERT_EQ(count, 2);
    for (int32_t i = 0; i < count; ++i) {
        ASSERT_NE(row[i].animation, nullptr);
        EXPECT_NE(Anm_FindToken(row[i].animation, FALL_LANDING_TOKEN), nullptr);
        EXPECT_NEAR(row[i].earliest_start, 0.1f, 1e-3f) << "the earliest start is token 54";
    }
    EXPECT_NE(row[1].mirror, nullptr) << "the sided fall has its mirror";
    for (int32_t kind : {2, 3, 4, 5, 6, 7, 8, 10}) {
        const FALL_ENTRY* entries = Mvs_GetFallRow(kind, &count);
        ASSERT_GT(count, 0) << kind;
        for (int32_t i = 0; i < count; ++i) EXPECT_NE(entries[i].animation, nullptr) << kind;
    }
    Mvs_ReleaseFallContent();
    Mvs_GetFallRow(1, &count);
    EXPECT_EQ(count, 0);
}

}  // namespace
