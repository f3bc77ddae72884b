// Reactions other motion families provide to the contact rules: the ball
// handler's contact, steals and deny starts on contact, the airborne
// shortcut, freefall moves and the defender's contact reaction.
#pragma once

#include <cstdint>

class AI_ACTOR;

void Mvs_HandleBallHandlerContact(AI_ACTOR* actor, AI_ACTOR* other);
bool Mvs_TryContactSteal(AI_ACTOR* stealer, AI_ACTOR* holder);
bool Mvs_TryStartDenyOrBodyUp(AI_ACTOR* offense, AI_ACTOR* defense);
bool Mvs_TryAirContactShortcut(AI_ACTOR* first, AI_ACTOR* other);
bool Mvs_IsStrongAirContact(AI_ACTOR* actor, AI_ACTOR* other);
bool Mvs_TryFreefallMove(int32_t kind, AI_ACTOR* actor, AI_ACTOR* other);
void Mvs_PlayContactReaction(AI_ACTOR* defender, AI_ACTOR* player, int32_t kind, int32_t flag);
void Mvs_RecordContact(AI_ACTOR* actor, AI_ACTOR* other);

struct COL_REACTION_PLAN;

// The collision reactions' view of the actors and of the families that
// start their states.
float Mvs_GetMassRatio(AI_ACTOR* a, AI_ACTOR* b);
// The parts of a (in its mask) overlapping those of b (in its mask); 0 none.
uint32_t Col_PartsOverlap(AI_ACTOR* a, AI_ACTOR* b, uint32_t mask_a, uint32_t mask_b);
int32_t Mvs_CanReactTo(AI_ACTOR* actor, AI_ACTOR* other, int32_t mode);
bool Mvs_StartCollisionState(AI_ACTOR* reactor, AI_ACTOR* other, const COL_REACTION_PLAN& plan);
void Mvs_StartGetUp(AI_ACTOR* actor, int32_t kind);
// The actor the AI assigned this one to (a defender's man), or null.
AI_ACTOR* AI_GetAssignedActor(AI_ACTOR* actor);
void AI_SetAssignedActor(AI_ACTOR* actor, AI_ACTOR* assigned);
// How hard the actor pushes (0..1).
float Mvs_GetEffort(AI_ACTOR* actor);
bool Mvs_IsInboundReady();
double Mvs_GetBumpProtectionEnd(AI_ACTOR* actor);
// Where the receiver's contest partner stands against his direction to the
// ball: 1 in front, 2 or 3 at a side, 4 behind, 0 without a partner.
int32_t Mvs_GetContestPartnerSideClass(AI_ACTOR* receiver);
