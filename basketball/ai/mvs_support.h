// Small operations the game's motion states and behaviours share: changing
// state unless the actor is busy, bounded turns, state-type predicates,
// direction classes and a few bit helpers.
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_state.h"

// Warp flag of the motion data: set while an actor is being put somewhere
// without moving there.
constexpr uint32_t MVS_FLAG_WARP = 0x20000000u;
// Motion flag bits Mvs_ClearFlags lets go of.
constexpr uint64_t MVS_QBL_CLEARED_BY_CLEAR_FLAGS = 0xf4010ull;

// Makes the state current unless its owner is busy; the reference is
// released either way. True when the state changed.
bool Mvs_TryChangeState(AI_REF_PTR<MVS_STATE> state);
// Puts the actor into a fresh null state with the busy flag cleared and
// the warp flag up around the change; the controller's queue is emptied.
void Mvs_ResetToNullState(AI_ACTOR* actor);

// Turns by the 16-bit angle, clamped to plus or minus rate (16-bit units per
// second) times the frame step. Answers the applied turn.
int32_t Mvs_TurnBy(AI_ACTOR* actor, int32_t angle, float rate);
// Mvs_TurnBy toward a heading.
int32_t Mvs_TurnTo(AI_ACTOR* actor, int32_t heading, float rate);

bool Mvs_IsPreviousStateMotion(AI_ACTOR* actor);
// In one of the pick-collision states (types 42 to 44).
bool Mvs_IsInPickCollision(AI_ACTOR* actor);

// (a & b) * 2 | (a & ~b & ~c) | ((a >> 1) & (c >> 1)).
int32_t Mvs_StepBits(int32_t a, int32_t b, int32_t c);
// The class of the 45-degree (8) or 22.5-degree (16) sector that the heading
// falls in, measured from the reference.
int32_t Mvs_GetDirectionClass8(int32_t heading, int32_t reference);
int32_t Mvs_GetDirectionClass16(int32_t heading, int32_t reference);
void Mvs_ClearFlags(uint64_t* motion_flags);
// Clamps x and z inside the court's half sizes less the margin; answers the
// room left along z.
float Mvs_ClampToCourt(KZVECTOR4* position, float margin);

// Animation controls reset, contact history forgotten and the contact
// priority cleared: the actor starts over without leftovers of a contact.
void Mvs_ResetActorControls(AI_ACTOR* actor);
// A tip-off is running while anyone of the active list is in the tip state
// (type 8) and for 1.5 s after the last tip noted.
constexpr float MVS_TIP_OFF_GRACE = 1.5f;
void Mvs_NoteTip();
bool Mvs_IsTipOffActive();
// 1 after the last toggle-on token (43) up to the current animation time,
// 0 after a toggle-off token (44) or without either.
int32_t Mvs_GetToggleTokenState(AI_ACTOR* actor);
// True when a token of that type lies earlier than the current animation
// time minus the lead.
bool Mvs_HasTokenBefore(AI_ACTOR* actor, int32_t token_type, float lead);
// The side class a mirrored animation plays on (0 for none).
int32_t Mvs_MirrorSideClass(const int32_t* record);

// Own-side gait bits by the actor's gait index, with the partner's
// partner-side bits added when there is a partner.
uint32_t Mvs_GetGaitBits(AI_ACTOR* actor, AI_ACTOR* partner);
// Moves the animation's playback rate toward the wanted one by at most
// max_change per second.
void Mvs_SetAnimationRate(AI_ACTOR* actor, float wanted_rate, float max_change);
// Makes the request the controller's and runs the motion update at once,
// so the requested state starts this frame.
void Mvs_RequestStateNow(AI_ACTOR* actor, MVS_REQUEST_ID request, int32_t argument);
// The rate at which the animation's root, over the next 1/30 s from the
// time, moves as fast as the actor (1 when the root barely moves).
float Mvs_GetMatchRate(AI_ACTOR* actor, const ANM_ANIMATION* animation, float time);
// Turns both by the turn and closes the rotated gap between them: the
// actor moves by blend of it, the other by the rest.
void Mvs_MovePairTogether(AI_ACTOR* actor, AI_ACTOR* other, int32_t turn, float blend);
