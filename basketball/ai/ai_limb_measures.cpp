#include "basketball/ai/ai_limb_measures.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/anm_player_skeleton.h"
#include "basketball/ai/animation_actor.h"

namespace {

float LimbBoneLength(const KZVECTOR4& bind) { return std::sqrt(bind.x * bind.x + bind.y * bind.y + bind.z * bind.z); }

// The bone below the skeleton's root on the way up from a bone.
int32_t LimbTopBelowRoot(const ANIMATION_SKELETON* skeleton, int32_t bone) {
    while (bone >= 0 && skeleton->parents[bone] >= 0 && skeleton->parents[skeleton->parents[bone]] >= 0)
        bone = skeleton->parents[bone];
    return bone;
}

// A point fixed to a bone, in world space through the bone's world matrix.
float LimbPointHeight(const KZMATRIX& world, const KZVECTOR4& local) {
    return local.x * world.m[0][1] + local.y * world.m[1][1] + local.z * world.m[2][1] + world.m[3][1];
}

}  // namespace

void Limb_Init(AI_LIMB* limb, const ANIMATION_SKELETON* skeleton, int32_t end_bone, int32_t root_bone) {
    *limb = AI_LIMB{};
    limb->skeleton = skeleton;
    limb->end_bone = end_bone;
    limb->root_bone = root_bone;
}

float Limb_ChainLength(const AI_LIMB* limb) {
    const ANIMATION_SKELETON* skeleton = limb->skeleton;
    if (!skeleton || limb->end_bone < 0 || limb->end_bone >= skeleton->bone_count) return 0.0f;
    float length = 0.0f;
    for (int32_t bone = limb->end_bone; bone >= 0 && bone != limb->root_bone; bone = skeleton->parents[bone]) {
        const float weight =
            limb->part_weights ? limb->part_weights[AnimSkeleton_PartOfBone(skeleton, bone)] : 1.0f;
        length += LimbBoneLength(skeleton->bind_translations[bone]) * weight;
    }
    return length * limb->overall;
}

float Limb_LegLength(const ANIMATION_ACTOR* actor, int32_t foot_slot, float scale) {
    const ANIMATION_SKELETON* skeleton =
        actor && actor->skeleton ? actor->skeleton : AnimSkeleton_GetPlayerSkeleton();
    const int32_t foot = AnimSkeleton_GetNamedBone(skeleton, foot_slot);
    if (foot < 0) return 0.0f;
    AI_LIMB leg;
    Limb_Init(&leg, skeleton, foot, LimbTopBelowRoot(skeleton, foot));
    leg.overall = scale;
    return Limb_ChainLength(&leg);
}

float Limb_LowestFootPoint(const ANIMATION_ACTOR* actor, int32_t foot_slot, float scale) {
    const ANIMATION_SKELETON* skeleton = actor->skeleton;
    const int32_t foot = skeleton ? AnimSkeleton_GetNamedBone(skeleton, foot_slot) : -1;
    if (foot < 0 || !actor->world_matrices) return actor->position.y;
    const KZMATRIX& foot_world = actor->world_matrices[foot];
    const bool has_next = foot + 1 < skeleton->bone_count && skeleton->parents[foot + 1] == foot;
    const KZMATRIX& next_world = actor->world_matrices[has_next ? foot + 1 : foot];
    const float heel = LimbPointHeight(foot_world, KZVECTOR4{0.0f, -8.6f * scale, -7.5f * scale, 1.0f});
    const float toe = LimbPointHeight(next_world, KZVECTOR4{0.0f, -2.6f * scale, 0.0f, 1.0f});
    const float ball = LimbPointHeight(foot_world, KZVECTOR4{0.0f, 0.0f, 9.0f * scale, 1.0f});
    return std::min({heel, toe, ball});
}
