// Named-bone transforms of a pose, the base of the body and prop IK models.
#pragma once

#include <cstdint>

#include "basketball/ai/anm_ik_solver.h"
#include "basketball/ai/anm_skeleton.h"

// The transform of a point on named bone k in the frame of the stop bone
// (-1: the whole skeleton's model frame), bones scaled per body part and the
// position by body scale 5. The walk also ends above the root when the stop
// bone is not an ancestor. Answers the bone the walk stopped at.
int32_t Anm_GetNamedBoneTransform(const ANIMATION_POSE* pose, ANIM_IK_TRANSFORM* out, int32_t named_bone,
                                  const KZVECTOR4* point, int32_t stop_bone, const float body[ANM_BODY_VALUE_COUNT]);
// The same walk from a bone given by its index (an attachment track's bone).
int32_t Anm_GetBoneTransform(const ANIMATION_POSE* pose, ANIM_IK_TRANSFORM* out, int32_t bone, const KZVECTOR4* point,
                             int32_t stop_bone, const float body[ANM_BODY_VALUE_COUNT]);
