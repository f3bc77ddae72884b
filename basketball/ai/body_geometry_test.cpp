#include "basketball/ai/body_geometry.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_math.h"

namespace {

TEST(BodyGeometry, TheTangentHeadingPassesOnTheSideTheAvoiderTurnsTo) {
    const KZVECTOR4 avoider{0, 0, 0, 1};
    const KZVECTOR4 obstacle{0, 0, 200, 1};
    uint32_t heading = 0xFFFF;
    // Overlapping bodies: heading 0 and true.
    EXPECT_TRUE(Col_TangentHeadingFor(avoider, 30, 0x100, {0, 0, 50, 1}, 30, &heading));
    EXPECT_EQ(heading, 0u);
    // Inside the margin: no answer.
    EXPECT_FALSE(Col_TangentHeadingFor(avoider, 30, 0x100, {0, 0, 70, 1}, 30, &heading));
    // Far enough: one side or the other of the line to the obstacle.
    ASSERT_TRUE(Col_TangentHeadingFor(avoider, 30, 0x100, obstacle, 30, &heading));
    const uint32_t toward = AI_HeadingOf(0, 200);
    const int16_t right = static_cast<int16_t>(static_cast<uint16_t>(heading - toward));
    EXPECT_GT(right, 0);
    ASSERT_TRUE(Col_TangentHeadingFor(avoider, 30, 0xFF00, obstacle, 30, &heading));
    const int16_t left = static_cast<int16_t>(static_cast<uint16_t>(heading - toward));
    EXPECT_LT(left, 0);
    EXPECT_EQ(right, -left);
}

TEST(BodyGeometry, ASegmentHitsABoxByItsEndOrByCrossingAFace) {
    const GEO_BOX box{{100, 0, -50, 1}, {200, 100, 50, 1}, 10.0f};
    const GEO_RAY ray{{0, 50, 0, 1}, {1, 0, 0, 0}};
    EXPECT_FALSE(Geo_SegmentHitsBox(box, ray, 80.0f, false));
    EXPECT_TRUE(Geo_SegmentHitsBox(box, ray, 95.0f, false)) << "ends inside the widened box";
    EXPECT_TRUE(Geo_SegmentHitsBox(box, ray, 500.0f, false)) << "crosses it";
    const GEO_RAY high{{0, 300, 0, 1}, {1, 0, 0, 0}};
    EXPECT_FALSE(Geo_SegmentHitsBox(box, high, 500.0f, false));
    EXPECT_TRUE(Geo_SegmentHitsBox(box, high, 500.0f, true));
}

TEST(BodyGeometry, ARayHitsAFrontFaceNearerThanTheStoredHit) {
    GEO_TRIANGLE triangle{{{-100, 0, -100, 1}, {100, 0, -100, 1}, {0, 0, 100, 1}}, 0};
    // The normal of this winding points down (-y): a ray from below meets its front.
    const GEO_RAY up{{0, -50, 0, 1}, {0, 1, 0, 0}};
    const GEO_RAY down{{0, 50, 0, 1}, {0, -1, 0, 0}};
    GEO_HIT hit{1.0e9f, {}, {}};
    const bool up_hits = Geo_RayHitsTriangle(triangle, up, &hit);
    GEO_HIT other{1.0e9f, {}, {}};
    const bool down_hits = Geo_RayHitsTriangle(triangle, down, &other);
    EXPECT_NE(up_hits, down_hits) << "one side only";
    triangle.flags = GEO_TRIANGLE_TWO_SIDED;
    GEO_HIT both{1.0e9f, {}, {}};
    ASSERT_TRUE(Geo_RayHitsTriangle(triangle, down, &both));
    EXPECT_NEAR(both.distance, 50.0f, 1e-3f);
    EXPECT_NEAR(both.point.y, 0.0f, 1e-3f);
    // A stored nearer hit wins.
    GEO_HIT nearer{10.0f, {}, {}};
    EXPECT_FALSE(Geo_RayHitsTriangle(triangle, down, &nearer));
    // Answer-only leaves the hit alone.
    triangle.flags |= GEO_TRIANGLE_ANSWER_ONLY;
    GEO_HIT untouched{1.0e9f, {}, {}};
    EXPECT_TRUE(Geo_RayHitsTriangle(triangle, down, &untouched));
    EXPECT_EQ(untouched.distance, 1.0e9f);
    // A ray in the plane never hits.
    const GEO_RAY flat{{-300, 0, 0, 1}, {1, 0, 0, 0}};
    EXPECT_FALSE(Geo_RayHitsTriangle(triangle, flat, &untouched));
}

}  // namespace
