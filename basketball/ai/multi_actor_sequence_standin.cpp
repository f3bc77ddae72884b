// The least of the multi-actor sequence code: a participant's per-frame
// step is recorded and moves nobody; participants resolve through the fixed
// actor slots only.
#include "basketball/ai/multi_actor_sequence.h"
#include "basketball/ai/mvs_multi_actor_states.h"
#include "common/ai/ai_calltrace.h"

namespace {

AI_QBL_ACTOR* g_sequence_fixed_slots[MULTI_ACTOR_LAST_FIXED_SLOT - MULTI_ACTOR_FIRST_FIXED_SLOT + 1] = {};

bool SequenceIsFixedSlot(int32_t slot) {
    return slot >= MULTI_ACTOR_FIRST_FIXED_SLOT && slot <= MULTI_ACTOR_LAST_FIXED_SLOT;
}

}  // namespace

void MultiAnim_StepParticipant(AI_ACTOR* actor) {
    (void)actor;
    AiTrace_Record("MultiAnim_StepParticipant");
}

AI_QBL_ACTOR* MultiActor_GetFixedSlotActor(int32_t slot) {
    return SequenceIsFixedSlot(slot) ? g_sequence_fixed_slots[slot - MULTI_ACTOR_FIRST_FIXED_SLOT] : nullptr;
}

void MultiActor_SetFixedSlotActor(int32_t slot, AI_QBL_ACTOR* actor) {
    if (SequenceIsFixedSlot(slot)) g_sequence_fixed_slots[slot - MULTI_ACTOR_FIRST_FIXED_SLOT] = actor;
}

void MultiActor_ClearFixedSlots() {
    for (AI_QBL_ACTOR*& actor : g_sequence_fixed_slots) actor = nullptr;
}

AI_QBL_ACTOR* MultiActor_ResolveParticipant(const MULTI_ACTOR_PARTICIPANT& participant, AI_TEAM* team,
                                            int32_t variant) {
    (void)team, (void)variant;
    return MultiActor_GetFixedSlotActor(participant.role);
}

void MultiActor_ResetParticipantMemory(const MULTI_ACTOR_PARTICIPANT* list) {
    (void)list;
    AiTrace_Record("MultiActor_ResetParticipantMemory");
}
