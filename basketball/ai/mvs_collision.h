// Two actors bumping into each other: who reacts and with which reaction
// of the collision models.
#pragma once

class AI_ACTOR;

// Mode 0: either may react; 1: a reacts with the pick key; 2 and more: a
// reacts unless his motion data allows the full choice. True when a
// collision state was started.
bool Mvs_TryStartCollision(AI_ACTOR* a, AI_ACTOR* b, int mode);
