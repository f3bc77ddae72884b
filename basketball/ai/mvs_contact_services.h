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
