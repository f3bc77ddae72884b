// Controller rumble of an actor's user: a kind, a delay, a strength and the
// weights of the left and right motors.
#pragma once

#include <cstdint>

class AI_ACTOR;

void Actor_Rumble(AI_ACTOR* actor, int32_t kind, float delay, float strength, float left, float right);
// Kinds 8-11, 15 and 17 weigh the motors by the actor's ball hand (bit 0x2
// left, 0x4 right); the others drive both with the strength.
void Actor_RumbleByKind(AI_ACTOR* actor, int32_t kind, float delay, float strength);
