// Small rules the team help, the switch check, the behaviours and the pass
// logic share: the strong side, one-on-one games, reaction delays, spacing
// and approach limits, the switch cost, throwing ahead, and arming blocks
// at a shot.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
class AI_TEAM;

// -1, 0 or +1: the side of the middle holding more attackers (the excluded
// one not counted), in the offense's direction.
float TeamAi_GetStrongSide(const AI_ACTOR* excluded);
bool TeamAi_IsOneOnOne();
// The game-clock time at which a reaction may happen.
float TeamAi_GetReactionTime(bool quick);
// The game-setup mode's reaction factor (1.0 beyond the table).
float TeamAi_GetReactionModeFactor(int32_t mode);
bool TeamAi_IsStealInProgress(const AI_TEAM* team);
// Moves the point toward the anchor by 60.96..76.2 (never past it).
void TeamAi_LimitApproach(KZVECTOR4* point, const KZVECTOR4& anchor);
// Whether a pass from a to b (squared distances to the attacked basket)
// over the length c keeps the spacing open inside.
bool TeamAi_IsSpacingOpen(float a, float b, float c);
// Whether the actor is nearer the point than the other (false when the
// other is missing).
bool TeamAi_IsNearerThan(const KZVECTOR4& point, const AI_ACTOR* actor, const AI_ACTOR* other);
void TeamAi_GetFloorVelocity(const AI_ACTOR* actor, KZVECTOR4* out);
bool Pass_IsBadOutlet(AI_ACTOR* passer, AI_ACTOR* receiver);
bool Pass_ShouldThrowAhead(AI_ACTOR* passer, AI_ACTOR* receiver, float value, bool lob, int32_t option);
// Arms the topmost block behaviour of every AI defender of the shooter's
// opponents whose block reaction time is not yet set.
void Def_ArmBlocksAtShot(AI_ACTOR* shooter, int32_t flag);
