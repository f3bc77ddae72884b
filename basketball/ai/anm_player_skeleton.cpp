#include "basketball/ai/anm_player_skeleton.h"

namespace {

// Left is +x: a mirrored clip reflects through x = 0 onto the right side.
const int8_t kParents[ANM_PLAYER_BONE_COUNT] = {-1, 0, 1, 2, 3, 4, 0, 6, 7, 8, 0, 10, 11, 12, 2, 14, 15, 16, 2, 18, 19, 20};
const KZVECTOR4 kBind[ANM_PLAYER_BONE_COUNT] = {
    {0, 100, 0, 0}, {0, 10, 0, 0},  {0, 25, 0, 0},  {0, 20, 0, 0},   {0, 10, 0, 0},  {0, 20, 0, 0},
    {10, -5, 0, 0}, {0, -45, 0, 0}, {0, -45, 0, 0}, {0, -5, 15, 0},  {-10, -5, 0, 0}, {0, -45, 0, 0},
    {0, -45, 0, 0}, {0, -5, 15, 0}, {5, 15, 0, 0},  {15, 0, 0, 0},   {0, -30, 0, 0}, {0, -28, 0, 0},
    {-5, 15, 0, 0}, {-15, 0, 0, 0}, {0, -30, 0, 0}, {0, -28, 0, 0}};
// The hinge axis of every bone: knees and elbows bend about the bone's x.
const KZVECTOR4 kJointAxes[ANM_PLAYER_BONE_COUNT] = {
    {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0},
    {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0},
    {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}};
// Body-part kinds: the joint class and body-part scale of each bone.
const uint8_t kKinds[ANM_PLAYER_BONE_COUNT] = {1, 0, 2, 3, 3, 3, 4, 5, 6, 6, 7, 8, 9, 9, 10, 11, 12, 13, 14, 15, 16, 17};

struct PLAYER_SKELETON {
    ANM_CHANNEL_MAP map[ANM_PLAYER_BONE_COUNT];
    ANIMATION_SKELETON skeleton;
    PLAYER_SKELETON() {
        // Slots are the bones; the mirrored column swaps the sides.
        for (int32_t n = 0; n < ANM_PLAYER_BONE_COUNT; ++n) map[n] = {ANM_SLOT_TRANSFORM, uint8_t(n), uint8_t(n)};
        const int32_t left_first = ANM_BONE_THIGH_L, right_first = ANM_BONE_THIGH_R;
        for (int32_t i = 0; i < 4; ++i) {
            map[left_first + i].mirrored_slot = uint8_t(right_first + i);
            map[right_first + i].mirrored_slot = uint8_t(left_first + i);
            map[ANM_BONE_CLAVICLE_L + i].mirrored_slot = uint8_t(ANM_BONE_CLAVICLE_R + i);
            map[ANM_BONE_CLAVICLE_R + i].mirrored_slot = uint8_t(ANM_BONE_CLAVICLE_L + i);
        }
        skeleton = {};
        skeleton.channel_map = map;
        skeleton.bone_count = ANM_PLAYER_BONE_COUNT;
        skeleton.pose_bone_count = ANM_PLAYER_BONE_COUNT;
        skeleton.parents = kParents;
        skeleton.bind_translations = kBind;
        skeleton.part_kinds = kKinds;
        skeleton.joint_axes = kJointAxes;
        // Named bone k is the bone of kind k.
        for (int32_t& named : skeleton.named_bones) named = -1;
        for (int32_t bone = ANM_PLAYER_BONE_COUNT - 1; bone >= 0; --bone) skeleton.named_bones[kKinds[bone]] = bone;
        skeleton.named_bones[3] = ANM_BONE_HEAD;
        skeleton.named_bones[6] = ANM_BONE_FOOT_L;
        skeleton.named_bones[9] = ANM_BONE_FOOT_R;
        skeleton.base_height = 10.0f;
        skeleton.reference_height = 195.0f;
        skeleton.reference_reach = 200.0f;
    }
};

}  // namespace

const ANIMATION_SKELETON* AnimSkeleton_GetPlayerSkeleton() {
    static const PLAYER_SKELETON player;
    return &player.skeleton;
}
