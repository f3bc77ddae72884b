#include <gtest/gtest.h>

#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/bhv_freethrow.h"
#include "basketball/ai/bhv_inbound.h"
#include "basketball/ai/bhv_officials.h"
#include "basketball/ai/bhv_referee_position.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/free_throw_services.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/inbound_setup.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/officials_test_helpers.h"
#include "basketball/ai/officiating_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "common/ai/ai_calltrace.h"

namespace {

constexpr float kOffW = 762.0f;

class Officiating : public ::testing::Test {
protected:
    void SetUp() override {
        OfficialsTest_MakeThree(scene_.world, officials_);
        for (AI_OFFICIAL* official : officials_) official->position = Vec(-5000.0f, 0.0f, 0.0f, 1.0f);
        AI_SetGameBall(scene_.ball);
        GameType_StartNormalGame();
        GameType_SetGameState(8);
        AI_SetOffenseDirection(1);
        GAMEFLOW_FACTS facts{1, 720.0f, 720.0f, 1, {0, 0}, 1.0f / 60.0f};
        GameFlow_SetFacts(facts);
        Ref_ResetCalls();
        Inbound_ClearRecord();
        SetTime(50.0);
    }
    void TearDown() override {
        if (scene_.ball->holder) scene_.ball->DetachPropFromActor();
        Inbound_ClearRecord();
        // The scene's players die with the fixture: no inbound slot may
        // keep pointing at one.
        for (int32_t slot = 0; slot < GAMEFLOW_INBOUND_SLOTS; ++slot) AI_SetInboundActor(slot, nullptr);
        FreeThrowTrip_Begin(nullptr, 0);
        Arena_SetReviewSpotForTests(nullptr);
        Ref_ResetCalls();
        GameType_DestroyCurrent();
        GameFlow_ResetFacts();
        AI_SetGameBall(nullptr);
        for (AI_OFFICIAL* official : officials_) delete official;
    }
    void SetTime(double seconds) { scene_.world->game_clock.time = seconds; }
    void SetInboundSpot(const KZVECTOR4& spot) { GameFlow_GetState()->restart_spot = spot; }
    AI_OFFICIAL* Official(int32_t number) { return officials_[number - 1]; }
    // Officials 2 and 3 observe, their base spots where they stand or far off.
    void GiveOthersObserveSpots(bool in_position) {
        for (int32_t number = 2; number <= 3; ++number) {
            Bhv_PushRefereeObserveGame(Official(number), 0);
            const KZVECTOR4 far_off{0.0f, 0.0f, 3000.0f, 1.0f};
            Bhv_GetTopAs<BHV_REFEREEOBSERVEGAME>(Official(number))->watch_point =
                in_position ? Official(number)->position : far_off;
        }
    }

    AI_TEST_SCENE scene_{2};
    AI_OFFICIAL* officials_[3] = {};
};

// The target lies 365.76 along the sideline, turned back toward mid-court
// beyond 579.12; on his way the official passes the spot inside the court.
TEST_F(Officiating, AnInboundOfficialPassesTheSpotInsideTheCourt) {
    AI_OFFICIAL* official = Official(2);
    official->position = Vec(kOffW + 30.48f, 0.0f, 900.0f, 1.0f);
    SetInboundSpot(Vec(kOffW, 0.0f, 400.0f, 1.0f));
    BHV_OFFICIATEINBOUND inbound(official, GameFlow_GetState()->restart_spot);
    EXPECT_NEAR(inbound.target.z, 400.0f - 365.76f, 0.01f);
    EXPECT_NEAR(inbound.target.x, kOffW + 30.48f, 0.01f);
    EXPECT_EQ(inbound.Update(official), 0);
    const uint32_t expected =
        AI_HeadingOf(kOffW - 60.96f - official->position.x, inbound.target.z - official->position.z) & 0xffffu;
    EXPECT_EQ(official->controller->input.stickDirection, expected);
    GameType_SetGameState(10);
    EXPECT_EQ(inbound.Update(official), BHV_RESULT_FINISHED);
}

TEST_F(Officiating, AnInboundOfficialStuckForThirtySecondsIsWarpedBehindACut) {
    AI_OFFICIAL* official = Official(1);
    official->position = Vec(-900.0f, 0.0f, -900.0f, 1.0f);
    SetInboundSpot(Vec(-kOffW, 0.0f, -200.0f, 1.0f));
    BHV_OFFICIATEINBOUND inbound(official, GameFlow_GetState()->restart_spot);
    AiTrace_Clear();
    SetTime(80.0);
    inbound.Update(official);
    EXPECT_EQ(OfficialsTest_CountTrace("Presentation_CutWithFade"), 0) << "the wait passes only strictly later";
    SetTime(80.01);
    inbound.Update(official);
    EXPECT_EQ(OfficialsTest_CountTrace("Presentation_CutWithFade"), 1);
    EXPECT_FLOAT_EQ(official->position.x, inbound.target.x);
    EXPECT_FLOAT_EQ(official->position.z, inbound.target.z);
    EXPECT_FLOAT_EQ(inbound.warp_time, 110.01f);
}

// The hand-over waits for the other officials, but not longer than 15 s.
TEST_F(Officiating, TheHandOverGoesAheadAfterFifteenSecondsOfWaiting) {
    AI_OFFICIAL* official = Official(1);
    SetInboundSpot(Vec(-kOffW, 0.0f, -200.0f, 1.0f));
    AI_PLAYER* inbounder = scene_.players[0];
    OfficialsTest_PutInbounderOnSpot(inbounder);
    // Officials 2 and 3 have observe spots far from where they stand.
    GiveOthersObserveSpots(false);
    BHV_OFFICIATEINBOUND inbound(official, GameFlow_GetState()->restart_spot);
    EXPECT_FALSE(inbound.IsReadyToHandBall(official));
    SetTime(65.0);
    EXPECT_FALSE(inbound.IsReadyToHandBall(official));
    SetTime(65.01);
    EXPECT_TRUE(inbound.IsReadyToHandBall(official));
    // A substitution holds the hand-over and restarts the wait.
    Team_SetLineupChangePending(1, 1);
    EXPECT_FALSE(inbound.IsReadyToHandBall(official));
    Team_SetLineupChangePending(1, 0);
    EXPECT_FALSE(inbound.IsReadyToHandBall(official));
    Bhv_PopBehaviour(inbounder);
}

TEST_F(Officiating, AnArrivedInboundOfficialHandsTheBallOnceReady) {
    AI_OFFICIAL* official = Official(1);
    SetInboundSpot(Vec(-kOffW, 0.0f, -200.0f, 1.0f));
    AI_PLAYER* inbounder = scene_.players[0];
    OfficialsTest_PutInbounderOnSpot(inbounder);
    GiveOthersObserveSpots(true);
    BHV_OFFICIATEINBOUND inbound(official, GameFlow_GetState()->restart_spot);
    official->position = inbound.target;
    inbound.arrived = 1;
    scene_.ball->AttachToOfficial(official);
    GameFlow_GetState()->inbound_phase = 1;
    AiTrace_Clear();
    inbound.Update(official);
    EXPECT_EQ(OfficialsTest_CountTrace("AI_ThrowBallToActor"), 0) << "not before the restart phase 2";
    EXPECT_TRUE(GameFlow_HasOfficialHandedBall());
    EXPECT_EQ(Mvs_GetQblData(official)->action_request_kind, 13);
    EXPECT_EQ(Mvs_GetQblData(official)->action_request_argument, inbound.heading);
    GameFlow_GetState()->inbound_phase = 2;
    inbound.Update(official);
    EXPECT_EQ(OfficialsTest_CountTrace("AI_ThrowBallToActor"), 1);
    EXPECT_EQ(OfficialsTest_CountTrace("Overlay_OnInboundHandOver"), 1);
    // Pushed away more than 182.88 he walks back.
    official->position.z += 200.0f;
    inbound.Update(official);
    EXPECT_EQ(inbound.arrived, 0);
    Bhv_PopBehaviour(inbounder);
}

// The free-throw official waits at his spot with the ball while players
// still move, and throws to the shooter after 30 s regardless.
TEST_F(Officiating, TheFreeThrowOfficialThrowsAfterThePlayersSettleOrThirtySeconds) {
    GameType_SetGameState(14);
    AI_OFFICIAL* official = Official(3);
    AI_PLAYER* shooter = scene_.players[0];
    FreeThrowTrip_Begin(shooter, 2);
    BHV_OFFICIATE_FT ft;
    official->position = Ref_GetFreeThrowSpot(official);
    scene_.ball->AttachToOfficial(official);
    official->position = Ref_GetFreeThrowSpot(official);
    scene_.players[1]->controller->input.stickSpeed = 0.5f;
    AiTrace_Clear();
    for (int32_t frame = 0; frame < 3; ++frame) EXPECT_EQ(ft.Update(official), 0);
    EXPECT_EQ(OfficialsTest_CountTrace("AI_ThrowBallToActor"), 0);
    EXPECT_EQ(Ref_GetOfficialHasHeldBall(), 1);
    ft.elapsed = 30.0f;
    ft.Update(official);
    ASSERT_EQ(OfficialsTest_CountTrace("AI_ThrowBallToActor"), 1);
    EXPECT_FLOAT_EQ(AiTrace_GetEntry(AiTrace_GetCount() - 1)->second, 0.0f);
    EXPECT_EQ(ft.started, 1) << "the near flag is set after the throw";
    FreeThrowTrip_Begin(nullptr, 0);
    EXPECT_EQ(ft.Update(official), BHV_RESULT_FINISHED);
}

// An arena without a review spot starts no review.
TEST_F(Officiating, NoReviewStartsWithoutAReviewSpot) {
    AI_OFFICIAL* official = Official(1);
    Arena_SetReviewSpotForTests(nullptr);
    Bhv_PushRefereeReviewPlay(official);
    EXPECT_FALSE(Bhv_FindActorBehaviour(official, Bhv_IsClass<BHV_REFEREEREVIEWPLAY>));
    EXPECT_EQ(Mvs_GetQblData(official)->action_request_kind, 0);
    // A spot without the review animation loaded: still no review.
    const KZVECTOR4 spot{kOffW + 300.0f, 0.0f, 0.0f, 1.0f};
    Arena_SetReviewSpotForTests(&spot);
    Bhv_PushRefereeReviewPlay(official);
    EXPECT_FALSE(Bhv_FindActorBehaviour(official, Bhv_IsClass<BHV_REFEREEREVIEWPLAY>));
}

}  // namespace
