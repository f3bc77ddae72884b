#include "basketball/ai/gameflow_suspend.h"

#include <gtest/gtest.h>

#include <cstring>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/officials_test_helpers.h"
#include "basketball/ai/suspend_services.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"

namespace {

class SuspendedGame : public ::testing::Test {
protected:
    void SetUp() override {
        GameType_StartNormalGame();
        GameType_SetGameState(8);
        AiTrace_Clear();
    }
    void TearDown() override {
        GameSetup_SetResumeRequestedForTests(false);
        std::memset(GameFlow_GetSuspendSnapshot(), 0, GAMEFLOW_SNAPSHOT_BYTES);
        GameType_DestroyCurrent();
    }
    // A snapshot as the serialiser leaves it: the tag, then some state.
    static void WriteSnapshot(bool tagged) {
        uint8_t* block = GameFlow_GetSuspendSnapshot();
        std::memset(block, 0x5a, GAMEFLOW_SNAPSHOT_BYTES);
        if (tagged) std::memcpy(block, GAMEFLOW_SNAPSHOT_TAG, sizeof(GAMEFLOW_SNAPSHOT_TAG));
        GameFlow_SetSnapshotTaken(1);
    }
    static bool BlockIsClear() {
        const uint8_t* block = GameFlow_GetSuspendSnapshot();
        for (uint32_t i = 0; i < GAMEFLOW_SNAPSHOT_BYTES; ++i)
            if (block[i] != 0) return false;
        return true;
    }

    AI_TEST_SCENE scene_{2};
};

TEST_F(SuspendedGame, WithoutTheResumeFlagTheSnapshotIsStillCleared) {
    WriteSnapshot(true);
    EXPECT_FALSE(GameFlow_RestoreSuspendedGame());
    EXPECT_EQ(OfficialsTest_CountTrace("GameState_SerializeSnapshot"), 0);
    EXPECT_TRUE(BlockIsClear());
    EXPECT_EQ(GameFlow_IsSnapshotTaken(), 0);
}

TEST_F(SuspendedGame, ATaggedSnapshotIsReadBackAndTheInboundEnteredAgain) {
    WriteSnapshot(true);
    GameSetup_SetResumeRequestedForTests(true);
    EXPECT_TRUE(GameFlow_RestoreSuspendedGame());
    EXPECT_EQ(OfficialsTest_CountTrace("GameState_SerializeSnapshot"), 1);
    EXPECT_FLOAT_EQ(AiTrace_GetEntry(0)->first, static_cast<float>(GAMEFLOW_SNAPSHOT_BYTES));
    EXPECT_EQ(OfficialsTest_CountTrace("GameFlow_RequestCameraReset"), 1);
    EXPECT_EQ(GameType_GetGameState(), 8);
    EXPECT_TRUE(BlockIsClear());
}

// A block the serialiser did not write (no tag) is refused, not loaded.
TEST_F(SuspendedGame, AnUntaggedSnapshotIsRefusedAndCleared) {
    WriteSnapshot(false);
    GameSetup_SetResumeRequestedForTests(true);
    EXPECT_FALSE(GameFlow_RestoreSuspendedGame());
    EXPECT_EQ(OfficialsTest_CountTrace("GameState_SerializeSnapshot"), 0);
    EXPECT_TRUE(BlockIsClear());
}

TEST_F(SuspendedGame, AResumeHoldsBackEveryUsersPassButtonATwelfthOfASecond) {
    scene_.world->game_clock.time = 40.0;
    scene_.players[0]->controller->slot = 3;
    scene_.players[1]->controller->slot = -1;
    AI_OnGameResumed();
    ASSERT_EQ(OfficialsTest_CountTrace("Con_SetPassButtonTime"), 1);
    for (int32_t i = 0; i < AiTrace_GetCount(); ++i) {
        if (std::strcmp(AiTrace_GetEntry(i)->name, "Con_SetPassButtonTime") == 0) {
            EXPECT_FLOAT_EQ(AiTrace_GetEntry(i)->first, 40.0f + 0.0833333358f);
        }
    }
    EXPECT_EQ(OfficialsTest_CountTrace("Input_RefreshSlotIcon"), 1);
    EXPECT_EQ(OfficialsTest_CountTrace("Audio_StepDownPause"), 1);
}

}  // namespace
