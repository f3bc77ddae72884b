#include <gtest/gtest.h>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/bhv_inbound.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/inbound_flow_services.h"
#include "basketball/ai/offense_services.h"
#include "basketball/ai/sequence_services.h"
#include "basketball/gameflow/gameflow_test_world.h"

namespace {

class InbounderTest : public ::testing::Test, public GAMEFLOW_TEST_WORLD {
protected:
    InbounderTest() {
        SequenceServices_Reset();
        InboundFlowServices_Reset();
        TeamAi_ClearPassAnswers();
        GameType_SetGameState(8);
        for (int side = 0; side < 2; ++side)
            for (size_t i = 0; i < players[side].size(); ++i)
                players[side][i]->actor_id = side * 5 + static_cast<int>(i);
        AI_SetInboundActor(0, Inbounder());
        AI_SetInboundActor(1, First());
        AI_SetInboundActor(2, Second());
    }
    ~InbounderTest() override {
        for (int32_t i = 0; i < GAMEFLOW_INBOUND_SLOTS; ++i) AI_SetInboundActor(i, nullptr);
        TeamAi_ClearPassAnswers();
        InboundFlowServices_Reset();
        SequenceServices_Reset();
    }
    AI_PLAYER* Inbounder() { return players[0][0]; }
    AI_PLAYER* First() { return players[0][1]; }
    AI_PLAYER* Second() { return players[0][2]; }
    static void Place(AI_PLAYER* player, float x, float z) { player->position = {x, 0.0f, z, 1.0f}; }
    // The receiver of the last throw, or -1 when none was thrown.
    static int ThrownTo() {
        int receiver = -1;
        for (int32_t i = 0; i < AiTrace_GetCount(); ++i)
            if (std::string(AiTrace_GetEntry(i)->name) == "AI_ThrowBallToActor")
                receiver = static_cast<int>(AiTrace_GetEntry(i)->second);
        return receiver;
    }
    int ThrowAt(float count) {
        AiTrace_Clear();
        State().inbound_clock.time = count;
        BHV_INBOUNDERTHROWPASS throw_pass(0);
        throw_pass.Update(Inbounder());
        return ThrownTo();
    }
};

TEST_F(InbounderTest, AnInbounderWhoCannotReachTheSpotIn30SecondsIsWarpedThere) {
    GameFlow_SetInbound({0.0f, 0.0f, -1500.0f, 1.0f}, 0, 1.0f, 1);
    Place(Inbounder(), 0.0f, 1200.0f);
    BHV_INBOUNDERMOVETOPOINT walk;
    EXPECT_EQ(walk.Update(Inbounder()), 0);
    Advance(29.0f);
    walk.Update(Inbounder());
    EXPECT_EQ(CountTrace("Presentation_CutWithFade"), 0) << "not before the 30 s are up";
    EXPECT_GT(Inbounder()->position.z, 0.0f);
    Advance(1.5f);
    walk.Update(Inbounder());
    EXPECT_EQ(CountTrace("Presentation_CutWithFade"), 1);
    EXPECT_FLOAT_EQ(Inbounder()->position.z, -1500.0f);
    EXPECT_FLOAT_EQ(walk.deadline, Now() + 30.0f) << "the next warp waits another 30 s";
}

TEST_F(InbounderTest, TheWalkEndsOutsideTheInboundStateOrForAnybodyButTheInbounder) {
    GameFlow_SetInbound({0.0f, 0.0f, -1500.0f, 1.0f}, 0, 1.0f, 1);
    BHV_INBOUNDERMOVETOPOINT walk;
    EXPECT_EQ(walk.Update(First()), BHV_RESULT_FINISHED);
    GameType_SetGameState(10);
    EXPECT_EQ(walk.Update(Inbounder()), BHV_RESULT_FINISHED);
}

TEST_F(InbounderTest, FrontcourtInboundLooksOnlyAtTheFirstReceiverUntil3Point5SecondsAreLeft) {
    GameFlow_SetInbound({0.0f, 0.0f, 1500.0f, 1.0f}, 0, 1.0f, 1);
    Place(Inbounder(), 0.0f, 1500.0f);
    Place(First(), -200.0f, 1100.0f);
    Place(Second(), 300.0f, 1000.0f);
    ball.holder = Inbounder();
    TeamAi_SetPassAnswer(First(), 0.96f, 0, 0);
    TeamAi_SetPassAnswer(Second(), 1.0f, 0, 0);
    EXPECT_EQ(ThrowAt(4.0f), First()->actor_id) << "the better-scored second receiver is not looked at yet";
    EXPECT_EQ(ThrowAt(3.6f), First()->actor_id);
    EXPECT_EQ(ThrowAt(3.4f), Second()->actor_id);
    ball.holder = nullptr;
}

TEST_F(InbounderTest, BelowOneAndAHalfSecondsEveryReceiverCountsWithoutTheScoreFloor) {
    GameFlow_SetInbound({0.0f, 0.0f, 1500.0f, 1.0f}, 0, 1.0f, 1);
    Place(Inbounder(), 0.0f, 1500.0f);
    Place(First(), -200.0f, 1100.0f);
    Place(Second(), 300.0f, 1000.0f);
    ball.holder = Inbounder();
    TeamAi_SetPassAnswer(First(), 0.2f, 0, 0);
    TeamAi_SetPassAnswer(Second(), 0.3f, 0, 0);
    EXPECT_EQ(ThrowAt(2.0f), -1) << "0.95 is needed while the count is not short";
    EXPECT_EQ(ThrowAt(1.4f), Second()->actor_id);
    // Once the count has run out, a receiver out of bounds is penalised, not dropped.
    Place(Second(), 800.0f, 1000.0f);
    TeamAi_SetPassAnswer(Second(), 10.5f, 0, 0);
    EXPECT_EQ(ThrowAt(-0.5f), Second()->actor_id) << "10.5 - 10 beats 0.2";
    TeamAi_SetPassAnswer(Second(), 10.1f, 0, 0);
    EXPECT_EQ(ThrowAt(-0.5f), First()->actor_id);
    ball.holder = nullptr;
}

TEST_F(InbounderTest, ABackcourtInbounderWithADefenderCloseRunsTheBaseline) {
    GameFlow_SetInbound({200.0f, 0.0f, -1500.0f, 1.0f}, 0, 1.0f, 1);
    Place(Inbounder(), 200.0f, -1500.0f);
    Place(players[1][0], 200.0f, -1300.0f);
    ball.holder = Inbounder();
    State().inbound_clock.time = 4.5f;
    BHV_INBOUNDERTHROWPASS throw_pass(0);
    throw_pass.Update(Inbounder());
    EXPECT_EQ(throw_pass.walking, 1);
    EXPECT_FLOAT_EQ(throw_pass.walk_side, -1.0f) << "from x > 0 he runs toward -x";
    EXPECT_LE(throw_pass.walk_target_x, -182.88f);
    EXPECT_GE(throw_pass.walk_target_x, -457.2f);
    ball.holder = nullptr;
}

TEST_F(InbounderTest, ThePairTestNeedsMoreSpaceTheFirstTimeThanToKeepIt) {
    const KZVECTOR4 spot{200.0f, 0.0f, -1000.0f, 1.0f};
    Place(Inbounder(), -100.0f, -1450.0f);
    Place(First(), -100.0f, -1000.0f);
    Place(Second(), 200.0f, -1000.0f);
    Place(players[1][0], 230.0f, -1450.0f);  // 330 cm from the inbounder
    EXPECT_EQ(AI_MayComeNearInbounder(Second(), 0, spot), 0) << "365.76 cm are needed the first time";
    EXPECT_EQ(AI_MayComeNearInbounder(Second(), 1, spot), 1) << "274.32 cm keep it";
    EXPECT_EQ(AI_MayComeNearInbounder(First(), 1, spot), 0) << "only the second receiver comes near";
    players[1][0]->velocity = {-100.0f, 0.0f, 0.0f, 0.0f};  // 280 cm half a second on
    EXPECT_EQ(AI_MayComeNearInbounder(Second(), 1, spot), 1);
    players[1][0]->velocity = {-200.0f, 0.0f, 0.0f, 0.0f};  // 230 cm half a second on
    EXPECT_EQ(AI_MayComeNearInbounder(Second(), 1, spot), 0);
    Place(players[1][0], 2000.0f, 0.0f);
    Place(Inbounder(), 100.0f, -1450.0f);
    EXPECT_EQ(AI_MayComeNearInbounder(Second(), 0, spot), 0) << "the inbounder must be across the long axis";
}

TEST_F(InbounderTest, AReceiverWithin304Point8OfHisSpotDropsTheWaitFlagWhileStillMoving) {
    Place(First(), 0.0f, 0.0f);
    const KZVECTOR4 spot{0.0f, 0.0f, 300.0f, 1.0f};
    Bhv_PushInboundReceiver(First(), spot);
    ASSERT_TRUE(First()->controller->flags & 0x2u);
    BHV_INBOUNDMOVETOPOSITION move(spot);
    move.Update(First());
    EXPECT_FALSE(First()->controller->flags & 0x2u);
    EXPECT_EQ(move.Update(First()) & BHV_RESULT_FINISHED, 0);
    GameType_SetGameState(10);
    EXPECT_EQ(move.Update(First()), BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN) << "live play hands on at once";
}

TEST_F(InbounderTest, ASpotInsideAnObstacleMovesToItsNearEdge) {
    AI_SetCourtSideObstacleForTests(3, {-100.0f, 100.0f, 1450.0f, 1550.0f});
    KZVECTOR4 spot{0.0f, 0.0f, 1500.0f, 1.0f};
    AI_KeepSpotClearOfObstacles(Inbounder(), &spot);
    EXPECT_LT(spot.z, 1450.0f) << "beyond the +z end line: to the box's near edge less the radius";
    KZVECTOR4 clear{500.0f, 0.0f, 1500.0f, 1.0f};
    AI_KeepSpotClearOfObstacles(Inbounder(), &clear);
    EXPECT_FLOAT_EQ(clear.z, 1500.0f);
    AI_SetCourtSideObstacleForTests(4, {780.0f, 900.0f, -100.0f, 100.0f});
    KZVECTOR4 side{800.0f, 0.0f, 0.0f, 1.0f};
    AI_KeepSpotClearOfObstacles(Inbounder(), &side);
    EXPECT_LT(side.x, 780.0f) << "beyond a sideline it moves along x";
}

TEST_F(InbounderTest, AUserInbounderHandsHisControlToTheFirstReceiver) {
    Inbounder()->controller->slot = 2;
    AI_HandUserControlToReceiver(Inbounder());
    EXPECT_EQ(First()->controller->slot, 2);
    EXPECT_EQ(Inbounder()->controller->slot, -1);
    AI_HandUserControlToReceiver(Inbounder());
    EXPECT_EQ(CountTrace("TeamAi_TransferUserControl"), 1) << "an AI inbounder keeps nothing to hand over";
    First()->controller->slot = -1;
    players[0][3]->controller->slot = 1;
    AI_HandUserControlToFirstReceiver();
    EXPECT_EQ(First()->controller->slot, 1);
    First()->controller->slot = -1;
}

TEST_F(InbounderTest, TheTakeBackReceiverCallsItsEventOncePerGame) {
    GameSetup_SetMode(0, false);
    AiTrace_Clear();
    BHV_RECEIVEHALFCOURTINBOUND receive;
    EXPECT_FLOAT_EQ(receive.spot.z, 853.44f - 182.88f - 243.84f);
    EXPECT_EQ(receive.facing, 0);
    receive.arrived = 1;
    receive.Update(First());
    receive.Update(First());
    BHV_RECEIVEHALFCOURTINBOUND another;
    another.arrived = 1;
    another.Update(Second());
    int events = 0;
    for (int32_t i = 0; i < AiTrace_GetCount(); ++i)
        events +=
            std::string(AiTrace_GetEntry(i)->name) == "Director_QueueEvent" && AiTrace_GetEntry(i)->first == 159.0f;
    EXPECT_EQ(events, 1);
}

TEST_F(InbounderTest, OnTheSpotHeTurnsToTheCourtMovesThePhaseOnAndWithTheBallHandsOver) {
    GameFlow_SetInbound({0.0f, 0.0f, -1500.0f, 1.0f}, 0, 1.0f, 1);
    Place(Inbounder(), 0.0f, -1500.0f);
    BHV_INBOUNDERMOVETOPOINT walk;
    ASSERT_EQ(walk.facing, 0);
    State().inbound_phase = 1;
    Mvs_SetActorDirection(Inbounder(), 20000);
    EXPECT_EQ(walk.Update(Inbounder()), 0);
    EXPECT_EQ(State().inbound_phase, 1) << "not facing the court yet";
    EXPECT_EQ(walk.arrived, 1);
    Mvs_SetActorDirection(Inbounder(), 3000);
    EXPECT_EQ(walk.Update(Inbounder()), 0);
    EXPECT_EQ(State().inbound_phase, 2);
    ball.holder = Inbounder();
    EXPECT_EQ(walk.Update(Inbounder()), BHV_RESULT_FINISHED) << "with the ball and facing in, the throw follows";
    Mvs_SetActorDirection(Inbounder(), 20000);
    EXPECT_EQ(walk.Update(Inbounder()), 0);
    ball.holder = nullptr;
}

TEST_F(InbounderTest, AWalkTheDogReceiverNeverMovesBackAlongTheAttack) {
    for (int side = 0; side < 2; ++side)
        for (AI_PLAYER* player : players[side])
            Place(player, 3000.0f + 100.0f * static_cast<float>(player->actor_id), 3000.0f);
    Place(First(), 0.0f, 0.0f);
    ball.flags |= 1u << 18;
    ball.body.position = {200.0f, 10.0f, -300.0f, 1.0f};
    ball.body.linear_velocity = {0.0f, 0.0f, -100.0f, 0.0f};
    BHV_WALKTHEDOG walk;
    EXPECT_EQ(walk.Update(First()), 0);
    const int32_t heading = static_cast<int32_t>(First()->controller->input.stickDirection & 0xffffu);
    EXPECT_NEAR(heading, 16384, 400) << "sideways toward the ball's side, not back toward -z";
    EXPECT_FALSE(First()->controller->input.inputFlags & 0x1u) << "no pressure, no turbo";
    ball.holder = Second();
    EXPECT_EQ(walk.Update(First()), BHV_RESULT_FINISHED) << "somebody holds the ball";
    ball.holder = nullptr;
    ball.flags &= ~(1u << 18);
    EXPECT_EQ(walk.Update(First()), BHV_RESULT_FINISHED) << "not a rolled-in ball";
}

TEST_F(InbounderTest, GettingOpenEndsInLivePlayAndWaitsUnderHalfCourtRules) {
    BHV_INBOUNDEEGETINBOUNDPASS open({0.0f, 0.0f, 500.0f, 1.0f});
    GameFlow_SetHalfCourtFrontcourt(true);
    EXPECT_EQ(open.Update(First()), 0);
    GameFlow_SetHalfCourtFrontcourt(false);
    State().inbound_phase = 3;
    Place(First(), 0.0f, 0.0f);
    EXPECT_EQ(open.Update(First()), 0);
    EXPECT_EQ(CountTrace("TeamAi_RegisterInboundSpot"), 1) << "on the way he registers his spot again";
    GameType_SetGameState(10);
    EXPECT_EQ(open.Update(First()), BHV_RESULT_FINISHED);
}

}  // namespace
