#include <gtest/gtest.h>

#include "basketball/ai/bhv_ball_handler.h"
#include "basketball/ai/bhv_defense_test_scene.h"
#include "basketball/ai/bhv_looseball.h"
#include "basketball/ai/bhv_pickup.h"
#include "basketball/ai/evt_game_services.h"

namespace {

// Team 0 attacks +z; the game ball lies loose at centre court.
class LooseBallTest : public ::testing::Test {
protected:
    LooseBallTest() {
        ball()->state = AIBALL_STATE_LOOSE;
        PhysicsBody_SetState(&ball()->body, PHYSICS_BODY_STATE{{0, 12, 0, 1}, {0, 0, 0, 1}, {}, {}});
        for (int i = 0; i < 5; ++i) {
            scene.Place(scene.Attacker(i), -400.0f + 200.0f * i, 300.0f);
            scene.Place(scene.Defender(i), -400.0f + 200.0f * i, 400.0f);
        }
    }
    AI_BALL* ball() { return scene.scene.ball; }
    BHV_OBSERVELOOSEBALL* Observe(AI_QBL_ACTOR* actor) {
        Bhv_PushObserveLooseBall(actor);
        BHV_OBSERVELOOSEBALL* observe = Bhv_GetTopAs<BHV_OBSERVELOOSEBALL>(actor);
        if (observe) observe->reaction_time = 0.0f;
        return observe;
    }
    BHV_DEFENSE_TEST_SCENE scene;
};

TEST_F(LooseBallTest, TheRearmostRunsBackWhenAnOpponentPicksTheBallUp) {
    AI_QBL_ACTOR* rearmost = scene.Attacker(2);
    scene.Place(rearmost, 0, -500.0f);
    BHV_OBSERVELOOSEBALL* observe = Observe(rearmost);
    ASSERT_NE(observe, nullptr);
    MvsStateTypes_Set(scene.Defender(0), 33);
    EXPECT_EQ(observe->Update(rearmost), 0);
    // Running toward 91.44 cm in front of his own basket (at -z).
    const uint32_t heading = rearmost->controller->input.stickDirection;
    EXPECT_EQ(heading, Actor_GetHeadingTo(rearmost, KZVECTOR4{0, 0, -(1272.54f - 91.44f), 1}));
    EXPECT_GT(rearmost->controller->input.stickSpeed, 0.0f);
}

TEST_F(LooseBallTest, TheRearmostNeverAdvancesWhileObserving) {
    AI_QBL_ACTOR* rearmost = scene.Attacker(2);
    scene.Place(rearmost, 200.0f, -900.0f);
    BHV_OBSERVELOOSEBALL* observe = Observe(rearmost);
    observe->Update(rearmost);
    // The box around the ball would pull him up the court: he holds his depth.
    EXPECT_LT(rearmost->controller->input.stickSpeed, 0.01f);
}

TEST_F(LooseBallTest, APlayerOutsideTheCourtReactsAtOnce) {
    AI_QBL_ACTOR* player = scene.Attacker(1);
    scene.Place(player, 900.0f, 0.0f);
    Bhv_PushObserveLooseBall(player);
    BHV_OBSERVELOOSEBALL* observe = Bhv_GetTopAs<BHV_OBSERVELOOSEBALL>(player);
    ASSERT_NE(observe, nullptr);
    observe->reaction_time = 1.0e9f;
    observe->Update(player);
    EXPECT_FLOAT_EQ(observe->reaction_time, static_cast<float>(scene.scene.world->game_clock.time));
    EXPECT_GT(player->controller->input.stickSpeed, 0.0f);
}

TEST_F(LooseBallTest, TheBehavioursEndWhenAnyoneHoldsTheBall) {
    BHV_OBSERVELOOSEBALL* observe = Observe(scene.Attacker(1));
    Bhv_PushObserveTippedBall(scene.Attacker(3));
    auto* tipped = Bhv_GetTopAs<BHV_OFFENSEOBSERVETIPPEDBALL>(scene.Attacker(3));
    ASSERT_NE(tipped, nullptr);
    EXPECT_EQ(observe->Update(scene.Attacker(1)), 0);
    ball()->AttachToPlayer(scene.Defender(4));
    EXPECT_EQ(observe->Update(scene.Attacker(1)), BHV_RESULT_FINISHED);
    EXPECT_EQ(tipped->Update(scene.Attacker(3)), BHV_RESULT_FINISHED);
}

TEST_F(LooseBallTest, APickUpOnTopKeepsTheObserverAway) {
    ASSERT_EQ(Bhv_PushPickUpBall(scene.Attacker(1), ball(), 0), 1);
    Bhv_PushObserveLooseBall(scene.Attacker(1));
    EXPECT_TRUE(Bhv_IsActorTopBehaviour(scene.Attacker(1), Bhv_IsPickUpBall));
}

}  // namespace
