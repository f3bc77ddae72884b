#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/courtspots.h"
#include "basketball/ai/courtzones.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/settings/gamesettings.h"

namespace {

struct CourtScope {
    explicit CourtScope(int kind) {
        CourtGeometry_Set(CourtGeometry_Get(), kind);
        AI_InitCourtZones();
        AI_InitCourtTuning();
    }
    ~CourtScope() {
        CourtGeometry_Set(CourtGeometry_Get(), COURT_KIND_STANDARD);
        AI_InitCourtZones();
        AI_InitCourtTuning();
        GameSettings_Reset();
        GameFlow_ResetFacts();
    }
};

TEST(CourtZones, LaneZoneUnderTheBasketOnAFullCourt) {
    CourtScope court(COURT_KIND_STANDARD);
    const AI_COURT_ZONE* zone = AI_GetCourtZone(1);
    EXPECT_NEAR(zone->centreX, 0.0f, 0.005f);
    EXPECT_NEAR(zone->centreZ, 1242.06f, 0.005f);
    EXPECT_NEAR(zone->halfX, 243.84f, 0.005f);
    EXPECT_NEAR(zone->halfZ, 190.5f, 0.005f);
    EXPECT_NEAR(zone->ellipseX, 436.28f, 0.005f);
    EXPECT_NEAR(zone->ellipseZ, 360.85f, 0.005f);
    EXPECT_EQ(AI_GetCourtZone(41), nullptr);
}

TEST(CourtZones, ShortCourtMovesOnlyTheZonesThatFollowIt) {
    CourtScope court(COURT_KIND_SHORT);
    const AI_COURT_ZONE* five = AI_GetCourtZone(5);
    EXPECT_NEAR(five->centreZ - five->halfZ, 609.6f, 0.01f);
    EXPECT_NEAR(five->centreZ + five->halfZ, 1127.76f, 0.01f);
    const AI_COURT_ZONE* nine = AI_GetCourtZone(9);
    EXPECT_NEAR(nine->centreZ - nine->halfZ, 955.04f, 0.01f);
    EXPECT_NEAR(nine->centreZ + nine->halfZ, 1432.56f, 0.01f);
}

TEST(CourtZones, EveryZoneHasPositiveExtentsAndItsEllipseAroundTheCorners) {
    CourtScope court(COURT_KIND_STANDARD);
    for (int id = 0; id < AI_COURT_ZONE_COUNT; ++id) {
        const AI_COURT_ZONE* zone = AI_GetCourtZone(id);
        EXPECT_GT(zone->halfX, 0.0f) << id;
        EXPECT_GT(zone->halfZ, 0.0f) << id;
        EXPECT_NEAR(zone->ellipseX, std::sqrt(2.0f) * zone->halfX + 91.44f, 0.01f) << id;
        EXPECT_NEAR(zone->ellipseZ, std::sqrt(2.0f) * zone->halfZ + 91.44f, 0.01f) << id;
    }
}

TEST(CourtZones, SharedSpotsMirrorTheSideZones) {
    CourtScope court(COURT_KIND_STANDARD);
    AI_COURT_ZONE spot, zone;
    AI_GetSharedCourtSpot(&spot, 41);
    AI_GetSharedCourtSpot(&zone, 10);
    EXPECT_EQ(spot.centreX, -zone.centreX);
    EXPECT_EQ(spot.centreZ, zone.centreZ);
    EXPECT_NEAR(spot.centreX - spot.halfX, 243.84f, 0.01f);
    EXPECT_NEAR(spot.centreX + spot.halfX, 762.0f, 0.01f);
    AI_GetSharedCourtSpot(&spot, 45);
    AI_GetSharedCourtSpot(&zone, 14);
    EXPECT_EQ(spot.centreX, -zone.centreX);
    AI_COURT_ZONE mirrored;
    AI_MirrorSpotRecord(&mirrored, &zone);
    EXPECT_EQ(mirrored.centreZ, -zone.centreZ);
    EXPECT_EQ(mirrored.ellipseX, zone.ellipseX);
}

TEST(CourtSpotTables, RowsByCountAndMirroring) {
    AI_COURT_SPOT_ENTRY entry = {};
    AI_GetCourtSpotOfKind(&entry, 0, 0, 1, false);
    EXPECT_EQ(entry.spot, 10);
    EXPECT_EQ(entry.flags, 1);
    // Mirrored: the header's slot, and side zones swap sides.
    AI_GetCourtSpotOfKind(&entry, 0, 0, 1, true);  // header[1] = 0: spot 0 stays
    EXPECT_EQ(entry.spot, 0);
    AI_GetCourtSpotOfKind(&entry, 0, 0, 0, true);  // header[0] = 1: spot 10 -> 41
    EXPECT_EQ(entry.spot, 41);
    // Counts 5-7 reuse rows 2-4 with the mirror sense flipped: kind 4, count 6
    // reads row 3 as it is when asked to mirror, through the header when not.
    AI_GetCourtSpotOfKind(&entry, 4, 6, 3, true);
    EXPECT_EQ(entry.spot, 14);
    EXPECT_EQ(entry.flags, 1);
    AI_GetCourtSpotOfKind(&entry, 4, 6, 3, false);  // header[3] = 4: 45/896, mirrored to 14
    EXPECT_EQ(entry.spot, 14);
    EXPECT_EQ(entry.flags, 896);
    AI_GetCourtSpotOfKind(&entry, 10, 0, 3, false);  // kind 10 shares kind 6's table
    EXPECT_EQ(entry.spot, 13);
    EXPECT_EQ(entry.flags, 4);
}

TEST(CourtRegions, WingOfTheHalfCourtSet) {
    CourtScope court(COURT_KIND_STANDARD);
    const AI_COURT_REGION* wing = AI_GetCourtRegion(false, 0);
    EXPECT_NEAR(wing->centreX, 563.88f, 0.01f);
    EXPECT_NEAR(wing->centreZ, 525.78f, 0.01f);
    EXPECT_NEAR(wing->ellipseX, 371.62f, 0.01f);
    EXPECT_NEAR(wing->ellipseZ, 835.01f, 0.01f);
}

TEST(CourtRegions, ClassifierHoldsEachCategoryForSixTenths) {
    CourtScope court(COURT_KIND_STANDARD);
    AI_TEST_SCENE scene(0);
    AI_CLOCK* clock = AI_GetGameClock();
    AI_REGION_STATE state = {};
    state.category = 2;
    state.changeTime = 0.0f;
    clock->time = 0.5;
    AI_ClassifyCourtRegion(&state, {600, 0, 500, 1}, 1.0f, false);
    EXPECT_EQ(state.category, 2);  // too soon after the last change
    clock->time = 0.7;
    AI_ClassifyCourtRegion(&state, {600, 0, 500, 1}, 1.0f, false);
    EXPECT_EQ(state.category, 0);
    EXPECT_GT(state.slotWeights[0], 0.5f);
    // Seen from the other end the point is held onto the court's edge.
    clock->time = 0.9;
    AI_ClassifyCourtRegion(&state, {600, 0, 500, 1}, -1.0f, false);
    EXPECT_EQ(state.category, 0);  // within 0.6 s of the last change
    EXPECT_EQ(state.negativeDirection, 1);
    // The side flag holds across the middle.
    state.lateralSide = 0;
    AI_ClassifyCourtRegion(&state, {70, 0, 500, 1}, 1.0f, false);
    EXPECT_EQ(state.lateralSide, 1);
    AI_ClassifyCourtRegion(&state, {0, 0, 500, 1}, 1.0f, false);
    EXPECT_EQ(state.lateralSide, 1);
    AI_ClassifyCourtRegion(&state, {-68.58f, 0, 500, 1}, 1.0f, false);
    EXPECT_EQ(state.lateralSide, 0);
}

TEST(HomeSpots, CoachWithoutBenchSpotsStandsAtTheFallback) {
    KZVECTOR4 position{};
    int32_t direction = 0;
    EXPECT_EQ(AI_GetHomeSpotOfKind(4, 1, false, &position, &direction), 2);
    EXPECT_FLOAT_EQ(position.x, 853.44f);
    EXPECT_FLOAT_EQ(position.z, 762.0f);
    EXPECT_EQ(direction, -16384);
    EXPECT_EQ(AI_GetHomeSpotOfKind(7, 0, true, &position, &direction), 2);
    EXPECT_FLOAT_EQ(position.z, -1584.96f);
    EXPECT_EQ(AI_GetHomeSpotOfKind(8, 0, true, &position, &direction), 0);  // no camera spot
    EXPECT_EQ(AI_GetHomeSpotOfKind(1, 0, true, &position, &direction), 0);
}

TEST(HomeSpots, BenchSpotsLieOffCourtOnTheirSidesHalf) {
    CourtScope court(COURT_KIND_STANDARD);
    EXPECT_TRUE(AI_IsValidBenchSpot({800, 0, -300, 1}, true));
    EXPECT_FALSE(AI_IsValidBenchSpot({800, 0, 300, 1}, true));
    EXPECT_TRUE(AI_IsValidBenchSpot({-800, 0, 300, 1}, false));
    EXPECT_FALSE(AI_IsValidBenchSpot({700, 0, -300, 1}, true));
    EXPECT_FALSE(AI_IsValidBenchSpot({800, 0, -300, 0}, true));
}

TEST(RandomInterval, RedrawsOnlyWhenItsTimeComes) {
    AI_RANDOM_INTERVAL interval;
    AI_InitRandomInterval(&interval, 0.0f, 2.0f, 10.0f, 20.0f);
    const float first = interval.value;
    EXPECT_GE(first, 10.0f);
    EXPECT_LE(first, 20.0f);
    EXPECT_EQ(AI_UpdateRandomInterval(&interval, 1.9f), first);
    AI_UpdateRandomInterval(&interval, 2.0f);
    EXPECT_FLOAT_EQ(interval.nextDraw, 4.0f);
}

TEST(ThreePointLine, StraightSidesAndTheArc) {
    CourtScope court(COURT_KIND_STANDARD);
    AI_SetOffenseDirection(1);
    EXPECT_TRUE(Court_IsPointOutsideShootingArea({680, 0, 1100, 1}, 0.0f));
    EXPECT_NEAR(Court_GetDistanceBeyondArc(1.0f, {680, 0, 1100, 1}, 0), 680.0f - 670.56f, 1e-3f);
    // At depth 900 the same point is measured against the arc.
    const float dz = 900.0f - 1272.54f;
    EXPECT_NEAR(Court_GetDistanceBeyondArc(1.0f, {680, 0, 900, 1}, 0), std::sqrt(680.0f * 680.0f + dz * dz) - 723.89996f,
                1e-2f);
    // Exactly on the arc is inside.
    const float on_arc = 723.89996f;
    EXPECT_FALSE(Court_IsPointOutsideShootingArea({0, 0, 1272.54f - on_arc, 1}, 0.0f));
    EXPECT_TRUE(Court_IsPointOutsideShootingArea({0, 0, 1272.54f - on_arc - 1.0f, 1}, 0.0f));
    EXPECT_FALSE(Court_IsPointOutsideShootingArea({0, 0, 1272.54f - 700.0f, 1}, 30.48f));
    // The short line.
    EXPECT_NEAR(Court_GetDistanceBeyondArc(1.0f, {0, 0, 1272.54f - 700.0f, 1}, 1), 25.0f, 1e-3f);
    // The other direction mirrors the depth.
    AI_SetOffenseDirection(-1);
    EXPECT_TRUE(Court_IsPointOutsideShootingArea({680, 0, -1100, 1}, 0.0f));
}

TEST(ThreePointLine, ActorFeetAcrossTheLineAreOnIt) {
    CourtScope court(COURT_KIND_STANDARD);
    AI_SetOffenseDirection(1);
    AI_ACTOR actor;
    actor.direction = 0;
    actor.position = {670.56f, 0, 1200, 1};  // left foot inside, right foot beyond
    EXPECT_TRUE(Court_IsActorOnArc(&actor));
    EXPECT_FALSE(Court_IsActorBeyondArc(&actor));
    actor.position.x = 720.0f;
    EXPECT_TRUE(Court_IsActorBeyondArc(&actor));
    EXPECT_FALSE(Court_IsActorOnArc(&actor));
}

TEST(CourtAreas, RestrictedAreaAndMidRange) {
    CourtScope court(COURT_KIND_STANDARD);
    AI_SetOffenseDirection(1);
    EXPECT_FLOAT_EQ(Court_GetRestrictedAreaRadius(), 132.08f);
    EXPECT_TRUE(Court_IsPointInRestrictedArea({0, 0, 1272.54f - 130.0f, 1}));
    EXPECT_FALSE(Court_IsPointInRestrictedArea({0, 0, 1272.54f - 133.0f, 1}));
    EXPECT_TRUE(Court_IsPointInRestrictedArea({100, 0, 1350, 1}));  // behind the basket
    EXPECT_FALSE(Court_IsPointInRestrictedArea({0, 0, -1272.54f, 1}));
    const float twenty_feet = 20.0f / 0.0328084f;
    EXPECT_TRUE(Court_IsShotPointMidRange(0.0f, 1272.54f - twenty_feet, 1.0f));
    EXPECT_FALSE(Court_IsShotPointMidRange(0.0f, 1272.54f - 20.1f / 0.0328084f, 1.0f));
    EXPECT_TRUE(Court_IsShotPointMidRange(0.0f, -1272.54f + 15.0f / 0.0328084f, -1.0f));
    EXPECT_FALSE(Court_IsShotPointMidRange(0.0f, 1272.54f - 11.0f / 0.0328084f, 1.0f));
}

TEST(CourtSpots, NearestAndBestSpots) {
    CourtScope court(COURT_KIND_STANDARD);
    AI_SetOffenseDirection(1);
    KZVECTOR4 point;
    CourtSpot_GetPoint(&point, 13, 0.0f);
    EXPECT_FLOAT_EQ(point.x, 730.0f);
    EXPECT_FLOAT_EQ(point.z, 1272.0f);
    CourtSpot_GetPoint(&point, 13, -1.0f);
    EXPECT_FLOAT_EQ(point.x, -730.0f);
    EXPECT_EQ(CourtSpot_FindNearestToPoint({700, 0, 1250, 1}, COURT_SPOTS_SIDES, 0.0f), 13);
    EXPECT_EQ(CourtSpot_FindNearestToPoint({700, 0, 1250, 1}, 0, 0.0f), 0);
    // Spots 20 and 21 are equally far from centre line x = 0: the lower wins.
    EXPECT_EQ(CourtSpot_FindNearestToPoint({0, 0, 900, 1}, (1u << 20) | (1u << 21), 0.0f), 20);
    AI_ACTOR actor;
    actor.position = {640, 0, 1272, 1};
    int32_t index = -1;
    // Corner spot 13 is 90 cm away but worth 91.44: it beats spot 18 (110 cm).
    ASSERT_TRUE(CourtSpot_FindNearestForActor(&index, &actor, (1u << 13) | (1u << 18), -1));
    EXPECT_EQ(index, 13);
    EXPECT_FALSE(CourtSpot_FindNearestForActor(&index, &actor, 0, -1));
}

}  // namespace
