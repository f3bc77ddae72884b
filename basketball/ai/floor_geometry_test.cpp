#include "basketball/ai/floor_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(FloorGeometry, SegmentsCrossOnlyWithinBothLengths) {
    KZVECTOR4 out{};
    ASSERT_EQ(Math_IntersectSegmentsXZ(&out, {-10, 5, 0, 1}, {10, 5, 0, 1}, {0, 0, -10, 1}, {0, 0, 10, 1}), 1);
    EXPECT_FLOAT_EQ(out.x, 0.0f);
    EXPECT_FLOAT_EQ(out.y, 0.0f);
    EXPECT_FLOAT_EQ(out.z, 0.0f);
    EXPECT_EQ(Math_IntersectSegmentsXZ(&out, {-10, 0, 0, 1}, {-5, 0, 0, 1}, {0, 0, -10, 1}, {0, 0, 10, 1}), 0);
    EXPECT_EQ(Math_IntersectSegmentsXZ(&out, {0, 0, 0, 1}, {10, 0, 0, 1}, {0, 0, 1, 1}, {10, 0, 1, 1}), 0);
}

TEST(FloorGeometry, ConvexAreasAndSignedDistances) {
    const KZVECTOR4 square[4] = {{0, 0, 0, 1}, {10, 0, 0, 1}, {10, 0, 10, 1}, {0, 0, 10, 1}};
    EXPECT_TRUE(Math_IsPointInConvexPolygonXZ({5, 0, 5, 1}, square, 4));
    EXPECT_FALSE(Math_IsPointInConvexPolygonXZ({15, 0, 5, 1}, square, 4));
    const KZVECTOR4 reversed[4] = {square[3], square[2], square[1], square[0]};
    EXPECT_TRUE(Math_IsPointInConvexPolygonXZ({5, 0, 5, 1}, reversed, 4));
    EXPECT_FLOAT_EQ(std::fabs(Math_SignedDistanceToLineXZ({3, 0, 7, 1}, {0, 0, 0, 1}, {10, 0, 0, 1})), 7.0f);
    EXPECT_LT(Math_SignedDistanceToLineXZ({3, 0, 7, 1}, {0, 0, 0, 1}, {10, 0, 0, 1}) *
                  Math_SignedDistanceToLineXZ({3, 0, -7, 1}, {0, 0, 0, 1}, {10, 0, 0, 1}),
              0.0f);
}

TEST(FloorGeometry, RotationEaseOutAndStableSorts) {
    const KZVECTOR4 turned = Math_RotateXZ(16384, {0, 2, 1, 0});
    EXPECT_NEAR(turned.x, 1.0f, 1e-5f);
    EXPECT_NEAR(turned.z, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(turned.y, 2.0f);
    EXPECT_FLOAT_EQ(RangeMap_EvaluateEaseOut(0, 10, 1, 20, 0.5f), 17.5f);
    EXPECT_FLOAT_EQ(RangeMap_EvaluateEaseOut(0, 10, 1, 20, 5.0f), 20.0f);
    int a = 0, b = 0, c = 0;
    SCORED_OBJECT records[3] = {{&a, 2.0f}, {&b, 1.0f}, {&c, 2.0f}};
    Sort_ScoredObjectsAscending(records, 3);
    EXPECT_EQ(records[0].object, &b);
    EXPECT_EQ(records[1].object, &a);  // equal scores keep their order
    EXPECT_EQ(records[2].object, &c);
    Sort_ScoredObjectsDescending(records, 3);
    EXPECT_EQ(records[0].object, &a);
    EXPECT_EQ(records[1].object, &c);
}

}  // namespace
