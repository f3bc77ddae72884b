#include "basketball/ai/anm_body_ik.h"

#include "kzlibrary/math/kzquat.h"

int32_t Anm_GetNamedBoneTransform(const ANIMATION_POSE* pose, ANIM_IK_TRANSFORM* out, int32_t named_bone,
                                  const KZVECTOR4* point, int32_t stop_bone, const float body[ANM_BODY_VALUE_COUNT]) {
    return Anm_GetBoneTransform(pose, out, AnimSkeleton_GetNamedBone(pose->skeleton, named_bone), point, stop_bone,
                                body);
}

int32_t Anm_GetBoneTransform(const ANIMATION_POSE* pose, ANIM_IK_TRANSFORM* out, int32_t bone, const KZVECTOR4* point,
                             int32_t stop_bone, const float body[ANM_BODY_VALUE_COUNT]) {
    const ANIMATION_SKELETON* skeleton = pose->skeleton;
    KZQUAT rotation = {0, 0, 0, 1};
    KZVECTOR4 position = point ? KZVECTOR4{point->x, point->y, point->z, 0.0f} : KZVECTOR4{0, 0, 0, 0};
    // Ends at the stop bone, or above the root when the stop bone is not an
    // ancestor (a walk that only stopped at the stop bone would run off).
    for (; bone >= 0 && bone != stop_bone && bone < AnimPose_SlotCount(pose); bone = skeleton->parents[bone]) {
        const ANM_POSE_SLOT& slot = pose->slots[bone];
        const float scale = body[AnimSkeleton_PartOfBone(skeleton, bone)];
        position = KZQuat_RotateVector(slot.rotation, position);
        const KZVECTOR4& bind = skeleton->bind_translations[bone];
        position = {position.x + (bind.x + slot.translation.x) * scale, position.y + (bind.y + slot.translation.y) * scale,
                    position.z + (bind.z + slot.translation.z) * scale, 0.0f};
        rotation = KZQuat_Multiply(slot.rotation, rotation);
    }
    out->rotation = rotation;
    out->position = {position.x * body[5], position.y * body[5], position.z * body[5], 0.0f};
    return bone;
}
