#include "basketball/ai/steal_pass.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(StealPlanCache, APlanOlderThanSixtyStepsIsDropped) {
    Mvs_ClearPlanCache();
    ContactSearchResult plan;
    plan.time_to_contact = 0.4f;
    struct Case {
        int32_t age;
        int32_t fetched;
    } cases[] = {{60, 1}, {61, 0}, {0, 1}};
    for (const Case& c : cases) {
        Mvs_StorePlan(3, plan, STEAL_PASS_PLAN_KEY, 100);
        ContactSearchResult out;
        EXPECT_EQ(Mvs_FetchPlan(&out, 3, STEAL_PASS_PLAN_KEY, 100 + c.age), c.fetched) << c.age;
        if (c.fetched) {
            EXPECT_EQ(out.time_to_contact, 0.4f);
            // The slot is emptied by a fetch.
            EXPECT_EQ(Mvs_FetchPlan(&out, 3, STEAL_PASS_PLAN_KEY, 100 + c.age), 0);
        }
    }
    Mvs_StorePlan(4, plan, STEAL_PASS_PLAN_KEY, 100);
    ContactSearchResult out;
    EXPECT_EQ(Mvs_FetchPlan(&out, 4, 48, 100), 0);  // another key
    EXPECT_EQ(Mvs_FetchPlan(&out, 4, STEAL_PASS_PLAN_KEY, 100), 1);
    Mvs_ClearPlanCache();
}

TEST(StealIncomingBall, ClassesAndTargetHeadings) {
    const KZVECTOR4 actor{0, 0, 0, 1};
    struct Case {
        KZVECTOR4 ball, velocity;
        int32_t ball_class;
    } cases[] = {
        {{0, 100, 500, 1}, {0, 0, -800, 0}, 0},   // head-on
        {{500, 100, 0, 1}, {-800, 0, 0, 0}, 1},   // from the +x side (heading 16384)
        {{-500, 100, 0, 1}, {800, 0, 0, 0}, 2},
        {{100, 100, -500, 1}, {0, 0, 800, 0}, 3},  // from behind, passing on his +x side
        {{-100, 100, -500, 1}, {0, 0, 800, 0}, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Mvs_ClassifyIncomingBall(0, actor, c.ball, c.velocity, 0x2000, 0x6000), c.ball_class)
            << c.ball_class;
    EXPECT_EQ(Mvs_GetReachRowForClass(0), 0);
    EXPECT_EQ(Mvs_GetReachRowForClass(2), 1);
    EXPECT_EQ(Mvs_GetReachRowForClass(4), 2);
    // From behind the steal follows the ball; head-on it faces it.
    EXPECT_EQ(Mvs_GetStealTargetHeading(0x8000, 3), 0x8000u);
    EXPECT_EQ(Mvs_GetStealTargetHeading(0x8000, 0), 0u);
}

TEST(StealDeflection, ARollEqualToTheChanceDeflectsNothing) {
    const float chance = Mvs_GetStealDeflectionChance(0.75f, 0.5f, false, 2);
    EXPECT_FLOAT_EQ(chance, 0.6f);  // 2 x 0.5 - 1 + 0.75 x 0.8
    EXPECT_FALSE(Mvs_StealRollDeflects(chance, chance));
    EXPECT_TRUE(Mvs_StealRollDeflects(std::nextafter(chance, 0.0f), chance));
    EXPECT_FLOAT_EQ(Mvs_GetStealDeflectionChance(0.99f, 1.0f, true, 0), 1.0f);
    EXPECT_FLOAT_EQ(Mvs_GetStealDeflectionChance(0.35f, 0.0f, false, 0), 0.0f);
}

TEST(StealDeflection, BodyContactReach) {
    EXPECT_TRUE(Mvs_IsBodyContactInReach(12.0f));
    EXPECT_FALSE(Mvs_IsBodyContactInReach(12.2f));
    EXPECT_EQ(Mvs_GetHandContactMask(4, 0), 0x3000u);
    EXPECT_EQ(Mvs_GetHandContactMask(4, 1), 0x30000u);
    EXPECT_EQ(Mvs_GetHandContactMask(12, 0), 0x33000u);
}

TEST(StealHandClamp, TargetPulledBackToTheArmsReach) {
    EXPECT_NEAR(BallClamp_GetArmReach(200.0f), 55.79f, 1e-4f);
    const KZVECTOR4 root{0, 150, 0, 1};
    const KZVECTOR4 other{-40, 150, 0, 1};
    const KZVECTOR4 clamped = BallClamp_HandTarget({0, 150, 100, 1}, root, other, 200.0f, 17);
    EXPECT_NEAR(clamped.z, 55.79f, 1e-3f);
    EXPECT_NEAR(clamped.x, 0.0f, 1e-4f);
    // Within reach and not across: unchanged.
    const KZVECTOR4 near_target = BallClamp_HandTarget({0, 150, 30, 1}, root, other, 200.0f, 17);
    EXPECT_EQ(near_target.z, 30.0f);
}

TEST(StealHandClamp, ReachingAcrossSwingsOutThirtyDegrees) {
    const KZVECTOR4 root{0, 150, 0, 1};
    const KZVECTOR4 other{-40, 150, 0, 1};  // the other arm lies along -x (heading 49152)
    const KZVECTOR4 across = BallClamp_HandTarget({-30, 150, 0, 1}, root, other, 200.0f, 17);
    const float heading = std::atan2(across.x, across.z) * 180.0f / 3.14159265f;
    EXPECT_NEAR(heading, -60.0f, 0.1f);  // -90 turned 30 degrees away
    EXPECT_NEAR(std::sqrt(across.x * across.x + across.z * across.z), 30.0f, 1e-3f);
    EXPECT_EQ(across.y, 150.0f);
    const KZVECTOR4 other_hand = BallClamp_HandTarget({-30, 150, 0, 1}, root, other, 200.0f, 13);
    EXPECT_NEAR(std::atan2(other_hand.x, other_hand.z) * 180.0f / 3.14159265f, -120.0f, 0.1f);
}

}  // namespace
