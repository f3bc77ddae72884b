// The help-and-rotate target: the modes it falls back to, the help weight's
// mode switches, the rotate step limit and the court margin.
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "basketball/ai/ai_math.h"
#include "basketball/ai/bhv_defense_test_scene.h"
#include "basketball/ai/defense_help_plan.h"
#include "basketball/ai/defense_pressure.h"
#include "basketball/ai/guard_adjust.h"
#include "basketball/ai/guard_context.h"
#include "basketball/ai/guard_point.h"
#include "basketball/ai/guard_point_services.h"
#include "basketball/ai/help_rotate_target.h"
#include "basketball/ai/player_queries.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

class HelpRotateTargetTest : public ::testing::Test {
protected:
    HelpRotateTargetTest() {
        GameType_StartNormalGame();
        GameType_SetGameState(10);
        DefenseHelp_ResetAll();
        Def_ResetGuardRecords();
        Def_SetGuardServicesForTesting(0, 0, 0);
        for (int32_t n = 0; n < 5; ++n) {
            world.Place(world.Attacker(n), -600.0f + 100.0f * static_cast<float>(n), -200);
            world.Place(world.Defender(n), -600.0f + 100.0f * static_cast<float>(n), -150);
        }
        AI_GetGameBall()->body.position = KZVECTOR4{0, 100, -300, 1};
        SetSkill(own(), 0.5f);
        SetSkill(help(), 0.5f);
    }
    ~HelpRotateTargetTest() override {
        Def_SetGuardServicesForTesting(0, 0, 0);
        Def_ResetGuardRecords();
        DefenseHelp_ResetAll();
        AiPlayerFacts_Clear();
        GameType_DestroyCurrent();
    }
    static float BasketZ() { return CourtGeometry_Get()->BasketZ; }
    static void SetSkill(AI_PLAYER* p, float value) { p->attribute_cache[136] = p->base_attribute_cache[136] = value; }
    AI_PLAYER* defender() { return world.Defender(1); }
    AI_PLAYER* own() { return world.Attacker(1); }
    AI_PLAYER* help() { return world.Attacker(2); }
    // Own man far out, help target near the basket: the distance term is 1
    // and, at aggressiveness 0, the help weight equals the skill term.
    void PlaceFarOwnNearHelp() {
        world.Place(own(), -400, BasketZ() - 900);
        world.Place(defender(), -300, BasketZ() - 750);
        world.Place(help(), 200, BasketZ() - 300);
    }

    BHV_DEFENSE_TEST_SCENE world;
};

TEST_F(HelpRotateTargetTest, MissingPlayersPickTheModes) {
    DEF_GUARD_TARGET target{};
    EXPECT_EQ(Def_ComputeHelpRotateTarget(&target, defender(), nullptr, nullptr, HELP_ROTATE_BLEND), 0);
    PlaceFarOwnNearHelp();
    EXPECT_EQ(Def_ComputeHelpRotateTarget(&target, defender(), nullptr, help(), HELP_ROTATE_BLEND),
              HELP_ROTATE_HELP_ONLY);
    EXPECT_EQ(Def_ComputeHelpRotateTarget(&target, defender(), own(), nullptr, HELP_ROTATE_ROTATE),
              HELP_ROTATE_OWN_ONLY);
}

TEST_F(HelpRotateTargetTest, WithoutHelpTargetTheOwnGuardPointIsTaken) {
    PlaceFarOwnNearHelp();
    DEF_GUARD_TARGET expected{};
    Def_BuildGuardTargetFor(&expected, defender(), own());
    DEF_GUARD_TARGET target{};
    ASSERT_EQ(Def_ComputeHelpRotateTarget(&target, defender(), own(), nullptr, HELP_ROTATE_BLEND), HELP_ROTATE_OWN_ONLY);
    EXPECT_FLOAT_EQ(target.point.x, expected.point.x);
    EXPECT_FLOAT_EQ(target.point.z, expected.point.z);
    EXPECT_EQ(target.flags, expected.flags & ~1u);
}

TEST_F(HelpRotateTargetTest, WithoutOwnManThePointLiesOnTheHelpTargetsDriveLine) {
    PlaceFarOwnNearHelp();
    // The help target has the ball: it does not lie between him and the defender.
    AI_GetGameBall()->body.position = KZVECTOR4{help()->position.x, 100, help()->position.z, 1};
    DEF_GUARD_TARGET target{};
    ASSERT_EQ(Def_ComputeHelpRotateTarget(&target, defender(), nullptr, help(), HELP_ROTATE_BLEND),
              HELP_ROTATE_HELP_ONLY);
    const KZVECTOR4 basket = Guard_GetAttackedBasket();
    EXPECT_LT(Math_FloorDistanceToSegment(target.point, help()->position, basket), 1.0f);
    // Never past the stop short of the basket.
    EXPECT_GE(Guard_FloorDistance(target.point, basket), 91.44f - 0.01f);
}

TEST_F(HelpRotateTargetTest, BlendBecomesFullHelpFromWeightPointNinetyFive) {
    PlaceFarOwnNearHelp();
    DEF_GUARD_TARGET target{};
    SetSkill(help(), 0.69f);  // skill term 0.975
    EXPECT_EQ(Def_ComputeHelpRotateTarget(&target, defender(), own(), help(), HELP_ROTATE_BLEND), HELP_ROTATE_FULL_HELP);
    EXPECT_FLOAT_EQ(Def_GetLastHelpRotateWeight(), 1.0f);
    SetSkill(help(), 0.67f);  // 0.925
    EXPECT_EQ(Def_ComputeHelpRotateTarget(&target, defender(), own(), help(), HELP_ROTATE_BLEND), HELP_ROTATE_BLEND);
    EXPECT_NEAR(Def_GetLastHelpRotateWeight(), 0.925f, 1e-4f);
}

TEST_F(HelpRotateTargetTest, StayHoldsWeightZeroUpToPointFifteen) {
    PlaceFarOwnNearHelp();
    DEF_GUARD_TARGET target{};
    SetSkill(help(), 0.5f - 0.144f);  // weight 0.14
    EXPECT_EQ(Def_ComputeHelpRotateTarget(&target, defender(), own(), help(), HELP_ROTATE_STAY), HELP_ROTATE_STAY);
    EXPECT_EQ(Def_GetLastHelpRotateWeight(), 0.0f);
    SetSkill(help(), 0.5f - 0.12f);  // weight 0.2
    EXPECT_EQ(Def_ComputeHelpRotateTarget(&target, defender(), own(), help(), HELP_ROTATE_STAY), HELP_ROTATE_BLEND);
    EXPECT_NEAR(Def_GetLastHelpRotateWeight(), 0.2f, 1e-4f);
}

TEST_F(HelpRotateTargetTest, RotatingBelowPointNineMovesAtMostEightFeet) {
    // Own man near the basket on the left, help target far out on the right.
    world.Place(own(), -300, BasketZ() - 200);
    world.Place(defender(), -250, BasketZ() - 250);
    world.Place(help(), 600, BasketZ() - 800);
    DEF_GUARD_CONTEXT context;
    Def_BuildGuardContext(&context, defender(), own(), 0);
    const KZVECTOR4 ball = AI_GetGameBall()->body.position;
    const KZVECTOR4 basket = Guard_GetAttackedBasket();
    context.helpFlag = Guard_FloorDistance(defender()->position, basket) - Guard_FloorDistance(ball, basket) > 91.44f;
    DEF_GUARD_TARGET own_point{};
    Def_BuildGuardTarget(&own_point, &context);
    DEF_GUARD_TARGET target{};
    ASSERT_EQ(Def_ComputeHelpRotateTarget(&target, defender(), own(), help(), HELP_ROTATE_ROTATE), HELP_ROTATE_ROTATE);
    ASSERT_LT(Def_GetLastHelpRotateWeight(), 0.9f);
    ASSERT_GT(Def_GetLastHelpRotateWeight(), 0.0f);
    EXPECT_LE(Guard_FloorDistance(target.point, own_point.point), 243.84f + 0.01f);
}

TEST_F(HelpRotateTargetTest, PointsStayInsideTheLines) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    world.Place(help(), court->HalfWidth + 50.0f, court->HalfLength + 50.0f);
    world.Place(own(), court->HalfWidth - 10.0f, court->HalfLength - 10.0f);
    world.Place(defender(), court->HalfWidth - 20.0f, court->HalfLength - 40.0f);
    for (int32_t mode = HELP_ROTATE_OWN_ONLY; mode <= HELP_ROTATE_HELP_ONLY; ++mode) {
        DEF_GUARD_TARGET target{};
        Def_ComputeHelpRotateTarget(&target, defender(), own(), help(), mode);
        EXPECT_LE(std::abs(target.point.x), court->HalfWidth - 30.48f + 0.01f) << "mode " << mode;
        EXPECT_LE(std::abs(target.point.z), court->HalfLength - 30.48f + 0.01f) << "mode " << mode;
        EXPECT_EQ(target.flags & 1u, 0u);
    }
}

}  // namespace
