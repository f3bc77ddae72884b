#include "basketball/ai/mvs_multi_actor_states.h"

#include "basketball/ai/ai_actor_iterator.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_requests.h"
#include "basketball/ai/mvs_support.h"
#include "common/director/director_events.h"

namespace {

constexpr int32_t MULTI_EJECTION_END_EVENT = 136;
// The collision flag that lets a released actor collide again.
constexpr uint32_t MULTI_INJURY_COLLISION_FLAG = 1;
// A ring longer than this is broken.
constexpr int32_t MULTI_ANIM_RING_LIMIT = 12;

int32_t multi_injury_shown = 0;
AI_ACTOR* multi_injury_actor = nullptr;

MULTI_ANIM_PARTICIPANT_RECORD* MultiAnimStatePartRecord(AI_ACTOR* actor) {
    MVS_STATE* state = Mvs_GetCurrentState(actor);
    if (!state || !state->IsKindOf(MVS_MULTI_ANIM_STATE::ClassId)) return nullptr;
    auto* multi = static_cast<MVS_MULTI_ANIM_STATE*>(state);
    // A state that is ending no longer counts as a member of its group.
    return multi->ending ? nullptr : multi->GetPartRecord();
}

bool MultiActorInSequence(AI_ACTOR* actor) {
    const MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    return data && (data->qbl_flags & MVS_QBL_IN_SEQUENCE);
}

void MultiActorGiveNullState(AI_ACTOR* actor) {
    if (actor->motion_data) actor->motion_data->flags &= ~MVS_FLAG_REQUEST_LOCK;
    MVS_QBL_NULL_STATE* state = AI_New<MVS_QBL_NULL_STATE>(actor);
    if (state) Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(state), 0);
}

// Whether the actor's ring leads back to him through members that are all
// in the multi-anim state, within the ring limit.
bool MultiAnimRingIsIntact(AI_ACTOR* actor, const MULTI_ANIM_PARTICIPANT_RECORD* record) {
    int32_t steps = 0;
    for (AI_ACTOR* member = record->next; member && member != actor; ++steps) {
        const MULTI_ANIM_PARTICIPANT_RECORD* other = MultiAnimStatePartRecord(member);
        if (steps >= MULTI_ANIM_RING_LIMIT || !other) return false;
        member = other->next;
    }
    return true;
}

// The rest of a broken group goes back to the null state; the leaving
// actor is only unlinked, since his own state change is already under way.
void MultiAnimReleaseRestOfGroup(AI_ACTOR* actor, MULTI_ANIM_PARTICIPANT_RECORD* record) {
    AI_ACTOR_ITERATOR it{};
    for (AI_QBL_ACTOR* other = it.First(); other; other = it.Next()) {
        if (other == actor) continue;
        const MULTI_ANIM_PARTICIPANT_RECORD* other_record = MultiAnimStatePartRecord(other);
        if (other_record && other_record->group == record->group) MultiActorGiveNullState(other);
    }
    record->next = actor;
    if (actor->motion_data) actor->motion_data->flags &= ~MVS_FLAG_REQUEST_LOCK;
}

}  // namespace

MULTI_ANIM_UTIL* MvsMultiAnimState_GetUtility() {
    static MULTI_ANIM_UTIL utility(&MultiAnimStatePartRecord);
    return &utility;
}

void MVS_MULTI_ANIM_STATE::Update() {
    if (MvsMultiAnimState_GetUtility()->UpdateParticipant(owner) != 1) return;
    if (part.flags & MULTI_ANIM_PART_SKIP_STEP) return;
    MultiAnim_StepParticipant(owner);
}

void MVS_MULTI_ANIM_STATE::End() {
    // Leaving a broken ring through the group utility would dissolve the
    // group, which changes this actor's state again while it ends.
    if (MultiAnimRingIsIntact(owner, &part)) {
        MvsMultiAnimState_GetUtility()->LeaveGroup(owner);
        ending = true;
    } else {
        ending = true;
        MultiAnimReleaseRestOfGroup(owner, &part);
    }
    AI_QBL_ACTOR* qbl = owner->AsQblActor();
    if (qbl && qbl->collision) Col_ClearContactHistory(qbl->collision);
    MVS_QBL_STATE::End();
}

int32_t MVS_MULTI_ANIM_STATE::AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) {
    AI_QBL_ACTOR* qbl = owner->AsQblActor();
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(owner);
    if (qbl && qbl->kind == AI_KIND_COURT_PLAYER && data) data->hand_holds[0] = data->hand_holds[1] = 0;
    return MVS_STATE::AnimOver(event, request);
}

int32_t MvsMultiActor_ReleaseWhenSequenceEnds(AI_ACTOR* actor) {
    if (!actor || MultiActorInSequence(actor)) return 0;
    MultiActorGiveNullState(actor);
    return 1;
}

void MVS_MULTI_INJURY_STATE::Update() { MvsMultiActor_ReleaseWhenSequenceEnds(owner); }

bool MvsState_IsMultiInjuryState(AI_REF_PTR<MVS_STATE> state) {
    return state && state->IsKindOf(MVS_MULTI_INJURY_STATE::ClassId) != nullptr;
}

bool Mvs_IsInMultiInjuryState(AI_ACTOR* actor) {
    MVS_STATE* state = Mvs_GetCurrentState(actor);
    return state && state->IsKindOf(MVS_MULTI_INJURY_STATE::ClassId) != nullptr;
}

void MultiInjury_EndAll() {
    AI_ACTOR_ITERATOR it{};
    for (AI_QBL_ACTOR* actor = it.First(); actor; actor = it.Next()) {
        if (!Mvs_IsInMultiInjuryState(actor)) continue;
        if (MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor)) data->qbl_flags &= ~MVS_QBL_IN_SEQUENCE;
        if (actor->collision) actor->collision->flags |= MULTI_INJURY_COLLISION_FLAG;
        MultiActorGiveNullState(actor);
    }
}

void MultiInjury_MarkShown() { multi_injury_shown = 1; }
int32_t MultiInjury_WasShown() { return multi_injury_shown; }
AI_ACTOR* MultiInjury_GetRememberedActor() { return multi_injury_actor; }
void MultiInjury_SetRememberedActor(AI_ACTOR* actor) { multi_injury_actor = actor; }

void MultiInjury_Reset() {
    multi_injury_shown = 0;
    multi_injury_actor = nullptr;
}

void MultiEjection_PostEndEvent() { Director_QueueEvent(MULTI_EJECTION_END_EVENT); }
