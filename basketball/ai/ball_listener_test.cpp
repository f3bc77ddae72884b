#include "basketball/ai/ball_listener.h"

#include <gtest/gtest.h>

#include "basketball/ai/frame_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/ai/physics_test_helpers.h"

namespace {

TEST(BallForces, GravityAndTheNetOnTheLiveBallOnly) {
    COURT_WORLD scene;
    AI_BALL ball;
    PHY_COMPUTE_FORCES forces;
    KZVECTOR4 force, torque;
    forces.ComputeForces(&ball.body, &force, &torque);
    EXPECT_FLOAT_EQ(force.y, -975.36f * PHY_BALL_MASS);
    EXPECT_EQ(force.x, 0.0f);
    EXPECT_EQ(torque.y, 0.0f);

    // In the net, falling at 350 cm/s straight down the basket's axis.
    ball.state = AIBALL_STATE_IN_NET;
    PhysicsBody_SetState(&ball.body, StateAt(0, 290, 1272.54f, 0, -350, 0));
    forces.ComputeForces(&ball.body, &force, &torque);
    EXPECT_NEAR(force.y, -975.36f * PHY_BALL_MASS + 5250.0f, 1e-2);
    EXPECT_TRUE(std::isfinite(force.x) && std::isfinite(force.z));

    // A flight body copied from the ball is a plain body: gravity only.
    PHYSICS_BODY flight(ball.body);
    forces.ComputeForces(&flight, &force, &torque);
    EXPECT_FLOAT_EQ(force.y, -975.36f * PHY_BALL_MASS);
}

TEST(BallForces, NetCurves) {
    // Above the rim: no radial term, the vertical term still acts.
    KZVECTOR4 force = PhyForces_NetForce(10, -5, 0, Vec(100, -350, 0));
    EXPECT_EQ(force.x, 0.0f);
    EXPECT_FLOAT_EQ(force.y, 5250.0f);
    // Moving away from the axis 21.14 cm below the rim: full radial damping.
    force = PhyForces_NetForce(10, 21.14f, 0, Vec(-100, 0, 0));
    EXPECT_NEAR(force.x, 10.0f * 1.0f * 100.0f, 1e-3) << "pulls back toward the axis";
}

struct LISTENER_SCENE : ::testing::Test {
    COURT_WORLD scene;
    AI_BALL ball;
    void SetUp() override {
        scene.world.AddBody(&ball.body);
        GameType_SetRuleFlag(5, 0);
    }
    void TearDown() override {
        scene.world.RemoveBody(&ball.body);
        GameType_SetRuleFlag(5, 0);
        AI_SetOffenseDirection(1);
    }
    // A collision of the ball with one of the court bodies, the ball moving
    // at vy after the contact.
    AI_REF_PTR<::PHYSICS_EVENT> Hit(int court_body, float vy, double time = 1.0) {
        ball.body.linear_velocity = Vec(0, vy, 0);
        auto* contact = new PHYSICS_CONTACT_DATA;
        contact->first_body = &ball.body;
        contact->second_body = &scene.court[court_body];
        auto* event = new PHYSICS_COLLISION_EVENT;
        event->contact = AI_REF_PTR<PHYSICS_CONTACT_DATA>(contact);
        event->first_material = Phy_GetBodyMaterial(&ball.body);
        event->second_material = Phy_GetBodyMaterial(&scene.court[court_body]);
        event->normal = Vec(0, 1, 0);
        event->time = time;
        return AI_REF_PTR<::PHYSICS_EVENT>(event);
    }
    void Move(PHY_BALL_EVENT_LISTENER* listener, KZVECTOR4 from, KZVECTOR4 to, KZVECTOR4 velocity) {
        PHYSICS_BODY_STATE previous = StateAt(from.x, from.y, from.z);
        PhysicsBody_SetState(&ball.body, StateAt(to.x, to.y, to.z, velocity.x, velocity.y, velocity.z));
        listener->PhysicsBodyUpdated(&ball.body, &previous);
    }
};

TEST_F(LISTENER_SCENE, FloorBounceCountsOnlyFastRebounds) {
    PhysicsBody_SetState(&ball.body, StateAt(0, 20, 0));
    PHY_BALL_EVENT_LISTENER listener(&ball.body);
    listener.PhysicsEvent(Hit(0, 30.0f));
    EXPECT_EQ(listener.state, AIBALL_STATE_ROLLING);
    EXPECT_EQ(listener.floor_bounce_count, 0);
    listener.state = AIBALL_STATE_MISSED;
    listener.PhysicsEvent(Hit(0, 33.02f));
    EXPECT_EQ(listener.floor_bounce_count, 1);
    EXPECT_EQ(listener.state, AIBALL_STATE_MISSED);
}

TEST_F(LISTENER_SCENE, RimContactsStoreTheFirstVelocityAndAreIgnoredInTheNet) {
    PhysicsBody_SetState(&ball.body, StateAt(20, 310, 1272.54f));
    PHY_BALL_EVENT_LISTENER listener(&ball.body);
    listener.PhysicsEvent(Hit(3, -100.0f, 1.0));
    listener.PhysicsEvent(Hit(3, -50.0f, 2.0));
    EXPECT_EQ(listener.rim_contact_count, 2);
    EXPECT_EQ(listener.first_rim_contact_velocity.y, -100.0f);
    EXPECT_EQ(listener.last_rim_contact_time, 2.0);
    EXPECT_TRUE(listener.flags & PHYLISTENER_RIM);
    listener.state = AIBALL_STATE_IN_NET;
    listener.PhysicsEvent(Hit(3, -20.0f, 3.0));
    EXPECT_EQ(listener.rim_contact_count, 2);
    EXPECT_EQ(listener.last_rim_contact_time, 2.0);
}

TEST_F(LISTENER_SCENE, MadeBasketWithinTheRingOnly) {
    const float z = 1272.54f;
    {
        PHY_BALL_EVENT_LISTENER listener(&ball.body);
        listener.rim_contact_count = 2;
        listener.flags |= PHYLISTENER_RIM;
        Move(&listener, Vec(23, 302, z), Vec(23, 300, z), Vec(0, -200, 0));
        EXPECT_EQ(listener.state, AIBALL_STATE_IN_NET);
        Move(&listener, Vec(0, 280, z), Vec(0, 274.32f, z), Vec(0, -200, 0));
        EXPECT_EQ(listener.state, AIBALL_STATE_THROUGH_NET);
    }
    PHY_BALL_EVENT_LISTENER listener(&ball.body);
    Move(&listener, Vec(24, 302, z), Vec(24, 300, z), Vec(0, -200, 0));
    EXPECT_NE(listener.state, AIBALL_STATE_IN_NET);
}

TEST_F(LISTENER_SCENE, HeldBallNeverChangesAndHalfCourtRuleEndsPlay) {
    PHY_BALL_EVENT_LISTENER listener(&ball.body);
    listener.state = AIBALL_STATE_HELD;
    Move(&listener, Vec(23, 302, 1272.54f), Vec(23, 300, 1272.54f), Vec(0, -200, 0));
    Move(&listener, Vec(0, 100, -1700), Vec(0, 100, -1710), Vec(0, 0, -100));
    EXPECT_EQ(listener.state, AIBALL_STATE_HELD);
    EXPECT_EQ(listener.flags & (PHYLISTENER_OUT_OF_BOUNDS | PHYLISTENER_OUT_OF_PLAY), 0);

    listener.state = AIBALL_STATE_DEAD;
    GameType_SetRuleFlag(5, 1);
    AI_SetOffenseDirection(1);
    Move(&listener, Vec(0, 100, 0), Vec(0, 100, -1), Vec(0, 0, -50));
    EXPECT_TRUE(listener.flags & PHYLISTENER_OUT_OF_PLAY);
    EXPECT_TRUE(listener.flags & PHYLISTENER_OUT_OF_PLAY_TOO);
}

TEST_F(LISTENER_SCENE, WriteBackMirrorsStateCountersAndFlags) {
    PHY_BALL_EVENT_LISTENER listener(&ball.body);
    listener.state = AIBALL_STATE_MISSED;
    listener.rim_contact_count = 3;
    listener.flags = PHYLISTENER_BACKBOARD | PHYLISTENER_BACKBOARD_BEHIND;
    ball.flags = AIBALL_FLAG_RIM_TOUCHED;
    listener.WriteBack(&ball);
    EXPECT_EQ(ball.state, AIBALL_STATE_MISSED);
    EXPECT_EQ(ball.rim_contact_count, 3);
    EXPECT_EQ(ball.flags, AIBALL_FLAG_BACKBOARD_TOUCHED | AIBALL_FLAG_BACKBOARD_FROM_BEHIND);
    listener.flags = 0;
    listener.WriteBack(&ball);
    EXPECT_EQ(ball.flags, 0u);
}

}  // namespace

namespace {

TEST(CollisionFilter, BallSkipsActorsAndIgnoredBackboards) {
    COURT_WORLD scene;
    AI_BALL ball;
    PHY_COLLISION_FILTER filter;
    PHYSICS_BODY& floor = scene.court[0];
    PHYSICS_BODY& backboard = scene.court[1];
    PHYSICS_BODY& actors = scene.court[5];
    EXPECT_EQ(filter.ShouldCollide(&ball.body, &floor), 1);
    EXPECT_EQ(filter.ShouldCollide(&ball.body, &actors), 1);
    ball.may_hit_actors = 0;
    EXPECT_EQ(filter.ShouldCollide(&ball.body, &actors), 0);
    EXPECT_EQ(filter.ShouldCollide(&actors, &ball.body), 0) << "either order";
    EXPECT_EQ(filter.ShouldCollide(&ball.body, &backboard), 1);
    ball.backboard_ignore_count = 2;
    EXPECT_EQ(filter.ShouldCollide(&ball.body, &backboard), 0);
    // Bodies that are not a ball's always collide.
    PHYSICS_BODY plain;
    Phy_MakeBallBody(&plain);
    EXPECT_EQ(filter.ShouldCollide(&plain, &actors), 1);
}

}  // namespace
