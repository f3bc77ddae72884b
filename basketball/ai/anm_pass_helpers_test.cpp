#include "basketball/ai/anm_pass_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "basketball/gameflow/gameclock.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/roster/ratings.h"
#include "qbl/roster/rosterrecords.h"

namespace {

TEST(PlayerType, RatingsPickTheFirstMatchingArchetype) {
    PLAYERDATA player{};
    for (int attribute = 0; attribute < 133; ++attribute) Player_SetAttributeByIndex(&player, attribute, 50);
    ASSERT_EQ(Player_GetAttributeByIndex(&player, 12), 50);
    EXPECT_EQ(PlayerType_Classify(&player), 6) << "everyone average";
    Player_SetAttributeByIndex(&player, 10, 76);
    Player_SetAttributeByIndex(&player, 12, 71);
    EXPECT_EQ(PlayerType_Classify(&player), 2);
    // The second alternative of the same list.
    Player_SetAttributeByIndex(&player, 10, 50);
    Player_SetAttributeByIndex(&player, 8, 82);
    EXPECT_EQ(PlayerType_Classify(&player), 2);
    Player_SetAttributeByIndex(&player, 12, 50);
    EXPECT_EQ(PlayerType_Classify(&player), 5) << "attribute 8 at least 75, 12 at most 80";
    EXPECT_EQ(PlayerType_Classify(nullptr), 6);
}

TEST(ReactionDelays, TheCycleRepeatsAfterElevenCalls) {
    float first[11];
    for (float& delay : first) delay = Random_NextReactionDelay(1.0f);
    std::set<float> distinct(first, first + 11);
    EXPECT_GE(distinct.size(), 6u);
    for (float delay : first) EXPECT_FLOAT_EQ(Random_NextReactionDelay(1.0f), delay);
    EXPECT_FLOAT_EQ(Random_NextReactionDelay(0.0f) - first[0], 0.0f);
}

TEST(ReactionDelays, NormalLikeDrawsStayWithinThreeSpreads) {
    const KZRANDOM saved = *KZRandom_GetGlobal();
    KZRandom_Seed(KZRandom_GetGlobal(), 5);
    int within_one = 0;
    for (int i = 0; i < 2000; ++i) {
        const float value = Random_NormalLike(10.0f, 2.0f);
        EXPECT_LE(std::fabs(value - 10.0f), 6.0f);
        within_one += std::fabs(value - 10.0f) <= 2.0f;
    }
    EXPECT_NEAR(within_one / 2000.0, 0.683, 0.04);
    *KZRandom_GetGlobal() = saved;
}

TEST(PassSpeeds, CurvesFlagsAndCaps) {
    // Kind 0 at 213.36 cm: exactly its second point.
    EXPECT_NEAR(Pass_GetSpeed(213.36f, 0, 0, 0, 0, 0, false, false, 1.0f), 701.04f, 1e-2f);
    EXPECT_NEAR(Pass_GetSpeed(213.36f, 0, 0, 0, 0, 0, false, true, 1.0f), 701.04f * 1.15f, 1e-2f) << "a lob";
    EXPECT_NEAR(Pass_GetSpeed(5000.0f, 0, 0, 0, 0, 0, false, false, 1.0f), 1981.2f, 1e-2f) << "held at the end";
    EXPECT_NEAR(Pass_GetSpeed(5000.0f, 0, 0, 0, 0, PASS_CAP_HIGH, false, false, 1.0f), 1371.6f, 1e-2f);
    EXPECT_NEAR(Pass_GetSpeed(5000.0f, 0, 0, 0, 0, PASS_CAP_LOW, false, false, 1.0f), 1066.8f, 1e-2f);
    EXPECT_NEAR(Pass_GetSpeed(100.0f, 1, PASS_FLAG_FIXED_650, 0, 0, 0, false, false, 1.0f), 650.0f, 1e-3f);
    EXPECT_NEAR(Pass_GetSpeed(0.0f, 2, 0, 0, PASS_FLAG2_FIXED, PASS_CAP_LOW, true, false, 1.0f), 384.048f, 1e-3f)
        << "the fixed curve ignores everything else";
    // Kind 2: damped unless a quick pass clears the damping.
    EXPECT_NEAR(Pass_GetSpeed(0.0f, 2, 0, 0, 0, 0, true, false, 1.0f), 368.808f * 0.85f, 1e-2f);
    EXPECT_NEAR(Pass_GetSpeed(0.0f, 2, PASS_FLAG_QUICK, 0, 0, 0, true, false, 1.0f), 396.24f, 1e-2f);
    // Kind 3 against the attack direction: the backward curve.
    AI_SetOffenseDirection(1);
    EXPECT_NEAR(Pass_GetSpeed(0.0f, 3, 0, 0, 0, 0, false, false, 1.0f), 320.04f, 1e-2f);
    EXPECT_NEAR(Pass_GetSpeed(0.0f, 3, 0, 0, 0, 0, false, false, -1.0f), 381.0f, 1e-2f);
    EXPECT_NEAR(Pass_GetSpeed(0.0f, 0, PASS_FLAG_HAND_OFF, 0, 0, 0, false, false, 1.0f), 304.8f, 1e-2f);
    // The bound over kinds 0-3 at distance 0: kind 1's 304.8 and kind 0's 396.24.
    EXPECT_NEAR(Pass_GetSpeedBound(0.0f, 1.0f, 0, 0, true), 304.8f, 1e-2f);
    EXPECT_NEAR(Pass_GetSpeedBound(0.0f, 1.0f, 0, 0, false), 396.24f, 1e-2f);
}

TEST(CatchReach, RowsMapOverTwoSegments) {
    const float edges[3] = {0.0f, 1.0f, 2.0f};
    const float row[3] = {0.2f, 0.4f, 1.0f};
    EXPECT_NEAR(Catch_InterpolateReach(edges, row, 0.5f), 0.3f, 1e-5f);
    EXPECT_NEAR(Catch_InterpolateReach(edges, row, 1.5f), 0.7f, 1e-5f);
    EXPECT_NEAR(Catch_InterpolateReach(edges, row, 9.0f), 1.0f, 1e-5f);
}

TEST(CourtEdges, CornersSidelinesAndLines) {
    COURT_GEOMETRY* court = CourtGeometry_Get();
    const COURT_GEOMETRY saved = *court;
    CourtGeometry_Set(court, 0);
    const float h = court->HalfWidth, l = court->HalfLength;
    ASSERT_GT(h, 500.0f);
    COURT_EDGE_RECORD edge;
    Court_ClassifyEdge(&edge, {h - 50, 0, l - 50, 0}, 1);
    EXPECT_EQ(edge.attacked_half, 1);
    EXPECT_EQ(edge.corner, 1);
    EXPECT_EQ(edge.kind, 4);
    EXPECT_NEAR(Court_ClassifyEdge(&edge, {-h + 100, 0, l * 0.5f, 0}, 1), 100.0f, 1e-3f);
    EXPECT_EQ(edge.kind, 2);
    Court_ClassifyEdge(&edge, {0, 0, 50, 0}, 1);
    EXPECT_EQ(edge.kind, 0) << "near the half-court line";
    Court_ClassifyEdge(&edge, {0, 0, l - 60, 0}, 1);
    EXPECT_EQ(edge.kind, 1);
    // The other half: no half-court corners, its baseline is kind 0.
    Court_ClassifyEdge(&edge, {h - 50, 0, -50, 0}, 1);
    EXPECT_EQ(edge.attacked_half, 0);
    EXPECT_EQ(edge.corner, -1);
    EXPECT_EQ(edge.kind, 3);
    Court_ClassifyEdge(&edge, {0, 0, -l + 60, 0}, 1);
    EXPECT_EQ(edge.kind, 0);
    Court_ClassifyEdge(&edge, {0, 0, -l * 0.5f, 0}, 1);
    EXPECT_EQ(edge.kind, 4);
    *court = saved;
}

}  // namespace
