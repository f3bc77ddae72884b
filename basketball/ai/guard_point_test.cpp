// The guard adjustments, the guard context and the man-to-man guard point
// in a world of ten players (team 0 attacks +z, team 1 defends).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>

#include <gtest/gtest.h>

#include "basketball/ai/bhv_defense_test_scene.h"
#include "basketball/ai/defense_help_plan.h"
#include "basketball/ai/defense_pressure.h"
#include "basketball/ai/guard_adjust.h"
#include "basketball/ai/guard_context.h"
#include "basketball/ai/guard_point.h"
#include "basketball/ai/guard_point_services.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/player_queries.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

class GuardPointTest : public ::testing::Test {
protected:
    GuardPointTest() {
        GameType_StartNormalGame();
        GameType_SetGameState(10);
        DefenseHelp_ResetAll();
        Def_ResetGuardRecords();
        Def_SetGuardServicesForTesting(0, 0, 0);
        Def_SetPressureLevelForTesting(2);
        // Everybody away from the basket unless a test places him.
        for (int32_t n = 0; n < 5; ++n) {
            world.Place(world.Attacker(n), -600.0f + 100.0f * static_cast<float>(n), -200);
            world.Place(world.Defender(n), -600.0f + 100.0f * static_cast<float>(n), -150);
        }
        AI_GetGameBall()->body.position = KZVECTOR4{0, 100, -300, 1};
    }
    ~GuardPointTest() override {
        Def_SetPressureLevelForTesting(0);
        Defense_SetPressureValuesForTesting(0.0f, 0.0f);
        Def_SetGuardServicesForTesting(0, 0, 0);
        Def_ResetGuardRecords();
        DefenseHelp_ResetAll();
        AiPlayerFacts_Clear();
        GameType_DestroyCurrent();
    }

    float BasketZ() const { return CourtGeometry_Get()->BasketZ; }
    KZVECTOR4 Basket() const { return KZVECTOR4{0, 0, BasketZ(), 1}; }

    BHV_DEFENSE_TEST_SCENE world;
};

TEST_F(GuardPointTest, LoneLowPostManIsDeniedFromTheBasketSide) {
    world.MatchUp(0);
    AI_ACTOR* man = world.Attacker(0);
    AI_ACTOR* defender = world.Defender(0);
    world.Place(world.Attacker(0), 180, BasketZ() - 60);  // low post, right side
    world.Place(world.Defender(0), 150, BasketZ() - 200);
    // The ball is out on the other wing; no other attacker near the basket.
    AI_GetGameBall()->body.position = KZVECTOR4{-600, 100, 500, 1};
    DEF_GUARD_TARGET target{};
    Def_BuildGuardTargetFor(&target, defender, man);
    EXPECT_EQ(target.flags, 0x14u);
    EXPECT_NEAR(Guard_FloorDistance(target.point, man->position), 7.62f, 0.05f);
    // The point lies on the man's way to the basket.
    EXPECT_LT(Guard_FloorDistance(target.point, Basket()), Guard_FloorDistance(man->position, Basket()));

    // A teammate of his posting up on the same side takes the deny away.
    MvsStateTypes_Set(world.Attacker(1), 71);
    world.Place(world.Attacker(1), 250, BasketZ() - 150);
    Def_BuildGuardTargetFor(&target, defender, man);
    EXPECT_FALSE(target.flags & 0x10u);
    MvsStateTypes_Set(world.Attacker(1), 0);
}

TEST_F(GuardPointTest, GuardPointStaysAtLeastTwoFeetInsideTheLines) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    struct CASE {
        float x, z;
    };
    for (const CASE& c : {CASE{court->HalfWidth + 50, 200}, CASE{-court->HalfWidth - 10, 900},
                          CASE{court->HalfWidth - 5, court->HalfLength + 30}, CASE{0, -court->HalfLength}}) {
        world.MatchUp(1);
        world.Place(world.Attacker(1), c.x, c.z);
        world.Place(world.Defender(1), c.x * 0.9f, c.z * 0.9f);
        DEF_GUARD_TARGET target{};
        Def_BuildGuardTargetFor(&target, world.Defender(1), world.Attacker(1));
        EXPECT_LE(std::abs(target.point.x), court->HalfWidth - 60.96f + 0.01f) << c.x << " " << c.z;
        EXPECT_LE(std::abs(target.point.z), court->HalfLength - 60.96f + 0.01f) << c.x << " " << c.z;
    }
}

TEST_F(GuardPointTest, SagGrowsWithDistanceAndPressureLevelFourHoldsFourFeet) {
    world.MatchUp(2);
    AI_ACTOR* man = world.Attacker(2);
    // 800 from the basket, straight out; the ball 700 away from him.
    world.Place(world.Attacker(2), 0, BasketZ() - 800);
    world.Place(world.Defender(2), 0, BasketZ() - 600);
    AI_GetGameBall()->body.position = KZVECTOR4{700, 100, BasketZ() - 800, 1};
    DEF_GUARD_TARGET target{};
    Def_BuildGuardTargetFor(&target, world.Defender(2), man);
    const float level_two = Guard_FloorDistance(target.point, man->position);
    // Between the tight gap (213.36 from 762 on) and the sag distance
    // (373.36 at 800), plus the two guarding radii.
    DEF_GUARD_CONTEXT context;
    Def_BuildGuardContext(&context, world.Defender(2), man, 0);
    EXPECT_GE(level_two, 213.36f + context.extraGap - 0.05f);
    EXPECT_LE(level_two, 373.36f + context.extraGap + 0.05f);
    Def_SetPressureLevelForTesting(4);
    Def_BuildGuardTargetFor(&target, world.Defender(2), man);
    const float level_four = Guard_FloorDistance(target.point, man->position);
    EXPECT_GE(level_four, 121.92f - 0.05f);
    EXPECT_LT(level_four, level_two);
}

TEST_F(GuardPointTest, ShadeSideKeepsItsSideNearHalfATurn) {
    world.MatchUp(3);
    AI_ACTOR* man = world.Attacker(3);
    AI_ACTOR* defender = world.Defender(3);
    world.Place(world.Attacker(3), 0, BasketZ() - 700);
    DEF_GUARD_CONTEXT context;
    Def_BuildGuardContext(&context, defender, man, 0);
    int32_t* side = Def_GetShadeSideFlag(defender);
    ASSERT_NE(side, nullptr);
    struct CASE {
        int32_t before;
        uint32_t off;  // ball heading minus basket heading
        int32_t after;
    };
    for (const CASE& c : {CASE{1, 0x8000u + 900, 1}, CASE{1, 0x8000u + 1000, 0}, CASE{0, 0x8000u - 900, 0},
                          CASE{0, 0x8000u - 1000, 1}, CASE{0, 0x2000u, 1}, CASE{1, 0xA000u, 0}}) {
        *side = c.before;
        context.manHeadingToBall = (context.manHeadingToBasket + c.off) & 0xffffu;
        context.denied = 0;
        KZVECTOR4 point = man->position;
        Def_ComputeGuardPoint(&point, &context);
        EXPECT_EQ(*side, c.after) << std::hex << c.off;
    }
}

TEST_F(GuardPointTest, PostedFlagHoldsWithHysteresis) {
    world.MatchUp(4);
    AI_ACTOR* man = world.Attacker(4);
    DEF_GUARD_CONTEXT context;
    Def_BuildGuardContext(&context, world.Defender(4), man, 0);
    context.manHeadingToBasket = 0;
    struct CASE {
        float distance;
        uint32_t ball_heading;
        int32_t posted;
    };
    // Posts below 182.88 with the ball more than a quarter turn off; then
    // stays posted up to 213.36 and 14564 units off.
    for (const CASE& c : {CASE{190, 0x6000, 0}, CASE{170, 0x3000, 0}, CASE{170, 0x5000, 1}, CASE{200, 0x3a00, 1},
                          CASE{220, 0x5000, 0}, CASE{200, 0x5000, 0}}) {
        context.manToBasket = c.distance;
        context.manHeadingToBall = c.ball_heading;
        Def_RefreshPostFlags(&context);
        EXPECT_EQ(Def_GetPostRecord(man)->words[1], c.posted) << c.distance;
        EXPECT_EQ(Def_GetDefenderPostedCopy(world.Defender(4)), c.posted);
    }
}

TEST_F(GuardPointTest, ContextWithoutManIsAllZeros) {
    DEF_GUARD_CONTEXT context;
    std::memset(&context, 0xab, sizeof(context));
    Def_BuildGuardContext(&context, world.Defender(0), nullptr, 5);
    const DEF_GUARD_CONTEXT zero{};
    EXPECT_EQ(std::memcmp(&context, &zero, sizeof(context)), 0);
}

TEST_F(GuardPointTest, ContextDescribesTheManAgainstBasketAndBall) {
    world.MatchUp(0);
    world.Place(world.Attacker(0), 300, BasketZ() - 400);
    world.Place(world.Defender(0), 300, BasketZ() - 300);
    AI_GetGameBall()->body.position = KZVECTOR4{-381, 100, BasketZ() - 400, 1};
    DEF_GUARD_CONTEXT context;
    Def_BuildGuardContext(&context, world.Defender(0), world.Attacker(0), 0);
    EXPECT_NEAR(context.manToBasket, 500.0f, 0.01f);
    EXPECT_NEAR(context.manToBall, 681.0f, 0.01f);
    EXPECT_NEAR(context.ballSide, -0.5f, 1e-4f);
    EXPECT_NEAR(context.defenderManDistance, 100.0f, 0.01f);
    EXPECT_NEAR(context.basketDirection.x, -0.6f, 1e-4f);
    EXPECT_NEAR(context.basketDirection.z, 0.8f, 1e-4f);
    EXPECT_EQ(context.manHeadingToBall, 0xC000u);
}

TEST_F(GuardPointTest, LateralClampMovesTowardItsLimitOnly) {
    DEF_GUARD_CONTEXT context{};
    for (float side : {1.0f, -1.0f, 0.5f}) {
        for (float x : {-500.0f, -200.0f, 0.0f, 200.0f, 500.0f}) {
            context.ballSide = side;
            KZVECTOR4 position{x, 0, 800, 1};
            GuardContext_ClampLateral(&position, &context);
            const float b = std::clamp((std::abs(x) - 243.84f) * 152.4f / 365.76f + 182.88f, 182.88f, 335.28f);
            const float limit = side > 0 ? std::max(x, -b) : std::min(x, b);
            // Between where it was and its limit.
            EXPECT_LE(std::abs(position.x - limit), std::abs(x - limit) + 1e-3f) << side << " " << x;
            EXPECT_LE(std::abs(position.x - x), std::abs(limit - x) + 1e-3f) << side << " " << x;
        }
    }
}

TEST_F(GuardPointTest, BeatenIsNeverReportedWithinThreeFeet) {
    world.Place(world.Defender(0), 0, BasketZ() - 700);
    world.Place(world.Attacker(0), 80, BasketZ() - 660);
    world.Attacker(0)->velocity = KZVECTOR4{0, 0, 400, 0};
    EXPECT_FALSE(GuardContext_IsBeaten(world.Defender(0), world.Attacker(0), world.Attacker(0)->position, 0x44));
    // Past him and ahead toward the basket: beaten.
    world.Place(world.Attacker(0), 0, BasketZ() - 450);
    EXPECT_TRUE(GuardContext_IsBeaten(world.Defender(0), world.Attacker(0), world.Attacker(0)->position, 0));
}

TEST_F(GuardPointTest, RaceMarginComparesBasketDistancesPlusSeparation) {
    world.Place(world.Defender(0), 0, BasketZ() - 300);
    world.Place(world.Attacker(0), 400, BasketZ() - 300);
    // Separation 400, defender 300 from the basket, attacker 500.
    EXPECT_NEAR(Def_GetRaceMargin(world.Defender(0), world.Attacker(0), 0.0f, 0.0f), 400.0f + 300.0f - 500.0f, 0.01f);
    EXPECT_NEAR(Def_GetRaceMargin(world.Defender(0), world.Attacker(0), 0.0f, 0.5f), 200.0f - 100.0f, 0.01f);
    // Half a second at 200 cm/s toward the basket.
    world.Attacker(0)->velocity = KZVECTOR4{-400, 0, 0, 0};
    EXPECT_NEAR(Def_GetRaceMargin(world.Defender(0), world.Attacker(0), 0.5f, 0.0f), 200.0f + 300.0f - 360.555f, 0.01f);
}

TEST_F(GuardPointTest, ManThreatNeedsMoreRatingFartherOut) {
    AI_ACTOR* man = world.Attacker(0);
    AI_PLAYER_FACTS facts = AiPlayerFacts_Make(man, nullptr, 0);
    world.Place(world.Attacker(0), 0, BasketZ() - 100);
    auto* data = Mvs_GetQblData(man);
    if (!data) GTEST_SKIP() << "the test players carry no motion data";
    data->motion_level = 4;
    struct CASE {
        float rating, distance;
        bool threat;
    };
    for (const CASE& c : {CASE{31, 304.8f, true}, CASE{29, 304.8f, false}, CASE{69, 518.16f, false},
                          CASE{71, 518.16f, true}, CASE{71, 900.0f, true}, CASE{69, 900.0f, false}}) {
        facts.Attributes[4] = c.rating;
        AiPlayerFacts_Set(facts);
        EXPECT_EQ(Guard_IsManThreat(man, c.distance), c.threat) << c.rating << " " << c.distance;
    }
    // A slow man is a threat whatever his rating.
    data->motion_level = 3;
    facts.Attributes[4] = 25;
    AiPlayerFacts_Set(facts);
    EXPECT_TRUE(Guard_IsManThreat(man, 600));
    // Out beyond the lane's length nobody is.
    world.Place(world.Attacker(0), 0, 0);
    EXPECT_FALSE(Guard_IsManThreat(man, 600));
    data->motion_level = 1;
}

TEST_F(GuardPointTest, DepthAndBasketRadiusRules) {
    world.MatchUp(0);
    world.Attacker(0)->position_slot = 1;
    DEF_GUARD_CONTEXT context{};
    context.man = world.Attacker(0);
    KZVECTOR4 deep{100, 0, 900, 1};
    Guard_LimitDepthBySlot(&deep, &context);
    EXPECT_FLOAT_EQ(deep.z, 900.0f);
    KZVECTOR4 shallow{100, 0, 200, 1};
    Guard_LimitDepthBySlot(&shallow, &context);
    EXPECT_FLOAT_EQ(shallow.z, 548.64f);
    context.skip = 1;
    shallow.z = 200;
    Guard_LimitDepthBySlot(&shallow, &context);
    EXPECT_FLOAT_EQ(shallow.z, 200.0f);
    // Onto the circle of radius + extra around the basket.
    context.skip = 0;
    context.basketRadius = 300;
    context.basketRadiusExtra = 100;
    KZVECTOR4 point{300, 0, BasketZ() - 400, 1};
    Guard_KeepBasketRadius(&point, &context);
    EXPECT_NEAR(Guard_FloorDistance(point, Basket()), 400.0f, 0.01f);
    EXPECT_NEAR(point.x, 240.0f, 0.01f);
}

TEST_F(GuardPointTest, HelpNeedSumsTheCurvesWithinZeroToOne) {
    AI_ACTOR* possessor = world.Attacker(0);
    AI_ACTOR* defender = world.Defender(0);
    AI_PLAYER_FACTS p = AiPlayerFacts_Make(possessor, nullptr, 0);
    AI_PLAYER_FACTS d = AiPlayerFacts_Make(defender, nullptr, 1);
    p.Attributes[134] = 70;  // 0.55 on the possessor's curve
    d.Attributes[135] = 40;  // 0.3 on the defender's
    AiPlayerFacts_Set(p);
    AiPlayerFacts_Set(d);
    EXPECT_NEAR(Def_GetHelpNeed(possessor, nullptr), 0.55f, 1e-4f);
    EXPECT_NEAR(Def_GetHelpNeed(possessor, defender), 0.85f, 1e-4f);
    p.Attributes[134] = 99;
    AiPlayerFacts_Set(p);
    EXPECT_FLOAT_EQ(Def_GetHelpNeed(possessor, defender), 1.0f);
}

}  // namespace
