#include "basketball/ai/bhv_stack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/mvs_qbl_state.h"

namespace {

// A behaviour that logs its End and its destruction by name.
class STACK_TEST_BEHAVIOUR : public BHV_BASE {
    KZ_CLASS("STACK_TEST_BEHAVIOUR", BHV_BASE)

    STACK_TEST_BEHAVIOUR(std::string name, std::vector<std::string>* log, uint32_t behaviour_flags = 0)
        : BHV_BASE(behaviour_flags), name_(static_cast<std::string&&>(name)), log_(log) {}
    ~STACK_TEST_BEHAVIOUR() override { log_->push_back("destroy " + name_); }
    int32_t Update(AI_QBL_ACTOR* actor) override { return (void)actor, 0; }
    void End(AI_QBL_ACTOR* actor) override {
        (void)actor;
        log_->push_back("end " + name_);
    }
    const std::string& Name() const { return name_; }

private:
    std::string name_;
    std::vector<std::string>* log_;
};

class STACK_TEST_OTHER : public STACK_TEST_BEHAVIOUR {
    KZ_CLASS("STACK_TEST_OTHER", STACK_TEST_BEHAVIOUR)
    using STACK_TEST_BEHAVIOUR::STACK_TEST_BEHAVIOUR;
};

class BehaviourStack : public ::testing::Test {
protected:
    void SetUp() override {
        AI_SetNewPlayerKind(AI_KIND_COURT_PLAYER);
        player_ = new AI_PLAYER(nullptr);
        stack_ = player_->behaviour_data;
        ASSERT_NE(stack_, nullptr);
    }
    void TearDown() override {
        CoachSatisfaction_SetActorWord(player_, nullptr);
        delete player_;
    }

    STACK_TEST_BEHAVIOUR* Make(const std::string& name, uint32_t flags = 0) {
        return new STACK_TEST_BEHAVIOUR(name, &log_, flags);
    }
    int32_t Push(const std::string& name, uint32_t flags = 0) {
        return Bhv_PushBehaviour(stack_, Make(name, flags));
    }
    std::string Names() const {
        std::string names;
        for (int32_t slot = 0; slot < stack_->depth; ++slot)
            names += static_cast<STACK_TEST_BEHAVIOUR*>(stack_->stack[slot].Get())->Name() + " ";
        return names;
    }

    AI_PLAYER* player_ = nullptr;
    BHV_ACTOR_DATA* stack_ = nullptr;
    std::vector<std::string> log_;
};

TEST_F(BehaviourStack, AFreshStackIsOwnedEmptyAndKeepsTheSpecialMemoryWords) {
    EXPECT_EQ(stack_->owner, player_);
    EXPECT_EQ(stack_->depth, 0);
    EXPECT_EQ(stack_->stack_flags, BHV_STACK_AUTO_PICKUP | BHV_STACK_PLAYER);
    AI_OFFICIAL official(nullptr);
    EXPECT_EQ(official.behaviour_data->stack_flags, 0u);
    EXPECT_EQ(stack_->memory[BHV_MEMORY_PLANNED_HEADING], -32768);
    EXPECT_EQ(static_cast<uint32_t>(stack_->memory[17]), 0x4E4E4E4Eu);
    EXPECT_FALSE(Bhv_GetTopBehaviour(stack_));
    EXPECT_EQ(Bhv_GetTopSlot(stack_), nullptr);
    EXPECT_FALSE(Bhv_IsTopBehaviour(nullptr, Bhv_IsClass<STACK_TEST_BEHAVIOUR>));
    EXPECT_FALSE(Bhv_FindBehaviour(nullptr, Bhv_IsClass<STACK_TEST_BEHAVIOUR>));
}

TEST_F(BehaviourStack, PushingOnATransientTopEndsItFirstEvenOnAFullStack) {
    for (int32_t i = 0; i < 14; ++i) ASSERT_EQ(Push("b" + std::to_string(i)), 1);
    ASSERT_EQ(Push("transient", BHV_FLAG_TRANSIENT), 1);
    ASSERT_EQ(stack_->depth, 15);
    log_.clear();
    EXPECT_EQ(Push("new"), 1);
    EXPECT_EQ(stack_->depth, 15);
    EXPECT_EQ((std::vector<std::string>{"end transient", "destroy transient"}), log_);
    EXPECT_EQ(static_cast<STACK_TEST_BEHAVIOUR*>(Bhv_GetTopBehaviour(stack_).Get())->Name(), "new");
}

TEST_F(BehaviourStack, ARefusedPushDestroysAFreshBehaviourAndLeavesTheStack) {
    for (int32_t i = 0; i < 15; ++i) ASSERT_EQ(Push("b" + std::to_string(i)), 1);
    log_.clear();
    EXPECT_EQ(Push("extra"), 0);
    EXPECT_EQ(stack_->depth, 15);
    EXPECT_EQ((std::vector<std::string>{"destroy extra"}), log_);
}

TEST_F(BehaviourStack, AnOrderedPushUnderALockedTopGoesBeneathIt) {
    Push("bottom");
    Push("locked");
    stack_->stack_flags |= BHV_STACK_TOP_LOCKED;
    EXPECT_EQ(Push("waiting"), 1);
    EXPECT_EQ(Names(), "bottom waiting locked ");
    // A transient behaviour is refused beneath a locked top.
    EXPECT_EQ(Push("transient", BHV_FLAG_TRANSIENT), 0);
    EXPECT_EQ(Names(), "bottom waiting locked ");

    log_.clear();
    Bhv_PopTopBehaviourIfUnlocked(player_);
    EXPECT_EQ(Names(), "bottom waiting locked ");
    EXPECT_TRUE(log_.empty());

    Bhv_PopBehaviour(player_);
    EXPECT_EQ(Names(), "locked ");
    EXPECT_NE(stack_->stack_flags & BHV_STACK_TOP_LOCKED, 0u);
    EXPECT_EQ((std::vector<std::string>{"end waiting", "destroy waiting", "end bottom", "destroy bottom"}), log_);
}

TEST_F(BehaviourStack, PopToAtOrAboveTheDepthDoesNothingAndToZeroEndsTopDownOnceEach) {
    Push("a");
    Push("b");
    Push("c");
    log_.clear();
    Bhv_PopBehavioursTo(player_, 3);
    Bhv_PopBehavioursTo(player_, 7);
    EXPECT_TRUE(log_.empty());
    Bhv_PopBehavioursTo(player_, 0);
    EXPECT_EQ(stack_->depth, 0);
    EXPECT_EQ((std::vector<std::string>{"end c", "destroy c", "end b", "destroy b", "end a", "destroy a"}), log_);
}

TEST_F(BehaviourStack, ReplaceOrPushReplacesALowerMatchInPlaceWithoutItsEnd) {
    Push("bottom");
    Bhv_PushBehaviour(stack_, new STACK_TEST_OTHER("other", &log_));
    Push("top");
    log_.clear();
    EXPECT_EQ(Bhv_ReplaceOrPushBehaviour(stack_, Make("replacement"), Bhv_IsClass<STACK_TEST_OTHER>), 1);
    EXPECT_EQ(Names(), "bottom replacement top ");
    EXPECT_EQ((std::vector<std::string>{"destroy other"}), log_);
    // Without a match it pushes.
    EXPECT_EQ(Bhv_ReplaceOrPushBehaviour(stack_, Make("pushed"), Bhv_IsClass<STACK_TEST_OTHER>), 1);
    EXPECT_EQ(Names(), "bottom replacement top pushed ");
}

TEST_F(BehaviourStack, PushesAndPopsResetTheActorAndTheSatisfactionMark) {
    uint32_t satisfaction = 0;
    CoachSatisfaction_SetActorWord(player_, &satisfaction);
    player_->controller->input.inputFlags = 0x2000 | 0x4 | 0x2 | 0x1;
    Push("marked", BHV_FLAG_ACTOR_MARK);
    EXPECT_EQ(satisfaction, 1u);
    // The AI drives the player: the defend bit goes with the others.
    EXPECT_EQ(player_->controller->input.inputFlags, 0x1u);
    EXPECT_NE(Mvs_GetQblData(player_)->qbl_flags & MVS_QBL_ACTION_TAKEN, 0u);
    Push("plain");
    EXPECT_EQ(satisfaction, 1u);
    Bhv_PopTopBehaviour(player_);
    // The marked behaviour is the top again.
    EXPECT_EQ(satisfaction, 1u);
    Bhv_PopTopBehaviour(player_);
    EXPECT_EQ(satisfaction, 0u);
}

TEST_F(BehaviourStack, ClearTopLockDropsTheLockAndTheSavedCommandBits) {
    stack_->stack_flags = BHV_STACK_TOP_LOCKED | BHV_STACK_AUTO_PICKUP | BHV_STACK_PLAYER;
    stack_->saved_command.inputFlags = 0x13;
    stack_->saved_command.request = 44;
    Bhv_ClearTopLock(player_);
    EXPECT_EQ(stack_->stack_flags, BHV_STACK_PLAYER);
    EXPECT_EQ(stack_->saved_command.inputFlags, 0u);
    EXPECT_EQ(stack_->saved_command.request, 0);
}

}  // namespace
