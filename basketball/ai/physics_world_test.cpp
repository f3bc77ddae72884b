#include "basketball/ai/physics_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "basketball/ai/physics_test_helpers.h"

namespace {

struct STEP_RECORDER : PHYSICS_EVENT_SUBSCRIBER {
    std::vector<AI_REF_PTR<PHYSICS_EVENT>> events;
    std::vector<PHYSICS_BODY_STATE> previous;
    void PhysicsEvent(AI_REF_PTR<::PHYSICS_EVENT> event) override { events.push_back(event); }
    void PhysicsBodyUpdated(PHYSICS_BODY*, const PHYSICS_BODY_STATE* before) override { previous.push_back(*before); }
};

bool SameBits(const KZVECTOR4& a, const KZVECTOR4& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

TEST(PhysicsStep, AdvanceToRunsWholeStepsThenTheRest) {
    PHYSICS_WORLD world;
    PHYSICS_BODY ball;
    Phy_MakeBallBody(&ball);
    PhysicsBody_SetState(&ball, StateAt(0, 500, 0));
    world.AddBody(&ball);
    STEP_RECORDER recorder;
    world.Events().AddSubscriber(&recorder);
    std::vector<double> step_ends;
    while (world.GetTime() < 0.05 - 1e-9) {
        world.AdvanceTo(std::min(0.05, world.GetTime() + PHYSICS_STEP_LENGTH));
        step_ends.push_back(world.GetTime());
    }
    ASSERT_EQ(step_ends.size(), 3u);
    EXPECT_NEAR(step_ends[0], 1.0 / 60.0, 1e-7);
    EXPECT_NEAR(step_ends[1], 2.0 / 60.0, 1e-7);
    EXPECT_NEAR(step_ends[2], 0.05, 1e-7);
    PHYSICS_WORLD whole;
    PHYSICS_BODY other;
    Phy_MakeBallBody(&other);
    whole.AddBody(&other);
    STEP_RECORDER counter;
    whole.Events().AddSubscriber(&counter);
    whole.AdvanceTo(0.05);
    EXPECT_EQ(counter.previous.size(), 3u) << "one commit a step: 1/60, 1/60 and the rest";
    whole.Events().RemoveSubscriber(&counter);
    EXPECT_EQ(recorder.previous.size(), 3u);
    EXPECT_NEAR(world.GetTime(), 0.05, 1e-7);
    // A target at or before the time does nothing.
    world.AdvanceTo(0.01);
    EXPECT_EQ(recorder.previous.size(), 3u);
    world.Events().RemoveSubscriber(&recorder);
}

TEST(PhysicsStep, EmptyWorldStillAdvances) {
    PHYSICS_WORLD world;
    world.AdvanceTo(0.05);
    EXPECT_NEAR(world.GetTime(), 0.05, 1e-7);
}

TEST(PhysicsStep, BodyBelowTheDisplacementThresholdKeepsPlaceAndOrientationBitExact) {
    PHYSICS_WORLD world;
    world.SetForceSource(Phy_CreateComputeForces().Get());
    PHYSICS_BODY body;
    Phy_MakeBallBody(&body);
    PHYSICS_BODY_STATE state = StateAt(10, 20, 30);
    state.orientation = KZQUAT{0.1f, 0.2f, 0.3f, 0.927362f};
    state.angular_velocity = Vec(0, 5, 0);
    PhysicsBody_SetState(&body, state);
    world.AddBody(&body);
    const KZVECTOR4 position = body.position;
    const KZQUAT orientation = body.orientation;
    world.Step(1e-6f);
    EXPECT_TRUE(SameBits(body.position, position));
    EXPECT_TRUE(SameBits(body.orientation, orientation));
    EXPECT_LT(body.linear_velocity.y, 0.0f) << "velocities keep changing";
    world.RemoveBody(&body);
}

struct FIXED_CONTROLLER : PHYSICS_BODY_CONTROLLER {
    PHYSICS_BODY_STATE target;
    void ComputeState(PHYSICS_BODY_STATE* out, PHYSICS_BODY*, float) override { *out = target; }
};

TEST(PhysicsStep, ControllerBodyTakesExactlyItsControllersState) {
    COURT_WORLD scene;
    PHYSICS_BODY body;
    Phy_MakeBallBody(&body);
    PhysicsBody_SetState(&body, StateAt(0, 100, 0));
    FIXED_CONTROLLER* controller = new FIXED_CONTROLLER;
    controller->target = StateAt(1, 2, 3, 4, 5, 6);
    body.SetController(controller);
    scene.world.AddBody(&body);
    scene.world.Step(PHYSICS_STEP_LENGTH);
    EXPECT_EQ(body.position.x, 1.0f);
    EXPECT_EQ(body.position.y, 2.0f);
    EXPECT_EQ(body.position.z, 3.0f);
    EXPECT_EQ(body.linear_velocity.y, 5.0f);
}

// Pushes the ball back into the sphere above it after every collision, so
// that every collision pass ends at the very start of its step.
struct PUSH_BACK : PHYSICS_EVENT_SUBSCRIBER {
    PHYSICS_BODY* ball = nullptr;
    void PhysicsEvent(AI_REF_PTR<::PHYSICS_EVENT>) override {
        ball->linear_velocity = Vec(0, 500, 0);
        ball->linear_momentum = ball->MomentumOf(ball->linear_velocity);
    }
    void PhysicsBodyUpdated(PHYSICS_BODY*, const PHYSICS_BODY_STATE*) override {}
};

TEST(PhysicsStep, StepAfterSixtyFiveStallsCommitsWithoutCollisions) {
    PHYSICS_WORLD world;
    PHYSICS_BODY ceiling, ball;
    ceiling.collision = Phy_GetBallCollision();
    ceiling.position = Vec(0, 100, 0, 1);
    Phy_MakeBallBody(&ball);
    PhysicsBody_SetState(&ball, StateAt(0, 85, 0, 0, 500, 0));
    world.AddBody(&ceiling);
    world.AddBody(&ball);
    PUSH_BACK push;
    push.ball = &ball;
    world.Events().AddSubscriber(&push);
    for (int i = 0; i < 65; ++i) {
        EXPECT_TRUE(world.Step(PHYSICS_STEP_LENGTH)) << i;
        EXPECT_EQ(world.GetTime(), 0.0);
    }
    EXPECT_EQ(world.GetStallCount(), PHYSICS_STALL_LIMIT + 1);
    EXPECT_FALSE(world.Step(PHYSICS_STEP_LENGTH));
    EXPECT_EQ(world.GetStallCount(), 0);
    EXPECT_NEAR(world.GetTime(), PHYSICS_STEP_LENGTH, 1e-9);
    world.Events().RemoveSubscriber(&push);
}

TEST(PhysicsBodies, BallMassPropertiesAndCourtBodies) {
    PHYSICS_BODY ball;
    Phy_MakeBallBody(&ball);
    EXPECT_NEAR(ball.GetInverseMass(), 1.6033f, 1e-4);
    EXPECT_NEAR(ball.inverse_mass_properties.x, 0.016911f, 1e-6);
    EXPECT_NEAR(ball.inverse_mass_properties.z, 0.016911f, 1e-6);

    COURT_WORLD scene;
    EXPECT_EQ(scene.world.GetBodyCount(), 6);
    EXPECT_EQ(scene.world.GetFirstBody(), &scene.court[5]) << "the actors' body heads the list";
    for (const PHYSICS_BODY& body : scene.court) EXPECT_EQ(body.GetInverseMass(), 0.0f);
    const struct {
        int index;
        float y, z;
    } places[] = {{1, 337.82f, 1313.18f}, {2, 337.82f, -1313.18f}, {3, 304.165f, 1272.54f}, {4, 304.165f, -1272.54f}};
    for (const auto& place : places) {
        EXPECT_EQ(scene.court[place.index].position.x, 0.0f);
        EXPECT_FLOAT_EQ(scene.court[place.index].position.y, place.y);
        EXPECT_NEAR(scene.court[place.index].position.z, place.z, 1e-3);
    }
    scene.world.CollectActiveBodies();
    EXPECT_EQ(scene.world.FindActive(&scene.court[0]), -1);
}

TEST(PhysicsBodies, DispatchPicksThePairClassByShapeOrder) {
    COURT_WORLD scene;
    PHYSICS_BODY ball;
    Phy_MakeBallBody(&ball);
    PHYSICS_BODY& floor = scene.court[0];
    AI_REF_PTR<PHYSICS_COLLISION_ALGORITHM> ball_floor = Phy_CreatePairAlgorithm(&ball, &floor);
    ASSERT_TRUE(ball_floor);
    EXPECT_EQ(ball_floor->ClassIdOf(), KZStringCrcConst("PHYSICS_COLLISION_SPHERE_PLANE"));
    AI_REF_PTR<PHYSICS_COLLISION_ALGORITHM> floor_ball = Phy_CreatePairAlgorithm(&floor, &ball);
    ASSERT_TRUE(floor_ball);
    EXPECT_EQ(floor_ball->ClassIdOf(), KZStringCrcConst("PHYSICS_COLLISION_PLANE_SPHERE"));
    PHYSICS_CONTACT_DATA_CACHE cache(PHYSICS_STEP_LENGTH);
    PhysicsBody_SetState(&ball, StateAt(0, 5, 0));
    EXPECT_EQ(floor_ball->CollideFirstMoving(&cache, floor.GetState()), 0);
    EXPECT_EQ(cache.count, 0);
    PHYSICS_BODY bare;
    EXPECT_FALSE(Phy_CreatePairAlgorithm(&bare, &floor));
    EXPECT_EQ(Phy_GetBallCollision(), Phy_GetBallCollision());
}

TEST(PhysicsBodies, DefaultBodyIsStaticAndCopiesAreFree) {
    PHYSICS_BODY body;
    EXPECT_TRUE(std::isinf(body.GetMass()));
    EXPECT_EQ(body.GetInverseMass(), 0.0f);
    PHYSICS_WORLD world;
    PHYSICS_BODY other;
    Phy_MakeBallBody(&body);
    world.AddBody(&other);
    world.AddBody(&body);
    PHYSICS_BODY copy(body);
    EXPECT_EQ(copy.world, nullptr);
    EXPECT_EQ(copy.next_body, nullptr);
    EXPECT_EQ(world.GetFirstBody(), &body);
    EXPECT_EQ(body.next_body, &other);
    EXPECT_NE(static_cast<void*>(body.IsKindOf(AI_DYNAMICALLY_ALLOCATED_OBJECT::ClassId)), static_cast<void*>(&body));
    EXPECT_NE(body.IsKindOf(AI_DYNAMICALLY_ALLOCATED_OBJECT::ClassId), nullptr);
}

TEST(PhysicsBodies, AssignmentDropsTheTargetsController) {
    PHYSICS_BODY source, target;
    FIXED_CONTROLLER* controller = new FIXED_CONTROLLER;
    AI_REF_PTR<PHYSICS_BODY_CONTROLLER> held(controller);
    target.SetController(controller);
    EXPECT_EQ(controller->reference_count, 2);
    target = source;
    EXPECT_FALSE(target.controller);
    EXPECT_EQ(controller->reference_count, 1);
}

TEST(PhysicsBodies, DestroyedBodyLeavesItsWorldAndItsRestingContacts) {
    COURT_WORLD scene;
    {
        AI_BALL ball;
        PhysicsBody_SetState(&ball.body, StateAt(0, PHY_BALL_RADIUS + 0.001f, 0));
        scene.world.AddBody(&ball.body);
        for (int i = 0; i < 30; ++i) scene.world.Step(PHYSICS_STEP_LENGTH);
        EXPECT_GT(scene.world.GetRestingContactCount(), 0);
    }
    EXPECT_EQ(scene.world.GetBodyCount(), 6);
    EXPECT_EQ(scene.world.GetRestingContactCount(), 0);
}

TEST(PhysicsStep, CollisionsOffDropsEveryRestingContact) {
    COURT_WORLD scene;
    AI_BALL ball;
    PhysicsBody_SetState(&ball.body, StateAt(0, PHY_BALL_RADIUS + 0.001f, 0));
    scene.world.AddBody(&ball.body);
    for (int i = 0; i < 30; ++i) scene.world.Step(PHYSICS_STEP_LENGTH);
    ASSERT_GT(scene.world.GetRestingContactCount(), 0);
    scene.world.SetCollisionsOff(1);
    scene.world.Step(PHYSICS_STEP_LENGTH);
    EXPECT_EQ(scene.world.GetRestingContactCount(), 0);
    scene.world.RemoveBody(&ball.body);
}

}  // namespace
