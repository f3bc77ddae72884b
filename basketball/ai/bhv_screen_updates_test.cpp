#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/bhv_defense_test_scene.h"
#include "basketball/ai/bhv_freelance.h"
#include "basketball/ai/bhv_screen.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/offense_play_services.h"
#include "basketball/ai/screen_services.h"

namespace {

// Attacker 0 is screened for by attacker 1; defender 0 guards attacker 0.
class OffBallScreen : public ::testing::Test {
protected:
    void SetUp() override {
        OffensePlayServices_Reset();
        scene_.Place(target(), 300.0f, 600.0f);
        scene_.Place(scene_.Defender(0), 300.0f, 800.0f);
        scene_.Place(screener(), -100.0f, 500.0f);
        scene_.MatchUp(0);
        Bhv_PushOffBallScreen(screener(), target(), 0);
        screen_ = Bhv_GetTopAs<BHV_OFFBALLSCREEN>(screener());
    }
    void TearDown() override { OffensePlayServices_Reset(); }
    AI_PLAYER* target() { return scene_.Attacker(0); }
    AI_PLAYER* screener() { return scene_.Attacker(1); }
    // Walks the screener through approach and set-up onto his set spot.
    void SetTheScreen() {
        screener()->position = screen_->screen_spot;
        ASSERT_EQ(screen_->Update(screener()), 0);
        ASSERT_EQ(screen_->stage, 1);
        screener()->position = screen_->set_spot;
        screener()->direction = screen_->facing;
        ASSERT_EQ(screen_->Update(screener()), 0);
        // The set spot follows the defender once: stand on the new one.
        screener()->position = screen_->set_spot;
        ASSERT_EQ(screen_->Update(screener()), 0);
        ASSERT_EQ(screen_->stage, 2);
    }

    BHV_DEFENSE_TEST_SCENE scene_;
    BHV_OFFBALLSCREEN* screen_ = nullptr;
};

TEST_F(OffBallScreen, ThePushPlacesTheScreenBesideTheDefendersSpotAndPlansItsFacing) {
    ASSERT_NE(screen_, nullptr);
    EXPECT_EQ(screen_->defender, scene_.Defender(0));
    EXPECT_EQ(screen_->facing, 0);  // type 0 for a team attacking +z
    EXPECT_NEAR(std::hypot(screen_->screen_spot.x - 300.0f, screen_->screen_spot.z - 800.0f), 91.44f, 1e-2f);
    EXPECT_EQ(Bhv_GetStack(screener())->memory[BHV_MEMORY_SCREEN_FACING], 0);
    EXPECT_EQ(Freelance_GetAssignment(screener()), FREELANCE_OFF_BALL_SCREEN);
    AI_QBL_ACTOR* mate = nullptr;
    EXPECT_TRUE(Bhv_IsEngagedWithScreen(target(), &mate));
    EXPECT_EQ(mate, screener());
    EXPECT_FALSE(Bhv_IsEngagedWithScreen(scene_.Attacker(2)));
}

TEST_F(OffBallScreen, AScreenIsHeldAtMostThreeSeconds) {
    SetTheScreen();
    EXPECT_FLOAT_EQ(screen_->hold_end, 103.0f);
    EXPECT_NE(screener()->controller->input.inputFlags & 0x100u, 0u);
    scene_.SetTime(103.0);
    EXPECT_EQ(screen_->Update(screener()), 0);
    scene_.SetTime(103.02);
    EXPECT_EQ(screen_->Update(screener()), BHV_RESULT_FINISHED);
}

TEST_F(OffBallScreen, TheScreenEndsWhenTheDefenderGetsAroundIt) {
    SetTheScreen();
    EXPECT_EQ(screen_->contact, 0);
    scene_.SetTime(101.0);
    scene_.Place(scene_.Defender(0), screener()->position.x, screener()->position.z - 50.0f);  // behind him
    EXPECT_EQ(screen_->Update(screener()), BHV_RESULT_FINISHED);
}

TEST_F(OffBallScreen, TheScreenEndsOnceItsTargetDriftsAway) {
    EXPECT_EQ(screen_->Update(screener()), 0);
    scene_.Place(target(), 300.0f, 600.0f + 305.0f);
    EXPECT_EQ(screen_->Update(screener()), BHV_RESULT_FINISHED);
}

TEST_F(OffBallScreen, EndingClearsTheStanceAndTheFreelanceMark) {
    SetTheScreen();
    Bhv_PopTopBehaviour(screener());
    EXPECT_EQ(screener()->controller->input.inputFlags & 0x100u, 0u);
    EXPECT_NE(Freelance_GetAssignment(screener()), FREELANCE_OFF_BALL_SCREEN);
}

// Attacker 0 handles the ball against defender 0; attacker 1 sets the pick.
class BallScreen : public ::testing::Test {
protected:
    void SetUp() override {
        OffensePlayServices_Reset();
        Mvs_SetPickedUpDribbleForTest(nullptr);
        scene_.Place(handler(), 0.0f, 400.0f);
        scene_.Place(scene_.Defender(0), 0.0f, 500.0f);
        scene_.Place(screener(), -300.0f, 300.0f);
        scene_.MatchUp(0);
        scene_.scene.ball->AttachPropToActor(handler());
    }
    void TearDown() override {
        Mvs_SetPickedUpDribbleForTest(nullptr);
        OffensePlayServices_Reset();
    }
    BHV_BALLSCREEN* Push(int32_t preset, int32_t far_switch) {
        Screen_PushBallScreen(screener(), handler(), 0, 0, preset, far_switch);
        return Bhv_GetTopAs<BHV_BALLSCREEN>(screener());
    }
    AI_PLAYER* handler() { return scene_.Attacker(0); }
    AI_PLAYER* screener() { return scene_.Attacker(1); }

    BHV_DEFENSE_TEST_SCENE scene_;
};

TEST_F(BallScreen, APickEndsAsSoonAsTheHandlerPicksUpHisDribble) {
    BHV_BALLSCREEN* pick = Push(1, 0);
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->Update(screener()), 0);
    Mvs_SetPickedUpDribbleForTest(handler());
    EXPECT_EQ(pick->Update(screener()), BHV_RESULT_FINISHED);
}

TEST_F(BallScreen, AScreenerOnTheBasketSideOfTheDefenderFirstWalksAroundHim) {
    BHV_BALLSCREEN* pick = Push(1, 0);
    ASSERT_NE(pick, nullptr);
    // Between the defender and the basket, off to the side the pick is not set on.
    const bool side_one = pick->side != 0;
    scene_.Place(screener(), side_one ? 150.0f : -150.0f, 750.0f);
    EXPECT_EQ(pick->Update(screener()), 0);
    EXPECT_EQ(pick->count, 1);
}

TEST_F(BallScreen, PresetThreeCutsEarlyUnlessATeammateIsAlreadyCutting) {
    BHV_BALLSCREEN* pick = Push(3, 0);
    ASSERT_NE(pick, nullptr);
    pick->count = 3;
    pick->type3_flag = 1;
    pick->hold_end = 110.0f;
    Mvs_SetFreeMovingOrScreening(screener(), true);
    Freelance_PushCutToBasket(scene_.Attacker(2), nullptr, 0);
    EXPECT_EQ(pick->Update(screener()), 0);
    EXPECT_TRUE(Bhv_IsActorTopBehaviour(screener(), Bhv_IsBallScreen));
    Bhv_PopTopBehaviour(scene_.Attacker(2));
    EXPECT_EQ(pick->Update(screener()), 0);
    EXPECT_TRUE(Bhv_IsActorTopBehaviour(screener(), Bhv_IsCutToBasket));
}

TEST_F(BallScreen, TheHoldEndsAfterThreeSecondsAndTheScreenerRolls) {
    BHV_BALLSCREEN* pick = Push(1, 0);
    ASSERT_NE(pick, nullptr);
    pick->count = 3;
    pick->finish_kind = 1;
    pick->hold_end = 103.0f;
    scene_.SetTime(103.0);
    EXPECT_EQ(pick->Update(screener()), 0);
    EXPECT_EQ(pick->count, 3);
    scene_.SetTime(103.02);
    EXPECT_EQ(pick->Update(screener()), 0);
    EXPECT_EQ(pick->count, BALLSCREEN_STAGE_RELEASE);
    EXPECT_EQ(pick->Update(screener()), 0);  // not screening: released at once
    EXPECT_TRUE(Bhv_IsActorTopBehaviour(screener(), Bhv_IsCutToBasket));
}

TEST(ScreenUse, TheExitPointIsRecordedOnlyOnceAndOnlyAfterPassingTheScreener) {
    BHV_DEFENSE_TEST_SCENE scene;
    AI_PLAYER* cutter = scene.Attacker(2);
    AI_PLAYER* screener = scene.Attacker(3);
    scene.Place(cutter, 0.0f, 300.0f);
    scene.Place(screener, 0.0f, 500.0f);
    SCREEN_ROUTE route;
    route.first_point = KZVECTOR4{0.0f, 0.0f, 900.0f, 1.0f};
    route.second_point = KZVECTOR4{0.0f, 0.0f, 600.0f, 1.0f};
    Bhv_PushUseScreen(cutter, screener, route);
    Bhv_PopTopBehaviour(cutter);  // the route's move is done
    BHV_USESCREEN* use = Bhv_GetTopAs<BHV_USESCREEN>(cutter);
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(Freelance_GetAssignment(cutter), FREELANCE_USE_SCREEN);
    use->Update(cutter);  // stage 0 -> 1
    use->Update(cutter);
    EXPECT_EQ(use->used, 0);  // the screener is still ahead on his line
    scene.Place(cutter, 0.0f, 600.0f);
    use->Update(cutter);
    EXPECT_EQ(use->used, 1);
    EXPECT_FLOAT_EQ(Freelance_GetSlot(cutter)->target_point.z, 900.0f);
    Freelance_GetSlot(cutter)->target_point.z = 0.0f;
    use->Update(cutter);
    EXPECT_FLOAT_EQ(Freelance_GetSlot(cutter)->target_point.z, 0.0f);
}

TEST(ScreenUse, AStraightCutRouteCutsToTheBasketOffTheScreener) {
    BHV_DEFENSE_TEST_SCENE scene;
    SCREEN_ROUTE route;
    route.straight_cut = 1;
    Bhv_PushUseScreen(scene.Attacker(2), scene.Attacker(3), route);
    const BHV_CUTTOBASKET* cut = Bhv_GetTopAs<BHV_CUTTOBASKET>(scene.Attacker(2));
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->target_actor, scene.Attacker(3));
}

}  // namespace
