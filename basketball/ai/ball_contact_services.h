// What the ball's body-contact rules ask of the motion states: whether a
// touch counts, whether a carrier protects the ball and his reaction when
// it is knocked out of his hands, and whether his motion excuses a foot.
#pragma once

#include <cstdint>

class AI_QBL_ACTOR;

bool Mvs_IsDeliberateTouch(AI_QBL_ACTOR* actor);
bool Mvs_IsBallProtected(AI_QBL_ACTOR* carrier);
// 1 when the carrier's lose-the-ball reaction started (strength -1: knocked
// by an opponent on the move, -2 otherwise).
int32_t Mvs_StartFumble(AI_QBL_ACTOR* carrier, int32_t strength);
// Whether the actor's motion excuses a touch with this foot (contact kinds
// 6 and 9).
bool Mvs_ExcusesFootTouch(AI_QBL_ACTOR* actor, int32_t contact_kind);
