// The actor the current stoppage is about (the injured or featured player),
// which the scripted scenes of the stoppage centre on.
#pragma once

class AI_QBL_ACTOR;

AI_QBL_ACTOR* Stoppage_GetFocusActor();
void Stoppage_SetFocusActor(AI_QBL_ACTOR* actor);
