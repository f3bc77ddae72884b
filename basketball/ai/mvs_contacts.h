// What happens when two court actors touch: steals, deny starts and
// airborne contacts take precedence over the general collision reaction,
// and a hand reaching along a plane keeps to its side of it.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;

// The contact of two actors; true when a reaction took the contact. A soft
// contact never starts the general collision.
bool Mvs_HandleActorPairCollision(AI_ACTOR* a, AI_ACTOR* b, bool soft);
// The contact of two opponents of whom one is airborne; true when it acted.
bool Mvs_HandleAirborneContact(AI_ACTOR* a, AI_ACTOR* b);

constexpr int32_t MVS_HAND_CONTACT_SLOTS = 6;
// The offset of hand-contact slot 0..5 for this frame. Hands (slots 0 and 1)
// reaching in a rebound or tip state must not cross the plane through the
// two plane points and the actor's reference bone: a point that would is
// replaced by the stored offset plus the hand point (answer false).
bool Mvs_UpdateHandContactOffset(AI_ACTOR* actor, int32_t slot, KZVECTOR4* point, const KZVECTOR4& hand,
                                 const KZVECTOR4& plane_a, const KZVECTOR4& plane_b);
