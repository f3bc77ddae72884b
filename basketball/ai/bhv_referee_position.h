// Where the three officials stand while play runs, and how they get there:
// each official's base spot follows the ball, the attack direction and the
// game state; the lead (the official whose end is the attacked end) works
// from behind the end line, the others from outside their sideline. The
// officiating behaviours of inbounds and free throws share the spot, the
// watch heading and the sideline move.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;

// The side sign (official 1 works the -x sideline, 2 and 3 the +x one) and
// the end sign (-1 for official 2, +1 for official 3, 0 otherwise) of an
// official number.
int32_t Referee_GetSideSign(int32_t official_number);
int32_t Referee_GetEndSign(int32_t official_number);
// The official's number (1-3; 0 for another actor).
int32_t Referee_GetNumber(AI_QBL_ACTOR* official);
// Whether the official's end is the end the offense attacks.
bool Referee_IsLead(AI_QBL_ACTOR* official);
// The official's gait class: 1 standing or walking slowly, 4 and above fast.
int32_t Referee_GetGaitClass(AI_QBL_ACTOR* official);

// The base spot of this frame (initial: the tighter range used when the
// official is placed at once).
KZVECTOR4 Referee_GetBaseSpot(AI_QBL_ACTOR* official, int32_t initial);
int32_t Referee_GetWatchHeading(AI_QBL_ACTOR* official);
// A bench player within 182.88 cm of the point.
bool Referee_IsBenchPlayerNear(const KZVECTOR4& point);
// Moves the official toward the target around people standing at the
// sideline; the target may be moved to the detour point. 1 on arrival (or
// with speed 0) while his gait class is 1, else 0.
bool Referee_MoveAvoidingSideline(AI_QBL_ACTOR* official, KZVECTOR4* target, float speed, int32_t* hold);
// Run (1.0) or walk (0.41) toward the base spot at this distance.
float Referee_GetMoveSpeed(AI_QBL_ACTOR* official, float distance);
// Whether the official stands within the distance of his base spot,
// measured along z for the lead and along x for the others.
bool Referee_IsInPosition(AI_QBL_ACTOR* official, float distance);
// Every other official within 457.2 cm of his base spot (1066.8 when he is
// at least a half-length away from this one).
bool Referee_AreOthersInPosition(AI_QBL_ACTOR* official);

// Pushes the observe-game behaviour unless the stack holds one; with warp
// the official is also placed on his base spot at once.
void Bhv_PushRefereeObserveGame(AI_QBL_ACTOR* official, int32_t warp);
