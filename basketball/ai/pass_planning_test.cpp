#include "basketball/ai/pass_planning.h"

#include <gtest/gtest.h>

#include <set>

#include "basketball/ai/ai_test_scene.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

TEST(PassPlanning, ALaneSpotBetweenPasserAndTargetIsNudgedTowardTheTarget) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* passer = scene.players[0];
    passer->position = Vec(0, 0, 0, 1);
    // The lane point lies just behind the passer on the line to the target.
    const KZVECTOR4 lane = Vec(0, 0, -100.0f, 1);
    const KZVECTOR4 target = Vec(0, 0, 600.0f, 1);
    const KZVECTOR4 reference = Vec(0, 0, -300.0f, 1);  // nearer the passer than the target
    KZVECTOR4 point = Vec(3.0f, 0, -99.0f, 1);
    EXPECT_EQ(Pass_AdjustLane(&point, target, passer, lane, reference), 1);
    EXPECT_NEAR(point.z, -99.0f + 60.96f, 1e-3f);
    EXPECT_EQ(point.x, 3.0f);
    KZVECTOR4 far = Vec(20.0f, 0, -100.0f, 1);  // 400 cm squared from the lane point
    EXPECT_EQ(Pass_AdjustLane(&far, target, passer, lane, reference), 0);
    KZVECTOR4 near_target = Vec(3.0f, 0, -99.0f, 1);
    EXPECT_EQ(Pass_AdjustLane(&near_target, Vec(0, 0, -50.0f, 1), passer, lane, reference), 0)
        << "the target is nearer the lane point than the passer";
    KZVECTOR4 aside = Vec(3.0f, 0, -99.0f, 1);
    EXPECT_EQ(Pass_AdjustLane(&aside, Vec(600.0f, 0, -100.0f, 1), passer, lane, reference), 0)
        << "passer and target lie in different directions from the lane point";
    KZVECTOR4 wrong_reference = Vec(3.0f, 0, -99.0f, 1);
    EXPECT_EQ(Pass_AdjustLane(&wrong_reference, target, passer, lane, Vec(0, 0, 500.0f, 1)), 0);
}

TEST(PassPlanning, BehindAPointByDistanceOrSide) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* actor = scene.players[0];
    const KZVECTOR4 point = Vec(0, 0, 0, 1);
    actor->position = Vec(0, 0, 30.0f, 1);
    EXPECT_EQ(Actor_IsBehindPoint(actor, point, Vec(0, 0, -500.0f, 1)), 1) << "within a foot";
    actor->position = Vec(0, 0, 200.0f, 1);
    EXPECT_EQ(Actor_IsBehindPoint(actor, point, Vec(0, 0, -100.0f, 1)), 1) << "the reference is close to the point";
    EXPECT_EQ(Actor_IsBehindPoint(actor, point, Vec(0, 0, -500.0f, 1)), 1) << "reference on the far side";
    EXPECT_EQ(Actor_IsBehindPoint(actor, point, Vec(0, 0, 500.0f, 1)), 0);
}

TEST(PassPlanning, OnlyTurningPassTypesAreSlowedByTheTurn) {
    EXPECT_FLOAT_EQ(Pass_GetAngleFactor(0, 32768, 3), 1.0f);
    EXPECT_FLOAT_EQ(Pass_GetAngleFactor(0, 16384, 4), 1.0f);
    EXPECT_FLOAT_EQ(Pass_GetAngleFactor(0, 32768, 5), 2.0f);
    EXPECT_FLOAT_EQ(Pass_GetAngleFactor(0, -24576, 4), 1.5f);
}

TEST(PassPlanning, CorridorFactorsAreClamped) {
    EXPECT_FLOAT_EQ(PassDanger_Lateral(0.0f), -1.0f);
    EXPECT_FLOAT_EQ(PassDanger_Lateral(-15.24f - 45.72f), -0.5f);
    EXPECT_FLOAT_EQ(PassDanger_Lateral(500.0f), 0.0f);
    EXPECT_FLOAT_EQ(PassDanger_Depth(100.0f), 0.0f);
    EXPECT_FLOAT_EQ(PassDanger_Depth(182.88f), 0.5f);
    EXPECT_NEAR(PassDanger_Beyond(530.48f, 500.0f), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(PassDanger_Beyond(400.0f, 500.0f), 1.0f);
    EXPECT_FLOAT_EQ(ShotContest_Lateral(45.72f + 129.54f), -0.5f);
    EXPECT_FLOAT_EQ(ShotContest_Depth(152.4f + 335.28f), 1.0f);
}

TEST(PassPlanning, ReleaseBandsScaleWithQualityAndPoorReleasesMissTheCentre) {
    const SHOT_TIMING_WINDOW window{-0.3f, -0.02f, 0.02f, 0.3f};
    EXPECT_FLOAT_EQ(Shot_GetReleaseQualityFactor(0.6f), 1.0f);
    EXPECT_FLOAT_EQ(Shot_GetReleaseQualityFactor(0.3f), 0.3f);
    struct Case {
        float quality, offset;
        int32_t band;
    } cases[] = {{0.6f, -0.4f, 1}, {0.6f, -0.1f, 2}, {0.6f, 0.0f, 3}, {0.6f, 0.1f, 4}, {0.6f, 0.4f, 5}, {0.3f, 0.1f, 5}};
    for (const Case& c : cases) {
        int32_t band = 0;
        float offset = 0.0f;
        Shot_ClassifyReleaseInWindow(window, c.quality, c.offset, &band, &offset);
        EXPECT_EQ(band, c.band) << c.quality << " " << c.offset;
        EXPECT_EQ(offset, c.offset);
    }
    int32_t band = 0;
    float offset = 0.0f;
    Shot_ClassifyReleaseInWindow(window, 0.36f, 0.001f, &band, &offset);
    EXPECT_EQ(band, 4);
    EXPECT_NEAR(offset, 0.02f * Shot_GetReleaseQualityFactor(0.36f) + 0.001f, 1e-6f);
    Shot_ClassifyReleaseInWindow(window, 0.36f, -0.001f, &band, &offset);
    EXPECT_EQ(band, 2);
    EXPECT_NEAR(offset, -0.02f * Shot_GetReleaseQualityFactor(0.36f) - 0.001f, 1e-6f);
}

TEST(PassPlanning, TheShotBagHandsOutEachRangeOnceBeforeRefilling) {
    KZRANDOM random{};
    KZRandom_Seed(&random, 7);
    SHOT_BAG bag;
    std::set<int32_t> seen;
    for (int32_t i = 0; i < 8; ++i) {
        const float value = Shot_DrawFromBag(&bag, &random);
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 1.0f);
        EXPECT_TRUE(seen.insert(static_cast<int32_t>(value * 10.0f)).second) << "range drawn twice";
    }
    EXPECT_EQ(bag.count, 2);
    Shot_DrawFromBag(&bag, &random);
    EXPECT_EQ(bag.count, 9) << "two left: refilled to ten before the draw";
}

}  // namespace
