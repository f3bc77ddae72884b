#include "basketball/specialevents/shotzones.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/player_queries.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/specialevents/courtgeometry.h"
#include "qbl/roster/rosterrecords.h"
#include "qbl/roster/playerfields.h"

namespace {

class ShotZones : public testing::Test {
protected:
    ShotZones() {
        CourtGeometry_Set(CourtGeometry_Get(), COURT_KIND_STANDARD);
        GameFlow_ResetFacts();
    }
    ~ShotZones() override {
        GameFlow_ResetFacts();
        AiPlayerFacts_Clear();
    }
};

constexpr float kBasket = 1272.54f;

TEST_F(ShotZones, RingsAndSectorsAroundTheAttackedBasket) {
    struct CASE {
        float x, z;
        int zone;
    } cases[] = {
        {0, kBasket, 1},          {0, kBasket - 200, 1},  {300, kBasket, 2},       {0, kBasket - 350, 3},
        {-300, kBasket, 4},       {500, kBasket, 5},      {0, kBasket - 600, 7},    {-500, kBasket, 9},
        {740, kBasket, 10},       {0, kBasket - 800, 12}, {-740, kBasket + 50, 14}, {500, kBasket - 500, 6},
        {0, -5, SHOT_ZONE_NONE},  {800, kBasket, SHOT_ZONE_NONE}, {0, 1500, SHOT_ZONE_NONE},
    };
    for (const CASE& c : cases) EXPECT_EQ(CourtRegion_FindShotZone(c.x, c.z, 1), c.zone) << c.x << ", " << c.z;
    for (int zone = SHOT_ZONE_FIRST_BEYOND_ARC; zone <= SHOT_ZONE_COUNT; ++zone) EXPECT_TRUE(ShotZone_IsBeyondArc(zone));
    EXPECT_FALSE(ShotZone_IsBeyondArc(9));
    EXPECT_EQ(CourtRegion_FindShotZone(NAN, 100, 1), SHOT_ZONE_NONE);
}

TEST_F(ShotZones, APointAndItsNegationShareAZoneAcrossDirections) {
    std::set<int> seen;
    for (float x = -740; x <= 740; x += 37) {
        for (float z = 0; z <= 1430; z += 41) {
            int zone = CourtZone_FindShootingZone({x, 0, z, 1}, 1);
            EXPECT_EQ(CourtZone_FindShootingZone({-x, 0, -z, 1}, -1), zone) << x << ", " << z;
            seen.insert(zone);
        }
    }
    // Every zone of the map is reachable.
    for (int zone = 1; zone <= SHOT_ZONE_COUNT; ++zone) EXPECT_TRUE(seen.count(zone)) << zone;
}

TEST_F(ShotZones, ActorsAreZonedTowardTheOffensesBasket) {
    AI_ACTOR actor;
    actor.position = {0, 0, -kBasket + 350, 1};
    EXPECT_EQ(Court_GetActorZone(&actor), SHOT_ZONE_NONE);
    GameFlow_SetFacts({1, 720, 720, -1, {0, 0}, 1.0f / 60});
    EXPECT_EQ(Court_GetActorZone(&actor), 3);
    EXPECT_EQ(Court_GetHotZoneAt(&actor), 3);
    EXPECT_EQ(Court_GetActorZone(nullptr), SHOT_ZONE_NONE);
}

TEST_F(ShotZones, HotZoneGradesComeFromThePlayerRecord) {
    AI_ACTOR actor;
    PLAYERDATA player;
    memset(&player, 0, sizeof player);
    AiPlayerFacts_Set(AiPlayerFacts_Make(&actor, &player, 0));
    for (int zone = 1; zone <= SHOT_ZONE_COUNT; ++zone) Player_SetShotZone(&player, zone, zone % 3);
    EXPECT_EQ(Player_GetHotZoneGrade(&actor, 0), 1);
    EXPECT_EQ(Player_GetHotZoneGrade(&actor, 15), 0);
    EXPECT_EQ(Player_GetHotZoneGrade(&actor, -2), 0);
    for (int zone = 1; zone <= SHOT_ZONE_COUNT; ++zone) {
        EXPECT_EQ(Player_GetHotZoneGrade(&actor, zone), zone % 3) << zone;
        EXPECT_EQ(Player_GetZoneRating(&actor, zone), zone % 3) << zone;
    }
    AI_ACTOR stranger;
    EXPECT_EQ(Player_GetZoneRating(&stranger, 4), 0);
}

}  // namespace
