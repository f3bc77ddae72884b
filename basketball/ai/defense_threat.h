// Two judgements the team defence makes about the player with the ball:
// how dangerous he is right now (near the basket, not contained, moving at
// it), and whether a single helper should leave his man and step in front
// of the driver now.
#pragma once

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;

// About -1.3 to 1.3 (lower when he moves away from the basket far out).
// With any_handler false the value is 0 unless the handler carries the ball.
float Def_GetBallHandlerThreat(AI_ACTOR* handler, bool any_handler);
// True when the defender should commit to the help spot now against the
// attacker, at the given aggressiveness (0..1).
bool Def_ShouldCommitHelp(AI_ACTOR* defender, AI_ACTOR* attacker, float aggressiveness, const KZVECTOR4& help_spot);
