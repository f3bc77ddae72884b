// The pieces of a collision reaction's choice that the collision dispatcher
// calls, and the queries on an actor's running collision reaction: the gate on
// collision kinds, the strength ratio, the weighted vote on the outcome, the
// impact class from the contact speed, the turn limit and the reaction
// velocity.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
class MVS_COLLISION_STATE;

// The reaction kind (the get-up that follows; 0 no fall) from a reaction
// entry's flags, bits 24-26: 1 -> 2, 2 -> 4, 3 -> 1, 4 -> 5, 5 -> 3.
int32_t Col_GetReactionKind(uint64_t entry_flags);

// Whether a contact of the kind may start a reaction for the actor: never
// while his air timed flag runs; kind 0 never; kind 1 not while he is
// already falling from a collision; kind 2 not while he reacts at all.
int32_t Mvs_CollisionKindAllowed(AI_ACTOR* actor, int32_t kind);
// 2 for a non-player against a player, 0.5 the other way, 1 for two
// non-players, else the players' strength ratio.
float Mvs_GetCollisionStrengthRatio(AI_ACTOR* actor, AI_ACTOR* other);

// The contact conditions the collision code keeps for a contact: 18 words
// per actor whose bits 0-17 weigh the vote.
struct COL_CONTACT_CONDITIONS {
    AI_ACTOR* first = nullptr;
    uint32_t words[2][18] = {};
};
// The conditions of the actor's current contact, or null (stand-in: the
// collision code does not keep them yet).
const COL_CONTACT_CONDITIONS* Col_GetContactConditions(AI_ACTOR* actor);
// 0: the bodies decide, 1: the actor gives way, 2: no clear outcome.
int32_t Mvs_VoteCollisionOutcomeFrom(const COL_CONTACT_CONDITIONS* record, AI_ACTOR* actor, AI_ACTOR* other);
int32_t Mvs_VoteCollisionOutcome(AI_ACTOR* actor, AI_ACTOR* other);

// The impact class of the contact speed alone: below 182.88 cm/s 1, below
// 335.28 3, below 457.2 4, else 5.
int32_t Col_ImpactClassOfSpeed(float speed);
// The impact mask (1, 2, 4 or 8) of the actor's speed level or, standing,
// of the contact speed.
uint32_t Mvs_GetImpactClassMask(AI_ACTOR* actor, const KZVECTOR4& contact_velocity, int32_t light);
// Keeps a small turn (at most 4096) on the side away from the other actor's
// line to the basket when the requirement asks for it (0x400000).
int32_t Mvs_LimitCollisionTurn(AI_ACTOR* actor, AI_ACTOR* other, uint32_t requirement, int32_t turn);
// The reaction's velocity from the contact velocity; answers its length.
float Mvs_GetCollisionReactionVelocity(AI_ACTOR* actor, const KZVECTOR4& contact_velocity, KZVECTOR4* out_velocity,
                                       int32_t* out_heading);

// Whether the user may cut the actor's reaction short now: a free-turn
// reaction (or one any command breaks) with a command given; else by the
// stick against the actor's speed, slow pushes gathering break time over
// the frame time.
int32_t Mvs_CanBreakOutOfCollision(AI_ACTOR* actor, float frame_time);

// Queries on the actor's current collision reaction (0 or null otherwise).
MVS_COLLISION_STATE* Mvs_GetCollisionData(AI_ACTOR* actor);
int32_t Mvs_IsCollisionFall(AI_ACTOR* actor);
AI_ACTOR* Mvs_GetCollisionOtherActor(AI_ACTOR* actor);
float Mvs_GetCollisionBreakTime(AI_ACTOR* actor);
void Mvs_MarkCollisionFreeTurn(AI_ACTOR* actor);
