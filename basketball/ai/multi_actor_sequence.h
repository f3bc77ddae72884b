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
    // 1, 2 the play-order teams; 3 the team ahead (home on a tie), 4 the
    // other; 5 home, 6 away; anything else the caller's team.
    int32_t team = 0;
};

constexpr int32_t MULTI_ACTOR_ROLE_EMPTY = 6;
constexpr int32_t MULTI_ACTOR_ROLE_REMEMBERED = 7;
// Roles 1-5 are the team's players by position; 8-11 search the team's
// players not yet cast; these two its coaches.
constexpr int32_t MULTI_ACTOR_ROLE_FIRST_SEARCH = 8;
constexpr int32_t MULTI_ACTOR_ROLE_LAST_PLAYER_SEARCH = 11;
constexpr int32_t MULTI_ACTOR_ROLE_HEAD_COACH = 12;
constexpr int32_t MULTI_ACTOR_ROLE_ASSISTANT_COACH = 13;
// Flag of a participant: remember the actor for his team (role 7).
constexpr uint32_t MULTI_ACTOR_FLAG_REMEMBER = 0x1;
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
// Forgets the actors the sequences remembered and cast.
void MultiActor_ResetParticipantMemory(const MULTI_ACTOR_PARTICIPANT* list);
AI_TEAM* MultiActor_ResolveTeam(int32_t selector, AI_TEAM* caller_team);
// The actor remembered for a team (role 7), null when none.
AI_QBL_ACTOR* MultiActor_GetRememberedActor(const AI_TEAM* team);
void MultiActor_SetRememberedActor(const AI_TEAM* team, AI_QBL_ACTOR* actor);
