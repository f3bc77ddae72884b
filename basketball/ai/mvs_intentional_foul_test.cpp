#include "basketball/ai/mvs_intentional_foul.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/rebound_services.h"
#include "basketball/gameflow/gameflow_test_world.h"

namespace {

float FoulTestSpeed(const KZVECTOR4& v) { return std::hypot(v.x, v.z); }

TEST(IntentionalFoul, KnockedBallNeverFliesBackIntoTheFouler) {
    const KZVECTOR4 holder{0, 0, 0, 1};
    // Facing +z (heading 0).
    const KZVECTOR4 in_front = IntentionalFoul_KnockVelocity(holder, 0, {0, 0, 80, 1}, 0.0f);
    EXPECT_NEAR(in_front.z, 0.0f, 1e-3f) << "sideways";
    EXPECT_NEAR(FoulTestSpeed(in_front), 304.8f, 1e-3f);
    const KZVECTOR4 front_left = IntentionalFoul_KnockVelocity(holder, 0, {40, 0, 80, 1}, 0.0f);
    EXPECT_GE(front_left.z, 0.0f) << "toward the facing side";
    EXPECT_LT(front_left.x * 40.0f + front_left.z * 80.0f, 1e-3f) << "not toward the fouler";
    const KZVECTOR4 behind = IntentionalFoul_KnockVelocity(holder, 0, {0, 0, -80, 1}, 0.0f);
    EXPECT_NEAR(behind.z, 304.8f, 1e-3f) << "along the facing";
}

TEST(IntentionalFoul, LighterFoulerKnocksTheBallSlowly) {
    const KZVECTOR4 holder{0, 0, 0, 1};
    EXPECT_NEAR(FoulTestSpeed(IntentionalFoul_KnockVelocity(holder, 0, {0, 0, -80, 1}, -30.0f)), 152.4f, 1e-3f);
    EXPECT_NEAR(FoulTestSpeed(IntentionalFoul_KnockVelocity(holder, 0, {0, 0, -80, 1}, -20.0f)), 152.4f, 1e-3f);
    EXPECT_NEAR(FoulTestSpeed(IntentionalFoul_KnockVelocity(holder, 0, {0, 0, -80, 1}, -19.9f)), 304.8f, 1e-3f);
}

class IntentionalFoulStateTest : public ::testing::Test, public GAMEFLOW_TEST_WORLD {};

TEST_F(IntentionalFoulStateTest, BallTokenSetsTheBallLoose) {
    AI_PLAYER* holder = players[0][0];
    AI_PLAYER* fouler = players[1][0];
    holder->position = {0, 0, 0, 1};
    holder->direction = 0;
    fouler->position = {0, 0, -80, 1};
    ball.AttachPropToActor(holder);
    auto* state = AI_New<MVS_INTENTIONAL_FOUL_STATE>(holder);
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(state), 0);
    state->foul.other = fouler;
    const ANM_TOKEN token{MVS_BALL_TOKEN_TYPE, 0, 0.0f};
    const ANIMATION_EVENT event{0, nullptr, nullptr, &token};
    state->AnimTokenHit(&event);
    EXPECT_EQ(AI_GetActorBall(holder), nullptr);
    EXPECT_EQ(ball.state, AIBALL_STATE_DEAD);
    EXPECT_NEAR(ball.body.linear_velocity.z, 304.8f, 1e-3f);
    EXPECT_EQ(state->GetStateNameHash(), 0x97f6ddd4u);
    EXPECT_EQ(state->GetStateType(), 27);
}

}  // namespace
