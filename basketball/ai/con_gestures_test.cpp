#include <gtest/gtest.h>

#include "basketball/ai/con_controller.h"
#include "basketball/ai/con_gestures.h"

namespace {

CON_GESTURE_PATTERN Pattern(std::initializer_list<uint16_t> steps, float window = 1.0f) {
    CON_GESTURE_PATTERN pattern = {};
    pattern.window = window;
    int i = 0;
    for (uint16_t step : steps) pattern.steps[i++] = step;
    return pattern;
}

// Newest first.
void Fill(uint32_t history[CON_GESTURE_DEPTH], std::initializer_list<uint32_t> entries) {
    for (int i = 0; i < CON_GESTURE_DEPTH; ++i) history[i] = 0;
    int i = 0;
    for (uint32_t entry : entries) history[i++] = entry;
}

TEST(StickGestures, FullMatchScoresOneAndAbsentFirstZoneScoresZero) {
    uint32_t history[CON_GESTURE_DEPTH];
    // Oldest: zone 1, then 2, then 3 (newest).
    Fill(history, {Con_MakeGestureEntry(3, 0.05f), Con_MakeGestureEntry(2, 0.05f), Con_MakeGestureEntry(1, 0.05f)});
    CON_GESTURE_PATTERN sweep = Pattern({1u << 1, 1u << 2, 1u << 3});
    EXPECT_FLOAT_EQ(Con_ScoreGesture(&sweep, history), 1.0f);
    CON_GESTURE_PATTERN absent = Pattern({1u << 7});
    EXPECT_FLOAT_EQ(Con_ScoreGesture(&absent, history), 0.0f);
    Fill(history, {});
    EXPECT_FLOAT_EQ(Con_ScoreGesture(&sweep, history), 0.0f);
}

TEST(StickGestures, StraysAndMissedStepsLowerTheScore) {
    uint32_t history[CON_GESTURE_DEPTH];
    // Oldest 1, a stray 5, then 3.
    Fill(history, {Con_MakeGestureEntry(3, 0.05f), Con_MakeGestureEntry(5, 0.05f), Con_MakeGestureEntry(1, 0.05f)});
    CON_GESTURE_PATTERN pattern = Pattern({1u << 1, 1u << 3});
    EXPECT_FLOAT_EQ(Con_ScoreGesture(&pattern, history), 2.0f / 2.5f);
    CON_GESTURE_PATTERN missing = Pattern({1u << 1, 1u << 9, 1u << 3});
    EXPECT_FLOAT_EQ(Con_ScoreGesture(&missing, history), 2.0f / 3.5f);
}

TEST(StickGestures, HoldsAndTheWindowLimitWhatCounts) {
    uint32_t history[CON_GESTURE_DEPTH];
    Fill(history, {Con_MakeGestureEntry(3, 0.05f), Con_MakeGestureEntry(1, 0.05f)});
    // Zone 3 must be held 6/60 s: 0.05 s is too short.
    CON_GESTURE_PATTERN held = Pattern({static_cast<uint16_t>((1u << 3) | (6u << 12))});
    EXPECT_FLOAT_EQ(Con_ScoreGesture(&held, history), 0.0f);
    // Zone 1 lies beyond a window of 0.04 s: only the newest entry is read.
    CON_GESTURE_PATTERN old = Pattern({1u << 1}, 0.04f);
    EXPECT_FLOAT_EQ(Con_ScoreGesture(&old, history), 0.0f);
}

int g_Called = -1;
void Remember(AI_ACTOR*, CON_GESTURE_PATTERN*, int32_t action) { g_Called = action; }

TEST(StickGestures, MatchPicksTheBestPatternAndRunsItsAction) {
    Con_ClearGestureHistories();
    CON_CONTROLLER controller;
    controller.slot = 4;
    CON_GESTURE_HISTORY* history = Con_GetGestureHistory(4);
    Fill(history->entries[2][1], {Con_MakeGestureEntry(3, 0.05f), Con_MakeGestureEntry(1, 0.05f)});
    CON_GESTURE_PATTERN patterns[2] = {Pattern({1u << 5}), Pattern({1u << 1, 1u << 3})};
    patterns[1].threshold = 0.9f;
    patterns[1].actions[0] = {0x2, &Remember};
    patterns[1].actions[1] = {0x6, &Remember};
    EXPECT_EQ(Con_MatchGestures(&controller, 2, 1, patterns, 2, 0x4, true), -1);  // not enabled
    EXPECT_EQ(patterns[1].score, 0.0f);
    ASSERT_EQ(Con_EnableGestures(&controller), history);
    g_Called = -1;
    EXPECT_EQ(Con_MatchGestures(&controller, 2, 1, patterns, 2, 0x4, true), 1);
    EXPECT_FLOAT_EQ(patterns[1].score, 1.0f);
    EXPECT_EQ(g_Called, 1);  // the first action whose mask holds every asked button
    controller.slot = -1;
    EXPECT_EQ(Con_MatchGestures(&controller, 2, 1, patterns, 2, 0x4, true), -1);
    EXPECT_EQ(Con_EnableGestures(&controller), nullptr);
    Con_ClearGestureHistories();
}

}  // namespace
