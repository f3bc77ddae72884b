// The motion request and the motion model of an actor's free movement.
#pragma once

class AI_ACTOR;

// Shapes the desired speed and direction from the controller's stick.
void Mvs_UpdateMotionRequest(AI_ACTOR* actor, float stick_speed, unsigned stick_direction);
// One step of the motion model under the free-movement states.
void Mvs_StepMotionModel(AI_ACTOR* actor, float dt);
