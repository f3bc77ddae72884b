#include "basketball/ai/contact_history.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/ai_player.h"

namespace {

COL_BODY_PART Sphere(float x, float y, float z, float radius) {
    COL_BODY_PART part;
    part.end0 = {x, y, z, 1};
    part.end1 = part.end0;
    part.radius0 = part.radius1 = radius;
    return part;
}

COL_BODY_PART Capsule(const KZVECTOR4& a, const KZVECTOR4& b, float radius, uint32_t caps = 3) {
    COL_BODY_PART part;
    part.end0 = a;
    part.end1 = b;
    part.radius0 = part.radius1 = radius;
    part.cap_flags = caps;
    part.capsule = true;
    return part;
}

class ContactHistory : public ::testing::Test {
protected:
    void SetUp() override {
        actor_.actor_id = 0;
        other_.actor_id = 3;
        actor_.collision = &data_;
    }
    void TearDown() override { actor_.collision = nullptr; }
    // A new collision frame: the ring moves on by one.
    void NextFrame() { Col_RecordContactFrame(&data_, COL_CONTACT_SET{}); }

    COL_ACTOR_DATA data_;
    AI_OFFICIAL actor_{nullptr};
    AI_OFFICIAL other_{nullptr};
};

TEST_F(ContactHistory, TheRingsLookBackTheAskedNumberOfFrames) {
    Contact_MarkRingA(&data_, 3);
    for (int32_t i = 0; i < 3; ++i) NextFrame();
    EXPECT_FALSE(Contact_WasInRingA(&actor_, &other_, 1));
    EXPECT_FALSE(Contact_WasInRingA(&actor_, &other_, 3));
    EXPECT_TRUE(Contact_WasInRingA(&actor_, &other_, 4));
    EXPECT_TRUE(Contact_WasInRingA(&actor_, &other_, 8));
    EXPECT_FALSE(Contact_WasInRingB(&actor_, &other_, 8));
    Contact_MarkRingB(&data_, 3);
    EXPECT_TRUE(Contact_WasInRingB(&actor_, &other_, 1));
    // Indices of 128 and above never match.
    other_.actor_id = 200;
    EXPECT_FALSE(Contact_WasInRingA(&actor_, &other_, 8));
}

TEST_F(ContactHistory, TheSummaryKeepsActorsSeenInEnoughFrames) {
    for (int32_t frame = 0; frame < 8; ++frame) {
        NextFrame();
        Contact_MarkRingA(&data_, 5);
        if (frame < 3) Contact_MarkRingA(&data_, 70);
        if (frame == 0) Contact_MarkRingA(&data_, CONTACT_SPECIAL_124);
    }
    const COL_CONTACT_SET three = Contact_GetRingSummary(&data_, 3);
    EXPECT_EQ(three.words[0], 1ull << 5);
    EXPECT_EQ(three.words[1], 1ull << (70 - 64));
    const COL_CONTACT_SET eight = Contact_GetRingSummary(&data_, 8);
    EXPECT_EQ(eight.words[0], 1ull << 5);
    EXPECT_EQ(eight.words[1], 0u);
    EXPECT_EQ(Contact_CountFramesWithSpecial124(&actor_), 1);
    const COL_CONTACT_SET last_two = Contact_GetRingAUnion(&data_, 2);
    EXPECT_EQ(last_two.words[0], 1ull << 5);
}

TEST(BodyParts, SphereTestsPushApartAndTouchingIsNoContact) {
    KZVECTOR4 push{};
    float ta = -1.0f;
    float tb = -1.0f;
    EXPECT_FALSE(Col_SphereSphere(Sphere(0, 0, 0, 10), Sphere(20, 0, 0, 10), &push, &ta, &tb));
    ASSERT_TRUE(Col_SphereSphere(Sphere(0, 0, 0, 10), Sphere(15, 0, 0, 10), &push, &ta, &tb));
    EXPECT_NEAR(push.x, -5.0f, 1e-4f);
    ASSERT_TRUE(Col_SphereSphere(Sphere(1, 2, 3, 10), Sphere(1, 2, 3, 10), &push, &ta, &tb));
    EXPECT_EQ(push.x, 0.0f);
}

TEST(BodyParts, ASphereAgainstACapsuleUsesTheClosestAxisPointAndTheCaps) {
    const COL_BODY_PART capsule = Capsule({0, 0, 0, 1}, {100, 0, 0, 1}, 10);
    KZVECTOR4 push{};
    float ta = 0.0f;
    float tb = 0.0f;
    ASSERT_TRUE(Col_SphereCapsule(Sphere(25, 15, 0, 10), capsule, &push, &ta, &tb));
    EXPECT_NEAR(tb, 0.25f, 1e-5f);
    EXPECT_NEAR(push.y, 5.0f, 1e-4f);
    // Beyond an end without its cap there is no contact.
    EXPECT_TRUE(Col_SphereCapsule(Sphere(-5, 0, 0, 10), capsule, &push, &ta, &tb));
    EXPECT_FALSE(Col_SphereCapsule(Sphere(-5, 0, 0, 10), Capsule({0, 0, 0, 1}, {100, 0, 0, 1}, 10, 2), &push, &ta,
                                   &tb));
    // The swapped test negates the push.
    ASSERT_TRUE(Col_CapsuleSphere(capsule, Sphere(25, 15, 0, 10), &push, &ta, &tb));
    EXPECT_NEAR(push.y, -5.0f, 1e-4f);
    EXPECT_NEAR(ta, 0.25f, 1e-5f);
}

TEST(BodyParts, AZeroLengthCapsuleActsAsASphere) {
    const COL_BODY_PART point_capsule = Capsule({50, 0, 0, 1}, {50, 0, 0, 1}, 10);
    KZVECTOR4 push{};
    float ta = -1.0f;
    float tb = -1.0f;
    ASSERT_TRUE(Col_SphereCapsule(Sphere(65, 0, 0, 10), point_capsule, &push, &ta, &tb));
    EXPECT_EQ(tb, 0.0f);
    EXPECT_NEAR(push.x, 5.0f, 1e-4f);
    EXPECT_FALSE(std::isnan(push.x));
    EXPECT_FALSE(Col_SphereCapsule(Sphere(75, 0, 0, 10), point_capsule, &push, &ta, &tb));
    // Two degenerate capsules likewise.
    ASSERT_TRUE(Col_CapsuleCapsule(point_capsule, Capsule({60, 0, 0, 1}, {60, 0, 0, 1}, 10), &push, &ta, &tb));
    EXPECT_NEAR(push.x, -10.0f, 1e-4f);
}

TEST(BodyParts, CrossingCapsulesMeetAtTheirClosestPoints) {
    const COL_BODY_PART a = Capsule({0, 0, 0, 1}, {100, 0, 0, 1}, 10);
    const COL_BODY_PART b = Capsule({50, 15, -50, 1}, {50, 15, 50, 1}, 10);
    KZVECTOR4 push{};
    float ta = 0.0f;
    float tb = 0.0f;
    ASSERT_TRUE(Col_TestParts(a, b, &push, &ta, &tb));
    EXPECT_NEAR(ta, 0.5f, 1e-5f);
    EXPECT_NEAR(tb, 0.5f, 1e-5f);
    EXPECT_NEAR(push.y, -5.0f, 1e-4f);
    // Parallel capsules side by side.
    const COL_BODY_PART c = Capsule({0, 15, 0, 1}, {100, 15, 0, 1}, 10);
    EXPECT_TRUE(Col_TestParts(a, c, &push, &ta, &tb));
    EXPECT_NEAR(push.y, -5.0f, 1e-4f);
}

TEST(BodyParts, SectorMasksFollowTheMotionStateType) {
    EXPECT_EQ(Col_GetStateSectorMask(1), 2047u);
    EXPECT_EQ(Col_GetStateSectorMask(48), 1560u);
    EXPECT_EQ(Col_GetStateSectorMask(80), 0u);
}

TEST(BodyParts, VelocitiesAreLimitedAndAZeroFrameGivesNone) {
    const KZVECTOR4 v = Col_ComputeLimitedVelocity({100, 0, 0, 1}, {0, 0, 0, 1}, 1.0f, 0.01f);
    EXPECT_NEAR(v.x, 914.4f, 1e-2f);
    EXPECT_EQ(Col_ComputeLimitedVelocity({100, 0, 0, 1}, {0, 0, 0, 1}, 1.0f, 0.0f).x, 0.0f);
    EXPECT_NEAR(Col_ComputeLimitedVelocity({3, 0, 0, 1}, {0, 0, 0, 1}, 1.0f, 0.5f).x, 6.0f, 1e-5f);
}

TEST(ExclusionZones, AFullTableRefusesTheFifthClaim) {
    Zone_ResetAll();
    for (int32_t i = 0; i < ZONE_EXCLUSION_COUNT; ++i) EXPECT_EQ(Zone_Claim({0, 0, 0, 1}, 10.0f), i);
    EXPECT_EQ(Zone_ClaimForInterview({0, 0, 0, 1}, 10.0f), -1);
    Zone_ReleaseForInterview();  // holds nothing: nothing changes
    for (int32_t i = 0; i < ZONE_EXCLUSION_COUNT; ++i) EXPECT_TRUE(Zone_GetEntries()[i].in_use);
    Zone_Release();  // the camera's last claim
    EXPECT_FALSE(Zone_GetEntries()[3].in_use);
    EXPECT_EQ(Zone_ClaimForInterview({5, 0, 5, 1}, 20.0f), 3);
    Zone_ResetAll();
}

}  // namespace
