// The operations on an actor's behaviour stack. Every push and pop of a
// behaviour goes through here, so the resets that a change of behaviour
// owes the actor (controller bits, the motion layer's request marks, the
// coach-satisfaction mark) happen in one place.
#pragma once

#include <cstdint>

#include "basketball/ai/bhv_actor_data.h"

class AI_QBL_ACTOR;

// Pushes onto the stack's owner with the lock rule; 1 taken, 0 refused (the
// behaviour is then released, so a fresh one is destroyed).
int32_t Bhv_PushBehaviour(BHV_ACTOR_DATA* stack, AI_REF_PTR<BHV_BASE> behaviour);
// Under a locked top the behaviour goes directly beneath it (a transient one
// is refused); otherwise a plain push.
int32_t Bhv_PushBehaviourOrdered(AI_QBL_ACTOR* actor, AI_REF_PTR<BHV_BASE> behaviour);
// Ends a transient top first; refused on a full stack.
int32_t Bhv_PushOntoStack(AI_QBL_ACTOR* actor, AI_REF_PTR<BHV_BASE> behaviour);
// Replaces the topmost behaviour the predicate accepts, in its slot and
// without its End (1); pushes when none matches (the push's answer).
int32_t Bhv_ReplaceOrPushBehaviour(BHV_ACTOR_DATA* stack, AI_REF_PTR<BHV_BASE> behaviour, BHV_PREDICATE predicate);

// The replacing push: a top the predicate accepts is popped first unless
// the top is locked; then a plain push (its answer; 0 for a null behaviour).
int32_t Bhv_PushReplacingTop(AI_QBL_ACTOR* actor, AI_REF_PTR<BHV_BASE> behaviour, BHV_PREDICATE same_class);

void Bhv_PopTopBehaviour(AI_QBL_ACTOR* actor);
void Bhv_PopTopBehaviourIfUnlocked(AI_QBL_ACTOR* actor);
// Ends every behaviour; a locked top survives, still locked.
void Bhv_PopBehaviour(AI_QBL_ACTOR* actor);
// Ends behaviours from the top down, one at a time, until the depth is at
// most the target.
void Bhv_PopBehavioursTo(AI_QBL_ACTOR* actor, int32_t depth);
// Unlocks the top, clears stack flag 0x1 and the saved command's flags and id.
void Bhv_ClearTopLock(AI_QBL_ACTOR* actor);

void Bhv_SetStackFlags(BHV_ACTOR_DATA* stack, uint32_t bits);
void Bhv_ClearStackFlags(BHV_ACTOR_DATA* stack, uint32_t bits);
void Bhv_SetStackFlagOne(BHV_ACTOR_DATA* stack, int32_t on);

// Queries that take a missing stack (null or false).
AI_REF_PTR<BHV_BASE> Bhv_FindBehaviour(const BHV_ACTOR_DATA* stack, BHV_PREDICATE predicate);
AI_REF_PTR<BHV_BASE> Bhv_GetTopBehaviour(const BHV_ACTOR_DATA* stack);
AI_REF_PTR<BHV_BASE>* Bhv_GetTopSlot(BHV_ACTOR_DATA* stack);
bool Bhv_IsTopBehaviour(const BHV_ACTOR_DATA* stack, BHV_PREDICATE predicate);

// The same for an actor (through its record).
BHV_ACTOR_DATA* Bhv_GetStack(const AI_QBL_ACTOR* actor);
AI_REF_PTR<BHV_BASE> Bhv_FindActorBehaviour(const AI_QBL_ACTOR* actor, BHV_PREDICATE predicate);
bool Bhv_IsActorTopBehaviour(const AI_QBL_ACTOR* actor, BHV_PREDICATE predicate);
// The actor's top behaviour, or his topmost behaviour of the class, as that
// class; null when there is none.
template <class T>
T* Bhv_GetTopAs(const AI_QBL_ACTOR* actor) {
    AI_REF_PTR<BHV_BASE> top = Bhv_GetTopBehaviour(Bhv_GetStack(actor));
    return top ? KZ_Cast<T>(top.Get()) : nullptr;
}
template <class T>
T* Bhv_FindAs(const AI_QBL_ACTOR* actor) {
    AI_REF_PTR<BHV_BASE> found = Bhv_FindActorBehaviour(actor, Bhv_IsClass<T>);
    return found ? KZ_Cast<T>(found.Get()) : nullptr;
}
// Pushes onto the actor's own stack (0 for an actor without one).
int32_t Bhv_PushActorBehaviour(AI_QBL_ACTOR* actor, AI_REF_PTR<BHV_BASE> behaviour);

// Whether a user, not the AI, drives the actor now (a user slot and no
// AI-control reason).
bool Bhv_IsUserDriven(const AI_QBL_ACTOR* actor);
// Stops an actor nobody drives: throttle 0 and the idle bits cleared.
void Bhv_IdleAIController(AI_QBL_ACTOR* actor);

// The coach-satisfaction record's first word of an actor, null for an actor
// without one (the coaching layer registers them).
uint32_t* CoachSatisfaction_GetActorWord(const AI_QBL_ACTOR* actor);
void CoachSatisfaction_SetActorWord(const AI_QBL_ACTOR* actor, uint32_t* word);
// Forgets the actor's locomotion request ("full": every part of it).
void Mvs_Motion_ClearLocomotionRequest(AI_QBL_ACTOR* actor, int32_t full);
