// Every court actor's behaviour record: its stack of behaviours (bottom
// first) and the behaviour system's bookkeeping. The record is made with its
// actor and lives as long as the actor; only the behaviour system's push and
// pop change the stack.
#pragma once

#include <cstdint>

#include "basketball/ai/bhv_base.h"
#include "basketball/ai/con_controller.h"

class AI_QBL_ACTOR;

constexpr int32_t BHV_STACK_SIZE = 15;
// The "no priority" mark of a fresh record.
constexpr int32_t BHV_NO_PRIORITY = -32768;
constexpr int32_t BHV_MEMORY_WORDS = 23;
// Memory word 15 holds the route planner's heading of the frame (none:
// BHV_NO_PRIORITY); word 17 starts at this mark.
constexpr int32_t BHV_MEMORY_PLANNED_HEADING = 15;
constexpr uint32_t BHV_MEMORY_WORD17_MARK = 0x4E4E4E4Eu;

// Stack flags.
// Automatic loose-ball pick-up allowed for a user-driven player.
constexpr uint32_t BHV_STACK_AUTO_PICKUP = 0x1;
constexpr uint32_t BHV_STACK_PLAYER = 0x2;
// The running top may not be displaced.
constexpr uint32_t BHV_STACK_TOP_LOCKED = 0x20;
// A route heading was planned this frame: keep memory word 15.
constexpr uint32_t BHV_STACK_ROUTE_PLANNED = 0x8000;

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
    // Values particular behaviours keep across pops (their own code says
    // which); all 0 at first but the planned heading and word 17.
    int32_t memory[BHV_MEMORY_WORDS] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                        BHV_NO_PRIORITY, 0, static_cast<int32_t>(BHV_MEMORY_WORD17_MARK)};
    // The controller's command as the behaviours last left it: restored
    // before each behaviour frame, so an AI command lasts across frames.
    CON_COMMAND saved_command{};
    AI_QBL_ACTOR* owner = nullptr;
    // Game-clock seconds of the actor's last ambient and group-ambient move.
    // Game-clock seconds of the actor's last drive (its drive's End stamps it).
    float last_drive_time = -1.0e9f;
    float last_ambient_time = -1.0e9f;
    float last_group_ambient_time = -1.0e9f;
    // The opponent a user-driven defender guards.
    AI_QBL_ACTOR* guard_target = nullptr;
    // Seconds after the shot's come-down time before the actor reacts to
    // the rebound (negative: before it), written at each shot release.
    float rebound_reaction_delay = 0.0f;
};

// The record as the frame update names it.
using BHV_STACK = BHV_ACTOR_DATA;

// Gives the actor its record (replacing any old one), linked both ways,
// with the controller's current command as the saved one; false, reported,
// when the AI heap has no room.
bool Bhv_CreateActorData(AI_QBL_ACTOR* actor);
// Destroys the record (its behaviours released without End) and clears the
// actor's link.
void Bhv_DestroyActorData(AI_QBL_ACTOR* actor);
inline void Bhv_CreateStack(AI_QBL_ACTOR* actor) { Bhv_CreateActorData(actor); }
inline void Bhv_DestroyStack(AI_QBL_ACTOR* actor) { Bhv_DestroyActorData(actor); }
