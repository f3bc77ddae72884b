#include "basketball/ai/actor_bodies.h"

#include <gtest/gtest.h>

#include <set>

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/anm_skeleton.h"
#include "kzlibrary/core/kzstringcrc_const.h"

namespace {

TEST(ActorBodies, ThreeBodiesWithTheirOwnNamedSetAndSkeleton) {
    std::set<string_crc> hashes;
    for (int32_t body = 0; body < AI_BODY_COUNT; ++body) {
        const AI_BODY_DESCRIPTION* description = AI_GetBodyDescription(body);
        ASSERT_NE(description, nullptr) << body;
        EXPECT_EQ(description->animation_set, KZStringCrcConst(description->animation_set_name)) << body;
        EXPECT_EQ(description->skeleton, KZStringCrcConst(description->skeleton_name)) << body;
        EXPECT_NE(description->animation_set, 0u) << "0 is the lookup of any set";
        hashes.insert(description->animation_set);
        hashes.insert(description->skeleton);
    }
    EXPECT_EQ(hashes.size(), 2u * AI_BODY_COUNT) << "no two names share a hash";
    EXPECT_EQ(AI_GetBodyDescription(AI_BODY_COUNT), nullptr);
    EXPECT_EQ(AI_GetBodyDescription(AI_BODY_CROWD), nullptr);
}

TEST(ActorBodies, EveryKindTakesTheBodyOfItsPeople) {
    const struct { int32_t kind; int32_t body; } cases[] = {
        {AI_KIND_COURT_PLAYER, AI_BODY_ADULT_MALE}, {AI_KIND_OFFICIAL, AI_BODY_ADULT_MALE},
        {AI_KIND_COACH, AI_BODY_ADULT_MALE},        {AI_KIND_ASSISTANT_COACH, AI_BODY_ADULT_MALE},
        {AI_KIND_CHEERLEADER, AI_BODY_ADULT_FEMALE}, {AI_KIND_MASCOT, AI_BODY_ADULT_MALE},
        {AI_KIND_CAMERAMAN, AI_BODY_ADULT_MALE},    {AI_KIND_MOPBOY, AI_BODY_CHILD},
        {AI_KIND_BALLBOY, AI_BODY_ADULT_MALE},      {AI_KIND_SIDEREP, AI_BODY_ADULT_FEMALE},
        {AI_KIND_ANNOUNCER, AI_BODY_ADULT_MALE},    {AI_KIND_EXTRA, AI_BODY_ADULT_MALE},
        {AI_KIND_CROWD_DUDE, AI_BODY_CROWD},
    };
    for (const auto& c : cases) EXPECT_EQ(AI_GetBodyOfKind(c.kind), c.body) << c.kind;
}

TEST(ActorBodies, SkeletonsShareTheBonesAndShrinkWithTheBody) {
    const ANIMATION_SKELETON* male = AI_GetBodySkeleton(AI_BODY_ADULT_MALE);
    const ANIMATION_SKELETON* female = AI_GetBodySkeleton(AI_BODY_ADULT_FEMALE);
    const ANIMATION_SKELETON* child = AI_GetBodySkeleton(AI_BODY_CHILD);
    ASSERT_TRUE(male && female && child);
    EXPECT_EQ(AI_GetBodySkeleton(AI_BODY_CROWD), nullptr);
    for (const ANIMATION_SKELETON* skeleton : {male, female, child}) {
        EXPECT_TRUE(AnimSkeleton_Validate(skeleton));
        EXPECT_EQ(skeleton->bone_count, male->bone_count);
        EXPECT_EQ(skeleton->parents, male->parents);
    }
    EXPECT_GT(male->reference_height, female->reference_height);
    EXPECT_GT(female->reference_height, child->reference_height);
    for (int32_t bone = 0; bone < male->bone_count; ++bone) {
        EXPECT_FLOAT_EQ(child->bind_translations[bone].y, male->bind_translations[bone].y * 0.75f) << bone;
        EXPECT_EQ(child->bind_translations[bone].w, male->bind_translations[bone].w) << bone;
    }
    EXPECT_EQ(AI_GetBodySkeleton(AI_BODY_CHILD), child) << "built once";
}

}  // namespace
