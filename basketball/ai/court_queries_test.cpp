#include "basketball/ai/court_queries.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_actor.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

class CourtQueriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        CourtGeometry_Set(CourtGeometry_Get(), COURT_KIND_STANDARD);
        AI_SetOffenseDirection(1);
    }
    void TearDown() override { AI_SetOffenseDirection(1); }
};

TEST_F(CourtQueriesTest, PredictionReachesAtMostOneSecondAhead) {
    AI_ACTOR actor;
    actor.position = {10.0f, 5.0f, 20.0f, 1.0f};
    actor.velocity = {100.0f, 50.0f, -200.0f, 0.0f};
    struct Case {
        float seconds, x, z;
    } cases[] = {{0.5f, 60.0f, -80.0f}, {1.0f, 110.0f, -180.0f}, {2.0f, 110.0f, -180.0f}};
    for (const Case& c : cases) {
        KZVECTOR4 out{};
        AI_PredictActorPosition(&out, &actor, c.seconds);
        EXPECT_FLOAT_EQ(out.x, c.x) << c.seconds;
        EXPECT_FLOAT_EQ(out.z, c.z) << c.seconds;
        EXPECT_FLOAT_EQ(out.y, 5.0f);  // the floor velocity only
        AI_PredictActorFloorPosition(&out, &actor, c.seconds);
        EXPECT_EQ(out.y, 0.0f);
    }
}

TEST_F(CourtQueriesTest, AngleOffTheBasketLineIsUnsignedAndFollowsTheOffense) {
    const float basket = CourtGeometry_Get()->BasketZ;
    const KZVECTOR4 b = {0.0f, 0.0f, 0.0f, 1.0f};
    // A point straight toward the basket: on the line.
    EXPECT_EQ(AI_GetAngleOffBasketLine({0.0f, 0.0f, 100.0f, 1.0f}, b), 0u);
    // A quarter turn either side gives the same answer.
    EXPECT_EQ(AI_GetAngleOffBasketLine({100.0f, 0.0f, 0.0f, 1.0f}, b), 16384u);
    EXPECT_EQ(AI_GetAngleOffBasketLine({-100.0f, 0.0f, 0.0f, 1.0f}, b), 16384u);
    EXPECT_EQ(AI_GetHeadingToOffenseBasket({0.0f, 0.0f, basket - 100.0f, 1.0f}), 0u);
    AI_SetOffenseDirection(-1);
    EXPECT_EQ(AI_GetAngleOffBasketLine({0.0f, 0.0f, 100.0f, 1.0f}, b), 32768u);
}

}  // namespace
