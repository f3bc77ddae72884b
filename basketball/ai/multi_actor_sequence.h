// What the multi-actor sequences (free-throw line-ups, huddles, the end of
// the game) share: the participant entry that names an actor by role, the
// fixed actor slots the free-throw set-up fills, and the memory of the
// actors each team's sequence picked.
#pragma once

#include <cstdint>

class AI_QBL_ACTOR;
class AI_TEAM;

// One participant of a sequence's animation: a role (0 ends a list; 6 an
// empty slot; 25-34 the fixed actor slots, 25 the shooter of a free throw)
// and flags.
struct MULTI_ACTOR_PARTICIPANT {
    int32_t role = 0;
    uint32_t flags = 0;
};

constexpr int32_t MULTI_ACTOR_ROLE_EMPTY = 6;
constexpr int32_t MULTI_ACTOR_ROLE_REMEMBERED = 7;
constexpr int32_t MULTI_ACTOR_FIRST_FIXED_SLOT = 25;
constexpr int32_t MULTI_ACTOR_LAST_FIXED_SLOT = 34;
// The participant must be the current shooter (its slot must hold him).
constexpr uint32_t MULTI_ACTOR_FLAG_SHOOTER = 0x20;
// The participant must be the career player.
constexpr uint32_t MULTI_ACTOR_FLAG_CAREER_PLAYER = 0x8;

// The actor a fixed slot (25-34) holds; null for other slots.
AI_QBL_ACTOR* MultiActor_GetFixedSlotActor(int32_t slot);
void MultiActor_SetFixedSlotActor(int32_t slot, AI_QBL_ACTOR* actor);
void MultiActor_ClearFixedSlots();
// The actor for a participant's role in the team.
AI_QBL_ACTOR* MultiActor_ResolveParticipant(const MULTI_ACTOR_PARTICIPANT& participant, AI_TEAM* team, int32_t variant);
// Forgets the actors the sequences remembered.
void MultiActor_ResetParticipantMemory(const MULTI_ACTOR_PARTICIPANT* list);
