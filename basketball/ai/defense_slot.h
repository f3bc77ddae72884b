// Each defensive position slot's record: how long its defender has been in
// good guarding position against his man (read by the double-team choice,
// the on-ball positioning and the help planner), the helping mark, the
// pressure countdown and the flags the guard rules set; and the setter of
// a defender's current assignment.
#pragma once

#include <cstdint>

class AI_ACTOR;
class AI_QBL_ACTOR;
class AI_TEAM;

struct DEFENSE_SLOT_STATE {
    AI_ACTOR* reference_actor;
    float helping_mark;
    uint64_t helping_word;
    float in_position_time;
    float pressure_countdown;
    int32_t forced_position;
    int32_t drive_side;
    // The plan update's hold state (1 or 2) and pick-up flag.
    int32_t hold_state;
    int32_t pickup_flag;
};
// Behind the five records: one word record per slot (its fourth word a flag).
struct DEFENSE_SLOT_EXTRA {
    int32_t words[4];
};
constexpr int32_t DEFENSE_SLOT_RECORDS = 5;

// The record of position slot 1..5 (slots 0 and 1 share the first).
DEFENSE_SLOT_STATE* DefenseSlot_GetState(int32_t position_slot);
DEFENSE_SLOT_EXTRA* DefenseSlot_GetExtra(int32_t position_slot);
// Clears every record (a new game, a new team-AI state) and points each at
// the reference actor (the ball possessor then).
void DefenseSlot_ClearAll(AI_ACTOR* reference);
// The game start's clear: every record and every assignment.
void Defense_ClearSlotStates();

bool DefenseSlot_IsInPosition(AI_ACTOR* defender, AI_ACTOR* attacker);
void DefenseSlot_UpdatePositionTimers(AI_TEAM* team, float frame_time);
float DefenseSlot_GetPositionScore(AI_ACTOR* defender, AI_ACTOR* attacker);

// A defender's current assignment in his team's per-slot record: kind and
// target, with the request to re-read it (motion data flag bit 61).
struct DEFENSE_ASSIGNMENT {
    AI_ACTOR* target;
    int32_t kind;
    // Set with the assignment: the defender's motion re-reads it.
    int32_t reread;
};
void DefenseSlot_SetAssignment(int32_t kind, AI_QBL_ACTOR* defender, AI_ACTOR* target);
DEFENSE_ASSIGNMENT* DefenseSlot_GetAssignment(const AI_TEAM* team, int32_t position_slot);
bool DefenseSlot_IsAssignmentRereadRequested(const AI_QBL_ACTOR* defender);
void DefenseSlot_ClearAssignments();
