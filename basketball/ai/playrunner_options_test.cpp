#include "basketball/ai/playrunner_options.h"

#include <gtest/gtest.h>

namespace {

KZVECTOR4 OptionPoint(float x, float z) { return KZVECTOR4{x, 0.0f, z, 1.0f}; }

// A state with a pending option of the given kind owned by slot 0.
PLAY_RUNNER_STATE PendingState(int32_t kind) {
    PLAY_RUNNER_STATE state{};
    state.PendingOption = kind;
    state.OptionSlot = 0;
    state.BallHolder = 0;
    return state;
}

void GiveBranch(PLAY_SLOT_STATE* slot, int32_t entry, int32_t branch, KZVECTOR4 end) {
    slot->Paths[entry].Branch = branch;
    slot->Paths[entry].End = end;
    if (slot->PathCount < entry + 1) slot->PathCount = entry + 1;
}

void ExpectOptionsCleared(const PLAY_RUNNER_STATE& state) {
    EXPECT_EQ(state.PendingOption, PLAY_OPTION_NONE);
    for (const PLAY_SLOT_STATE& slot : state.Slots) {
        EXPECT_EQ(slot.Branch, 0);
        EXPECT_EQ(slot.Paths[0].Branch, 0);
        EXPECT_EQ(slot.Paths[1].Branch, 0);
        EXPECT_LE(slot.PathCount, 1);
    }
}

TEST(PlayRunnerOptions, SlotOfActorIsMinusOneOutsideThePlay) {
    int a = 0, b = 0, outsider = 0;
    const void* actors[5] = {&a, nullptr, &b, nullptr, nullptr};
    EXPECT_EQ(PlayRunner_GetSlotOfActor(actors, &b), 2);
    EXPECT_EQ(PlayRunner_GetSlotOfActor(actors, &outsider), -1);
    EXPECT_EQ(PlayRunner_GetSlotOfActor(actors, nullptr), -1);
}

TEST(PlayRunnerOptions, ReadinessWaitsForTheBallThenFailsAfterTenSecondsBeyondTheDelay) {
    PLAY_RUNNER_STATE state{};
    state.BallHolder = 1;
    state.Slots[1].Status = PLAY_SLOT_MOVING;
    EXPECT_EQ(PlayStep_GetReadiness(1, false, &state, 0.0f, 0.0f), 1);
    EXPECT_EQ(PlayStep_GetReadiness(1, true, &state, 11.9f, 2.0f), 1);
    EXPECT_EQ(PlayStep_GetReadiness(1, true, &state, 12.0f, 2.0f), 2);
    // An actor outside the play is ready only when the holder's slot is idle.
    EXPECT_EQ(PlayStep_GetReadiness(-1, true, &state, 0.0f, 0.0f), 1);
    state.Slots[1].Status = PLAY_SLOT_IDLE;
    EXPECT_EQ(PlayStep_GetReadiness(-1, true, &state, 0.0f, 0.0f), 0);
    EXPECT_EQ(PlayStep_GetReadiness(1, true, &state, 30.0f, 0.0f), 0);
}

TEST(PlayRunnerOptions, ChoosingAReceiverMakesHimTheHolderAndReleasesTheOthers) {
    PLAY_RUNNER_STATE state = PendingState(PLAY_OPTION_PASS);
    state.Slots[0].Status = PLAY_SLOT_PASSER;
    state.Slots[2].Status = PLAY_SLOT_RECEIVER;
    state.Slots[2].Branch = 17;
    state.Slots[3].Status = PLAY_SLOT_RECEIVER_BALL_UNDER_WAY;
    state.Slots[3].ReceiverFlag = 1;
    state.Slots[4].PathCount = 2;
    const PLAY_OPTION_EFFECTS effects = PlayRunner_ChooseOption(&state, 2);
    EXPECT_EQ(state.BallHolder, 2);
    EXPECT_EQ(effects.ContinueAt, 17);
    EXPECT_EQ(state.Slots[2].Status, PLAY_SLOT_RECEIVER);
    EXPECT_EQ(state.Slots[3].Status, PLAY_SLOT_MOVING);
    EXPECT_EQ(state.Slots[3].ReceiverFlag, 0);
    ExpectOptionsCleared(state);
}

TEST(PlayRunnerOptions, TakingThePendingPassOnlyAppliesToAPassWithABranch) {
    for (int32_t kind : {PLAY_OPTION_MOVE, PLAY_OPTION_SCREEN}) {
        PLAY_RUNNER_STATE state = PendingState(kind);
        state.Slots[0].Branch = 9;
        const PLAY_OPTION_EFFECTS effects = PlayRunner_TakePendingPass(&state);
        EXPECT_EQ(effects.ContinueAt, 0) << kind;
        EXPECT_EQ(state.PendingOption, kind);
    }
    PLAY_RUNNER_STATE no_branch = PendingState(PLAY_OPTION_PASS);
    EXPECT_EQ(PlayRunner_TakePendingPass(&no_branch).ContinueAt, 0);
    EXPECT_EQ(no_branch.PendingOption, PLAY_OPTION_PASS);

    PLAY_RUNNER_STATE state = PendingState(PLAY_OPTION_PASS);
    state.Slots[0].Branch = 9;
    state.Slots[0].Status = PLAY_SLOT_PASSER;
    state.Slots[1].Status = PLAY_SLOT_RECEIVER;
    state.Slots[2].Status = PLAY_SLOT_SCREENER_GROUP1;
    const PLAY_OPTION_EFFECTS effects = PlayRunner_TakePendingPass(&state);
    EXPECT_EQ(effects.ContinueAt, 9);
    EXPECT_TRUE(effects.DropOptionPass);
    EXPECT_EQ(state.Slots[0].Status, PLAY_SLOT_MOVING);
    EXPECT_EQ(state.Slots[1].Status, PLAY_SLOT_MOVING);
    EXPECT_EQ(state.Slots[2].Status, PLAY_SLOT_SCREENER_GROUP1);
    ExpectOptionsCleared(state);
}

TEST(PlayRunnerOptions, ResolvingAnEntryNeedsALoadedBranchAndAPendingOption) {
    PLAY_RUNNER_STATE state = PendingState(PLAY_OPTION_MOVE);
    state.Slots[1].Status = PLAY_SLOT_MOVING;
    state.Slots[1].Paths[1].Branch = 5;  // entry 1 not loaded: count is 1
    state.Slots[1].PathCount = 1;
    EXPECT_EQ(PlayRunner_ResolveOption(&state, 1, 1).ContinueAt, 0);
    EXPECT_EQ(PlayRunner_ResolveOption(&state, 1, 0).ContinueAt, 0);  // entry 0 has no branch
    EXPECT_EQ(state.PendingOption, PLAY_OPTION_MOVE);
    PLAY_RUNNER_STATE idle = state;
    idle.PendingOption = PLAY_OPTION_NONE;
    GiveBranch(&idle.Slots[1], 0, 4, OptionPoint(1, 1));
    EXPECT_EQ(PlayRunner_ResolveOption(&idle, 1, 0).ContinueAt, 0);
    EXPECT_EQ(idle.Slots[1].PathCount, 1);
}

TEST(PlayRunnerOptions, ResolvingAPassOptionMovesTheTakerAndSettlesPasserAndReceivers) {
    for (int32_t handoff : {0, 1}) {
        PLAY_RUNNER_STATE state = PendingState(PLAY_OPTION_PASS);
        state.Slots[0].Status = PLAY_SLOT_PASSER;
        state.Slots[2].Status = PLAY_SLOT_RECEIVER;
        state.Slots[3].Status = PLAY_SLOT_MOVING;
        state.Slots[3].Handoff = handoff;
        GiveBranch(&state.Slots[3], 0, 6, OptionPoint(10, 20));
        GiveBranch(&state.Slots[3], 1, 8, OptionPoint(-30, 40));
        const PLAY_OPTION_EFFECTS effects = PlayRunner_ResolveOption(&state, 3, 1);
        const int32_t settled = handoff ? PLAY_SLOT_IDLE : PLAY_SLOT_MOVING;
        EXPECT_EQ(effects.ContinueAt, 8);
        EXPECT_TRUE(effects.DropOptionPass);
        EXPECT_FLOAT_EQ(state.Slots[3].Position.x, -30.0f);
        EXPECT_FLOAT_EQ(state.Slots[3].Paths[0].End.z, 40.0f);
        EXPECT_EQ(state.Slots[3].Status, settled);
        EXPECT_EQ(state.Slots[0].Status, settled);
        EXPECT_EQ(state.Slots[2].Status, PLAY_SLOT_MOVING);
        ExpectOptionsCleared(state);
    }
}

TEST(PlayRunnerOptions, TheScreenOptionSlotKeepsItsEntrysScreenersAndReleasesTheOthers) {
    PLAY_RUNNER_STATE state = PendingState(PLAY_OPTION_SCREEN);
    state.Slots[0].Status = PLAY_SLOT_MOVING;
    GiveBranch(&state.Slots[0], 0, 3, OptionPoint(5, 5));
    state.Slots[1].Status = PLAY_SLOT_SCREENER_GROUP1;
    state.Slots[1].Paths[0].End = OptionPoint(70, 80);
    state.Slots[2].Status = PLAY_SLOT_SCREENER_GROUP2;
    const PLAY_OPTION_EFFECTS effects = PlayRunner_ResolveOption(&state, 0, 0);
    EXPECT_EQ(effects.ContinueAt, 3);
    EXPECT_EQ(state.Slots[1].Status, PLAY_SLOT_SCREENER_GROUP1);
    EXPECT_FLOAT_EQ(state.Slots[1].Position.x, 70.0f);
    EXPECT_EQ(state.Slots[2].Status, PLAY_SLOT_IDLE);
    EXPECT_EQ(effects.EndedScreens, 1u << 2);
    EXPECT_FALSE(effects.DropOptionRunOffScreen);
}

TEST(PlayRunnerOptions, AnotherSlotTakingTheScreenOptionStopsTheRunnerAndEveryScreen) {
    PLAY_RUNNER_STATE state = PendingState(PLAY_OPTION_SCREEN);
    state.Slots[0].Status = PLAY_SLOT_MOVING;
    state.Slots[1].Status = PLAY_SLOT_SCREENER_GROUP1;
    state.Slots[2].Status = PLAY_SLOT_SCREENER_GROUP2;
    state.Slots[4].Status = PLAY_SLOT_MOVING;
    GiveBranch(&state.Slots[4], 0, 12, OptionPoint(1, 2));
    const PLAY_OPTION_EFFECTS effects = PlayRunner_ResolveOption(&state, 4, 0);
    EXPECT_EQ(effects.ContinueAt, 12);
    EXPECT_TRUE(effects.DropOptionRunOffScreen);
    EXPECT_EQ(state.Slots[0].Status, PLAY_SLOT_IDLE);
    EXPECT_EQ(state.Slots[1].Status, PLAY_SLOT_IDLE);
    EXPECT_EQ(state.Slots[2].Status, PLAY_SLOT_IDLE);
    EXPECT_EQ(effects.EndedScreens, (1u << 1) | (1u << 2));
    ExpectOptionsCleared(state);
}

}  // namespace
