#include "basketball/ai/bhv_actor_data.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/sideline_actors.h"

namespace {

class COUNTED_BEHAVIOUR : public BHV_BASE {
    KZ_CLASS("COUNTED_BEHAVIOUR", BHV_BASE)

    explicit COUNTED_BEHAVIOUR(int* destroyed) : destroyed_(destroyed) {}
    ~COUNTED_BEHAVIOUR() override { ++*destroyed_; }
    int32_t Update(AI_QBL_ACTOR* actor) override { return (void)actor, 0; }

private:
    int* destroyed_;
};

TEST(BehaviourRecord, AFreshRecordIsEmptyWithNoPriority) {
    BHV_ACTOR_DATA record;
    EXPECT_EQ(record.depth, 0);
    EXPECT_EQ(record.priority, BHV_NO_PRIORITY);
    EXPECT_EQ(record.assigned_opponent, nullptr);
    for (const AI_REF_PTR<BHV_BASE>& entry : record.stack) EXPECT_FALSE(entry);
}

TEST(BehaviourRecord, ABehaviourHeldTwiceIsReleasedTwiceAndDestroyedOnce) {
    int destroyed = 0;
    auto* shared = new COUNTED_BEHAVIOUR(&destroyed);
    auto* record = new BHV_ACTOR_DATA;
    record->stack[0] = shared;
    record->stack[1] = shared;
    AI_REF_PTR<BHV_BASE> outside(shared);
    record->depth = 2;
    EXPECT_EQ(shared->reference_count, 3);
    delete record;
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(shared->reference_count, 1);
    outside.Release();
    EXPECT_EQ(destroyed, 1);
}

TEST(BehaviourRecord, EveryActorIsMadeWithItsRecord) {
    AI_SetNewPlayerKind(AI_KIND_COURT_PLAYER);
    AI_PLAYER player(nullptr);
    AI_OFFICIAL official(nullptr);
    ASSERT_NE(player.behaviour_data, nullptr);
    ASSERT_NE(official.behaviour_data, nullptr);
    EXPECT_NE(player.behaviour_data, official.behaviour_data);
    Bhv_DestroyActorData(&official);
    EXPECT_EQ(official.behaviour_data, nullptr);
    // Without room on the AI heap the actor simply has none.
    AiHeap_FailNextAllocations(1);
    EXPECT_FALSE(Bhv_CreateActorData(&official));
    EXPECT_EQ(official.behaviour_data, nullptr);
}

}  // namespace
