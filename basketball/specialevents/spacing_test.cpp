#include "basketball/specialevents/spacing.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/player_queries.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/specialevents/courtgeometry.h"
#include "basketball/specialevents/speciallists.h"

namespace {

// An actor standing at a floor point (actors are not copyable).
struct ACTOR_AT : AI_ACTOR {
    ACTOR_AT(float x, float z) { position = {x, 0, z, 1}; }
};

TEST(PassingLane, BetweenTheBallAndShortOfTheReceiver) {
    ACTOR_AT receiver(0, 600);
    KZVECTOR4 ball = {0, 100, 0, 1};
    struct CASE {
        float x, z;
        bool in;
    } cases[] = {{30, 300, true}, {30, 520, false}, {30, -10, false}, {60, 300, false},
                 {-50, 508, true}, {0, 0, true}};
    for (const CASE& c : cases) {
        ACTOR_AT actor(c.x, c.z);
        EXPECT_EQ(AI_IsInPassingLane(&actor, &receiver, 50, ball), c.in) << c.x << ", " << c.z;
    }
    // A receiver closer than the lane's end has no lane.
    ACTOR_AT near(0, 80), actor(0, 40);
    EXPECT_FALSE(AI_IsInPassingLane(&actor, &near, 50, ball));
    EXPECT_FALSE(AI_IsInPassingLane(nullptr, &receiver, 50, ball));
}

class ClearBall : public testing::Test {
protected:
    ClearBall() {
        CourtGeometry_Set(CourtGeometry_Get(), COURT_KIND_STANDARD);
        GameFlow_ResetFacts();
    }
    ~ClearBall() override {
        AiPlayerFacts_Clear();
        GameFlow_ResetFacts();
    }
};

TEST_F(ClearBall, TheFarthestTeammateMovesBeyondTheArc) {
    ACTOR_AT handler(0, 700), near(200, 1100), far(300, 900), opponent(0, -500);
    AiPlayerFacts_Set(AiPlayerFacts_Make(&handler, nullptr, 0));
    AiPlayerFacts_Set(AiPlayerFacts_Make(&near, nullptr, 0));
    AiPlayerFacts_Set(AiPlayerFacts_Make(&far, nullptr, 0));
    AiPlayerFacts_Set(AiPlayerFacts_Make(&opponent, nullptr, 1));
    KZVECTOR4 spot = {};
    EXPECT_EQ(AI_SpaceForClearBall(&handler, &spot), &far);
    float from_basket = std::hypot(spot.x, spot.z - 1272.54f);
    EXPECT_NEAR(from_basket, 723.9f + 60.96f, 0.01f);
    // Along the line from the basket through him.
    EXPECT_NEAR(spot.x / (spot.z - 1272.54f), 300.0f / (900.0f - 1272.54f), 1e-4f);
    EXPECT_LE(std::fabs(spot.x), 762.0f - 45.72f);

    ACTOR_AT alone(0, 0);
    AiPlayerFacts_Set(AiPlayerFacts_Make(&alone, nullptr, 1));
    AiPlayerFacts_Set(AiPlayerFacts_Make(&opponent, nullptr, 0));
    EXPECT_EQ(AI_SpaceForClearBall(&alone, &spot), nullptr);
    AI_ACTOR stranger;
    EXPECT_EQ(AI_SpaceForClearBall(&stranger, &spot), nullptr);
}

TEST(SpecialLists, FirstActorOfEachList) {
    AI_ClearSpecialLists();
    AI_ACTOR a, b, c;
    EXPECT_EQ(AI_GetFirstActorOfSpecialList(0), nullptr);
    EXPECT_TRUE(AI_AddActorToSpecialList(0, &a));
    EXPECT_TRUE(AI_AddActorToSpecialList(0, &b));
    EXPECT_TRUE(AI_AddActorToSpecialList(1, &c));
    EXPECT_EQ(AI_GetFirstActorOfSpecialList(0), &a);
    EXPECT_EQ(AI_GetNextActorOfSpecialList(0, &a), &b);
    EXPECT_EQ(AI_GetNextActorOfSpecialList(0, &b), nullptr);
    EXPECT_EQ(AI_GetFirstActorOfSpecialList(1), &c);
    for (int n : {-1, SPECIAL_LIST_COUNT, 1 << 20}) {
        EXPECT_EQ(AI_GetFirstActorOfSpecialList(n), nullptr);
        EXPECT_FALSE(AI_AddActorToSpecialList(n, &a));
    }
    AI_RemoveActorFromSpecialLists(&a);
    EXPECT_EQ(AI_GetFirstActorOfSpecialList(0), &b);
    for (int i = 0; i < SPECIAL_LIST_CAPACITY; ++i) AI_AddActorToSpecialList(2, &a);
    EXPECT_FALSE(AI_AddActorToSpecialList(2, &b));
    AI_ClearSpecialLists();
    EXPECT_EQ(AI_GetFirstActorOfSpecialList(1), nullptr);
}

}  // namespace
