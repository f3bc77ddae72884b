// What animation tokens ask of the arena: effects and particles at a point,
// a tint for a prop, and the basket's reaction to a touch of the rim.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
class AI_PROP;

void Arena_SpawnEffect(int32_t effect, const KZVECTOR4& position);
void Arena_SetPropTint(AI_PROP* prop, const float rgba[4]);
void Arena_SpawnParticles(int32_t setting, int32_t kind, const KZVECTOR4& position, int32_t count, float size);
// Kind 3 a touch, 4 a grab that bends the rim, 5 a release.
void Basket_OnRimContact(int32_t kind, AI_ACTOR* actor, const KZVECTOR4& position);
