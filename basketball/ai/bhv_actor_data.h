// Every court actor's behaviour record: its stack of behaviours (bottom
// first) and the behaviour system's bookkeeping. The record is made with its
// actor and lives as long as the actor; only the behaviour system's push and
// pop change the stack.
#pragma once

#include <cstdint>

#include "basketball/ai/bhv_base.h"

class AI_QBL_ACTOR;

constexpr int32_t BHV_STACK_SIZE = 15;
// The "no priority" mark of a fresh record.
constexpr int32_t BHV_NO_PRIORITY = -32768;

class BHV_ACTOR_DATA : public AI_DYNAMICALLY_ALLOCATED_OBJECT {
    KZ_CLASS("BHV_ACTOR_DATA", AI_DYNAMICALLY_ALLOCATED_OBJECT)

    BHV_ACTOR_DATA() = default;
    // Releases the stack from the top down; a behaviour whose count ends
    // here is destroyed at once.
    ~BHV_ACTOR_DATA() override;
    BHV_ACTOR_DATA(const BHV_ACTOR_DATA&) = delete;
    BHV_ACTOR_DATA& operator=(const BHV_ACTOR_DATA&) = delete;

    AI_REF_PTR<BHV_BASE> stack[BHV_STACK_SIZE];
    int32_t depth = 0;
    uint32_t stack_flags = 0;
    // The behaviour system's working values, zero until it runs.
    void* pending[2] = {};
    int32_t counters[5] = {};
    uint8_t scratch[36] = {};
    int32_t priority = BHV_NO_PRIORITY;
    uint32_t priority_flags = 0;
    // The actor this one is assigned to guard (the motion request reads it).
    AI_QBL_ACTOR* assigned_opponent = nullptr;
    void* assignment_source = nullptr;
    uint32_t assignment_flags = 0;
    uint8_t state_block[76] = {};
    void* last_behaviour = nullptr;
};

// Gives the actor its record (replacing any old one); false, reported, when
// the AI heap has no room.
bool Bhv_CreateActorData(AI_QBL_ACTOR* actor);
void Bhv_DestroyActorData(AI_QBL_ACTOR* actor);
