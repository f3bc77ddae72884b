#include "basketball/ai/mvs_multi_actor_states.h"

#include <gtest/gtest.h>

#include "basketball/ai/collision_data.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_requests.h"
#include "basketball/gameflow/gameflow_test_world.h"

namespace {

class MultiActorStatesTest : public ::testing::Test, public GAMEFLOW_TEST_WORLD {
protected:
    ~MultiActorStatesTest() override { MultiInjury_Reset(); }

    template <typename STATE>
    STATE* Enter(AI_ACTOR* actor, bool in_sequence) {
        STATE* state = AI_New<STATE>(actor);
        Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(state), 0);
        actor->motion_data->flags |= MVS_FLAG_REQUEST_LOCK;
        MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
        if (in_sequence)
            data->qbl_flags |= MVS_QBL_IN_SEQUENCE;
        else
            data->qbl_flags &= ~MVS_QBL_IN_SEQUENCE;
        return state;
    }
    // Released: the null state settled him out of every sequence state.
    static bool IsNull(AI_ACTOR* actor) {
        MVS_STATE* state = Mvs_GetCurrentState(actor);
        return state && state->GetStateType() != MVS_MULTI_ACTOR_STATE_TYPE;
    }
};

TEST_F(MultiActorStatesTest, EveryClassIsOfTypeSixtyThreeWithItsNameHash) {
    struct CASE {
        MVS_STATE* (*create)(AI_ACTOR*);
        uint32_t hash;
    };
    const CASE cases[] = {
        {&MVS_MULTI_ANIM_STATE::Create, 0xEAC8E90Eu},
        {&MVS_MULTI_ACTOR_STATE::Create, KZStringCrcConst("Multi Anim State")},
        {&MVS_MULTI_END_GAME_STATE::Create, 0xD04C338Bu},
        {&MVS_MULTI_INJURY_STATE::Create, KZStringCrcConst("Multi Injury State")},
    };
    for (const CASE& c : cases) {
        AI_REF_PTR<MVS_STATE> state(c.create(players[0][0]));
        ASSERT_TRUE(state);
        EXPECT_EQ(state->GetStateType(), MVS_MULTI_ACTOR_STATE_TYPE);
        EXPECT_EQ(state->GetStateNameHash(), c.hash);
        EXPECT_TRUE(state->IsKindOf(MVS_QBL_STATE::ClassId));
    }
    AI_REF_PTR<MVS_STATE> multi(MVS_MULTI_ANIM_STATE::Create(players[0][0]));
    EXPECT_TRUE(multi->IsKindOf(MVS_MULTI_ANIM_MOVE_BASE_STATE::ClassId));
    EXPECT_EQ(multi->GetCreateFunction(), &MVS_MULTI_ANIM_STATE::Create);
    auto* record = static_cast<MVS_MULTI_ANIM_STATE*>(multi.Get())->GetPartRecord();
    EXPECT_EQ(record->scale, 1.0f);
    EXPECT_EQ(record->next, nullptr);
}

TEST_F(MultiActorStatesTest, InjuryStateHoldsUntilItsOwnSequenceFlagClears) {
    AI_PLAYER* first = players[0][0];
    AI_PLAYER* second = players[1][0];
    auto* first_state = Enter<MVS_MULTI_INJURY_STATE>(first, true);
    Enter<MVS_MULTI_INJURY_STATE>(second, true);
    for (int frame = 0; frame < 300; ++frame) first_state->Update();
    EXPECT_TRUE(Mvs_IsInMultiInjuryState(first)) << "held however long the sequence runs";
    Mvs_GetQblData(first)->qbl_flags &= ~MVS_QBL_IN_SEQUENCE;
    Mvs_GetCurrentState(first)->Update();
    Mvs_GetCurrentState(second)->Update();
    EXPECT_TRUE(IsNull(first));
    EXPECT_FALSE(first->motion_data->flags & MVS_FLAG_REQUEST_LOCK);
    EXPECT_TRUE(Mvs_IsInMultiInjuryState(second)) << "only the released participant leaves";
}

TEST_F(MultiActorStatesTest, EndAllReleasesInjuryParticipantsStillInTheSequence) {
    AI_PLAYER* injured = players[0][1];
    AI_PLAYER* other = players[0][2];
    Enter<MVS_MULTI_INJURY_STATE>(injured, true);
    Enter<MVS_MULTI_ACTOR_STATE>(other, true);
    MultiInjury_EndAll();
    EXPECT_TRUE(IsNull(injured));
    EXPECT_FALSE(Mvs_GetQblData(injured)->qbl_flags & MVS_QBL_IN_SEQUENCE);
    if (injured->collision) {
        EXPECT_TRUE(injured->collision->flags & 1u);
    }
    EXPECT_FALSE(IsNull(other)) << "other sequence states are not injury states";
    EXPECT_TRUE(Mvs_GetQblData(other)->qbl_flags & MVS_QBL_IN_SEQUENCE);
}

TEST_F(MultiActorStatesTest, SkipFlagChecksTheGroupButSkipsTheStep) {
    AI_PLAYER* actor = players[0][0];
    auto* state = Enter<MVS_MULTI_ANIM_STATE>(actor, true);
    state->GetPartRecord()->next = actor;
    AiTrace_Clear();
    state->Update();
    EXPECT_EQ(CountTrace("MultiAnim_StepParticipant"), 1);
    state->GetPartRecord()->flags |= MULTI_ANIM_PART_SKIP_STEP;
    state->Update();
    EXPECT_EQ(CountTrace("MultiAnim_StepParticipant"), 1);
    EXPECT_EQ(MvsMultiAnimState_GetUtility()->GetParticipantRecord(actor), state->GetPartRecord());
    EXPECT_EQ(MvsMultiAnimState_GetUtility()->GetParticipantRecord(players[0][1]), nullptr);
}

TEST_F(MultiActorStatesTest, LeavingUnlinksAndABrokenRingDissolvesTheGroup) {
    AI_PLAYER* a = players[0][0];
    AI_PLAYER* b = players[0][1];
    auto* state_a = Enter<MVS_MULTI_ANIM_STATE>(a, true);
    auto* state_b = Enter<MVS_MULTI_ANIM_STATE>(b, true);
    state_a->GetPartRecord()->next = b;
    state_b->GetPartRecord()->next = a;
    // b ends his state: he leaves the ring, which closes on a.
    Enter<MVS_MULTI_ACTOR_STATE>(b, true);
    EXPECT_EQ(state_a->GetPartRecord()->next, a);
    AiTrace_Clear();
    state_a->Update();
    EXPECT_EQ(CountTrace("MultiAnim_StepParticipant"), 1);
    // A ring naming a member in another state is broken: the group goes.
    state_a->GetPartRecord()->next = b;
    state_a->Update();
    EXPECT_EQ(CountTrace("MultiAnim_StepParticipant"), 1);
    EXPECT_TRUE(IsNull(a));
}

TEST_F(MultiActorStatesTest, BrokenRingOfThreeReleasesEveryoneWithoutLooping) {
    AI_PLAYER* a = players[0][0];
    AI_PLAYER* b = players[0][1];
    AI_PLAYER* outsider = players[0][2];
    auto* state_a = Enter<MVS_MULTI_ANIM_STATE>(a, true);
    auto* state_b = Enter<MVS_MULTI_ANIM_STATE>(b, true);
    Enter<MVS_MULTI_ACTOR_STATE>(outsider, true);
    state_a->GetPartRecord()->next = b;
    state_b->GetPartRecord()->next = outsider;
    state_a->Update();
    EXPECT_TRUE(IsNull(a));
    EXPECT_TRUE(IsNull(b));
    EXPECT_FALSE(IsNull(outsider));
}

TEST_F(MultiActorStatesTest, InjuryFlagsAndEjectionEvent) {
    EXPECT_EQ(MultiInjury_WasShown(), 0);
    MultiInjury_MarkShown();
    MultiInjury_SetRememberedActor(players[0][0]);
    EXPECT_EQ(MultiInjury_WasShown(), 1);
    MultiInjury_Reset();
    EXPECT_EQ(MultiInjury_WasShown(), 0);
    EXPECT_EQ(MultiInjury_GetRememberedActor(), nullptr);
    AiTrace_Clear();
    MultiEjection_PostEndEvent();
    EXPECT_EQ(CountTrace("Director_QueueEvent"), 1);
}

}  // namespace
