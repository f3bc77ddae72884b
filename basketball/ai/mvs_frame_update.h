// The motion pass of the world's frame: every court actor gets his motion
// update, ball handler first, and the per-actor timers, the animation speed
// class and the contact priority that other code reads are kept current.
#pragma once

#include <cstdint>

struct ANM_ANIMATION;
class AI_ACTOR;

// Contact priority of an actor who leads a contact: the push priority of
// his collision record that the motion pass owns (the first belongs to the
// paired animations).
constexpr uint16_t MVS_CONTACT_PRIORITY_LEAD = 1002;
constexpr int32_t MVS_CONTACT_PRIORITY_SLOT = 1;

// Speed class (0..6) of an animation at a time: the class of the last speed
// tag passed when that is not 0, else from the root speed around the time
// (5 above 304.8 cm/s, 4 from 121.92 cm/s, else 1).
int32_t Anm_GetSpeedClass(const ANM_ANIMATION* animation, float time);
// The class at the actor's current time in that animation (its start when
// the animation is not the one playing).
int32_t Mvs_GetAnimSpeedClass(AI_ACTOR* actor, const ANM_ANIMATION* animation);

// The team players on the court, ball handler first.
void Mvs_UpdateCourtActors();
// The lighter pass of everyone else in play (bench, sideline, officials):
// motion update, stick timers and speed class; they never lead a contact.
void Mvs_UpdateOffCourtActors();
// The world's motion step.
void Mvs_UpdateAllActors();
// One court actor's share of the pass after his motion update: speed class,
// stopped and moving times, contact priority and stick timers.
void Mvs_UpdateActorTimers(AI_ACTOR* actor, float dt);

// The motion states' start with a full world: the collision models are
// found among the loaded motion resources and prepared. (The families whose
// tables the start also resolves load them with their own states.)
void Mvs_LoadModule();
// Their end with the full world: the collision models are let go.
void Mvs_ResetModule();

// One animation, chosen uniformly from the AI's stream, among those whose
// whole root travel, started at the actor, ends on the court enlarged by
// 152.4 cm on each axis; null when none does.
const ANM_ANIMATION* Mvs_PickAnimInsideCourt(AI_ACTOR* actor, const ANM_ANIMATION* const* entries, int32_t count);
