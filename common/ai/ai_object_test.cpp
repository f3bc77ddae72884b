#include "common/ai/ai_object.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int>* g_destroyed = nullptr;

class STATE : public AI_REFERENCE_COUNTED_OBJECT {
public:
    explicit STATE(int id, AI_REF_PTR<STATE> releases = {}) : id_(id), releases_(releases) {}
    ~STATE() override { g_destroyed->push_back(id_); }
    bool DefersDeletion() const override { return true; }

private:
    int id_;
    AI_REF_PTR<STATE> releases_;
};

class BEHAVIOUR : public AI_REFERENCE_COUNTED_OBJECT {
public:
    ~BEHAVIOUR() override { g_destroyed->push_back(-1); }
};

struct RefPtr : ::testing::Test {
    std::vector<int> destroyed;
    void SetUp() override {
        g_destroyed = &destroyed;
        AI_SetDeferredDeletion(1);
    }
    void TearDown() override {
        AI_FlushDeferredList();
        AI_SetDeferredDeletion(0);
        g_destroyed = nullptr;
    }
};

TEST_F(RefPtr, StateReleasedToZeroLivesUntilTheFlushAndDiesOnce) {
    AI_REF_PTR<STATE> state(new STATE(1));
    EXPECT_EQ(state->reference_count, 1);
    state.Release();
    EXPECT_TRUE(destroyed.empty());
    EXPECT_EQ(AI_GetDeferredCount(), 1);
    AI_FlushDeferredList();
    EXPECT_EQ(destroyed, std::vector<int>{1});
    AI_FlushDeferredList();
    EXPECT_EQ(destroyed, std::vector<int>{1});
}

TEST_F(RefPtr, StateReleasedFromADestructorDiesInTheSameFlush) {
    AI_REF_PTR<STATE> inner(new STATE(2));
    AI_REF_PTR<STATE> outer(new STATE(1, inner));
    inner.Release();
    outer.Release();
    AI_FlushDeferredList();
    EXPECT_EQ(destroyed, (std::vector<int>{1, 2}));
    EXPECT_EQ(AI_GetDeferredCount(), 0);
}

TEST_F(RefPtr, WithoutDeferralAndForBehavioursTheLastReleaseDestroysAtOnce) {
    AI_REF_PTR<BEHAVIOUR> behaviour(new BEHAVIOUR);
    behaviour.Release();
    EXPECT_EQ(destroyed, std::vector<int>{-1});
    AI_SetDeferredDeletion(0);
    AI_REF_PTR<STATE> state(new STATE(3));
    state.Release();
    EXPECT_EQ(destroyed, (std::vector<int>{-1, 3}));
}

TEST_F(RefPtr, NullAndSelfAssignmentTouchNoCount) {
    AI_REF_PTR<STATE> empty(static_cast<STATE*>(nullptr));
    EXPECT_FALSE(empty);
    AI_REF_PTR<STATE> state(new STATE(4));
    state = state;
    EXPECT_EQ(state->reference_count, 1);
    AI_REF_PTR<STATE> copy = state;
    EXPECT_EQ(state->reference_count, 2);
}

TEST(AiHeap, FailedAllocationAnswersNull) {
    AiHeap_FailNextAllocations(1);
    EXPECT_EQ(AI_New<BEHAVIOUR>(), nullptr);
}

}  // namespace
