// The skeleton every court body (the three player bodies, officials and
// sideline figures) is animated on, and the names of its bones; the content
// tool generates the game's clips for it.
#pragma once

#include "basketball/ai/anm_skeleton.h"

enum ANM_PLAYER_BONE : int32_t {
    ANM_BONE_PELVIS,
    ANM_BONE_SPINE,
    ANM_BONE_CHEST,
    ANM_BONE_NECK,
    ANM_BONE_HEAD,
    ANM_BONE_HEAD_TOP,
    ANM_BONE_THIGH_L,
    ANM_BONE_CALF_L,
    ANM_BONE_FOOT_L,
    ANM_BONE_TOE_L,
    ANM_BONE_THIGH_R,
    ANM_BONE_CALF_R,
    ANM_BONE_FOOT_R,
    ANM_BONE_TOE_R,
    ANM_BONE_CLAVICLE_L,
    ANM_BONE_UPPER_ARM_L,
    ANM_BONE_FOREARM_L,
    ANM_BONE_HAND_L,
    ANM_BONE_CLAVICLE_R,
    ANM_BONE_UPPER_ARM_R,
    ANM_BONE_FOREARM_R,
    ANM_BONE_HAND_R,
    ANM_PLAYER_BONE_COUNT
};

const ANIMATION_SKELETON* AnimSkeleton_GetPlayerSkeleton();
