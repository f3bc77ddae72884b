#include "basketball/ai/anm_cbdt.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/animation_actor.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/anm_player_skeleton.h"
#include "common/ai/ai_calltrace.h"
#include "kzlibrary/math/kzquat.h"
#include "common/ai/anm_test_records.h"

namespace {

ANM_TEST_RECORD Tokens(std::vector<ANM_TOKEN_SOURCE> tokens, float speed = 0.0f) {
    ANM_CLIP_SOURCE clip = AnmTest_RootClip(31, speed);
    clip.tokens = std::move(tokens);
    return AnmTest_Build(clip);
}

TEST(BallHandQueries, LastHandAtOrBeforeTheTimeElseTheFirstLaterOne) {
    ANM_TEST_RECORD later_only = Tokens({{5, 0.1f, {}}, {19, 0.6f, {}}});
    EXPECT_EQ(Anm_GetBallHandAtTime(later_only.Get(), 0.2f, 7), 19);
    ANM_TEST_RECORD none = Tokens({{5, 0.1f, {}}});
    EXPECT_EQ(Anm_GetBallHandAtTime(none.Get(), 0.2f, 7), 7);
    ANM_TEST_RECORD sequence = Tokens({{18, 0.1f, {}}, {20, 0.3f, {}}, {19, 0.6f, {}}});
    EXPECT_EQ(Anm_GetBallHandAtTime(sequence.Get(), 0.3f, 0), 20);
    EXPECT_EQ(Anm_GetBallHandAtTime(sequence.Get(), 0.5f, 0), 20);
    EXPECT_EQ(Anm_GetFirstBallHand(sequence.Get()), 18);
    EXPECT_EQ(Anm_GetLastBallHand(sequence.Get()), 19);
    EXPECT_EQ(Anm_GetNextBallHand(sequence.Get(), 0.2f), 20);
    EXPECT_EQ(Anm_GetNextBallHand(sequence.Get(), 0.7f), 0);
    EXPECT_EQ(Anm_HasToken(nullptr, 18), 0);
    EXPECT_EQ(Anm_HasToken(sequence.Get(), 18), 1);
    EXPECT_EQ(Anm_FindReleaseToken(sequence.Get()), nullptr);
}

TEST(BallHandQueries, HandValueTokensFilterBySide) {
    ANM_TEST_RECORD clip = Tokens({{50, 0.1f, {0, 4}}, {50, 0.2f, {1, 4}}, {50, 0.3f, {2, 4}}, {22, 0.4f, {}}});
    EXPECT_FLOAT_EQ(Anm_FindHandValueToken(clip.Get(), 4, false, false, false)->time, 0.1f);
    EXPECT_FLOAT_EQ(Anm_FindHandValueToken(clip.Get(), 4, true, false, false)->time, 0.2f);
    EXPECT_FLOAT_EQ(Anm_FindHandValueToken(clip.Get(), 4, true, true, true)->time, 0.3f);
    EXPECT_EQ(Anm_FindHandValueToken(clip.Get(), 5, false, false, false), nullptr);
    EXPECT_EQ(Anm_FindReleaseToken(clip.Get())->type, 22);
}

TEST(ReleaseVelocity, AirbornePhaseGivesTheLaunch) {
    // Take-off at 0.2 s, landing at 0.7 s, moving 300 cm/s.
    ANM_TEST_RECORD jump = Tokens({{33, 0.2f, {}}, {34, 0.7f, {}}}, 300.0f);
    ANIMATION_ACTOR actor;
    AnimActor_SetAnimation(&actor, jump.Get(), 0.45f, 1.0f);
    KZVECTOR4 velocity;
    float since = 0.0f, span = 0.0f;
    Anm_GetReleaseVelocity(&actor, -980.0f, &velocity, &since, &span);
    EXPECT_NEAR(span, 0.5f, 1e-5f);
    EXPECT_NEAR(since, 0.25f, 1e-5f);
    EXPECT_NEAR(velocity.z, 300.0f * 0.0328084f, 1e-3f);
    EXPECT_NEAR(velocity.y, 0.0f, 1e-3f) << "half way through the flight";
    // Past the landing: nothing to launch.
    AnimActor_SetAnimation(&actor, jump.Get(), 0.8f, 1.0f);
    Anm_GetReleaseVelocity(&actor, -980.0f, &velocity, &since, &span);
    EXPECT_FLOAT_EQ(velocity.z, 0.0f);
    EXPECT_EQ(span, INFINITY);
}

TEST(StridePhase, SamplesPastTheEndAreMarked) {
    ANM_TEST_RECORD clip = Tokens({});
    float phases[6];
    Anm_FillStridePhases(clip.Get(), phases, 6, 0.3f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_GE(phases[i], 0.0f);
        EXPECT_LT(phases[i], 1.0f);
    }
    EXPECT_FLOAT_EQ(phases[4], -1.0f);
    EXPECT_FLOAT_EQ(phases[5], -1.0f);
}

TEST(BallHandCatchUp, EarlierTokensRunQuietlyAndALaterHandStandsIn) {
    ANM_TEST_RECORD clip = Tokens({{47, 0.1f, {}}, {5, 0.2f, {}}, {19, 0.3f, {}}, {47, 0.6f, {}}});
    ANIMATION_ACTOR actor;
    AiTrace_Clear();
    Anm_RunBallHandTokensUpTo(&actor, clip.Get(), 0.25f);
    ASSERT_EQ(AiTrace_GetCount(), 1) << "only the catch point before the time";
    EXPECT_FLOAT_EQ(AiTrace_GetEntry(0)->first, 0.1f);
    EXPECT_TRUE(Anm_IsRumbleGateOpen());
    AiTrace_Clear();
}

TEST(ReferencePoses, BonesInModelSpaceAndPointsCarriedByRootMotion) {
    ANM_TEST_RECORD walk = Tokens({}, 300.0f);
    KZMATRIX bones[ANM_REFERENCE_BONE_COUNT];
    Anm_SampleReferencePose(walk.Get(), 0.5f, bones);
    EXPECT_NEAR(bones[ANM_BONE_HEAD].m[3][1], 165.0f, 1e-3f);
    EXPECT_NEAR(bones[ANM_BONE_HAND_L].m[3][0], 20.0f, 1e-3f);
    Anm_SampleReferencePoseBlend(walk.Get(), walk.Get(), 0.2f, 0.8f, 0.5f, ~0ull, bones);
    EXPECT_NEAR(bones[ANM_BONE_HEAD].m[3][1], 165.0f, 1e-3f);

    const KZVECTOR4 now = Anm_GetReferencePointAtTime(walk.Get(), 0.2f, ANM_NAMED_HAND_A);
    // Bones the record does not animate keep the bind pose.
    EXPECT_NEAR(now.x, 20.0f, 1e-3f);
    EXPECT_NEAR(now.y, 92.0f, 1e-3f);
    const KZVECTOR4 later = Anm_GetReferencePointAfterRootMotion(walk.Get(), 0.2f, 0.7f, ANM_NAMED_HAND_A);
    EXPECT_NEAR(later.z - now.z, 150.0f, 0.5f) << "half a second at 300 cm/s";
    EXPECT_NEAR(later.x, now.x, 1e-3f);

    ANM_POSE_SLOT slots[ANM_MAX_SLOTS];
    std::fill(slots, slots + ANM_MAX_SLOTS, ANM_IDENTITY_SLOT);
    const float s = std::sqrt(0.5f);
    slots[ANM_BONE_PELVIS].rotation = {0, s, 0, s};
    slots[ANM_BONE_CHEST].rotation = {0, s, 0, s};
    KZQUAT hand;
    Anm_GetReferenceBoneRotation(slots, ANM_NAMED_HAND_A, &hand);
    EXPECT_NEAR(hand.y, 1.0f, 1e-5f) << "two quarter turns up the chain";
}

TEST(ContactPoints, FootPointsFollowTheActor) {
    ANIMATION_ACTOR actor(AnimSkeleton_GetPlayerSkeleton());
    AnimActor_PlaceAt(&actor, {10, 0, 20, 1}, 0);
    KZVECTOR4 points[ANM_CONTACT_POINT_COUNT];
    Anm_GetContactPoints(&actor, points);
    // The right foot stands at (-10, 5, 0) in the bind pose; its toe point
    // lies 24 cm ahead.
    EXPECT_NEAR(points[0].x, 10.0f - 10.0f + 3.0f, 1e-3f);
    EXPECT_NEAR(points[0].y, -3.0f, 1e-3f);
    EXPECT_NEAR(points[0].z, 20.0f + 24.0f, 1e-3f);
    EXPECT_NEAR(points[3].z, 20.0f - 7.0f, 1e-3f);
    AnimActor_PlaceAt(&actor, {10, 0, 20, 1}, 32768);  // turned round, the toes point back
    EXPECT_NEAR(Anm_GetContactPoint(&actor, 0).z, 20.0f - 24.0f, 1e-3f);
}

TEST(StridePhase, CyclesAndPhaseTables) {
    ANM_CLIP_SOURCE source = AnmTest_RootClip(31, 0.0f);
    source.looping = true;
    source.cycles = 2;
    ANM_TEST_RECORD loop = AnmTest_Build(source);
    source.mirrored = true;
    ANM_TEST_RECORD mirrored = AnmTest_Build(source);
    ASSERT_NE(loop.Get(), nullptr);
    ASSERT_NE(mirrored.Get(), nullptr);
    ANIMATION_ACTOR actor;
    AnimActor_SetAnimation(&actor, loop.Get(), 0.3f, 1.0f);
    EXPECT_NEAR(Anm_GetCurrentStridePhase(&actor), 0.6f, 1e-4f);
    const float table[] = {0.9f, 0.5f, 0.62f, 0.2f, -1.0f, 0.6f};
    EXPECT_FLOAT_EQ(Anm_FindPhaseMatch(&actor, table, 6, 0.1f, 10.0f), 0.2f);
    EXPECT_FLOAT_EQ(Anm_FindPhaseMatch(&actor, table, 6, 0.1f, 0.15f), 0.1f) << "the limit ends the search";
    EXPECT_NEAR(Anm_GetPhaseDistanceAtTime(&actor, table, 6, 0.1f, 0.15f), 0.04f, 1e-4f);
    EXPECT_EQ(Anm_GetPhaseDistanceAtTime(&actor, table, 6, 0.1f, 0.35f), INFINITY);
    AnimActor_SetAnimation(&actor, mirrored.Get(), 0.3f, 1.0f);
    EXPECT_NEAR(Anm_GetCurrentStridePhase(&actor), 0.1f, 1e-4f) << "half a cycle on";
}

TEST(DirectionLimits, DirectionsOutsideTheConeMoveOntoItsEdge) {
    ANM_LIMIT_POLYGON square{};
    square.count = 4;
    square.centre = {0, 0, 1, 0};
    square.directions[0] = {0.5f, 0.5f, 1, 0};
    square.directions[1] = {-0.5f, 0.5f, 1, 0};
    square.directions[2] = {-0.5f, -0.5f, 1, 0};
    square.directions[3] = {0.5f, -0.5f, 1, 0};
    ASSERT_EQ(AnmLimit_IsConvex(&square), 1);
    KZVECTOR4 out;
    KZQUAT rotation;
    EXPECT_EQ(AnmLimit_Clamp(&square, {0.1f, 0, 1, 0}, &out, &rotation), 0);
    EXPECT_FLOAT_EQ(rotation.w, 1.0f);
    ASSERT_EQ(AnmLimit_Clamp(&square, {1, 0, 0.2f, 0}, &out, &rotation), 1);
    EXPECT_NEAR(out.x / out.z, 0.5f, 1e-4f);
    EXPECT_NEAR(out.y, 0.0f, 1e-4f);
    const KZVECTOR4 turned = KZQuat_RotateVector(rotation, {1 / std::sqrt(1.04f), 0, 0.2f / std::sqrt(1.04f), 0});
    EXPECT_NEAR(turned.x, out.x, 1e-4f);
    EXPECT_NEAR(turned.z, out.z, 1e-4f);

    ANM_LIMIT_POLYGON bent = square;
    std::swap(bent.directions[1], bent.directions[2]);
    EXPECT_EQ(AnmLimit_IsConvex(&bent), 0);
    EXPECT_EQ(AnmLimit_Clamp(&bent, {1, 0, 0.2f, 0}, &out, &rotation), 0);
    bent = square;
    bent.directions[2] = {0, 0, 0, 0};
    EXPECT_EQ(AnmLimit_IsConvex(&bent), 0);
}

}  // namespace
