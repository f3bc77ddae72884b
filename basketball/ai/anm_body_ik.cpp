#include "basketball/ai/anm_body_ik.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "basketball/ai/animation_actor.h"
#include "basketball/ai/animation_animator.h"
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

// ---------------------------------------------------------------------------
// Joint classes

namespace {

constexpr int8_t kBodyIkJointClassOfKind[18] = {2, 3, 2, 2, 2, 1, 2, 2, 1, 2, 2, 2, 1, 2, 2, 2, 1, 2};
constexpr float kBodyIkDirectionToRadians = 9.58738e-5f;

KZQUAT BodyIkConjugate(const KZQUAT& q) { return {-q.x, -q.y, -q.z, q.w}; }
KZVECTOR4 BodyIkAdd(const KZVECTOR4& a, const KZVECTOR4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 0.0f}; }
KZVECTOR4 BodyIkSub(const KZVECTOR4& a, const KZVECTOR4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }
KZQUAT BodyIkColumn(const float block[4][4], int k) { return {block[0][k], block[1][k], block[2][k], block[3][k]}; }
void BodyIkSetColumn(float block[4][4], int k, const KZQUAT& q) {
    block[0][k] = q.x;
    block[1][k] = q.y;
    block[2][k] = q.z;
    block[3][k] = q.w;
}

KZQUAT BodyIkRotY(int32_t direction) {
    const float half = 0.5f * static_cast<float>(direction) * kBodyIkDirectionToRadians;
    return {0.0f, std::sin(half), 0.0f, std::cos(half)};
}

// exp(v) = (v / |v| sin|v|, cos|v|) and its derivative, one column per
// component of v.
KZQUAT BodyIkExp(const float v[3], KZQUAT derivative[3]) {
    const float n2 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    if (n2 < 0.00001f) {
        const float k = 1.0f - n2 / 6.0f;
        for (int j = 0; j < 3; ++j) {
            float column[3];
            for (int i = 0; i < 3; ++i) column[i] = (i == j ? k : 0.0f) - v[i] * v[j] / 3.0f;
            derivative[j] = {column[0], column[1], column[2], -v[j]};
        }
        return {v[0] * k, v[1] * k, v[2] * k, std::cos(std::sqrt(n2))};
    }
    const float n = std::sqrt(n2);
    const float s = std::sin(n), c = std::cos(n);
    const float a = s / n;
    const float b = (n * c - s) / (n2 * n);
    for (int j = 0; j < 3; ++j) {
        float column[3];
        for (int i = 0; i < 3; ++i) column[i] = (i == j ? a : 0.0f) + b * v[i] * v[j];
        derivative[j] = {column[0], column[1], column[2], -a * v[j]};
    }
    return {v[0] * a, v[1] * a, v[2] * a, c};
}

// The change of q v q* for a change dq of q.
KZVECTOR4 BodyIkRotateDerivative(const KZQUAT& q, const KZQUAT& dq, const KZVECTOR4& v) {
    const KZQUAT p = {v.x, v.y, v.z, 0.0f};
    const KZQUAT a = KZQuat_Multiply(KZQuat_Multiply(dq, p), BodyIkConjugate(q));
    const KZQUAT b = KZQuat_Multiply(KZQuat_Multiply(q, p), BodyIkConjugate(dq));
    return {a.x + b.x, a.y + b.y, a.z + b.z, 0.0f};
}

int32_t BodyIkPartOf(const ANIMATION_SKELETON* skeleton, int32_t bone) {
    return AnimSkeleton_PartOfBone(skeleton, bone);
}

int32_t BodyIkKindOf(const ANIMATION_SKELETON* skeleton, int32_t bone) {
    return skeleton->part_kinds ? skeleton->part_kinds[bone] : 0;
}

}  // namespace

int32_t AnimIk_JointClassOfKind(int32_t kind) {
    return kind >= 0 && kind < 18 ? kBodyIkJointClassOfKind[kind] : 0;
}

int32_t AnimIk_RotationUnknownsOfClass(int32_t joint_class) {
    return joint_class == 1 ? 1 : joint_class >= 2 && joint_class <= 3 ? 3 : 0;
}

int32_t AnimIk_TranslationUnknownsOfClass(int32_t joint_class) { return joint_class == 3 ? 3 : 0; }

// ---------------------------------------------------------------------------
// Body model

struct alignas(16) ANIM_IK_BONE_STATE {
    ANIM_IK_TRANSFORM local;
    ANIM_IK_TRANSFORM world;
    float rotation_derivative[4][4];
    float translation_derivative[4][4];
    uint64_t ancestors;
    int32_t joint_class;
};

ANIMATION_BODY_POSITION_IK::ANIMATION_BODY_POSITION_IK(ANIMATION_POSE* pose_in, const KZVECTOR4* position_in,
                                                       const int32_t* direction_in, const float* body_scales_in)
    : pose(pose_in), position(position_in), direction(direction_in), body_scales(body_scales_in) {
    const int32_t count = BoneCount();
    if (count > 0) bones = new (std::nothrow) ANIM_IK_BONE_STATE[count]();
    if (!bones) return;
    const ANIMATION_SKELETON* skeleton = pose->skeleton;
    for (int32_t i = 0; i < count; ++i) {
        bones[i].joint_class = AnimIk_JointClassOfKind(BodyIkKindOf(skeleton, i));
        for (int32_t p = skeleton->parents[i]; p >= 0 && p < count; p = skeleton->parents[p])
            bones[i].ancestors |= 1ull << p;
    }
    CountParameters();
}

ANIMATION_BODY_POSITION_IK::~ANIMATION_BODY_POSITION_IK() { delete[] bones; }

int32_t ANIMATION_BODY_POSITION_IK::BoneCount() const {
    if (!pose || !pose->skeleton) return 0;
    return std::min(std::min(pose->skeleton->bone_count, AnimPose_SlotCount(pose)), 64);
}

void ANIMATION_BODY_POSITION_IK::CountParameters() {
    parameter_count = 0;
    for (int32_t i = 0; i < GetNodeCount(); ++i) parameter_count += GetRotationDofCount(i) + GetTranslationDofCount(i);
}

void ANIMATION_BODY_POSITION_IK::FreeDofs(uint32_t flags) {
    if (flags & ANIM_IK_FREE_ROOT_TRANSLATION) translation_free |= 1ull;
    if (flags & ANIM_IK_FREE_ROOT_ROTATION) rotation_free |= 1ull;
    for (int32_t i = 1; i < BoneCount(); ++i) {
        if (flags & (0x04u << BodyIkPartOf(pose->skeleton, i))) {
            rotation_free |= 1ull << i;
            translation_free |= 1ull << i;
        }
    }
    CountParameters();
}

void ANIMATION_BODY_POSITION_IK::LockDofs(uint32_t flags) {
    if (flags & ANIM_IK_FREE_ROOT_TRANSLATION) translation_free &= ~1ull;
    if (flags & ANIM_IK_FREE_ROOT_ROTATION) rotation_free &= ~1ull;
    for (int32_t i = 1; i < BoneCount(); ++i) {
        if (flags & (0x04u << BodyIkPartOf(pose->skeleton, i))) {
            rotation_free &= ~(1ull << i);
            translation_free &= ~(1ull << i);
        }
    }
    CountParameters();
}

int32_t ANIMATION_BODY_POSITION_IK::GetNodeCount() { return bones ? BoneCount() : 0; }

int32_t ANIMATION_BODY_POSITION_IK::GetRotationDofCount(int32_t node) {
    if (node < 0 || node >= GetNodeCount() || !(rotation_free >> node & 1)) return 0;
    return AnimIk_RotationUnknownsOfClass(bones[node].joint_class);
}

int32_t ANIMATION_BODY_POSITION_IK::GetTranslationDofCount(int32_t node) {
    if (node < 0 || node >= GetNodeCount() || !(translation_free >> node & 1)) return 0;
    return AnimIk_TranslationUnknownsOfClass(bones[node].joint_class);
}

KZQUAT ANIMATION_BODY_POSITION_IK::RootRotation() const { return BodyIkRotY(direction ? *direction : 0); }

void ANIMATION_BODY_POSITION_IK::Prepare() {
    const ANIMATION_SKELETON* skeleton = pose->skeleton;
    const KZQUAT root_rotation = RootRotation();
    const KZVECTOR4 root_position = position ? *position : KZVECTOR4{0, 0, 0, 0};
    for (int32_t i = 0; i < GetNodeCount(); ++i) {
        ANIM_IK_BONE_STATE& bone = bones[i];
        const ANM_POSE_SLOT& slot = pose->slots[i];
        const KZVECTOR4& bind = skeleton->bind_translations[i];
        const float s = body_scales[BodyIkPartOf(skeleton, i)] * body_scales[5];
        bone.local.rotation = slot.rotation;
        bone.local.position = {(slot.translation.x + bind.x) * s, (slot.translation.y + bind.y) * s,
                               (slot.translation.z + bind.z) * s, 0.0f};
        const int32_t parent = skeleton->parents[i];
        const KZQUAT& q = parent >= 0 ? bones[parent].world.rotation : root_rotation;
        const KZVECTOR4& p = parent >= 0 ? bones[parent].world.position : root_position;
        bone.world.rotation = KZQuat_Multiply(q, bone.local.rotation);
        bone.world.position = BodyIkAdd(p, KZQuat_RotateVector(q, bone.local.position));
        std::memset(bone.rotation_derivative, 0, sizeof(bone.rotation_derivative));
        std::memset(bone.translation_derivative, 0, sizeof(bone.translation_derivative));
    }
}

int32_t ANIMATION_BODY_POSITION_IK::RotateByUnknowns(int32_t bone, const float* x, KZQUAT* rotation,
                                                     float derivative[4][4]) const {
    const int32_t joint_class = bones[bone].joint_class;
    if (!(rotation_free >> bone & 1)) return 0;
    if (joint_class == 1) {
        const auto* axes = static_cast<const KZVECTOR4*>(pose->skeleton->joint_axes);
        // Without a joint record the unknown is kept but turns nothing.
        if (!axes) return 1;
        const KZVECTOR4& axis = axes[bone];
        const float half = 0.5f * x[0];
        const KZQUAT turn = {axis.x * std::sin(half), axis.y * std::sin(half), axis.z * std::sin(half), std::cos(half)};
        const KZQUAT turn_rate = {axis.x * 0.5f * std::cos(half), axis.y * 0.5f * std::cos(half),
                                  axis.z * 0.5f * std::cos(half), -0.5f * std::sin(half)};
        if (derivative) BodyIkSetColumn(derivative, 0, KZQuat_Multiply(*rotation, turn_rate));
        *rotation = KZQuat_Multiply(*rotation, turn);
        return 1;
    }
    if (joint_class != 2 && joint_class != 3) return 0;
    KZQUAT columns[3];
    const KZQUAT turn = BodyIkExp(x, columns);
    if (derivative)
        for (int k = 0; k < 3; ++k) BodyIkSetColumn(derivative, k, KZQuat_Multiply(*rotation, columns[k]));
    *rotation = KZQuat_Multiply(*rotation, turn);
    return 3;
}

void ANIMATION_BODY_POSITION_IK::SetParameters(const float* x) {
    const ANIMATION_SKELETON* skeleton = pose->skeleton;
    const KZQUAT root_rotation = RootRotation();
    const KZVECTOR4 root_position = position ? *position : KZVECTOR4{0, 0, 0, 0};
    for (int32_t i = 0; i < GetNodeCount(); ++i) {
        ANIM_IK_BONE_STATE& bone = bones[i];
        const int32_t parent = skeleton->parents[i];
        const KZQUAT& q = parent >= 0 ? bones[parent].world.rotation : root_rotation;
        const KZVECTOR4& p = parent >= 0 ? bones[parent].world.position : root_position;
        bone.world.rotation = KZQuat_Multiply(q, bone.local.rotation);
        bone.world.position = BodyIkAdd(p, KZQuat_RotateVector(q, bone.local.position));
        x += RotateByUnknowns(i, x, &bone.world.rotation, bone.rotation_derivative);
        if (GetTranslationDofCount(i)) {
            const KZVECTOR4 t = KZQuat_RotateVector(root_rotation, {x[0], x[1], x[2], 0.0f});
            bone.world.position = {bone.world.position.x + ANIM_IK_TRANSLATION_UNIT * t.x,
                                   bone.world.position.y + ANIM_IK_TRANSLATION_UNIT * t.y,
                                   bone.world.position.z + ANIM_IK_TRANSLATION_UNIT * t.z, 0.0f};
            std::memset(bone.translation_derivative, 0, sizeof(bone.translation_derivative));
            for (int k = 0; k < 3; ++k) {
                const KZVECTOR4 axis = KZQuat_RotateVector(root_rotation, {k == 0 ? 1.0f : 0.0f, k == 1 ? 1.0f : 0.0f,
                                                                           k == 2 ? 1.0f : 0.0f, 0.0f});
                bone.translation_derivative[0][k] = ANIM_IK_TRANSLATION_UNIT * axis.x;
                bone.translation_derivative[1][k] = ANIM_IK_TRANSLATION_UNIT * axis.y;
                bone.translation_derivative[2][k] = ANIM_IK_TRANSLATION_UNIT * axis.z;
            }
            bone.translation_derivative[3][3] = 1.0f;
            x += 3;
        }
    }
}

void ANIMATION_BODY_POSITION_IK::GetParameterWeights(float* out) {
    const float* weights = pose->skeleton->ik_weights;
    for (int32_t i = 0; i < GetNodeCount(); ++i) {
        const int32_t unknowns = GetRotationDofCount(i) + GetTranslationDofCount(i);
        for (int32_t k = 0; k < unknowns; ++k) *out++ = weights ? weights[i] : 1.0f;
    }
}

bool ANIMATION_BODY_POSITION_IK::IsAncestor(int32_t node, int32_t other) {
    if (node < 0 || node >= GetNodeCount() || other < 0 || other >= 64) return false;
    return (bones[node].ancestors >> other & 1) != 0;
}

void ANIMATION_BODY_POSITION_IK::GetNodeTransform(int32_t node, ANIM_IK_TRANSFORM* out) {
    if (node < 0 || node >= GetNodeCount()) {
        *out = {{0, 0, 0, 1}, {0, 0, 0, 0}};
        return;
    }
    *out = bones[node].world;
}

bool ANIMATION_BODY_POSITION_IK::GetNodeDerivatives(int32_t node, int32_t moving, ANIM_IK_DERIVATIVES* out) {
    if (node < 0 || node >= GetNodeCount() || moving < 0 || moving >= GetNodeCount()) return false;
    const bool rotation = (rotation_free >> moving & 1) != 0;
    const bool translation = (translation_free >> moving & 1) != 0;
    if (!rotation && !translation) return false;
    if (moving != node && !IsAncestor(node, moving)) return false;
    if (!out) return true;
    *out = {};
    const ANIM_IK_BONE_STATE& m = bones[moving];
    const ANIM_IK_BONE_STATE& n = bones[node];
    if (rotation) {
        // The node rides on the moving bone: its transform relative to it is fixed.
        const KZQUAT inverse = BodyIkConjugate(m.world.rotation);
        const KZQUAT relative_rotation = KZQuat_Multiply(inverse, n.world.rotation);
        const KZVECTOR4 relative_position =
            KZQuat_RotateVector(inverse, BodyIkSub(n.world.position, m.world.position));
        for (int k = 0; k < GetRotationDofCount(moving); ++k) {
            const KZQUAT dq = BodyIkColumn(m.rotation_derivative, k);
            BodyIkSetColumn(out->rotation, k, KZQuat_Multiply(dq, relative_rotation));
            const KZVECTOR4 dp = BodyIkRotateDerivative(m.world.rotation, dq, relative_position);
            BodyIkSetColumn(out->position_by_rotation, k, {dp.x, dp.y, dp.z, 0.0f});
        }
    }
    if (translation) std::memcpy(out->position_by_translation, m.translation_derivative, sizeof(m.translation_derivative));
    return true;
}

void ANIMATION_BODY_POSITION_IK::Apply(const float* x) {
    const ANIMATION_SKELETON* skeleton = pose->skeleton;
    for (int32_t i = 0; i < GetNodeCount(); ++i) {
        const int32_t rotations = GetRotationDofCount(i);
        const int32_t translations = GetTranslationDofCount(i);
        if (!(rotation_free >> i & 1) && !(translation_free >> i & 1)) continue;
        ANIM_IK_TRANSFORM local = bones[i].local;
        if (rotations) x += RotateByUnknowns(i, x, &local.rotation, nullptr);
        if (translations) {
            local.position = {local.position.x + ANIM_IK_TRANSLATION_UNIT * x[0],
                              local.position.y + ANIM_IK_TRANSLATION_UNIT * x[1],
                              local.position.z + ANIM_IK_TRANSLATION_UNIT * x[2], 0.0f};
            x += 3;
        }
        const KZVECTOR4& bind = skeleton->bind_translations[i];
        const float s = body_scales[BodyIkPartOf(skeleton, i)] * body_scales[5];
        ANM_POSE_SLOT& slot = pose->slots[i];
        slot.rotation = local.rotation;
        slot.translation = {local.position.x / s - bind.x, local.position.y / s - bind.y,
                            local.position.z / s - bind.z, 1.0f};
    }
}

// ---------------------------------------------------------------------------
// Prop model

ANIMATION_PROP_DATA_IK::ANIMATION_PROP_DATA_IK() { world = {{0, 0, 0, 1}, {0, 0, 0, 0}}; }

void ANIMATION_PROP_DATA_IK::Prepare() {
    world = {{0, 0, 0, 1}, {0, 0, 0, 0}};
    std::memset(rotation_derivative, 0, sizeof(rotation_derivative));
    std::memset(translation_derivative, 0, sizeof(translation_derivative));
}

void ANIMATION_PROP_DATA_IK::GetParameterWeights(float* out) {
    // Props move far more readily than bodies.
    for (int k = 0; k < 6; ++k) out[k] = 10.0f;
}

void ANIMATION_PROP_DATA_IK::SetParameters(const float* x) {
    if (!channel) return;
    const KZQUAT r = BodyIkRotY(body && body->direction ? *body->direction : 0);
    const KZVECTOR4 p = body && body->position ? *body->position : KZVECTOR4{0, 0, 0, 0};
    const KZQUAT base = KZQuat_Multiply(r, channel->rotation);
    KZQUAT columns[3];
    const KZQUAT turn = BodyIkExp(x, columns);
    world.rotation = KZQuat_Multiply(base, turn);
    for (int k = 0; k < 3; ++k) BodyIkSetColumn(rotation_derivative, k, KZQuat_Multiply(base, columns[k]));
    const KZVECTOR4 local = {scale * channel->position.x + ANIM_IK_TRANSLATION_UNIT * x[3],
                             scale * channel->position.y + ANIM_IK_TRANSLATION_UNIT * x[4],
                             scale * channel->position.z + ANIM_IK_TRANSLATION_UNIT * x[5], 0.0f};
    world.position = BodyIkAdd(p, KZQuat_RotateVector(r, local));
    std::memset(translation_derivative, 0, sizeof(translation_derivative));
    for (int k = 0; k < 3; ++k) {
        const KZVECTOR4 axis =
            KZQuat_RotateVector(r, {k == 0 ? 1.0f : 0.0f, k == 1 ? 1.0f : 0.0f, k == 2 ? 1.0f : 0.0f, 0.0f});
        translation_derivative[0][k] = ANIM_IK_TRANSLATION_UNIT * axis.x;
        translation_derivative[1][k] = ANIM_IK_TRANSLATION_UNIT * axis.y;
        translation_derivative[2][k] = ANIM_IK_TRANSLATION_UNIT * axis.z;
    }
    translation_derivative[3][3] = 1.0f;
}

bool ANIMATION_PROP_DATA_IK::GetNodeDerivatives(int32_t, int32_t, ANIM_IK_DERIVATIVES* out) {
    if (!out) return true;
    *out = {};
    std::memcpy(out->rotation, rotation_derivative, sizeof(rotation_derivative));
    std::memcpy(out->position_by_translation, translation_derivative, sizeof(translation_derivative));
    return true;
}

void ANIMATION_PROP_DATA_IK::Apply(const float* x) {
    if (!channel) return;
    KZQUAT columns[3];
    channel->rotation = KZQuat_Multiply(channel->rotation, BodyIkExp(x, columns));
    const float inverse = scale != 0.0f ? 1.0f / scale : 1.0f;
    channel->position = {(scale * channel->position.x + ANIM_IK_TRANSLATION_UNIT * x[3]) * inverse,
                         (scale * channel->position.y + ANIM_IK_TRANSLATION_UNIT * x[4]) * inverse,
                         (scale * channel->position.z + ANIM_IK_TRANSLATION_UNIT * x[5]) * inverse, 0.0f};
}

// ---------------------------------------------------------------------------
// Snapshot model

ANIMATION_SNAPSHOT_IK::ANIMATION_SNAPSHOT_IK(ANIMATION_POSE_SLOT* slot_in, const KZVECTOR4* position,
                                             const int32_t* direction, const float* body_scales,
                                             const float* scale_factor_in)
    : slot(slot_in), body(&slot_in->pose, position, direction, body_scales), scale_factor(scale_factor_in) {}

ANIMATION_SNAPSHOT_IK::~ANIMATION_SNAPSHOT_IK() { delete[] props; }

void ANIMATION_SNAPSHOT_IK::Prepare() {
    delete[] props;
    props = nullptr;
    prop_count = 0;
    body.Prepare();
    if (slot->prop_count <= 0 || AiHeap_ShouldFail()) return;
    props = new (std::nothrow) ANIMATION_PROP_DATA_IK[slot->prop_count];
    if (!props) return;  // no prop nodes: constraints on props find none
    prop_count = slot->prop_count;
    for (int32_t i = 0; i < prop_count; ++i) {
        props[i].channel = &slot->props[i];
        props[i].body = &body;
        props[i].scale = scale_factor ? *scale_factor : 1.0f;
        props[i].Prepare();
    }
}

int32_t ANIMATION_SNAPSHOT_IK::GetNodeCount() { return body.GetNodeCount() + prop_count; }

ANIMATION_PROP_DATA_IK* ANIMATION_SNAPSHOT_IK::PropOf(int32_t node) {
    const int32_t index = node - body.GetNodeCount();
    return index >= 0 && index < prop_count ? &props[index] : nullptr;
}

int32_t ANIMATION_SNAPSHOT_IK::GetRotationDofCount(int32_t node) {
    if (node < body.GetNodeCount()) return body.GetRotationDofCount(node);
    return PropOf(node) ? 3 : 0;
}

int32_t ANIMATION_SNAPSHOT_IK::GetTranslationDofCount(int32_t node) {
    if (node < body.GetNodeCount()) return body.GetTranslationDofCount(node);
    return PropOf(node) ? 3 : 0;
}

int32_t ANIMATION_SNAPSHOT_IK::GetParameterCount() { return body.GetParameterCount() + 6 * prop_count; }

void ANIMATION_SNAPSHOT_IK::GetParameterWeights(float* out) {
    body.GetParameterWeights(out);
    out += body.GetParameterCount();
    for (int32_t i = 0; i < prop_count; ++i, out += 6) props[i].GetParameterWeights(out);
}

void ANIMATION_SNAPSHOT_IK::ShareOffsets() {
    body.parameter_offset = parameter_offset;
    int32_t offset = parameter_offset < 0 ? -1 : parameter_offset + body.GetParameterCount();
    for (int32_t i = 0; i < prop_count; ++i) {
        props[i].parameter_offset = offset;
        if (offset >= 0) offset += 6;
    }
}

void ANIMATION_SNAPSHOT_IK::SetParameters(const float* x) {
    ShareOffsets();
    body.SetParameters(x);
    x += body.GetParameterCount();
    for (int32_t i = 0; i < prop_count; ++i, x += 6) props[i].SetParameters(x);
}

bool ANIMATION_SNAPSHOT_IK::IsAncestor(int32_t node, int32_t other) {
    const int32_t bones = body.GetNodeCount();
    return node < bones && other < bones && body.IsAncestor(node, other);
}

void ANIMATION_SNAPSHOT_IK::GetNodeTransform(int32_t node, ANIM_IK_TRANSFORM* out) {
    if (ANIMATION_PROP_DATA_IK* prop = PropOf(node)) prop->GetNodeTransform(0, out);
    else body.GetNodeTransform(node, out);
}

bool ANIMATION_SNAPSHOT_IK::GetNodeDerivatives(int32_t node, int32_t moving, ANIM_IK_DERIVATIVES* out) {
    const int32_t bones = body.GetNodeCount();
    if (node < bones && moving < bones) return body.GetNodeDerivatives(node, moving, out);
    // Props and the body never move one another.
    if (node != moving) return false;
    ANIMATION_PROP_DATA_IK* prop = PropOf(node);
    return prop && prop->GetNodeDerivatives(0, 0, out);
}

void ANIMATION_SNAPSHOT_IK::Apply(const float* x) {
    ShareOffsets();
    body.Apply(x);
    x += body.GetParameterCount();
    for (int32_t i = 0; i < prop_count; ++i, x += 6) props[i].Apply(x);
    parameter_offset = -1;
    ShareOffsets();
}

// ---------------------------------------------------------------------------
// Actor queries

namespace {

// The actor's own world transform applied to a transform in its frame.
void BodyIkToWorld(const ANIMATION_ACTOR* actor, const ANIM_IK_TRANSFORM& local, ANIM_IK_TRANSFORM* out) {
    const KZQUAT turn = BodyIkRotY(actor->direction);
    out->rotation = KZQuat_Multiply(turn, local.rotation);
    out->position = BodyIkAdd(actor->position, KZQuat_RotateVector(turn, local.position));
}

bool BodyIkPropTransform(ANIMATION_ACTOR* actor, ANIM_IK_TRANSFORM* out, int32_t index) {
    ANIMATION_ANIMATOR* animator = actor->animator;
    if (animator) animator->UpdatePose(0, 0);
    if (!animator || index < 0 || index >= animator->current.prop_count) {
        BodyIkToWorld(actor, {{0, 0, 0, 1}, {0, 0, 0, 0}}, out);
        return false;
    }
    const ANM_PROP_CHANNEL& channel = animator->current.props[index];
    const float s = animator->scale_factor;
    BodyIkToWorld(actor, {channel.rotation, {channel.position.x * s, channel.position.y * s, channel.position.z * s, 0.0f}},
                  out);
    return true;
}

}  // namespace

bool AnimActor_GetPropChannelTransform(ANIMATION_ACTOR* actor, ANIM_IK_TRANSFORM* out, int32_t index) {
    return BodyIkPropTransform(actor, out, index);
}

bool AnimActor_FindPropChannelTransform(ANIMATION_ACTOR* actor, ANIM_IK_TRANSFORM* out, string_crc name) {
    ANIMATION_ANIMATOR* animator = actor->animator;
    if (animator) animator->UpdatePose(0, 0);
    int32_t index = -1;
    for (int32_t i = 0; animator && i < animator->current.prop_count && index < 0; ++i)
        if (animator->current.props[i].name == name) index = i;
    return BodyIkPropTransform(actor, out, index);
}

double AnimActor_PredictTransformAtAbsTime(ANIMATION_ACTOR* actor, ANIMATION_TRANSFORM* out, double time) {
    return AnimActor_GetTransformAtAbsTime(actor, time, nullptr, out);
}

float AnimActor_GetAnimationVelocity(ANIMATION_ACTOR* actor, KZVECTOR4* velocity) {
    *velocity = {0, 0, 0, 0};
    ANIMATION_ANIMATOR* animator = actor->animator;
    if (!animator || !animator->primary.animation || animator->primary.rate == 0.0f) return 0.0f;
    const ANIMATION_LAYER& layer = animator->primary;
    const double now = animator->CurrentTime();
    ANIMATION_TRANSFORM first, last;
    const double start = AnimActor_GetTransformAtAbsTime(actor, now - layer.time / layer.rate, nullptr, &first);
    const double end = AnimActor_GetTransformAtAbsTime(
        actor, now + (layer.animation->duration - layer.time) / layer.rate, nullptr, &last);
    const float span = static_cast<float>(end - start);
    if (span == 0.0f) return 0.0f;
    const float inverse = 1.0f / std::fabs(span);
    *velocity = {(last.position.x - first.position.x) * inverse, (last.position.y - first.position.y) * inverse,
                 (last.position.z - first.position.z) * inverse, 0.0f};
    return span;
}
