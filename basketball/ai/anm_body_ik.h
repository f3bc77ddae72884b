// Named-bone transforms of a pose and the kinematic models the IK solver
// bends: the actor's body over its skeleton's bones, the props an animation
// carries, and the snapshot of both an animator shows this frame.
#pragma once

#include <cstdint>

#include "basketball/ai/anm_ik_solver.h"
#include "basketball/ai/anm_skeleton.h"

struct ANIMATION_POSE_SLOT;
struct ANIMATION_TRANSFORM;
class ANIMATION_ACTOR;

// The transform of a point on named bone k in the frame of the stop bone
// (-1: the whole skeleton's model frame), bones scaled per body part and the
// position by body scale 5. The walk also ends above the root when the stop
// bone is not an ancestor. Answers the bone the walk stopped at.
int32_t Anm_GetNamedBoneTransform(const ANIMATION_POSE* pose, ANIM_IK_TRANSFORM* out, int32_t named_bone,
                                  const KZVECTOR4* point, int32_t stop_bone, const float body[ANM_BODY_VALUE_COUNT]);
// The same walk from a bone given by its index (an attachment track's bone).
int32_t Anm_GetBoneTransform(const ANIMATION_POSE* pose, ANIM_IK_TRANSFORM* out, int32_t bone, const KZVECTOR4* point,
                             int32_t stop_bone, const float body[ANM_BODY_VALUE_COUNT]);

// How a bone of a body-part kind may move: 1 one axis, 2 free rotation, 3
// free rotation and translation (the body root).
int32_t AnimIk_JointClassOfKind(int32_t kind);
int32_t AnimIk_RotationUnknownsOfClass(int32_t joint_class);
int32_t AnimIk_TranslationUnknownsOfClass(int32_t joint_class);

// Freedom flags of the body model.
constexpr uint32_t ANIM_IK_FREE_ROOT_TRANSLATION = 0x01;
constexpr uint32_t ANIM_IK_FREE_ROOT_ROTATION = 0x02;
constexpr uint32_t ANIM_IK_FREE_ALL_BUT_ROOT = 0x7c;  // body parts 0-4, bone 0 excluded
// Translation unknowns are in units of this many cm.
constexpr float ANIM_IK_TRANSLATION_UNIT = 50.0f;

struct ANIM_IK_BONE_STATE;

class ANIMATION_BODY_POSITION_IK : public ANIMATION_IK_KINEMATIC_MODEL {
    KZ_CLASS("ANIMATION_BODY_POSITION_IK", ANIMATION_IK_KINEMATIC_MODEL)

    ANIMATION_BODY_POSITION_IK(ANIMATION_POSE* pose, const KZVECTOR4* position, const int32_t* direction,
                               const float* body_scales);
    ~ANIMATION_BODY_POSITION_IK() override;
    ANIMATION_BODY_POSITION_IK(const ANIMATION_BODY_POSITION_IK&) = delete;
    ANIMATION_BODY_POSITION_IK& operator=(const ANIMATION_BODY_POSITION_IK&) = delete;

    void FreeDofs(uint32_t flags);
    void LockDofs(uint32_t flags);

    void Prepare() override;
    int32_t GetNodeCount() override;
    int32_t GetRotationDofCount(int32_t node) override;
    int32_t GetTranslationDofCount(int32_t node) override;
    int32_t GetParameterCount() override { return parameter_count; }
    void GetParameterWeights(float* out) override;
    void SetParameters(const float* x) override;
    bool IsAncestor(int32_t node, int32_t other) override;
    void GetNodeTransform(int32_t node, ANIM_IK_TRANSFORM* out) override;
    bool GetNodeDerivatives(int32_t node, int32_t moving, ANIM_IK_DERIVATIVES* out) override;
    void Apply(const float* x) override;

    ANIMATION_POSE* pose;
    const KZVECTOR4* position;
    const int32_t* direction;
    const float* body_scales;
    uint64_t rotation_free = ~0ull;
    uint64_t translation_free = ~0ull;
    int32_t parameter_count = 0;
    ANIM_IK_BONE_STATE* bones = nullptr;  // one per skeleton bone

private:
    void CountParameters();
    KZQUAT RootRotation() const;
    // Multiplies the bone's unknowns onto a rotation; answers the unknowns used.
    int32_t RotateByUnknowns(int32_t bone, const float* x, KZQUAT* rotation, float derivative[4][4]) const;
    int32_t BoneCount() const;
};

// The prop-channel record a pose slot keeps per attachment track: the prop's
// rotation and position in the actor's frame (positions before the
// animator's scale factor).
struct ANM_PROP_CHANNEL {
    string_crc name;
    KZQUAT rotation;
    KZVECTOR4 position;
};

class ANIMATION_PROP_DATA_IK : public ANIMATION_IK_KINEMATIC_MODEL {
    KZ_CLASS("ANIMATION_PROP_DATA_IK", ANIMATION_IK_KINEMATIC_MODEL)

    ANIMATION_PROP_DATA_IK();
    void Prepare() override;
    int32_t GetNodeCount() override { return 1; }
    int32_t GetRotationDofCount(int32_t) override { return 3; }
    int32_t GetTranslationDofCount(int32_t) override { return 3; }
    int32_t GetParameterCount() override { return 6; }
    void GetParameterWeights(float* out) override;
    void SetParameters(const float* x) override;
    bool IsAncestor(int32_t, int32_t) override { return false; }
    void GetNodeTransform(int32_t, ANIM_IK_TRANSFORM* out) override { *out = world; }
    bool GetNodeDerivatives(int32_t node, int32_t moving, ANIM_IK_DERIVATIVES* out) override;
    void Apply(const float* x) override;

    ANM_PROP_CHANNEL* channel = nullptr;
    ANIMATION_BODY_POSITION_IK* body = nullptr;
    float scale = 1.0f;
    ANIM_IK_TRANSFORM world;
    float rotation_derivative[4][4] = {};
    float translation_derivative[4][4] = {};
};

class ANIMATION_SNAPSHOT_IK : public ANIMATION_IK_KINEMATIC_MODEL {
    KZ_CLASS("ANIMATION_SNAPSHOT_IK", ANIMATION_IK_KINEMATIC_MODEL)

    ANIMATION_SNAPSHOT_IK(ANIMATION_POSE_SLOT* slot, const KZVECTOR4* position, const int32_t* direction,
                          const float* body_scales, const float* scale_factor);
    ~ANIMATION_SNAPSHOT_IK() override;
    ANIMATION_SNAPSHOT_IK(const ANIMATION_SNAPSHOT_IK&) = delete;
    ANIMATION_SNAPSHOT_IK& operator=(const ANIMATION_SNAPSHOT_IK&) = delete;

    void Prepare() override;
    int32_t GetNodeCount() override;
    int32_t GetRotationDofCount(int32_t node) override;
    int32_t GetTranslationDofCount(int32_t node) override;
    int32_t GetParameterCount() override;
    void GetParameterWeights(float* out) override;
    void SetParameters(const float* x) override;
    bool IsAncestor(int32_t node, int32_t other) override;
    void GetNodeTransform(int32_t node, ANIM_IK_TRANSFORM* out) override;
    bool GetNodeDerivatives(int32_t node, int32_t moving, ANIM_IK_DERIVATIVES* out) override;
    void Apply(const float* x) override;

    ANIMATION_POSE_SLOT* slot;
    ANIMATION_BODY_POSITION_IK body;
    ANIMATION_PROP_DATA_IK* props = nullptr;
    int32_t prop_count = 0;
    const float* scale_factor;

private:
    // The prop model holding a node, or null for a body node.
    ANIMATION_PROP_DATA_IK* PropOf(int32_t node);
    // Hands the solve's offsets on to the parts before they run.
    void ShareOffsets();
};

// A prop channel of the actor's current pose in world space (positions by
// the animator's scale factor); false and the actor's own transform for an
// index past the channels.
bool AnimActor_GetPropChannelTransform(ANIMATION_ACTOR* actor, ANIM_IK_TRANSFORM* out, int32_t index);
bool AnimActor_FindPropChannelTransform(ANIMATION_ACTOR* actor, ANIM_IK_TRANSFORM* out, string_crc name);
double AnimActor_PredictTransformAtAbsTime(ANIMATION_ACTOR* actor, ANIMATION_TRANSFORM* out, double time);
// The root's average velocity over the whole primary animation at its rate;
// answers the time span (0 at rate 0).
float AnimActor_GetAnimationVelocity(ANIMATION_ACTOR* actor, KZVECTOR4* velocity);
