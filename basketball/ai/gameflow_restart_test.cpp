#include "basketball/ai/gameflow_restart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/free_throw_services.h"
#include "basketball/ai/gameflow_restart_services.h"
#include "basketball/gameflow/gameflow_test_world.h"
#include "basketball/gametypes/gametype.h"
#include "common/ai/ai_calltrace.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

std::vector<const AI_TRACE_ENTRY*> RestartTraceOf(const char* name) {
    std::vector<const AI_TRACE_ENTRY*> entries;
    for (int32_t i = 0; i < AiTrace_GetCount(); ++i)
        if (std::string(AiTrace_GetEntry(i)->name) == name) entries.push_back(AiTrace_GetEntry(i));
    return entries;
}

class RestartFlow : public ::testing::Test {
protected:
    void SetUp() override {
        setup_mode_ = GameMode_GetSetupMode();
        sub_mode_ = GameMode_GetSubMode();
        state_ = GameType_GetGameState();
        GameFlowRestartServices_Reset();
        FreeThrow_ResetLaneSlots();
        Restart_ResetReactionDelays();
        AiTrace_Clear();
    }
    void TearDown() override {
        GameMode_SetSetupMode(setup_mode_);
        GameMode_SetSubMode(sub_mode_);
        GameType_SetGameState(state_);
        GameFlowRestartServices_Reset();
        FreeThrow_ResetLaneSlots();
        Restart_ResetReactionDelays();
        FreeThrowTrip_Begin(nullptr, 0);
    }
    AI_TEST_SCENE scene_{10};
    int setup_mode_ = 0;
    uint32_t sub_mode_ = 0;
    int32_t state_ = 0;
};

TEST_F(RestartFlow, ATeamAttackingMinusZGetsEveryLaneSlotMirroredAndTurned) {
    AI_PLAYER* forward_shooter = scene_.players[0];   // side 0 attacks +z
    AI_PLAYER* backward_shooter = scene_.players[1];  // side 1 attacks -z
    for (int32_t slot = 0; slot < FREE_THROW_LANE_SLOTS; ++slot) {
        KZVECTOR4 plain{}, mirrored{};
        uint32_t plain_facing = 0, mirrored_facing = 0;
        FreeThrowTrip_Begin(forward_shooter, 2);
        FreeThrow_GetLaneSlotSpot(forward_shooter, slot, &plain, &plain_facing);
        FreeThrowTrip_Begin(backward_shooter, 2);
        FreeThrow_GetLaneSlotSpot(backward_shooter, slot, &mirrored, &mirrored_facing);
        EXPECT_FLOAT_EQ(mirrored.x, -plain.x) << slot;
        EXPECT_FLOAT_EQ(mirrored.z, -plain.z) << slot;
        EXPECT_EQ(mirrored_facing, (plain_facing + 32768u) & 0xffffu) << slot;
    }
    KZVECTOR4 spot{};
    uint32_t facing = 1;
    FreeThrowTrip_Begin(forward_shooter, 2);
    FreeThrow_GetLaneSlotSpot(forward_shooter, 0, &spot, &facing);
    EXPECT_FLOAT_EQ(spot.z, 841.756f);
    EXPECT_EQ(facing, 0u);
    FreeThrow_GetLaneSlotSpot(forward_shooter, 9, &spot, &facing);
    EXPECT_FLOAT_EQ(spot.x, -487.68f);
    EXPECT_FLOAT_EQ(spot.z, 670.56f);
}

TEST_F(RestartFlow, AKindEightFreeThrowPutsOnlyTheShooterOnTheLane) {
    FreeThrowTrip_Begin(scene_.players[0], 1);
    GameFlow_SetFreeThrowKind(FREE_THROW_KIND_SHOOTER_ONLY);
    for (AI_PLAYER* player : scene_.players) FreeThrow_PlaceOnLane(player);
    EXPECT_EQ(FreeThrow_GetActorLaneSlot(scene_.players[0]), 0);
    for (size_t i = 1; i < scene_.players.size(); ++i)
        EXPECT_EQ(FreeThrow_GetActorLaneSlot(scene_.players[i]), -1) << i;
    EXPECT_FLOAT_EQ(scene_.players[0]->position.z, 841.756f);

    // Without kind 8 everyone takes a lane or perimeter slot.
    FreeThrow_ResetLaneSlots();
    GameFlow_SetFreeThrowKind(0);
    for (AI_PLAYER* player : scene_.players) FreeThrow_PlaceOnLane(player);
    for (AI_PLAYER* player : scene_.players) EXPECT_GE(FreeThrow_GetActorLaneSlot(player), 0);
}

// A started game, whose game type keeps the game state.
class RestartGame : public ::testing::Test, public GAMEFLOW_TEST_WORLD {
protected:
    ~RestartGame() override { GameFlowRestartServices_Reset(); }
};

TEST_F(RestartGame, InFreePracticeADeadBallGoesStraightToLivePlay) {
    GameMode_SetSetupMode(4);
    GameMode_SetSubMode(0);
    GameType_SetGameState(GAMEFLOW_STATE_DEAD_BALL);
    AiTrace_Clear();
    GameFlow_UpdateFrame(1.0f / 60.0f);
    EXPECT_EQ(GameType_GetGameState(), GAMEFLOW_STATE_LIVE);
    EXPECT_TRUE(RestartTraceOf("GameFlow_UpdateDeadBall").empty());

    // Outside free practice the dead-ball handler runs and the state stays.
    GameMode_SetSetupMode(0);
    GameType_SetGameState(GAMEFLOW_STATE_DEAD_BALL);
    AiTrace_Clear();
    GameFlow_UpdateFrame(1.0f / 60.0f);
    EXPECT_EQ(GameType_GetGameState(), GAMEFLOW_STATE_DEAD_BALL);
    EXPECT_EQ(RestartTraceOf("GameFlow_UpdateDeadBall").size(), 1u);
}

TEST_F(RestartFlow, TheFourteenthRestartedDefenderGetsTheFirstDelayAgain) {
    const float table[13] = {0.1f, 0.2f, 0.35f, 0.1f, 0.25f, 0.15f, 0.05f, 0.2f, 0.5f, 0.075f, 0.25f, 0.3f, 0.15f};
    for (int32_t i = 0; i < 13; ++i) EXPECT_FLOAT_EQ(Restart_NextReactionDelay(), table[i]) << i;
    // The fourteenth, a defender standing (x 2), waits 0.1 x 2 on top of his
    // new defence.
    AI_PLAYER* defender = scene_.players[1];
    Bhv_RestartDefence(defender, 1);
    AI_REF_PTR<BHV_BASE> top = Bhv_GetTopBehaviour(Bhv_GetStack(defender));
    ASSERT_TRUE(Bhv_IsClass<BHV_DEFENSEWAITTIME>(top));
    EXPECT_FLOAT_EQ(static_cast<BHV_DEFENSEWAITTIME*>(top.Get())->end_time - Bhv_GetGameTime(), 0.2f);
    ASSERT_EQ(Bhv_GetStack(defender)->depth, 2);
    EXPECT_TRUE(Bhv_IsClass<BHV_DEFENSE>(Bhv_GetStack(defender)->stack[0]));
    // A defensive top stays and gets no delay; the table does not advance.
    Bhv_RestartDefence(defender, 1);
    EXPECT_EQ(Bhv_GetStack(defender)->depth, 2);
    EXPECT_FLOAT_EQ(Restart_NextReactionDelay(), table[1]);
}

TEST_F(RestartFlow, TheInboundWaitHoldsWhileTheSubstitutionWindowIsOpen) {
    GameType_SetGameState(GAMEFLOW_STATE_INBOUND_WAIT);
    Substitution_SetWindowClosed(false);
    GameFlow_UpdateInboundWait();
    EXPECT_EQ(RestartTraceOf("Official_RunRestartStep").size(), 1u);
    EXPECT_TRUE(RestartTraceOf("GameFlow_ReleaseRestart").empty());
    Substitution_SetWindowClosed(true);
    AiTrace_Clear();
    GameFlow_UpdateInboundWait();
    EXPECT_TRUE(RestartTraceOf("Official_RunRestartStep").empty());
    EXPECT_EQ(RestartTraceOf("GameFlow_ReleaseRestart").size(), 1u);
}

TEST(RestartHandlers, EachStateRunsItsHandlerAndEmptySlotsNothing) {
    EXPECT_EQ(GameFlow_GetStateHandler(GAMEFLOW_STATE_INBOUND_WAIT), &GameFlow_UpdateInboundWait);
    EXPECT_EQ(GameFlow_GetStateHandler(18), &GameFlow_UpdateDeadBall);
    EXPECT_NE(GameFlow_GetStateHandler(0), nullptr);
    EXPECT_EQ(GameFlow_GetStateHandler(2), nullptr);
    EXPECT_EQ(GameFlow_GetStateHandler(22), nullptr);
    EXPECT_EQ(GameFlow_GetStateHandler(23), nullptr);
    EXPECT_EQ(GameFlow_GetStateHandler(-1), nullptr);
}

}  // namespace
