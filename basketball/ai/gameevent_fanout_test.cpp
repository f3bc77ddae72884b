// The game-event fan-out: the order-sensitive rules it owns itself.
#include "basketball/ai/gameevent_fanout.h"

#include <gtest/gtest.h>

#include <string>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/ai_trace_testing.h"

namespace {

TEST(GameEventFanout, FoulTypesMapToTheTeamAisCategories) {
    const int32_t table[][2] = {{2, 3}, {5, 1}, {6, 2}, {18, 4}, {19, 4}, {7, 0}, {0, 0}, {1, 0}, {20, 0}};
    for (const auto& row : table) EXPECT_EQ(GameEvent_FoulCategory(row[0]), row[1]) << row[0];
}

TEST(GameEventFanout, AFoulOfType7ReachesTheTeamAiAsCategory0BeforeTheRhythmHearsIt) {
    AI_TEST_SCENE scene(2);
    AiTrace_Clear();
    GameEvent_OnFoul(scene.players[0], scene.players[1], 7, 0);
    ASSERT_TRUE(AiTrace_HasCall("TeamAi_OnFoulCategory"));
    int32_t category_at = -1, rhythm_at = -1;
    for (int32_t i = 0; i < AiTrace_GetCount(); ++i) {
        const AI_TRACE_ENTRY* entry = AiTrace_GetEntry(i);
        if (!entry) continue;
        if (std::string(entry->name) == "TeamAi_OnFoulCategory") {
            category_at = i;
            EXPECT_FLOAT_EQ(entry->second, 0.0f);
        }
        if (std::string(entry->name) == "Rhythm_OnFoul") rhythm_at = i;
    }
    EXPECT_LT(category_at, rhythm_at);
}

TEST(GameEventFanout, ATechnicalIsAlsoAFoulOfType7) {
    AI_TEST_SCENE scene(2);
    AiTrace_Clear();
    GameEvent_OnTechnical(scene.players[0], scene.players[1]);
    EXPECT_EQ(AiTrace_CountCalls("Story_OnFoul"), 1);
    EXPECT_EQ(AiTrace_CountCalls("TeamAi_OnFoulCategory"), 1);
}

TEST(GameEventFanout, TheFoulLimitIsTheRuleFrom1To6Else5) {
    const int32_t table[][2] = {{0, 5}, {7, 5}, {1, 1}, {6, 6}, {-1, 5}, {4, 4}};
    for (const auto& row : table) EXPECT_EQ(GameEvent_FoulLimit(row[0]), row[1]) << row[0];
}

TEST(GameEventFanout, APeriodStartLogsTelemetryEvents5To8ThenOvertime13) {
    const int32_t table[][2] = {{1, 5}, {2, 6}, {3, 7}, {4, 8}, {5, 13}, {9, 13}};
    for (const auto& row : table) EXPECT_EQ(GameEvent_PeriodTelemetryEvent(row[0]), row[1]) << row[0];
}

TEST(GameEventFanout, AGameStopFlushesTheWorldAndResetsTheKeepInRectangle) {
    AiTrace_Clear();
    GameEvent_OnGameStopped(nullptr);
    EXPECT_TRUE(AiTrace_HasCall("GameEvent_OnGameStopped"));
    EXPECT_TRUE(AiTrace_HasCall("AiWorld_FlushStop"));
    EXPECT_TRUE(AiTrace_HasCall("Bhv_ResetKeepInRectangle"));
}

TEST(GameEventFanout, TheTransitionCoachReactsByPushThenLateByPlayType) {
    struct CASE {
        bool offense;
        float push;
        int32_t period;
        int32_t play_type;
        int32_t kind;
    };
    const CASE cases[] = {
        {false, 0.9f, 1, 0, 7}, {true, 0.5f, 1, 0, 11}, {true, 0.49f, 1, 0, 7}, {true, 0.9f, 3, 2, 11},
        {true, 0.9f, 4, 2, 7},  {true, 0.9f, 4, 3, 7},  {true, 0.1f, 4, 7, 11}, {true, 0.1f, 5, 1, 7},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(GameEvent_TransitionCoachReaction(c.offense, c.push, c.period, c.play_type), c.kind)
            << c.push << " " << c.period << " " << c.play_type;
}

}  // namespace
