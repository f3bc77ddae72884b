#include "common/screen/screentransition.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
std::vector<int> g_transition_calls;
void NoteTransitionCall(void* object) { g_transition_calls.push_back(static_cast<int>(reinterpret_cast<intptr_t>(object))); }
void* TransitionTag(int tag) { return reinterpret_cast<void*>(static_cast<intptr_t>(tag)); }

uint32_t DrawnAlpha() {
    EXPECT_TRUE(ScreenTransition_Draw(ScreenTransition_GetLayer()));
    return ScreenTransition_GetLastQuad()->colour >> 24;
}

class ScreenTransitions : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenTransition_Init();
        g_transition_calls.clear();
    }
};

TEST_F(ScreenTransitions, AFadeToBlackIsHalfCoveredHalfwayAndCallsBackWhenItsTimeIsReached) {
    ScreenTransition_BeginFadeTo(0, SCREEN_TRANSITION_BLACK, 0.5f, NoteTransitionCall, TransitionTag(7));
    ScreenTransition_Update(0.25f);
    EXPECT_EQ(DrawnAlpha(), 127u);
    EXPECT_EQ(ScreenTransition_GetLastQuad()->colour & 0x00FFFFFFu, 0u);
    EXPECT_TRUE(g_transition_calls.empty());
    ScreenTransition_Update(0.25f);
    EXPECT_EQ(g_transition_calls, (std::vector<int>{7}));
    EXPECT_FALSE(ScreenTransition_IsActive());
}

TEST_F(ScreenTransitions, AFadeFromBlackHeldAfterItsStartStaysOpaqueThenClears) {
    ScreenTransition_FadeFromBlack(0.5f);
    ScreenTransition_SetHoldTime(1.0f);
    ScreenTransition_Update(0.9f);
    EXPECT_EQ(DrawnAlpha(), 255u);
    EXPECT_TRUE(ScreenTransition_IsScreenCovered());
    ScreenTransition_Update(0.35f);  // 1.25 s: halfway through the reveal
    EXPECT_EQ(DrawnAlpha(), 127u);
    EXPECT_TRUE(ScreenTransition_HasReachedTurn());
    ScreenTransition_Update(0.25f);
    EXPECT_FALSE(ScreenTransition_IsActive());
}

TEST_F(ScreenTransitions, AFadeThroughIsOpaqueAcrossItsHoldAndFinishesAfterIt) {
    ScreenTransition_Begin(0, SCREEN_TRANSITION_FADE_THROUGH, SCREEN_TRANSITION_WHITE, 1.0f, NoteTransitionCall,
                           TransitionTag(1));
    ScreenTransition_SetHoldTime(0.5f);
    ScreenTransition_Update(0.25f);
    EXPECT_EQ(DrawnAlpha(), 127u);
    EXPECT_FALSE(ScreenTransition_HasReachedTurn());
    ScreenTransition_Update(0.5f);  // 0.75 s
    EXPECT_EQ(DrawnAlpha(), 255u);
    EXPECT_TRUE(ScreenTransition_IsScreenCovered());
    EXPECT_TRUE(ScreenTransition_HasReachedTurn());
    ScreenTransition_Update(0.25f);  // 1.0 s: still opaque
    EXPECT_EQ(DrawnAlpha(), 255u);
    ScreenTransition_Update(0.25f);  // 1.25 s: half clear
    EXPECT_EQ(DrawnAlpha(), 127u);
    EXPECT_TRUE(g_transition_calls.empty());
    ScreenTransition_Update(0.25f);
    EXPECT_EQ(g_transition_calls, (std::vector<int>{1}));
}

TEST_F(ScreenTransitions, AZeroDurationCoversOrRevealsAtOnce) {
    ScreenTransition_BeginFadeTo(0, SCREEN_TRANSITION_BLACK, 0.0f, nullptr, nullptr);
    EXPECT_EQ(ScreenTransition_GetQuadColour() >> 24, 255u);
    ScreenTransition_Update(0.0f);
    EXPECT_FALSE(ScreenTransition_IsActive());

    ScreenTransition_BeginFadeFrom(0, SCREEN_TRANSITION_BLACK, 0.0f, nullptr, nullptr);
    EXPECT_EQ(ScreenTransition_GetQuadColour() >> 24, 0u);
    EXPECT_TRUE(ScreenTransition_HasReachedTurn());
}

TEST_F(ScreenTransitions, StartingAFadeFinishesTheRunningOneWithItsCallbackFirst) {
    ScreenTransition_BeginFadeTo(0, SCREEN_TRANSITION_BLACK, 1.0f, NoteTransitionCall, TransitionTag(1));
    ScreenTransition_BeginFadeFrom(0, SCREEN_TRANSITION_BLACK, 1.0f, NoteTransitionCall, TransitionTag(2));
    EXPECT_EQ(g_transition_calls, (std::vector<int>{1}));
    ScreenTransition_Cancel();
    EXPECT_FALSE(ScreenTransition_IsActive());
    EXPECT_EQ(g_transition_calls, (std::vector<int>{1}));
}

TEST_F(ScreenTransitions, PausedTransitionsHoldAndOtherLayersDrawNothing) {
    ScreenTransition_BeginFadeTo(3, SCREEN_TRANSITION_BLACK, 1.0f, nullptr, nullptr);
    ScreenTransition_Update(0.5f);
    ScreenTransition_Pause();
    ScreenTransition_Update(0.4f);
    EXPECT_EQ(DrawnAlpha(), 127u);
    ScreenTransition_Resume();
    const int32_t draws = ScreenTransition_GetLastQuad()->frame;
    EXPECT_FALSE(ScreenTransition_Draw(0));
    EXPECT_EQ(ScreenTransition_GetLastQuad()->frame, draws);
    ScreenTransition_SetEnabled(0);
    ScreenTransition_Update(1.0f);
    EXPECT_FALSE(ScreenTransition_IsActive());
    EXPECT_FLOAT_EQ(ScreenTransition_GetState()->elapsed, 0.5f);
}

TEST_F(ScreenTransitions, ProgressCountsFromTheStartDelayOverHoldAndDuration) {
    EXPECT_EQ(ScreenTransition_GetProgress(), 0.0f);
    ScreenTransition_FadeToWhite(1.0f);
    ScreenTransition_SetStartDelay(0.5f);
    ScreenTransition_SetHoldTime(1.0f);
    EXPECT_FLOAT_EQ(ScreenTransition_GetTotalTime(), 2.0f);
    ScreenTransition_Update(1.5f);
    EXPECT_FLOAT_EQ(ScreenTransition_GetProgress(), 0.5f);
    EXPECT_EQ(ScreenTransition_GetQuadColour(), 0xFFFFFFFFu);
}
}  // namespace
