// Shots and passes solved by the launch solvers, then flown live by the
// started game world: what the solvers promise is what the game shows.
#include <gtest/gtest.h>

#include <memory>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/ball_future.h"
#include "basketball/ai/ball_test_bookkeeping.h"
#include "basketball/ai/ball_kinematics.h"
#include "basketball/ai/pass_solver.h"
#include "basketball/ai/shot_outcome.h"
#include "basketball/ai/world_start.h"
#include "common/lockstep/lockstep.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr float kFlightFrame = 1.0f / 60.0f;

class BallFlightWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // The online rule: a fixed number of tries, no clock.
        Lockstep_SetOnline(true);
        KZRandom_Seed(AI_GetRandom(), 38u);
        AI_SetGameBall(scene_.ball);
    }
    void TearDown() override {
        bookkeeping_.reset();
        Lockstep_SetOnline(false);
        BallFuture_Reset();
        AI_SetGameBall(nullptr);
    }

    // Puts the ball at the launch point and lets it go with the state.
    void Release(const PHYSICS_BODY_STATE& launch, int32_t ball_state) {
        scene_.DropBall(launch.position.x, launch.position.y, launch.position.z);
        PhysicsBody_SetState(&scene_.ball->body, launch);
        scene_.ball->state = ball_state;
        bookkeeping_ = std::make_unique<BALL_TEST_BOOKKEEPING>(scene_.ball);
    }

    // A shot from 700 cm out in front of the basket the offense attacks.
    SHOT_LAUNCH LaunchFrom700(uint32_t flags) {
        PHYSICS_BODY body;
        Phy_MakeBallBody(&body);
        const float basket = CourtGeometry_Get()->BasketZ;
        PhysicsBody_SetState(&body, PHYSICS_BODY_STATE{Vec(0, 230, basket - 700.0f, 1), {0, 0, 0, 1}, {}, {}});
        SHOT_LAUNCH launch{};
        Phy_LaunchShot(&launch, body, nullptr, 1, 0.5f, flags, 0, 0);
        return launch;
    }

    AI_TEST_SCENE scene_{0};
    std::unique_ptr<BALL_TEST_BOOKKEEPING> bookkeeping_;
};

TEST_F(BallFlightWorld, ForcedMakeGoesInWithItsFutureMade) {
    const SHOT_LAUNCH launch = LaunchFrom700(SHOT_FLAG_FORCE_MAKE);
    ASSERT_EQ(launch.make, 1);
    Ball_BeginFlight(scene_.ball, launch.make, launch.bank != 0);
    Release(launch.state, AIBALL_STATE_SHOT);
    bool in_net = false;
    for (int frame = 0; frame < 300 && !in_net; ++frame) {
        scene_.world->Update(kFlightFrame);
        if (frame == 0) {
            // The launch started the prediction of the game ball.
            EXPECT_EQ(BallFuture_Get()->active, 1);
            EXPECT_EQ(BallFuture_Get()->watched_ball, scene_.ball);
        }
        in_net = scene_.listener->state == AIBALL_STATE_IN_NET;
    }
    ASSERT_TRUE(in_net);
    EXPECT_EQ(BallFuture_Get()->made, 1);
}

TEST_F(BallFlightWorld, ForcedMissNeverGoesIn) {
    const SHOT_LAUNCH launch = LaunchFrom700(SHOT_FLAG_FORCE_MISS);
    ASSERT_EQ(launch.make, 0);
    Ball_BeginFlight(scene_.ball, launch.make, launch.bank != 0);
    Release(launch.state, AIBALL_STATE_SHOT);
    for (int frame = 0; frame < 240; ++frame) {
        scene_.world->Update(kFlightFrame);
        ASSERT_NE(scene_.listener->state, AIBALL_STATE_IN_NET) << frame;
    }
    EXPECT_GT(scene_.listener->rim_contact_count + scene_.listener->backboard_contact_count +
                  scene_.listener->floor_bounce_count,
              0);
}

TEST_F(BallFlightWorld, BouncePassArrivesWithinAnInch) {
    PHYSICS_BODY body;
    Phy_MakeBallBody(&body);
    PhysicsBody_SetState(&body, PHYSICS_BODY_STATE{Vec(-100, 110, -300, 1), {0, 0, 0, 1}, {}, {}});
    const KZVECTOR4 target = Vec(-100, 100, 300, 1);  // 600 cm away
    const float flight_time = 48.0f * kFlightFrame;
    PHYSICS_BODY_STATE launch{};
    ASSERT_EQ(Phy_SolveBouncePass(&launch, body, flight_time, target, 1), 1);
    Release(launch, AIBALL_STATE_PASS);
    for (int frame = 0; frame < 48; ++frame) scene_.world->Update(kFlightFrame);
    EXPECT_EQ(scene_.listener->floor_bounce_count, 1);
    EXPECT_LE(LengthSquared3(scene_.ball->body.position - target), PASS_ARRIVAL_TOLERANCE_SQUARED);
}

}  // namespace
