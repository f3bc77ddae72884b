// Game-flow state the offense behaviours, the team AI and the coaching share:
// the offense formation spots by position slot, the two players of the
// current two-player action, and the clear-the-ball rule of check-ball play.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
class AI_BALL;

constexpr int32_t OFFENSE_FORMATION_SPOTS = 12;  // 192 bytes; the first five are slots 1-5

void Offense_ClearFormation();
// The spot of position slot 1-5 (slot 1 and below use the first, 5 and
// above the fifth).
KZVECTOR4 Offense_GetFormationSpot(int32_t slot);
void Offense_SetFormationSpot(int32_t slot, const KZVECTOR4& spot);

// The focus player A and his partner B (null when none) of the current
// two-player action, with their spots.
void Offense_SetActionPlayers(const AI_ACTOR* focus, const AI_ACTOR* partner, const KZVECTOR4& focus_spot,
                              const KZVECTOR4& partner_spot);
void Offense_GetActionPlayers(const AI_ACTOR** focus, const AI_ACTOR** partner);

// Whether the actor must take the ball back out before his team may score
// (check-ball possessions or rule value 26): with the touch-rule actor of
// the other team (or under rule flag 10) whenever the object is the game
// ball; with one of his own team only in live play against a shooting
// opponent holding the object while the actor is not shooting.
bool GameFlow_MustClearBall(const AI_ACTOR* actor, const AI_BALL* object);
// The touch-rule actor (the one the rule measures from); null for none.
void GameFlow_SetTouchRuleActor(const AI_ACTOR* actor);
