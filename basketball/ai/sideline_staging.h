// Staging the people around the court: the bench staff and the sideline
// actors put on their spots (or taken off the court when the arena gives
// them none), and the fixed order in which every actor of the world is
// handed to drawing once per drawn frame.
#pragma once

#include <cstdint>

class AI_QBL_ACTOR;

// Where an actor without a spot waits, off the court.
constexpr float AI_OFF_COURT_X = 2400.0f;
constexpr float AI_OFF_COURT_Z = 0.0f;

// Puts the actor on the floor point, keeping its direction, and resets it
// for the jump.
void AI_WarpActorTo(AI_QBL_ACTOR* actor, float x, float z);
// Head coaches, then assistant coaches, on their spots, turned their way and
// with their controllers idle.
void AI_PlaceCoachesOnSpots();
// Every actor of kinds cheerleader .. announcer except ball boys: on its
// spot, or off the court and inactive when it has none.
void AI_PlaceSidelineActors();
// Only the second half: the actors without a spot go off the court.
void AI_RemoveSidelineActorsWithoutSpot();
// The game type's opening states (1-4 and 21) draw the people around the
// court in reduced form.
bool GameType_IsInOpeningState();
// Players, officials, head coaches, assistant coaches, mascots, cameramen,
// mop boys, the sideline reporter, cheerleaders, announcers, extras, the
// balls and the generic props, in that order; hidden actors are skipped.
void AI_PushActorsForDraw();
