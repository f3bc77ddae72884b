// Measures of an actor's limbs read off its skeleton and pose: how long a
// chain of bones is when straightened, and how low a foot reaches.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

struct ANIMATION_SKELETON;
class ANIMATION_ACTOR;

// A chain of bones from an end bone up to (not including) a root bone.
// Each bone's length counts with the weight of its body part (null: 1) and
// the whole chain with the overall weight.
struct AI_LIMB {
    const ANIMATION_SKELETON* skeleton = nullptr;
    int32_t end_bone = -1;
    int32_t root_bone = -1;
    const float* part_weights = nullptr;  // indexed by body part 0-4
    float overall = 1.0f;
};

void Limb_Init(AI_LIMB* limb, const ANIMATION_SKELETON* skeleton, int32_t end_bone, int32_t root_bone);
float Limb_ChainLength(const AI_LIMB* limb);
// The leg of the foot in a named-bone slot: from the foot bone up to the
// bone that hangs from the skeleton's root (the hip), at the actor's scale.
// Actors without a skeleton measure the player skeleton's leg.
float Limb_LegLength(const ANIMATION_ACTOR* actor, int32_t foot_slot, float scale);
// The lowest height of three points fixed to the foot: the heel
// (0, -8.6, -7.5) on the foot node, the toe (0, -2.6, 0) on the next node and
// (0, 0, 9) on the foot node, each scaled by the actor's size. The actor's
// own height when it has no pose.
float Limb_LowestFootPoint(const ANIMATION_ACTOR* actor, int32_t foot_slot, float scale);
