// The team AI's geometry questions that the defence's gambles ask.
#pragma once

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;

// Whether the actor is nearer the point than the other (false when the
// other is missing).
bool TeamAi_IsNearerThan(const KZVECTOR4& point, const AI_ACTOR* actor, const AI_ACTOR* other);
// Whether a pass from a to b (squared distances to the attacked basket)
// over the length c keeps the spacing open inside.
bool TeamAi_IsSpacingOpen(float a, float b, float c);
// Moves the point toward the anchor by a short step (never past it).
void TeamAi_LimitApproach(KZVECTOR4* point, const KZVECTOR4& anchor);
void TeamAi_SetSpacingOpenForTesting(bool open);
