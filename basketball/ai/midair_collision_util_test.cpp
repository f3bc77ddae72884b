#include "basketball/ai/midair_collision_util.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/ai/physics_math.h"
#include "common/ai/anm_test_records.h"

namespace {

ANM_TEST_RECORD MidairClip(std::vector<ANM_TOKEN_SOURCE> tokens) {
    ANM_CLIP_SOURCE clip = AnmTest_RootClip(31, 0.0f);
    clip.tokens = std::move(tokens);
    return AnmTest_Build(clip);
}

MULTI_ANIM_PARTICIPANT_RECORD g_record;
MULTI_ANIM_PARTICIPANT_RECORD* EveryoneHasARecord(AI_ACTOR* actor) {
    (void)actor;
    return &g_record;
}

// An airborne participant 0 and a grounded participant 1.
struct MidairPair {
    AI_ACTOR airborne;
    AI_ACTOR grounded;
    MVS_ACTOR_DATA motion;
    MIDAIR_COLLISION_ENTRY entry;
    MultiAnimUtilMatch match;

    MidairPair() {
        airborne.motion_data = &motion;
        airborne.position = Vec(0, 100, 0, 1);
        grounded.position = Vec(0, 0, 80, 1);
        entry.start_time = 0.5f;
        entry.landing_time[0] = 1.1f;
        entry.landing_height[0] = 20.0f;
        match.entry = &entry;
        match.participant_count = 2;
        match.participants[0] = &airborne;
        match.participants[1] = &grounded;
        match.placement[0].spot = airborne.position;
        match.placement[1].spot = grounded.position;
    }
};

TEST(MidairCollisionUtil, MirrorSwapsTheCollisionPairsToo) {
    const AIR_TO_GROUND_COLLISION_UTIL util(nullptr);
    const MULTI_ANIM_UTIL base(nullptr);
    EXPECT_EQ(util.MirrorEntryFlags(1u << 14), 1u << 15);
    EXPECT_EQ(util.MirrorEntryFlags(1u << 18), 1u << 17);
    EXPECT_EQ(base.MirrorEntryFlags(1u << 14), 1u << 14);  // the base keeps its three pairs
    EXPECT_EQ(base.MirrorEntryFlags(1u << 6), 1u << 7);
    for (uint32_t word : {0u, 0x24540u, 0x48A80u, 0xFFFFFFFFu, 0x12345678u, 0x9ABCDEF1u}) {
        EXPECT_EQ(util.MirrorEntryFlags(util.MirrorEntryFlags(word)), word) << word;
        // Bits outside the five pairs stay.
        EXPECT_EQ(util.MirrorEntryFlags(word) & ~0x6CFC0u, word & ~0x6CFC0u) << word;
    }
}

TEST(MidairCollisionUtil, ContactTokensNarrowTheWindows) {
    MidairPair pair;
    AIR_TO_GROUND_COLLISION_UTIL util(nullptr);
    pair.airborne.velocity = Vec(0, 0, 0);
    const ANM_TEST_RECORD none = MidairClip({{5, 0.7f, {}}});
    pair.match.animation = none.Get();
    util.GetStartParams(&pair.entry, nullptr, &pair.match);
    EXPECT_FLOAT_EQ(pair.match.start.blend_time, 0.3f);
    EXPECT_FLOAT_EQ(pair.match.start.second_time, 0.5f);
    EXPECT_FLOAT_EQ(pair.match.start.start_time, 0.5f);
    // The earliest contact token 0.1 s after the entry start.
    const ANM_TEST_RECORD touch = MidairClip({{24, 0.8f, {}}, {22, 0.6f, {}}});
    pair.match.animation = touch.Get();
    util.GetStartParams(&pair.entry, nullptr, &pair.match);
    EXPECT_NEAR(pair.match.start.blend_time, 0.2f, 1e-6);
    EXPECT_NEAR(pair.match.start.second_time, 0.1f, 1e-6);
}

TEST(MidairCollisionUtil, PathAllowanceFallsWithTheTurn) {
    EXPECT_NEAR(MidairCollision_AllowedPathSquared(90.0f), 1974.1896f, 1e-2);
    EXPECT_FLOAT_EQ(MidairCollision_AllowedPathSquared(30.0f), 3716.1216f);
    EXPECT_FLOAT_EQ(MidairCollision_AllowedPathSquared(150.0f), 232.2576f);

    // The airborne actor faces +z; its spot lies straight to its side (90°).
    MidairPair pair;
    AIR_TO_GROUND_COLLISION_UTIL util(nullptr);
    const float allowed = std::sqrt(1974.1896f);
    pair.match.placement[0].spot = Vec(allowed - 0.05f, 0, 0, 1);
    EXPECT_EQ(util.IsPathClear(nullptr, &pair.match), 1);
    pair.match.placement[0].spot = Vec(allowed + 0.05f, 0, 0, 1);
    EXPECT_EQ(util.IsPathClear(nullptr, &pair.match), 0);
}

TEST(MidairCollisionUtil, AlignTimeFollowsTheAirborneDistance) {
    MidairPair pair;
    AIR_TO_GROUND_COLLISION_UTIL util(nullptr);
    const struct {
        float distance, time;
    } cases[] = {{0.0f, 0.1f}, {22.86f, 0.3f}, {45.72f, 0.5f}, {200.0f, 0.5f}};
    for (const auto& c : cases) {
        pair.match.placement[0].spot = Vec(0, 100, c.distance, 1);
        util.OnMatchPlaced(&pair.match);
        EXPECT_NEAR(pair.match.align_time, c.time, 1e-5) << c.distance;
    }
}

TEST(MidairCollisionUtil, PlaybackRateFitsTheFallToTheLanding) {
    MidairPair pair;
    AIR_TO_GROUND_COLLISION_UTIL util(nullptr);
    // 100 cm above the ground, 20 cm landing height: 80 cm to fall from rest.
    pair.airborne.velocity = Vec(0, 0, 0);
    const float feet = 80.0f * 0.0328084f;
    const float fall = std::sqrt(feet / 16.0f);
    EXPECT_NEAR(util.GetPlaybackRate(&pair.match), (1.1f - 0.5f) / fall, 1e-3);
    // Already below the landing height and falling: nothing to fit.
    pair.airborne.position.y = 10.0f;
    pair.airborne.velocity = Vec(0, -100, 0);
    EXPECT_EQ(util.GetPlaybackRate(&pair.match), 0.0f);
}

TEST(MidairCollisionUtil, HeadingTolerancesByFamily) {
    MidairPair pair;
    MIDAIR_COLLISION_UTIL midair(nullptr);
    EXPECT_EQ(midair.GetHeadingTolerance(&pair.match, 0), 10923);
    EXPECT_EQ(midair.GetSecondHeadingTolerance(&pair.match, 1), 10923);
    MIDAIR_COLLISION_UTIL* ground = MidairCollision_GetUtil(0);
    MIDAIR_COLLISION_UTIL* smash = MidairCollision_GetUtil(1);
    EXPECT_EQ(ground->GetHeadingTolerance(&pair.match, 0), 8192);
    EXPECT_EQ(ground->GetHeadingTolerance(&pair.match, 1), 16384);
    EXPECT_EQ(ground->GetSecondHeadingTolerance(&pair.match, 1), 16384);
    EXPECT_EQ(smash->GetHeadingTolerance(&pair.match, 0), 8192);
    EXPECT_EQ(smash->GetSecondHeadingTolerance(&pair.match, 0), 32768);
}

TEST(MidairCollisionUtil, TheTwoSingletonsAreBuiltAtStart) {
    ASSERT_NE(MidairCollision_GetUtil(0), nullptr);
    EXPECT_EQ(MidairCollision_GetUtil(0), MidairCollision_GetUtil(2));
    EXPECT_NE(KZ_Cast<AIR_TO_GROUND_COLLISION_UTIL>(MidairCollision_GetUtil(0)), nullptr);
    EXPECT_EQ(KZ_Cast<DRIBBLER_SMASH_COLLISION_UTIL>(MidairCollision_GetUtil(0)), nullptr);
    EXPECT_NE(KZ_Cast<DRIBBLER_SMASH_COLLISION_UTIL>(MidairCollision_GetUtil(1)), nullptr);
    EXPECT_NE(KZ_Cast<MULTI_ANIM_UTIL>(MidairCollision_GetUtil(1)), nullptr);
    EXPECT_EQ(MidairCollision_GetUtil(3), nullptr);
    EXPECT_EQ(MidairCollision_GetUtil(-1), nullptr);
}

TEST(MidairCollisionUtil, ContactTimeReadsTheAirborneAnimation) {
    MidairPair pair;
    const ANM_TEST_RECORD jump = MidairClip({{34, 0.4f, {}}});
    pair.match.animation = jump.Get();
    EXPECT_FLOAT_EQ(MidairCollision_GetUtil(0)->GetContactTime(&pair.match, 1), 0.4f);
    const ANM_TEST_RECORD none = MidairClip({});
    pair.match.animation = none.Get();
    EXPECT_EQ(MidairCollision_GetUtil(0)->GetContactTime(&pair.match, 0), -FLT_MAX);
}

TEST(MidairCollisionUtil, StartSetsTheHeightTrackAndEndingClearsIt) {
    MidairPair pair;
    AIR_TO_GROUND_COLLISION_UTIL util(&EveryoneHasARecord);
    pair.match.role_values[0][0] = std::bit_cast<uint32_t>(0.25f);
    pair.match.role_values[0][1] = std::bit_cast<uint32_t>(0.75f);
    util.StartActor(&pair.airborne, &pair.match);
    const MVS_HEIGHT_TRACK& track = pair.motion.height_track;
    EXPECT_FLOAT_EQ(track.start_height, 100.0f);
    EXPECT_EQ(track.progress, 0.0f);
    EXPECT_FLOAT_EQ(track.value_a, 0.25f);
    EXPECT_FLOAT_EQ(track.value_b, 0.75f);
    EXPECT_TRUE(std::isinf(track.end_time));
    MidairCollision_EndHeightTrack(&pair.airborne);
    EXPECT_EQ(track.progress, 1.0f);
    EXPECT_EQ(track.start_height, 0.0f);
    EXPECT_EQ(track.value_b, 0.0f);
    EXPECT_FLOAT_EQ(track.value_a, 0.25f);

    // Without a participant record, or with a zero track value, no track.
    MidairPair other;
    AIR_TO_GROUND_COLLISION_UTIL without(nullptr);
    other.match.role_values[0][0] = std::bit_cast<uint32_t>(0.25f);
    other.match.role_values[0][1] = std::bit_cast<uint32_t>(0.75f);
    without.StartActor(&other.airborne, &other.match);
    EXPECT_EQ(other.motion.height_track.progress, 1.0f);
    other.match.role_values[0][1] = 0;
    util.StartActor(&other.airborne, &other.match);
    EXPECT_EQ(other.motion.height_track.progress, 1.0f);
}

TEST(MidairCollisionUtil, AirToGroundFindsNoPartner) {
    MidairPair pair;
    MIDAIR_PARTNER_RESULT result;
    result.partner = &pair.grounded;
    EXPECT_EQ(MidairCollision_GetUtil(0)->FindPartner(&pair.match, 0, &result), 0);
    EXPECT_EQ(result.partner, nullptr);
    EXPECT_EQ(result.cost, FLT_MAX);
    EXPECT_EQ(result.time, FLT_MAX);
    EXPECT_EQ(result.entry, &pair.entry);
}

}  // namespace
