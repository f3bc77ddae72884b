#include "basketball/ai/bhv_transition.h"

#include <gtest/gtest.h>

#include <cstring>

#include "basketball/ai/bhv_actor_data.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/physics_math.h"
#include "basketball/ai/sequence_services.h"
#include "basketball/gameflow/gameflow_test_world.h"

namespace {

class TransitionTest : public ::testing::Test, public GAMEFLOW_TEST_WORLD {
protected:
    TransitionTest() {
        SequenceServices_Reset();
        AI_SetOffenseDirection(1);
    }
    ~TransitionTest() override {
        for (auto& side : players)
            for (AI_PLAYER* player : side) {
                Bhv_ClearTopLock(player);
                Bhv_PopBehaviour(player);
            }
        if (ball.owner) ball.DetachPropFromActor();
        ball.holder = nullptr;
        SequenceServices_Reset();
    }
    static bool Bursting(AI_PLAYER* player) { return (player->controller->input.inputFlags & 0x1u) != 0; }
};

TEST_F(TransitionTest, ABurstingCarrierKeepsItTo60DegreesAndStartsOnlyWithin40) {
    AI_PLAYER* carrier = players[0][0];
    ball.AttachPropToActor(carrier);
    ball.holder = carrier;
    carrier->position = Vec(0, 0, 0, 1);
    Mvs_SetActorDirection(carrier, 0);
    BHV_FASTBREAK runner(carrier, 1);
    const KZVECTOR4 lane = Vec(0, 0, 1000, 1);
    const struct {
        bool bursting;
        int32_t stick;
        bool after;
    } cases[] = {{true, 9000, true}, {false, 9000, false}, {false, 7000, true}, {true, 11000, false}};
    for (const auto& c : cases) {
        carrier->controller->input.inputFlags = c.bursting ? 0x1u : 0u;
        carrier->controller->input.stickDirection = c.stick;
        runner.UpdateBurst(carrier, lane);
        EXPECT_EQ(Bursting(carrier), c.after) << c.bursting << " " << c.stick;
        EXPECT_FLOAT_EQ(carrier->controller->input.stickSpeed, 0.95f);
    }
    carrier->controller->input.inputFlags = 0x1u;
    runner.UpdateBurst(carrier, Vec(0, 0, 200, 1));
    EXPECT_FALSE(Bursting(carrier)) << "the lane point is near";
}

TEST_F(TransitionTest, ALaneRunnerAheadOfTheBallKeepsHisBurstButDoesNotStartIt) {
    // Value 1 of the plan: his distance from the attacked basket against the
    // ball's less his lead; he stands 2 ft nearer than that.
    TransitionPlan_Set(1, 0);
    AI_PLAYER* runner = players[0][1];
    const float basket = CourtGeometry_Get()->BasketZ;
    const float own = 1828.8f;  // lead at this distance: 304.8 + (1828.8-914.4)/(1828.8)*609.6
    const float lead = 304.8f + (own - 914.4f) * (609.6f / 1828.8f);
    const float h = own + 60.96f;
    ball.body.position = Vec(0, 0, basket - (h + lead), 1);
    runner->position = Vec(0, 0, basket - own, 1);
    BHV_LEAKOUT leak(runner, 2);
    runner->controller->input.inputFlags = 0x1u;
    leak.UpdateBurst(runner, Vec(0, 0, basket, 1));
    EXPECT_TRUE(Bursting(runner)) << "kept";
    runner->controller->input.inputFlags = 0;
    leak.UpdateBurst(runner, Vec(0, 0, basket, 1));
    EXPECT_FALSE(Bursting(runner)) << "not started";
    TransitionPlan_Set(4, 0);
    runner->controller->input.inputFlags = 0x1u;
    leak.UpdateBurst(runner, Vec(0, 0, basket, 1));
    EXPECT_FALSE(Bursting(runner)) << "other plan values never burst";
}

TEST_F(TransitionTest, ASecondLeakOutReplacesTheFirstInItsSlot) {
    AI_PLAYER* player = players[0][2];
    Bhv_PushLeakOut(player, 1);
    BHV_ACTOR_DATA* stack = Bhv_GetStack(player);
    Bhv_PushTrailer(player, 3);
    Bhv_PushLeakOut(player, 2);
    ASSERT_EQ(stack->depth, 2);
    EXPECT_TRUE(Bhv_IsLeakOut(stack->stack[0]));
    EXPECT_EQ(static_cast<BHV_LEAKOUT*>(stack->stack[0].Get())->lane, 2);
    EXPECT_TRUE(Bhv_IsTrailer(stack->stack[1]));
    EXPECT_TRUE(Bhv_IsClass<BHV_TRANSOFFBASE>(stack->stack[1]));
}

TEST_F(TransitionTest, NoWingRunDuringAFastBreakAndTheLobReceiverLocksHisStack) {
    AI_PLAYER* player = players[0][3];
    Bhv_PushFastBreak(player, 1);
    Bhv_PushRunWing(player, Vec(300, 0, 500, 1), 1.0f, 0);
    EXPECT_EQ(Bhv_GetStack(player)->depth, 1);
    Bhv_SetFastBreakDone(player);
    EXPECT_EQ(Bhv_IsFastBreakDone(player), 1);
    Bhv_PushReceiveFullCourtLob(player);
    BHV_ACTOR_DATA* stack = Bhv_GetStack(player);
    EXPECT_EQ(stack->depth, 1);
    EXPECT_NE(stack->stack_flags & BHV_STACK_TOP_LOCKED, 0u);
}

TEST_F(TransitionTest, GainingTheBallSetsTheTransitionTimers) {
    AI_PLAYER* player = players[1][0];
    AI_GetGameClock()->time = 20.0;
    Transition_InitPossessionTimers(&ball, player);
    float w0 = 0.0f, w3 = 0.0f;
    std::memcpy(&w0, &player->behaviour_data->memory[0], sizeof(float));
    std::memcpy(&w3, &player->behaviour_data->memory[3], sizeof(float));
    EXPECT_GT(w0, 20.0f);
    EXPECT_LE(w0, 20.6f);
    EXPECT_GE(w3, 0.0f);
    EXPECT_LE(w3, 0.5f);
    AI_GetGameClock()->time = 0.0;
}

}  // namespace
