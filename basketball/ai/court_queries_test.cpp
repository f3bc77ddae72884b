#include "basketball/ai/court_queries.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_team.h"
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

namespace {

// Two teams attacking +z (home) and -z.
class CourtQueriesWithTeams : public CourtQueriesTest {
protected:
    void SetUp() override {
        CourtQueriesTest::SetUp();
        ASSERT_TRUE(AI_CreateTeams());
        for (int32_t side = 0; side < 2; ++side) {
            records_[side].attack_direction = side == 0 ? 1 : -1;
            AI_GetTeam(side)->game_record = &records_[side];
        }
    }
    void TearDown() override {
        AI_DestroyTeams();
        CourtQueriesTest::TearDown();
    }
    float Basket() const { return CourtGeometry_Get()->BasketZ; }
    AI_TEAM_GAME_RECORD records_[2] = {};
};

TEST_F(CourtQueriesTest, WithoutTeamsTheOffenseBasketIsFarAway) {
    EXPECT_EQ(AI_GetOffenseTeam(), nullptr);
    EXPECT_EQ(AI_GetDistanceToOffenseBasket(KZVECTOR4{0, 0, 0, 1}), 3048.0f);
}

TEST_F(CourtQueriesWithTeams, DistanceToTheOffenseBasketFollowsThePossession) {
    const KZVECTOR4 point{300.0f, 50.0f, Basket() - 400.0f, 1.0f};
    EXPECT_EQ(AI_GetOffenseTeam(), AI_GetTeam(0));
    EXPECT_FLOAT_EQ(AI_GetDistanceToOffenseBasket(point), 500.0f);
    AI_SetOffenseDirection(-1);
    EXPECT_EQ(AI_GetOffenseTeam(), AI_GetTeam(1));
    EXPECT_NEAR(AI_GetDistanceToOffenseBasket(point), std::hypot(300.0f, 2.0f * Basket() - 400.0f), 1e-2);
    // No team attacks the offense's way: the home team's basket.
    records_[1].attack_direction = 1;
    EXPECT_EQ(AI_GetOffenseTeam(), nullptr);
    EXPECT_FLOAT_EQ(AI_GetDistanceToOffenseBasket(point), 500.0f);
}

TEST_F(CourtQueriesWithTeams, VectorToTheAttackedBasket) {
    AI_ACTOR actor;
    actor.position = KZVECTOR4{0.0f, 80.0f, Basket(), 1.0f};
    KZVECTOR4 v{1, 1, 1, 1};
    AI_GetVectorToAttackedBasket(&actor, &v);  // on the basket's axis
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_EQ(v.z, 0.0f);
    EXPECT_EQ(v.w, 0.0f);
    actor.position = KZVECTOR4{-120.0f, 0.0f, Basket() - 160.0f, 1.0f};
    AI_GetVectorToAttackedBasket(&actor, &v);
    EXPECT_FLOAT_EQ(v.x, 120.0f);
    EXPECT_FLOAT_EQ(v.z, 160.0f);
    EXPECT_FLOAT_EQ(AI_GetDistanceSquaredToAttackedBasket(&actor), 40000.0f);
    EXPECT_FLOAT_EQ(AI_GetDistanceToAttackedBasket(&actor), 200.0f);
    // Nobody attacks the offense's way: a non-player takes the home
    // team's basket.
    AI_SetOffenseDirection(-1);
    records_[1].attack_direction = 1;
    AI_GetVectorToAttackedBasket(&actor, &v);
    EXPECT_FLOAT_EQ(v.z, 160.0f);
}

TEST_F(CourtQueriesTest, MoveHeadingAndSpeed) {
    AI_ACTOR actor;
    Mvs_SetActorDirection(&actor, 12000);
    float fraction = -1.0f;
    uint32_t heading = 0;
    AI_GetActorMoveHeadingAndSpeed(&actor, &fraction, &heading);
    EXPECT_EQ(fraction, 0.0f);  // standing: facing and 0
    EXPECT_EQ(heading, 12000u);
    actor.velocity = KZVECTOR4{Motion_GetTopRunningSpeed(&actor) * 0.5f, 300.0f, 0.0f, 0.0f};
    AI_GetActorMoveHeadingAndSpeed(&actor, &fraction, &heading);
    EXPECT_FLOAT_EQ(fraction, 0.5f);  // the floor speed only
    EXPECT_EQ(heading, 16384u);
    actor.velocity = KZVECTOR4{0.0f, 0.0f, -2.0f * Motion_GetTopRunningSpeed(&actor), 0.0f};
    AI_GetActorMoveHeadingAndSpeed(&actor, &fraction, &heading);
    EXPECT_EQ(fraction, 1.0f);
    EXPECT_EQ(heading, 32768u);
}

}  // namespace
