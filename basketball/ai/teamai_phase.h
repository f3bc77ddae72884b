// The offence's phases through a possession: when a team gains the ball it
// may run (the break of the transition plan), and once the break is over the
// team AI's later phases take the offence into its half-court sets. Here is
// the per-frame phase step, the break's own step with its numbers and
// deadlines, the hand-over of the handler role while the ball is still short
// of half court, and the push of each runner's transition behaviour.
#pragma once

#include <cstdint>

class AI_QBL_ACTOR;
class AI_TEAM;

// Offence phases.
constexpr int32_t OFFENSE_PHASE_BEGIN = 0;
constexpr int32_t OFFENSE_PHASE_TRANSITION = 1;
constexpr int32_t OFFENSE_PHASE_BREAK_OVER = 2;
constexpr int32_t OFFENSE_PHASE_SET = 3;

// Break states of the plan.
constexpr int32_t TRANSITION_STATE_NONE = 0;
constexpr int32_t TRANSITION_STATE_PRIMARY = 1;
constexpr int32_t TRANSITION_STATE_SECONDARY = 2;

// Slot roles the phase step acts on.
constexpr int32_t TRANSITION_ROLE_DESIGNATED_HANDLER = 2;

// Once a frame for the team on offence.
void TeamAi_UpdateOffensePhase();
// The step of phase 1: 1 while the break runs; 0 when it is over (the plan
// is then cleared).
int32_t TeamAi_UpdateTransition(AI_TEAM* team);
// While the break is primary: 0 end, 1 go on, 2 turn into a secondary break.
int32_t TeamAi_UpdatePrimaryBreak(AI_TEAM* team, int32_t advantage_class, float tendency);
// Hands the designated-handler role to the actual handler and re-assigns
// lanes while the ball is short of half court.
void TeamAi_ReplanTransition(AI_TEAM* team);
// Pops the player's top behaviour and pushes the transition behaviour of his
// slot's kind.
void Bhv_PushTransitionBehaviour(AI_QBL_ACTOR* player);
// The team's wish to run (0..1): the team-AI value, overridden from the
// fourth period on by the offensive directive.
float TeamAi_GetTransitionTendency(const AI_TEAM* team);
// Now + the smaller of the tendency's time (5 s, up to 5.5 s) and the ball's
// run to the attacked end line at 457.2 cm/s.
void TeamAi_SetSecondaryBreakDeadline(AI_TEAM* team, float tendency);
