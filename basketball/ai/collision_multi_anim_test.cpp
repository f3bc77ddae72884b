// The paired collision utilities' decisions on two players of a test world.
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/collision_multi_anim.h"
#include "common/ai/ai_report.h"

namespace {

class CollisionMultiTest : public ::testing::Test {
protected:
    CollisionMultiTest() {
        for (AI_PLAYER* player : scene.players) player->velocity = KZVECTOR4{0, 0, 0, 0};
        candidate.entry = &entry;
        candidate.actors[0] = scene.players[0];
        candidate.actors[1] = scene.players[1];
        Place(0, 0, 0, 0);
        Place(1, 0, 200, 32768);
    }
    void Place(int32_t i, float x, float z, int32_t direction) {
        scene.players[i]->position = KZVECTOR4{x, 0, z, 1};
        scene.players[i]->direction = direction;
    }
    static KZVECTOR4 Heading(float degrees) {
        const float radians = degrees * 3.14159265f / 180.0f;
        return KZVECTOR4{std::sin(radians), 0, std::cos(radians), 0};
    }

    AI_TEST_SCENE scene{2};
    COLLISION_MULTI_ENTRY entry;
    COLLISION_MULTI_CANDIDATE candidate;
};

TEST_F(CollisionMultiTest, ASlowActorLaunchesAlongHisFacing) {
    Place(0, 0, 0, 16384);  // facing +x
    scene.players[0]->velocity = KZVECTOR4{0, 0, 200, 0};
    KZVECTOR4 launch{};
    MidairCollision_GetActorLaunchVelocity(scene.players[0], &launch);
    EXPECT_NEAR(launch.x, 259.08f, 1e-2f);
    EXPECT_NEAR(launch.z, 0.0f, 1e-2f);
    EXPECT_FLOAT_EQ(launch.y, 0.0f);
    // A fast one keeps his own velocity.
    scene.players[0]->velocity = KZVECTOR4{0, 0, 400, 0};
    MidairCollision_GetActorLaunchVelocity(scene.players[0], &launch);
    EXPECT_FLOAT_EQ(launch.z, 400.0f);
    EXPECT_FLOAT_EQ(launch.x, 0.0f);
}

TEST_F(CollisionMultiTest, EntryRangesCheckSpeedFlagsAndTimeRatio) {
    entry.flags = COLLISION_MULTI_FAST_OK;
    EXPECT_FALSE(CollisionMulti_TestEntryRanges(&candidate)) << "a standing actor 0 on a fast-only entry";
    entry.flags = COLLISION_MULTI_SLOW_OK;
    EXPECT_TRUE(CollisionMulti_TestEntryRanges(&candidate));
    candidate.time_ratio = 1.25f;
    EXPECT_FALSE(CollisionMulti_TestEntryRanges(&candidate));
    candidate.time_ratio = 0.8f;
    EXPECT_TRUE(CollisionMulti_TestEntryRanges(&candidate));
    // Out of the distance range, or a candidate led by actor 1 (not tested).
    entry.distance_range[1] = 1.0f;
    EXPECT_FALSE(CollisionMulti_TestEntryRanges(&candidate));
    candidate.primary = 1;
    EXPECT_TRUE(CollisionMulti_TestEntryRanges(&candidate));
}

TEST_F(CollisionMultiTest, DirectionFitnessFallsToTwoThirdsAtSixtyDegrees) {
    EXPECT_FLOAT_EQ(CollisionMulti_GetDirectionFitness(Heading(0), Heading(0)), 1.0f);
    EXPECT_NEAR(CollisionMulti_GetDirectionFitness(Heading(0), Heading(30)), 0.83f, 1e-3f);
    EXPECT_NEAR(CollisionMulti_GetDirectionFitness(Heading(0), Heading(60)), 0.66f, 1e-3f);
    EXPECT_FLOAT_EQ(CollisionMulti_GetDirectionFitness(Heading(0), Heading(120)), 0.66f);
    // A zero vector stays zero: a quarter turn, not a failure.
    EXPECT_EQ(Geom_AngleBetween(KZVECTOR4{0, 0, 0, 0}, Heading(0)), 16384);
    // Nearly parallel unit vectors whose product rounds past 1.
    EXPECT_EQ(Geom_AngleBetween(KZVECTOR4{1e-4f, 0, 1, 0}, KZVECTOR4{1e-4f, 0, 1, 0}), 0);
}

TEST_F(CollisionMultiTest, DistanceLimitDependsOnSpeedAndLine) {
    const KZVECTOR4 ahead{0, 0, 100, 1};
    EXPECT_NEAR(std::sqrt(CollisionMulti_AllowedDistanceSquared(scene.players[0], ahead)), 45.72f, 1e-2f);
    scene.players[0]->velocity = KZVECTOR4{0, 0, 300, 0};
    EXPECT_NEAR(std::sqrt(CollisionMulti_AllowedDistanceSquared(scene.players[0], ahead)), 106.68f, 1e-2f);
    // A spot square to his run: 90 degrees off.
    EXPECT_NEAR(CollisionMulti_AllowedDistanceSquared(scene.players[0], KZVECTOR4{100, 0, 0, 1}),
                11380.622f - 30.0f * 9290.304f / 60.0f, 0.5f);
}

TEST_F(CollisionMultiTest, ActorsArePlacedTheOffsetApartAroundTheMeetingPoint) {
    entry.relative_offset[0] = 0.0f;
    entry.relative_offset[1] = 100.0f;
    entry.relative_facing = 32768;
    entry.placement_weight = 1.0f;
    CollisionMulti_PlaceActors(COLLISION_MULTI_MIDAIR, &candidate);
    const KZVECTOR4& t0 = candidate.targets[0].position;
    const KZVECTOR4& t1 = candidate.targets[1].position;
    EXPECT_NEAR(t0.x, 0.0f, 1e-3f);
    EXPECT_NEAR(t0.z, 0.0f, 1e-3f);
    EXPECT_NEAR(std::hypot(t1.x - t0.x, t1.z - t0.z), 100.0f, 1e-3f);
    EXPECT_NEAR(t1.z, 100.0f, 1e-3f);
    // Actor 0 faces actor 1 (offset straight ahead), actor 1 faces back.
    EXPECT_EQ(candidate.targets[0].facing, 0);
    EXPECT_EQ(candidate.targets[1].facing, 32768);
    // Half way: the meeting point lies between them.
    entry.placement_weight = 0.5f;
    CollisionMulti_PlaceActors(COLLISION_MULTI_MIDAIR, &candidate);
    EXPECT_NEAR(candidate.targets[0].position.z, 50.0f, 1e-3f);
    EXPECT_NEAR(candidate.targets[1].position.z, 150.0f, 1e-3f);
}

TEST_F(CollisionMultiTest, AFastActorMayStartFurtherFromASpotAhead) {
    entry.placement_weight = 1.0f;
    candidate.targets[0].position = KZVECTOR4{0, 0, 100, 1};
    candidate.targets[1].position = KZVECTOR4{0, 0, 200, 1};
    EXPECT_FALSE(CollisionMulti_TestDistances(COLLISION_MULTI_MIDAIR, &candidate)) << "slow: 45.72 cm";
    scene.players[0]->velocity = KZVECTOR4{0, 0, 300, 0};
    EXPECT_TRUE(CollisionMulti_TestDistances(COLLISION_MULTI_MIDAIR, &candidate));
    candidate.targets[0].position = KZVECTOR4{0, 0, 110, 1};
    EXPECT_FALSE(CollisionMulti_TestDistances(COLLISION_MULTI_MIDAIR, &candidate));
}

TEST_F(CollisionMultiTest, AVerticalLaunchMeetsTheContactHeightAtTheContactTime) {
    entry.sync_time = 0.2f;
    entry.contact_time[0] = 0.7f;
    entry.contact_height[0] = 60.0f;
    float speed = 0.0f;
    float gravity = 0.0f;
    CollisionMulti_GetVerticalLaunch(COLLISION_MULTI_MIDAIR, &candidate, 0, 0, &speed, &gravity);
    EXPECT_FLOAT_EQ(gravity, -975.36f);
    // y(0.5) = speed x 0.5 - 487.68 x 0.25 = 60.
    EXPECT_NEAR(speed * 0.5f - 487.68f * 0.25f, 60.0f, 1e-3f);
    // The grounded actor of an air-to-ground pair does not launch.
    entry.launching_actor = 1;
    CollisionMulti_GetVerticalLaunch(COLLISION_MULTI_AIR_TO_GROUND, &candidate, 0, 0, &speed, &gravity);
    EXPECT_FLOAT_EQ(speed, 0.0f);
    EXPECT_FLOAT_EQ(gravity, 0.0f);
}

TEST_F(CollisionMultiTest, LaneQuadCornersRunRoundTheLane) {
    KZVECTOR4 corners[4];
    const KZVECTOR4 first =
        Geom_BuildLaneQuad(corners, KZVECTOR4{0, 0, 0, 1}, KZVECTOR4{0, 0, 100, 1}, 10.0f, 20.0f, 5.0f, 15.0f);
    EXPECT_FLOAT_EQ(first.x, corners[0].x);
    EXPECT_FLOAT_EQ(corners[0].x, -10.0f);
    EXPECT_FLOAT_EQ(corners[0].z, -5.0f);
    EXPECT_FLOAT_EQ(corners[1].x, -20.0f);
    EXPECT_FLOAT_EQ(corners[1].z, 115.0f);
    EXPECT_FLOAT_EQ(corners[2].x, 20.0f);
    EXPECT_FLOAT_EQ(corners[3].x, 10.0f);
    EXPECT_FLOAT_EQ(corners[3].z, -5.0f);
}

}  // namespace
