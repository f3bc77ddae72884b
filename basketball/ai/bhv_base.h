// The root of the behaviours: what an actor is trying to do (defend a man,
// run a play, celebrate). Behaviours are shared through counting pointers
// and sit on their actor's behaviour stack, whose top runs once a frame.
#pragma once

#include <cstdint>

#include "common/ai/ai_object.h"

class AI_QBL_ACTOR;

// Behaviour flags the stack reads (the other bits are category marks that
// the behaviours themselves test).
// While such a behaviour is on top, new coach-satisfaction entries of the
// actor stay unarmed.
constexpr uint32_t BHV_FLAG_ACTOR_MARK = 0x1;
constexpr uint32_t BHV_FLAG_DEFENSIVE = 0x2;
constexpr uint32_t BHV_FLAG_PROFILE_MOVE = 0x4;
// Ended by the next push; refused beneath a locked top.
constexpr uint32_t BHV_FLAG_TRANSIENT = 0x8;
constexpr uint32_t BHV_FLAG_OFF_BALL = 0x10;
constexpr uint32_t BHV_FLAG_BALL_ACTION = 0x20;

// Bits of an update's result.
constexpr int32_t BHV_RESULT_FINISHED = 0x1;
constexpr int32_t BHV_RESULT_RUN_AGAIN = 0x2;

class BHV_BASE : public AI_REFERENCE_COUNTED_OBJECT {
    KZ_CLASS("BHV_BASE", AI_REFERENCE_COUNTED_OBJECT)

    explicit BHV_BASE(uint32_t behaviour_flags = 0) : flags(behaviour_flags) {}

    // One step of the behaviour for its actor: BHV_RESULT_* bits. A
    // behaviour starts itself on its first update and must bear being paused
    // under others and resumed later.
    virtual int32_t Update(AI_QBL_ACTOR* actor) = 0;
    // The CRC of the behaviour's parameters (0 for a class without them):
    // two behaviours asking for the same thing answer the same.
    virtual uint32_t GetParameterChecksum() const { return 0; }
    // Called when a pop removes the behaviour: undoes what it holds on the
    // actor. A replaced behaviour or one dropped with its stack gets none.
    virtual void End(AI_QBL_ACTOR* actor) { (void)actor; }

    uint32_t flags;
};

// Whether the pointer holds a behaviour of the class (or a class derived
// from it); what every type predicate asks.
inline bool Bhv_IsOfClass(const AI_REF_PTR<BHV_BASE>& behaviour, KZCLASSID class_id) {
    return behaviour && behaviour->IsKindOf(class_id) != nullptr;
}

// A type predicate as stack searches take it: the pointer by value.
using BHV_PREDICATE = bool (*)(AI_REF_PTR<BHV_BASE>);

// The predicate of one class, for any class with a ClassId.
template <class T>
bool Bhv_IsClass(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsOfClass(behaviour, T::ClassId);
}

// The predicate of a class known only by name (classes not built here).
template <KZCLASSID CLASS_ID>
bool Bhv_IsClassId(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsOfClass(behaviour, CLASS_ID);
}
