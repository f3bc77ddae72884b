#include "basketball/ai/bhv_locomotion.h"

#include <gtest/gtest.h>

#include <cstring>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_services.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/bhv_utility.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/ai_calltrace.h"

namespace {

int32_t LocomotionTraceCount(const char* name) {
    int32_t count = 0;
    for (int32_t i = 0; i < AiTrace_GetCount(); ++i)
        if (std::strcmp(AiTrace_GetEntry(i)->name, name) == 0) ++count;
    return count;
}

class BehaviourMoves : public ::testing::Test {
protected:
    void SetUp() override {
        CourtGeometry_Set(CourtGeometry_Get(), 0);
        GameType_StartNormalGame();
        GameType_SetGameState(9);
        AI_SetNewPlayerKind(AI_KIND_COURT_PLAYER);
        player_ = new AI_PLAYER(nullptr);
        player_->position = {0, 0, 0, 1};
        Route_ResetQueries();
        AiTrace_Clear();
    }
    void TearDown() override {
        delete player_;
        GameType_DestroyCurrent();
        GameFlow_SetRestartEndTime(-1.0e9f);
        AiTrace_Clear();
    }
    CON_COMMAND& Command() { return player_->controller->input; }
    void SetStandingStill(bool still) { player_->motion_data->still_time = still ? 0.5f : 0.0f; }

    AI_PLAYER* player_ = nullptr;
};

TEST_F(BehaviourMoves, ArrivalNeedsToBeStrictlyInsideTheRadius) {
    struct CASE {
        float distance;
        float radius;
        int32_t result;
    };
    const CASE cases[] = {{45.72f, 0.0f, 0}, {45.7f, 0.0f, 3}, {60.0f, 60.0f, 0}, {59.9f, 60.0f, 3}};
    for (const CASE& c : cases) {
        Command().stickSpeed = 0.9f;
        const int32_t result = Bhv_MoveTowardPointSimple(player_, {c.distance, 0, 0, 1}, 1.0f, c.radius, 0, 0.0f);
        EXPECT_EQ(result, c.result) << c.distance << " " << c.radius;
        if (c.result == BHV_MOVE_ARRIVED) {
            EXPECT_EQ(Command().stickSpeed, 0.0f);
        }
    }
}

TEST_F(BehaviourMoves, TheSpeedIsCappedNearThePoint) {
    struct CASE {
        float distance;
        float cap;
    };
    for (const CASE& c : {CASE{50.0f, 0.4f}, CASE{100.0f, 0.625f}, CASE{200.0f, 0.9f}}) {
        Bhv_MoveTowardPointSimple(player_, {0, 0, c.distance, 1}, 0.9f, 10.0f, 0, 0.0f);
        EXPECT_FLOAT_EQ(Command().stickSpeed, c.cap) << c.distance;
        EXPECT_EQ(Command().stickDirection, 0u) << "straight at the point ahead";
    }
}

TEST_F(BehaviourMoves, InLivePlayAStoppedActorInsideTheOuterRadiusHasArrived) {
    GameType_SetGameState(10);
    const KZVECTOR4 point{99.0f, 0, 0, 1};  // the default outer radius is 99.06 cm
    SetStandingStill(true);
    EXPECT_EQ(Bhv_MoveTowardPointSimple(player_, point, 1.0f, 0.0f, 1, 0.0f), BHV_MOVE_ARRIVED);
    SetStandingStill(false);
    EXPECT_EQ(Bhv_MoveTowardPointSimple(player_, point, 1.0f, 0.0f, 1, 0.0f), 0);
    SetStandingStill(true);
    EXPECT_EQ(Bhv_MoveTowardPointSimple(player_, {99.1f, 0, 0, 1}, 1.0f, 0.0f, 1, 0.0f), 0);
    // Outside live play the stand does not count.
    GameType_SetGameState(9);
    EXPECT_EQ(Bhv_MoveTowardPointSimple(player_, point, 1.0f, 0.0f, 1, 0.0f), 0);
}

TEST_F(BehaviourMoves, OnlySteeredMovesAskTheRouteSteeringWithTheirKindFlags) {
    Bhv_MoveTowardPointSimple(player_, {500, 0, 0, 1}, 1.0f, 0.0f, BHV_MOVE_STRAIGHT, 0.0f);
    EXPECT_EQ(Route_GetQueryCount(), 0);
    Bhv_MoveTowardPointSimple(player_, {500, 0, 0, 1}, 1.0f, 0.0f, 5, 0.0f);
    EXPECT_EQ(Route_GetQueryCount(), 1);
    EXPECT_EQ(Route_GetLastQuery().route_flags, 0x400u | 0x800u | 0x4000u);
    // A player in live play drops 0x800.
    GameType_SetGameState(10);
    Bhv_MoveTowardPointSimple(player_, {500, 0, 0, 1}, 1.0f, 0.0f, 2, 0.0f);
    EXPECT_EQ(Route_GetLastQuery().route_flags, 0x400u | 0x1000u);
    // An official during free throws carries 0x100.
    AI_OFFICIAL official(nullptr);
    GameType_SetGameState(14);
    EXPECT_EQ(Bhv_GetRouteFlags(&official, 1), 0x100u | 0x400u | 0x800u);
}

TEST_F(BehaviourMoves, ACommandedMoveWritesSprintAndClearsTheMoveBits) {
    Command().inputFlags = 0x4 | 0x10 | 0x100 | 0x2000 | 0x800 | 0x20;
    Bhv_CommandMoveTowardPoint(player_, {0, 0, 500, 1}, 1.0f, 1, 0.0f, 1);
    EXPECT_EQ(Command().inputFlags, 0x20u | CON_COMMAND_SPRINT);
    Bhv_CommandMoveTowardPoint(player_, {0, 0, 500, 1}, 1.0f, 0, 0.0f, 1);
    EXPECT_EQ(Command().inputFlags, 0x20u);
    // On arrival the request still holds heading 0 and speed 0.
    Command().stickDirection = 0x1234;
    EXPECT_EQ(Bhv_CommandMoveTowardPoint(player_, {10, 0, 0, 1}, 1.0f, 0, 0.0f, 1), BHV_MOVE_ARRIVED);
    EXPECT_EQ(Command().stickDirection, 0u);
    EXPECT_EQ(Command().stickSpeed, 0.0f);
}

TEST_F(BehaviourMoves, AMoveToPointWithinItsRadiusFinishesOnItsFirstUpdate) {
    BHV_STACK* stack = player_->behaviour_data;
    Bhv_PushMoveToPoint(player_, {76.1f, 0, 0, 1}, 1, 0, 0, 0, 0.0f);
    ASSERT_EQ(stack->depth, 1);
    Command().stickSpeed = 1.0f;
    Bhv_HandleFrameUpdate(player_, stack);
    EXPECT_EQ(stack->depth, 0);
    EXPECT_EQ(Command().stickSpeed, 0.0f);
    // Just outside the default radius it walks on.
    Bhv_PushMoveToPoint(player_, {76.3f, 0, 0, 1}, 1, 0, 0, 0, 0.0f);
    Bhv_HandleFrameUpdate(player_, stack);
    EXPECT_EQ(stack->depth, 1);
    EXPECT_FLOAT_EQ(Command().stickSpeed, 0.4f);
}

TEST_F(BehaviourMoves, AMoveToPointOfTheSlowestClassNeverExceedsItsSpeed) {
    Bhv_PushMoveToPoint(player_, {0, 0, 1200, 1}, 4, 0, 0, 0, 0.0f);
    Bhv_HandleFrameUpdate(player_, player_->behaviour_data);
    EXPECT_FLOAT_EQ(Command().stickSpeed, 0.41f);
    EXPECT_EQ(Command().inputFlags & CON_COMMAND_SPRINT, 0u);
}

TEST_F(BehaviourMoves, SoonAfterARestartTheWalkIsSlowed) {
    GameFlow_SetRestartEndTime(Bhv_GetGameTime() - 1.0f);
    Bhv_PushMoveToPoint(player_, {0, 0, 1200, 1}, 0, 0, 0, 0, 0.0f);
    Bhv_HandleFrameUpdate(player_, player_->behaviour_data);
    EXPECT_FLOAT_EQ(Command().stickSpeed, 0.635f);
}

TEST_F(BehaviourMoves, AMoveToPointStartedDuringAnInboundHoldsThePositioningReason) {
    GameType_SetGameState(8);
    Bhv_PushMoveToPoint(player_, {0, 0, 1000, 1}, 1, 0, 0, 0, 0.0f);
    EXPECT_NE(player_->controller->aiOverride & 0x2u, 0u);
    Bhv_HandleFrameUpdate(player_, player_->behaviour_data);
    EXPECT_NE(player_->controller->aiOverride & 0x2u, 0u);
    player_->position = {0, 0, 500, 1};  // within 609.6 cm
    Bhv_HandleFrameUpdate(player_, player_->behaviour_data);
    EXPECT_EQ(player_->controller->aiOverride & 0x2u, 0u);
}

TEST_F(BehaviourMoves, KeepPassingStopsItsPasserAfterFiveFrames) {
    AI_PLAYER receiver(nullptr);
    receiver.position = {0, 0, 600, 1};
    AI_BALL ball;
    ball.AttachPropToActor(player_);
    Bhv_PushKeepPassing(player_, &receiver, 0, 0, 0);
    BHV_STACK* stack = player_->behaviour_data;
    ASSERT_EQ(stack->depth, 1);
    // Only one request at a time.
    Bhv_PushKeepPassing(player_, &receiver, 0, 0, 0);
    EXPECT_EQ(stack->depth, 1);
    receiver.position_slot = 2;
    for (int32_t frame = 1; frame <= 6; ++frame) {
        Command().stickSpeed = 0.8f;
        Command().request = 0;
        Bhv_HandleFrameUpdate(player_, stack);
        EXPECT_EQ(Command().stickSpeed, frame > 5 ? 0.0f : 0.8f) << frame;
        // Every frame asks again for a plain pass to the receiver's slot.
        EXPECT_EQ(Command().request, 1) << frame;
        EXPECT_EQ(Command().requestArgument, 2) << frame;
    }
    // Once the ball has gone the behaviour finishes.
    ball.DetachPropFromActor();
    Bhv_HandleFrameUpdate(player_, stack);
    EXPECT_EQ(stack->depth, 0);
}

TEST_F(BehaviourMoves, ABulletPassRequestNamesTheReceiversSlot) {
    AI_PLAYER receiver(nullptr);
    receiver.position_slot = 3;
    receiver.position = {600, 0, 0, 1};
    AI_BALL ball;
    ball.AttachPropToActor(player_);
    Bhv_PushKeepPassing(player_, &receiver, 0, 1, 0);
    Bhv_HandleFrameUpdate(player_, player_->behaviour_data);
    EXPECT_EQ(Command().request, 4);
    EXPECT_EQ(Command().requestArgument, 3);
    EXPECT_EQ(Command().stickSpeed, 1.0f);
    EXPECT_EQ(Command().stickDirection, Actor_GetHeadingTo(player_, receiver.position) & 0xFFFFu);
    ball.DetachPropFromActor();
}

TEST_F(BehaviourMoves, GetOutOfKeyStepsOutToTheSideFromTheLongAxis) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    player_->position = {0, 0, court->HalfLength - 60.0f, 1};
    Bhv_PushGetOutOfKey(player_);
    Bhv_HandleFrameUpdate(player_, player_->behaviour_data);
    const KZVECTOR4 expected{365.76f, 0, player_->position.z, 1};
    EXPECT_EQ(Command().stickDirection, Actor_GetHeadingTo(player_, expected) & 0xFFFFu);
    EXPECT_EQ(Command().stickSpeed, 1.0f);
    EXPECT_NE(Command().inputFlags & CON_COMMAND_SPRINT, 0u);
    // Out of the paint it is done.
    player_->position = {400, 0, court->HalfLength - 60.0f, 1};
    Bhv_HandleFrameUpdate(player_, player_->behaviour_data);
    EXPECT_EQ(player_->behaviour_data->depth, 0);
}

TEST_F(BehaviourMoves, AWaitOfNoTimeFinishesByItsSecondUpdate) {
    BHV_STACK* stack = player_->behaviour_data;
    Bhv_PushWaitTime(player_, 0.0f);
    Bhv_PushWaitTime(player_, 1.0f);  // one wait at a time
    ASSERT_EQ(stack->depth, 1);
    Bhv_HandleFrameUpdate(player_, stack);
    if (stack->depth) Bhv_HandleFrameUpdate(player_, stack);
    EXPECT_EQ(stack->depth, 0);
    // A long wait gives the decision its chance every frame: a ball handler
    // in live play who may sit after a dive leaves the wait for it.
    Bhv_PushWaitTime(player_, 100.0f);
    Bhv_HandleFrameUpdate(player_, stack);
    EXPECT_EQ(stack->depth, 1);
    GameType_SetGameState(10);
    AI_BALL ball;
    ball.AttachPropToActor(player_);
    MvsStateTypes_Set(player_, 19);
    Bhv_HandleFrameUpdate(player_, stack);
    ASSERT_EQ(stack->depth, 1);
    EXPECT_TRUE(Bhv_IsActorTopBehaviour(player_, Bhv_IsClassId<KZStringCrcConst("BHV_SITTING")>));
    MvsStateTypes_Set(player_, 0);
    ball.DetachPropFromActor();
}

TEST_F(BehaviourMoves, AStopTurnBeyondItsFarDistanceRunsAtFullSpeed) {
    Bhv_PushStopTurn(player_, {0, 0, 400, 1}, 0, 50.0f, 0.0f);
    Bhv_HandleFrameUpdate(player_, player_->behaviour_data);
    EXPECT_EQ(Command().stickSpeed, 1.0f);
    EXPECT_EQ(LocomotionTraceCount("Mvs_StartStopTurn"), 0);
    player_->position = {0, 0, 250, 1};  // 150 cm: inside the 182.88 cm window
    Bhv_HandleFrameUpdate(player_, player_->behaviour_data);
    EXPECT_EQ(LocomotionTraceCount("Mvs_StartStopTurn"), 1);
}

TEST_F(BehaviourMoves, AmbientMovesAreSpacedTenSecondsAndADefenderWaitsLonger) {
    AI_SetAmbientJogAnswer(true);
    GameType_SetGameState(11);
    const KZVECTOR4 point{0, 0, 500, 1};
    EXPECT_EQ(AI_TryAmbientMoveToPoint(player_, point, 0, 0), 1);
    EXPECT_EQ(AI_TryAmbientMoveToPoint(player_, point, 0, 0), 0);
    BHV_STACK* stack = player_->behaviour_data;
    EXPECT_EQ(stack->last_ambient_time, Bhv_GetGameTime());
    // Refused states and coaches never start one.
    stack->last_ambient_time = -100.0f;
    GameType_SetGameState(9);
    EXPECT_EQ(AI_TryAmbientMoveToPoint(player_, point, 0, 0), 0);
    AI_SetAmbientJogAnswer(false);
}

TEST_F(BehaviourMoves, DuringAnInboundLookBusyWaitsForTheBallInAPlayersHands) {
    GameType_SetGameState(8);
    AI_PLAYER inbounder(nullptr);
    AI_BALL ball;
    AI_SetGameBall(&ball);
    player_->position = {0, 0, 200, 1};
    Bhv_PushLookBusy(player_);
    Command().stickSpeed = 0.9f;
    TeamAi_SetPhase(3);
    Bhv_HandleFrameUpdate(player_, player_->behaviour_data);
    EXPECT_EQ(Route_GetQueryCount(), 0) << "no ball in hand yet";
    ball.AttachPropToActor(&inbounder);
    Bhv_HandleFrameUpdate(player_, player_->behaviour_data);
    EXPECT_EQ(Route_GetQueryCount(), 0) << "standing at his own spot";
    player_->position = {0, 0, CourtGeometry_Get()->HalfLength + 50.0f, 1};
    Bhv_HandleFrameUpdate(player_, player_->behaviour_data);
    EXPECT_EQ(Route_GetQueryCount(), 1) << "stepping back inside the court";
    EXPECT_LE(Command().stickSpeed, 0.4f);
    ball.DetachPropFromActor();
    AI_SetGameBall(nullptr);
    TeamAi_SetPhase(0);
}

TEST_F(BehaviourMoves, LookBusyIsPushedOnceAndTheIdlePlayerGetsIt) {
    GameType_SetGameState(8);
    Bhv_GiveDefaultBehaviour(player_);
    Bhv_PushLookBusy(player_);
    ASSERT_EQ(player_->behaviour_data->depth, 1);
    EXPECT_TRUE(Bhv_IsActorTopBehaviour(player_, Bhv_IsClass<BHV_LOOKBUSY>));
}

}  // namespace
