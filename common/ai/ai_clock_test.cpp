#include "common/ai/ai_clock.h"

#include <gtest/gtest.h>

namespace {

struct ClockTree : ::testing::Test {
    AI_CLOCK root{}, parent{}, child{}, grandchild{};
    void SetUp() override {
        AiClock_InitRoot(&root);
        AiClock_Init(&parent);
        AiClock_Init(&child);
        AiClock_Init(&grandchild);
        AiClock_Attach(&root, &parent, nullptr);
        AiClock_Attach(&root, &child, &parent);
        AiClock_Attach(&root, &grandchild, &child);
    }
};

TEST_F(ClockTree, InitialisationSetsInUseAndCountsUp) { EXPECT_EQ(root.flags, 9u); }

TEST_F(ClockTree, ChildNotPausedItselfStaysPausedThroughItsParent) {
    AiClock_Pause(&parent);
    AiClock_Resume(&child);  // never paused by itself: nothing happens
    EXPECT_FALSE(AiClock_IsRunning(&child));
    AiClock_AdvanceRoot(&root, 0.1f);
    EXPECT_EQ(child.time, 0.0);
    AiClock_Resume(&parent);
    EXPECT_TRUE(AiClock_IsRunning(&child));
    EXPECT_TRUE(AiClock_IsRunning(&grandchild));
}

TEST_F(ClockTree, SelfPausedChildStaysPausedAfterParentResumes) {
    AiClock_Pause(&child);
    AiClock_Pause(&parent);
    AiClock_Resume(&parent);
    EXPECT_FALSE(AiClock_IsRunning(&child));
    EXPECT_FALSE(AiClock_IsRunning(&grandchild));
    AiClock_Resume(&child);
    EXPECT_TRUE(AiClock_IsRunning(&grandchild));
}

TEST_F(ClockTree, CountdownChildLosesScaledStepAndItsChildrenGainIt) {
    parent.flags &= ~AICLOCK_FLAG_COUNTS_UP;
    parent.rate = 2.0f;
    AiClock_AdvanceRoot(&root, 0.1f);
    EXPECT_NEAR(parent.time, -0.2, 1e-7);
    EXPECT_NEAR(child.time, 0.2, 1e-7);
    EXPECT_NEAR(grandchild.time, 0.2, 1e-7);
}

TEST_F(ClockTree, RootCountsStepsEvenWhilePaused) {
    AiClock_Pause(&root);
    AiClock_AdvanceRoot(&root, 0.25f);
    EXPECT_EQ(root.step_count, 1);
    EXPECT_EQ(root.last_step, 0.25f);
    EXPECT_EQ(root.time, 0.0);
}

TEST_F(ClockTree, DetachClearsTheWholeSubtree) {
    AI_CLOCK sibling{};
    AiClock_Init(&sibling);
    AiClock_Attach(&root, &sibling, &parent);
    AiClock_Detach(&parent);
    EXPECT_EQ(root.first_child, nullptr);
    for (AI_CLOCK* clock : {&parent, &child, &grandchild, &sibling}) {
        EXPECT_EQ(clock->flags, 0u);
        EXPECT_EQ(clock->parent, nullptr);
        EXPECT_EQ(clock->first_child, nullptr);
    }
    // An uninitialised clock is left alone.
    AI_CLOCK unused{};
    unused.time = 3.0;
    AiClock_Detach(&unused);
    EXPECT_EQ(unused.time, 3.0);
}

TEST_F(ClockTree, DetachingMiddleSiblingBridgesTheOthers) {
    AI_CLOCK a{}, b{};
    AiClock_Init(&a);
    AiClock_Init(&b);
    AiClock_Attach(&root, &a, nullptr);
    AiClock_Attach(&root, &b, nullptr);  // order now b, a, parent
    AiClock_Detach(&a);
    EXPECT_EQ(b.next_sibling, &parent);
    EXPECT_EQ(parent.previous_sibling, &b);
}

}  // namespace
