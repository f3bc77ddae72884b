// Skeletons, poses and the body arithmetic around them: the ratios between the
// body an animation was recorded on and an actor's body, root-motion records
// and their composition (over looping animations too), bone positions in the
// actor's frame and the bone matrices of a scaled body.
#pragma once

#include <cstdint>

#include "common/ai/anm_rootmotion.h"
#include "common/ai/anm_sample.h"

constexpr int32_t ANM_NAMED_BONE_COUNT = 18;
constexpr int32_t ANM_BODY_VALUE_COUNT = 7;
// Named-bone slots the animation code reads.
enum ANM_NAMED_BONE : int32_t {
    ANM_NAMED_BODY = 1,
    ANM_NAMED_HEIGHT_CHAIN = 3,
    ANM_NAMED_FOOT_A = 6,
    ANM_NAMED_FOOT_B = 9,
    ANM_NAMED_REACH_START = 10,
    ANM_NAMED_HAND_A = 13,
    ANM_NAMED_HAND_B = 17,
};

// The skeleton description actors and records share; its tables belong to
// whoever loaded it.
struct ANIMATION_SKELETON {
    const ANM_CHANNEL_MAP* channel_map;
    int32_t bone_count;
    int32_t pose_bone_count;
    const int8_t* parents;              // -1 above the root; parents precede children
    const KZVECTOR4* bind_translations;  // from the parent, cm
    const uint8_t* part_kinds;           // 0-17
    int32_t named_bones[ANM_NAMED_BONE_COUNT];  // -1 when absent
    float base_height;
    float reference_height;
    float reference_reach;
    const void* joint_axes;  // KZVECTOR4 per bone: the axis a one-axis joint turns about
    const void* joint_limits;
    const float* ik_weights;
};

// Whether a skeleton is safe to animate: at most 63 pose bones, bones within
// them, parents before children, named bones and channel-map slots in range.
bool AnimSkeleton_Validate(const ANIMATION_SKELETON* skeleton);
// The body part (0-4) of a part kind (0-17); 0 for kinds out of range.
int32_t AnimSkeleton_PartOfKind(int32_t kind);
int32_t AnimSkeleton_PartOfBone(const ANIMATION_SKELETON* skeleton, int32_t bone);
int32_t AnimSkeleton_GetNamedBone(const ANIMATION_SKELETON* skeleton, int32_t slot);
// The mask of every pose bone.
uint64_t AnimSkeleton_AllBones(const ANIMATION_SKELETON* skeleton);

struct ANIMATION_POSE {
    const ANIMATION_SKELETON* skeleton = nullptr;
    ANM_POSE_SLOT* slots = nullptr;
};
// Identity slots for every pose bone (none without a skeleton).
void AnimPose_Create(ANIMATION_POSE* pose, const ANIMATION_SKELETON* skeleton);
void AnimPose_Destroy(ANIMATION_POSE* pose);
int32_t AnimPose_SlotCount(const ANIMATION_POSE* pose);

// All seven 1.0: the skeleton's own body.
extern const float ANM_UNIT_BODY_VALUES[ANM_BODY_VALUE_COUNT];

void Anm_ComputeBodyScaleRatios(float out[ANM_BODY_VALUE_COUNT], const ANM_ANIMATION* anim,
                                const ANIMATION_SKELETON* skeleton);
// The bone at the end of the first-child descent from a bone (each lowest-
// numbered child in turn).
int32_t AnimSkeleton_FirstChildEnd(const ANIMATION_SKELETON* skeleton, int32_t bone);
// The standing height and the arm span of a body at an overall scale.
float AnimBody_HeightMeasure(const ANIMATION_SKELETON* skeleton, const float values[ANM_BODY_VALUE_COUNT], float scale);
float AnimBody_ReachMeasure(const ANIMATION_SKELETON* skeleton, const float values[ANM_BODY_VALUE_COUNT], float scale);
// Fits values[0] to the height values[5] asks and then values[3] to the reach
// values[6] asks (16 rounds each at most); answers the last reach measure.
float AnimBody_FitScales(float values[ANM_BODY_VALUE_COUNT], const ANIMATION_SKELETON* skeleton);
// The root-motion factor of an actor's body for an animation.
float Anm_ScaleFactorForBody(const float body[ANM_BODY_VALUE_COUNT], const ANM_ANIMATION* anim,
                             const ANIMATION_SKELETON* skeleton);
// Blend time over the smallest per-bone factor (part factor on masked kinds).
float AnimSkeleton_BlendEnd(const ANIMATION_SKELETON* skeleton, float blend_time, uint32_t part_mask,
                            float part_factor);

struct ANM_ROOT_MOTION {
    KZVECTOR4 displacement;  // x, 0, z, 0
    int32_t turn;            // 16-bit angle units, not wrapped
    float time;
};
void RootMotion_Mix(ANM_ROOT_MOTION* out, const ANM_ROOT_MOTION& a, const ANM_ROOT_MOTION& b, float w);
void RootMotion_Append(ANM_ROOT_MOTION* out, const ANM_ROOT_MOTION& a, const ANM_ROOT_MOTION& b);
ANM_ROOT_MOTION RootMotion_Invert(const ANM_ROOT_MOTION& motion);
// Turns (x, z) by a 16-bit angle about the vertical axis.
KZVECTOR4 Anm_TurnXZ(const KZVECTOR4& v, int32_t angle);
void Anm_GetRootStateAtTime(ANM_ROOT_MOTION* out, const ANM_ANIMATION* anim, float time);
// Root motion from t0 to t1, whole loops included for a looping animation
// (at most 1024 of them either way); inverted when t0 > t1.
void Anm_GetRootMotionDeltaLooped(ANM_ROOT_MOTION* out, const ANM_ANIMATION* anim, float t0, float t1);
float Anm_WrapTime(float time, const ANM_ANIMATION* anim);
// The difference of the headings of two rotations' forward axes; false when
// either points more than 0.75 up or down.
bool Anm_HeadingDifference(const KZQUAT& a, const KZQUAT& b, int32_t* angle);

// A point in the frame of a named bone, in the actor's root frame.
void Anm_GetBoneRootPosition(const ANIMATION_POSE* pose, KZVECTOR4* out, int32_t named_slot, const KZVECTOR4* point,
                             int32_t stop_bone, const float body[ANM_BODY_VALUE_COUNT]);
// The chain rotation from a bone up to (not including) the stop bone.
KZQUAT AnimPose_GetChainRotation(const ANIMATION_POSE* pose, int32_t bone, int32_t stop_bone);

// A point split by body part, so that it can be rebuilt for another body:
// one vector per part, one that no body value scales and a second point.
struct ANM_PART_RECORD {
    KZVECTOR4 parts[5];
    KZVECTOR4 unscaled;
    KZVECTOR4 second;
};
// A part-decomposed point with a rotation: a contact (a hand, the ball).
struct ANM_CONTACT_RECORD {
    KZQUAT rotation;
    ANM_PART_RECORD vectors;
};
void AnmPartRecord_Clear(ANM_PART_RECORD* record);
void AnmContactRecord_Clear(ANM_CONTACT_RECORD* record);
// The point for a body: sum of values[k] x parts[k], times values[5], plus
// the unscaled vector.
KZVECTOR4 AnmPartRecord_Point(const ANM_PART_RECORD& record, const float body[ANM_BODY_VALUE_COUNT]);
// The part-decomposed form of Anm_GetBoneRootPosition for a unit body: the
// point (or 0) starts in the unscaled vector; each bone on the way up rotates
// every vector and adds its bind plus pose translation to its part's vector.
// The rotation variant also multiplies up the chain rotation.
void AnimPose_GetPartChain(const ANIMATION_POSE* pose, ANM_PART_RECORD* out, int32_t named_slot,
                           const KZVECTOR4* point, int32_t stop_bone);
void AnimPose_GetPartChainWithRotation(const ANIMATION_POSE* pose, ANM_CONTACT_RECORD* out, int32_t named_slot,
                                       const KZVECTOR4* point, int32_t stop_bone);
// The same from a bone given by its index.
void AnimPose_GetBonePartChain(const ANIMATION_POSE* pose, ANM_CONTACT_RECORD* out, int32_t bone,
                               const KZVECTOR4* point, int32_t stop_bone);
void AnimSkeleton_ApplyRootTransform(const ANIMATION_SKELETON* skeleton, KZMATRIX* matrices,
                                     const float body[ANM_BODY_VALUE_COUNT], float overall);
// World = local rotation x parent world, translation (local + bind) through the parent.
void AnimSkeleton_ToWorld(const ANIMATION_SKELETON* skeleton, KZMATRIX* world, const KZMATRIX* local,
                          const KZMATRIX& actor_transform);

// Where participant a stands relative to participant b of a multi-actor
// animation at a time: an offset in b's root frame and a turn.
void Anm_GetMultiAnimRelativeOffset(ANM_ROOT_MOTION* out, ANM_MULTI_ANIMATION* multi, float time, int32_t a,
                                    int32_t b);
