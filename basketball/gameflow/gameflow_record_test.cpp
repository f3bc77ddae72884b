#include "basketball/gameflow/gameflow_record.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct GameFlowRecord : testing::Test {
    void SetUp() override { GameFlow_ResetGameRecord(); }
    void TearDown() override {
        GameFlow_ResetGameRecord();
        GameFlow_RunEndHooks();
    }
};

TEST_F(GameFlowRecord, OnlyAFinishedRecordCountsWhenItEnds) {
    const int32_t ended = GameFlow_GetRecord()->ended_count;
    GameFlow_StartPendingGameRecord();
    EXPECT_EQ(GameFlow_GetRecord()->state, GAMEFLOW_RECORD_NONE) << "nothing pending, nothing starts";
    GameFlow_MarkGameRecordPending();
    GameFlow_FinishGameRecord();
    EXPECT_EQ(GameFlow_GetRecord()->state, GAMEFLOW_RECORD_PENDING) << "a game not started cannot finish";
    GameFlow_StartPendingGameRecord();
    GameFlow_EndGameRecord();
    EXPECT_EQ(GameFlow_GetRecord()->state, GAMEFLOW_RECORD_NONE);
    EXPECT_EQ(GameFlow_GetRecord()->ended_count, ended) << "an abandoned game is dropped, not counted";

    GameFlow_MarkGameRecordPending();
    GameFlow_StartPendingGameRecord();
    GameFlow_FinishGameRecord();
    EXPECT_EQ(GameFlow_GetRecord()->state, GAMEFLOW_RECORD_FINISHED);
    GameFlow_EndGameRecord();
    EXPECT_EQ(GameFlow_GetRecord()->state, GAMEFLOW_RECORD_NONE);
    EXPECT_EQ(GameFlow_GetRecord()->ended_count, ended + 1);
}

TEST_F(GameFlowRecord, ResetClearsTheTablesButKeepsTheEndedCount) {
    GameFlow_MarkGameRecordPending();
    GameFlow_StartPendingGameRecord();
    GameFlow_FinishGameRecord();
    GameFlow_EndGameRecord();
    const int32_t ended = GameFlow_GetRecord()->ended_count;
    GameFlow_GetRecord()->period_values[3] = 7;
    GameFlow_GetRecord()->period_times[0] = 1.5f;
    GameFlow_MarkGameRecordPending();
    GameFlow_ResetGameRecord();
    EXPECT_EQ(GameFlow_GetRecord()->state, GAMEFLOW_RECORD_NONE);
    EXPECT_EQ(GameFlow_GetRecord()->period_values[3], 0);
    EXPECT_EQ(GameFlow_GetRecord()->period_times[0], 0.0f);
    EXPECT_EQ(GameFlow_GetRecord()->ended_count, ended);
}

std::string g_gameflow_hook_log;
void GameFlowTestHookA() { g_gameflow_hook_log += "A"; }
void GameFlowTestHookB() { g_gameflow_hook_log += "B"; }
void GameFlowTestHookRegistersA() {
    g_gameflow_hook_log += "R";
    GameFlow_RegisterEndHook(GameFlowTestHookA);
}

TEST_F(GameFlowRecord, EndHooksRunOnceInOrderAndATableFullRefusesMore) {
    g_gameflow_hook_log.clear();
    EXPECT_FALSE(GameFlow_RegisterEndHook(nullptr));
    ASSERT_TRUE(GameFlow_RegisterEndHook(GameFlowTestHookB));
    ASSERT_TRUE(GameFlow_RegisterEndHook(GameFlowTestHookRegistersA));
    GameFlow_RunEndHooks();
    EXPECT_EQ(g_gameflow_hook_log, "BR") << "a hook registered while the hooks run waits for the next game";
    EXPECT_EQ(GameFlow_GetEndHookCount(), 1);
    GameFlow_RunEndHooks();
    EXPECT_EQ(g_gameflow_hook_log, "BRA");
    GameFlow_RunEndHooks();
    EXPECT_EQ(g_gameflow_hook_log, "BRA") << "hooks are forgotten once run";

    for (int32_t i = 0; i < GAMEFLOW_END_HOOK_CAPACITY; ++i) EXPECT_TRUE(GameFlow_RegisterEndHook(GameFlowTestHookA));
    EXPECT_FALSE(GameFlow_RegisterEndHook(GameFlowTestHookB));
    g_gameflow_hook_log.clear();
    GameFlow_RunEndHooks();
    EXPECT_EQ(g_gameflow_hook_log, std::string(GAMEFLOW_END_HOOK_CAPACITY, 'A'));
}

}  // namespace
