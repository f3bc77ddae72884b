#include "basketball/ai/anm_skeleton.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>

#include "kzlibrary/math/kzmath.h"
#include "kzlibrary/math/kzquat.h"

const float ANM_UNIT_BODY_VALUES[ANM_BODY_VALUE_COUNT] = {1, 1, 1, 1, 1, 1, 1};

namespace {

constexpr int32_t kMaxLoops = 1024;

KZVECTOR4 Add3(const KZVECTOR4& a, const KZVECTOR4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 0.0f}; }
KZVECTOR4 Scale3(const KZVECTOR4& a, float s) { return {a.x * s, a.y * s, a.z * s, 0.0f}; }
float BoneLength3(const KZVECTOR4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

int32_t Wrap16(int32_t angle) { return static_cast<int16_t>(static_cast<uint16_t>(angle)); }

ANM_ROOT_MOTION Delta(const ANM_ANIMATION* anim, float a, float b) {
    ANM_ROOT_SAMPLE at_a, at_b;
    Anm_GetRootSample(anim, a, &at_a);
    Anm_GetRootSample(anim, b, &at_b);
    const KZVECTOR4 world = {at_b.x - at_a.x, 0.0f, at_b.z - at_a.z, 0.0f};
    return {Anm_TurnXZ(world, -at_a.angle), at_b.angle - at_a.angle, b - a};
}

}  // namespace

int32_t AnimSkeleton_PartOfKind(int32_t kind) {
    static const int8_t kParts[18] = {0, 0, 1, 4, 0, 0, 0, 0, 0, 0, 4, 2, 3, 3, 4, 2, 3, 3};
    return kind >= 0 && kind < 18 ? kParts[kind] : 0;
}

int32_t AnimSkeleton_PartOfBone(const ANIMATION_SKELETON* skeleton, int32_t bone) {
    return skeleton->part_kinds ? AnimSkeleton_PartOfKind(skeleton->part_kinds[bone]) : 0;
}

int32_t AnimSkeleton_GetNamedBone(const ANIMATION_SKELETON* skeleton, int32_t slot) {
    if (!skeleton || slot < 0 || slot >= ANM_NAMED_BONE_COUNT) return -1;
    return skeleton->named_bones[slot];
}

uint64_t AnimSkeleton_AllBones(const ANIMATION_SKELETON* skeleton) {
    if (!skeleton || skeleton->pose_bone_count <= 0) return 0;
    return skeleton->pose_bone_count >= 64 ? ~0ull : (1ull << skeleton->pose_bone_count) - 1;
}

bool AnimSkeleton_Validate(const ANIMATION_SKELETON* skeleton) {
    if (!skeleton || !skeleton->parents || !skeleton->bind_translations) return false;
    const int32_t bones = skeleton->bone_count, pose_bones = skeleton->pose_bone_count;
    if (bones <= 0 || pose_bones > ANM_MAX_CHANNELS || bones > pose_bones) return false;
    for (int32_t i = 0; i < bones; ++i)
        if (skeleton->parents[i] >= i || (i > 0 && skeleton->parents[i] < 0)) return false;
    for (int32_t slot : skeleton->named_bones)
        if (slot < -1 || slot >= bones) return false;
    if (skeleton->part_kinds)
        for (int32_t i = 0; i < bones; ++i)
            if (skeleton->part_kinds[i] > 17) return false;
    return !skeleton->channel_map || Anm_ValidateChannelMap(skeleton->channel_map, pose_bones, pose_bones);
}

void AnimPose_Create(ANIMATION_POSE* pose, const ANIMATION_SKELETON* skeleton) {
    pose->skeleton = skeleton;
    pose->slots = nullptr;
    const int32_t count = skeleton ? skeleton->pose_bone_count : 0;
    if (count <= 0) return;
    pose->slots = new (std::nothrow) ANM_POSE_SLOT[count];
    if (pose->slots) std::fill(pose->slots, pose->slots + count, ANM_IDENTITY_SLOT);
}

void AnimPose_Destroy(ANIMATION_POSE* pose) {
    delete[] pose->slots;
    pose->slots = nullptr;
}

int32_t AnimPose_SlotCount(const ANIMATION_POSE* pose) {
    return pose->slots && pose->skeleton ? pose->skeleton->pose_bone_count : 0;
}

void Anm_ComputeBodyScaleRatios(float out[ANM_BODY_VALUE_COUNT], const ANM_ANIMATION* anim,
                                const ANIMATION_SKELETON* skeleton) {
    std::copy(ANM_UNIT_BODY_VALUES, ANM_UNIT_BODY_VALUES + ANM_BODY_VALUE_COUNT, out);
    if (!anim || !skeleton || Anm_GetChannelCount(anim) != skeleton->bone_count) return;
    // An empty part keeps ratio 1.
    float squared[5] = {1, 1, 1, 1, 1};
    for (int32_t i = 1; i < skeleton->bone_count; ++i) {
        const float bind = BoneLength3(skeleton->bind_translations[i]);
        // A bone sitting on its parent says nothing about proportions.
        if (bind == 0.0f) continue;
        const float recorded = BoneLength3(Anm_BoneReferenceToVector(Anm_GetBoneReference(anim, i)));
        squared[AnimSkeleton_PartOfBone(skeleton, i)] = (recorded * recorded) / (bind * bind);
    }
    for (int k = 0; k < 5; ++k) out[k] = std::sqrt(squared[k]);
    // The height chain: first children down from named slot 3, then every
    // ancestor up to the root.
    int32_t bone = AnimSkeleton_GetNamedBone(skeleton, ANM_NAMED_HEIGHT_CHAIN);
    if (bone < 0) return;
    bone = AnimSkeleton_FirstChildEnd(skeleton, bone);
    float sum = 0.0f, total = 0.0f;
    for (; bone >= 0; bone = skeleton->parents[bone]) {
        const float y = skeleton->bind_translations[bone].y;
        sum += y * out[AnimSkeleton_PartOfBone(skeleton, bone)];
        total += y;
    }
    const float denominator = skeleton->base_height + total;
    const float h = denominator != 0.0f ? (skeleton->base_height * out[0] + sum) / denominator : 1.0f;
    if (h <= 0.0f) return;
    out[5] = h;
    for (int k = 0; k < 5; ++k) out[k] /= h;
    if (skeleton->reference_reach > 0.0f && AnimSkeleton_GetNamedBone(skeleton, ANM_NAMED_HAND_A) >= 0)
        out[6] = AnimBody_ReachMeasure(skeleton, out, h) / skeleton->reference_reach;
}

int32_t AnimSkeleton_FirstChildEnd(const ANIMATION_SKELETON* skeleton, int32_t bone) {
    for (bool descended = bone >= 0; descended;) {
        descended = false;
        for (int32_t child = bone + 1; child < skeleton->bone_count; ++child)
            if (skeleton->parents[child] == bone) {
                bone = child;
                descended = true;
                break;
            }
    }
    return bone;
}

float AnimBody_HeightMeasure(const ANIMATION_SKELETON* skeleton, const float values[ANM_BODY_VALUE_COUNT], float scale) {
    float plain = 0.0f, scaled = 0.0f;
    const int32_t start = AnimSkeleton_GetNamedBone(skeleton, ANM_NAMED_HEIGHT_CHAIN);
    for (int32_t bone = AnimSkeleton_FirstChildEnd(skeleton, start); bone >= 0; bone = skeleton->parents[bone]) {
        const float y = skeleton->bind_translations[bone].y;
        plain += y;
        scaled += values[AnimSkeleton_PartOfBone(skeleton, bone)] * y;
    }
    return (skeleton->reference_height - skeleton->base_height - plain + scaled) * scale +
           skeleton->base_height * values[0] * scale;
}

float AnimBody_ReachMeasure(const ANIMATION_SKELETON* skeleton, const float values[ANM_BODY_VALUE_COUNT], float scale) {
    const int32_t shoulder = AnimSkeleton_GetNamedBone(skeleton, ANM_NAMED_REACH_START);
    int32_t bone = AnimSkeleton_FirstChildEnd(skeleton, AnimSkeleton_GetNamedBone(skeleton, ANM_NAMED_HAND_A));
    float plain_length = 0.0f, weighted_length = 0.0f, plain_x = 0.0f, weighted_x = 0.0f;
    // The arm: whole lengths up to the shoulder.
    for (; bone >= 0 && bone != shoulder; bone = skeleton->parents[bone]) {
        const float length = BoneLength3(skeleton->bind_translations[bone]);
        plain_length += length;
        weighted_length += values[AnimSkeleton_PartOfBone(skeleton, bone)] * length;
    }
    // The shoulders: only their sideways reach.
    for (; bone >= 0; bone = skeleton->parents[bone]) {
        const float x = skeleton->bind_translations[bone].x;
        plain_x += x;
        weighted_x += values[AnimSkeleton_PartOfBone(skeleton, bone)] * x;
    }
    return (skeleton->reference_reach * 0.5f - (std::fabs(plain_x) + plain_length) +
            (std::fabs(weighted_x) + weighted_length)) *
           2.0f * scale;
}

namespace {

// Adjusts one body value until the measure meets the target: steps of 0.1
// until the target is bracketed, then secant steps kept in the bracket; at
// most 16 rounds. Answers the last measure.
template <typename MEASURE>
float FitBodyValue(float* value, float target, MEASURE measure) {
    float low = 0.0f, high = FLT_MAX;
    bool have_above = false, have_below = false;
    float above_value = 0.0f, above_measure = 0.0f, below_value = 0.0f, below_measure = 0.0f;
    float m = measure();
    for (int round = 0; round < 16; ++round) {
        m = measure();
        if (std::fabs(m - target) < 0.01f) break;
        float next;
        if (m > target) {
            high = *value;
            have_above = true, above_value = *value, above_measure = m;
            next = std::max(*value - 0.1f, low);
        } else {
            low = *value;
            have_below = true, below_value = *value, below_measure = m;
            next = std::min(*value + 0.1f, high);
        }
        if (have_above && have_below && above_measure != below_measure)
            next = std::clamp(below_value + (target - below_measure) * (above_value - below_value) /
                                                (above_measure - below_measure),
                              low, high);
        *value = next;
    }
    return m;
}

}  // namespace

float AnimBody_FitScales(float values[ANM_BODY_VALUE_COUNT], const ANIMATION_SKELETON* skeleton) {
    FitBodyValue(&values[0], values[5] * skeleton->reference_height,
                 [&] { return AnimBody_HeightMeasure(skeleton, values, values[5]); });
    return FitBodyValue(&values[3], skeleton->reference_reach * values[6],
                        [&] { return AnimBody_ReachMeasure(skeleton, values, values[5]); });
}

float Anm_ScaleFactorForBody(const float body[ANM_BODY_VALUE_COUNT], const ANM_ANIMATION* anim,
                             const ANIMATION_SKELETON* skeleton) {
    float ratios[ANM_BODY_VALUE_COUNT];
    Anm_ComputeBodyScaleRatios(ratios, anim, skeleton);
    return body[5] * body[0] / (ratios[0] * ratios[5]);
}

float AnimSkeleton_BlendEnd(const ANIMATION_SKELETON* skeleton, float blend_time, uint32_t part_mask,
                            float part_factor) {
    float smallest = 1.0f;
    if (skeleton && skeleton->part_kinds)
        for (int32_t i = 0; i < skeleton->bone_count; ++i)
            if (part_mask >> (skeleton->part_kinds[i] & 31) & 1) smallest = std::min(smallest, part_factor);
    return smallest > 0.0f ? blend_time / smallest : blend_time;
}

KZVECTOR4 Anm_TurnXZ(const KZVECTOR4& v, int32_t angle) {
    float c;
    const float s = KZMath_SinCosQuarterTurns(static_cast<float>(angle) / 16384.0f, &c);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c, v.w};
}

void RootMotion_Mix(ANM_ROOT_MOTION* out, const ANM_ROOT_MOTION& a, const ANM_ROOT_MOTION& b, float w) {
    out->displacement = Add3(Scale3(a.displacement, 1.0f - w), Scale3(b.displacement, w));
    out->turn = static_cast<int32_t>(std::round((1.0f - w) * a.turn + w * b.turn));
    out->time = (1.0f - w) * a.time + w * b.time;
}

void RootMotion_Append(ANM_ROOT_MOTION* out, const ANM_ROOT_MOTION& a, const ANM_ROOT_MOTION& b) {
    const KZVECTOR4 displacement = Add3(a.displacement, Anm_TurnXZ(b.displacement, a.turn));
    *out = {displacement, a.turn + b.turn, a.time + b.time};
}

ANM_ROOT_MOTION RootMotion_Invert(const ANM_ROOT_MOTION& motion) {
    return {Anm_TurnXZ(Scale3(motion.displacement, -1.0f), -motion.turn), -motion.turn, -motion.time};
}

void Anm_GetRootStateAtTime(ANM_ROOT_MOTION* out, const ANM_ANIMATION* anim, float time) {
    ANM_ROOT_SAMPLE sample;
    Anm_GetRootSample(anim, time, &sample);
    *out = {{sample.x, 0.0f, sample.z, 0.0f}, sample.angle, time};
}

void Anm_GetRootMotionDeltaLooped(ANM_ROOT_MOTION* out, const ANM_ANIMATION* anim, float t0, float t1) {
    *out = {{0, 0, 0, 0}, 0, 0.0f};
    if (t0 == t1 || !anim) return;
    float lo = std::min(t0, t1), hi = std::max(t0, t1);
    const float d = anim->duration;
    const bool looping = Anm_IsLooping(anim) && d > 0.0f;
    if (looping) {
        for (int32_t n = 0; hi < 0.0f && n < kMaxLoops; ++n) lo += d, hi += d;
        for (int32_t n = 0; lo > d && n < kMaxLoops; ++n) lo -= d, hi -= d;
    }
    ANM_ROOT_MOTION motion = Delta(anim, std::max(lo, 0.0f), std::min(hi, d));
    if (looping) {
        const ANM_ROOT_MOTION loop = Delta(anim, 0.0f, d);
        if (lo < 0.0f) {
            ANM_ROOT_MOTION before = {{0, 0, 0, 0}, 0, 0.0f};
            for (int32_t n = 0; lo < -d && n < kMaxLoops; ++n, lo += d) RootMotion_Append(&before, before, loop);
            RootMotion_Append(&before, before, Delta(anim, std::max(d + lo, 0.0f), d));
            RootMotion_Append(&motion, before, motion);
        }
        if (hi > d) {
            for (int32_t n = 0; hi > 2 * d && n < kMaxLoops; ++n, hi -= d) RootMotion_Append(&motion, motion, loop);
            RootMotion_Append(&motion, motion, Delta(anim, 0.0f, std::min(hi - d, d)));
        }
    }
    motion.time = std::max(t0, t1) - std::min(t0, t1);
    *out = t0 > t1 ? RootMotion_Invert(motion) : motion;
}

float Anm_WrapTime(float time, const ANM_ANIMATION* anim) {
    const float d = anim->duration;
    if (Anm_IsLooping(anim) && d + time != time && d > 0.0f) {
        const float wrapped = std::fmod(time, d);
        return wrapped < 0.0f ? wrapped + d : wrapped;
    }
    return std::clamp(time, 0.0f, std::max(d, 0.0f));
}

bool Anm_HeadingDifference(const KZQUAT& a, const KZQUAT& b, int32_t* angle) {
    const KZVECTOR4 forward = {0, 0, 1, 0};
    const KZVECTOR4 fa = KZQuat_RotateVector(a, forward), fb = KZQuat_RotateVector(b, forward);
    if (std::fabs(fa.y) > 0.75f || std::fabs(fb.y) > 0.75f) return false;
    const int32_t ha = static_cast<int32_t>(KZMath_Atan2Angle16(fa.x, fa.z));
    const int32_t hb = static_cast<int32_t>(KZMath_Atan2Angle16(fb.x, fb.z));
    *angle = Wrap16(ha - hb);
    return true;
}

void Anm_GetBoneRootPosition(const ANIMATION_POSE* pose, KZVECTOR4* out, int32_t named_slot, const KZVECTOR4* point,
                             int32_t stop_bone, const float body[ANM_BODY_VALUE_COUNT]) {
    const ANIMATION_SKELETON* skeleton = pose->skeleton;
    KZVECTOR4 v = point ? KZVECTOR4{point->x, point->y, point->z, 0.0f} : KZVECTOR4{0, 0, 0, 0};
    const int32_t start = AnimSkeleton_GetNamedBone(skeleton, named_slot);
    // The walk also ends at -1 (above the root) when the stop bone is not an ancestor.
    for (int32_t bone = start; bone >= 0 && bone != stop_bone && bone < AnimPose_SlotCount(pose);
         bone = skeleton->parents[bone]) {
        const ANM_POSE_SLOT& slot = pose->slots[bone];
        v = KZQuat_RotateVector(slot.rotation, v);
        const float scale = body[AnimSkeleton_PartOfBone(skeleton, bone)];
        v = Add3(v, Scale3(Add3(skeleton->bind_translations[bone], slot.translation), scale));
        v.w = 0.0f;
    }
    *out = Scale3(v, body[5]);
}

KZQUAT AnimPose_GetChainRotation(const ANIMATION_POSE* pose, int32_t bone, int32_t stop_bone) {
    KZQUAT product = {0, 0, 0, 1};
    for (; bone >= 0 && bone != stop_bone && bone < AnimPose_SlotCount(pose); bone = pose->skeleton->parents[bone])
        product = KZQuat_Multiply(pose->slots[bone].rotation, product);
    return product;
}

void AnmPartRecord_Clear(ANM_PART_RECORD* record) { *record = ANM_PART_RECORD{}; }

void AnmContactRecord_Clear(ANM_CONTACT_RECORD* record) {
    *record = ANM_CONTACT_RECORD{};
    record->rotation = {0, 0, 0, 1};
}

KZVECTOR4 AnmPartRecord_Point(const ANM_PART_RECORD& record, const float body[ANM_BODY_VALUE_COUNT]) {
    KZVECTOR4 sum = {0, 0, 0, 0};
    for (int k = 0; k < 5; ++k) {
        sum.x += body[k] * record.parts[k].x;
        sum.y += body[k] * record.parts[k].y;
        sum.z += body[k] * record.parts[k].z;
    }
    return {sum.x * body[5] + record.unscaled.x, sum.y * body[5] + record.unscaled.y,
            sum.z * body[5] + record.unscaled.z, 0.0f};
}

void AnimPose_GetPartChainWithRotation(const ANIMATION_POSE* pose, ANM_CONTACT_RECORD* out, int32_t named_slot,
                                       const KZVECTOR4* point, int32_t stop_bone) {
    AnimPose_GetBonePartChain(pose, out, AnimSkeleton_GetNamedBone(pose->skeleton, named_slot), point, stop_bone);
}

void AnimPose_GetBonePartChain(const ANIMATION_POSE* pose, ANM_CONTACT_RECORD* out, int32_t bone,
                               const KZVECTOR4* point, int32_t stop_bone) {
    AnmContactRecord_Clear(out);
    if (point) out->vectors.unscaled = {point->x, point->y, point->z, 0.0f};
    const ANIMATION_SKELETON* skeleton = pose->skeleton;
    for (; bone >= 0 && bone != stop_bone && bone < AnimPose_SlotCount(pose); bone = skeleton->parents[bone]) {
        const ANM_POSE_SLOT& slot = pose->slots[bone];
        ANM_PART_RECORD& v = out->vectors;
        for (KZVECTOR4& part : v.parts) part = KZQuat_RotateVector(slot.rotation, part);
        v.unscaled = KZQuat_RotateVector(slot.rotation, v.unscaled);
        KZVECTOR4& own = v.parts[AnimSkeleton_PartOfBone(skeleton, bone)];
        const KZVECTOR4& bind = skeleton->bind_translations[bone];
        own = {own.x + bind.x + slot.translation.x, own.y + bind.y + slot.translation.y,
               own.z + bind.z + slot.translation.z, 0.0f};
        out->rotation = KZQuat_Multiply(slot.rotation, out->rotation);
    }
}

void AnimPose_GetPartChain(const ANIMATION_POSE* pose, ANM_PART_RECORD* out, int32_t named_slot,
                           const KZVECTOR4* point, int32_t stop_bone) {
    ANM_CONTACT_RECORD record;
    AnimPose_GetPartChainWithRotation(pose, &record, named_slot, point, stop_bone);
    *out = record.vectors;
}

namespace {

void ScaleRows(KZMATRIX* m, int rows, float s) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 3; ++c) m->m[r][c] *= s;
}

// Marks the first-child chain below a bone (each lowest-numbered child in turn).
void MarkFirstChildChain(const ANIMATION_SKELETON* skeleton, int32_t bone, bool* marked) {
    for (bool descended = bone >= 0; descended;) {
        descended = false;
        for (int32_t child = bone + 1; child < skeleton->bone_count; ++child)
            if (skeleton->parents[child] == bone) {
                marked[child] = true;
                bone = child;
                descended = true;
                break;
            }
    }
}

}  // namespace

void AnimSkeleton_ApplyRootTransform(const ANIMATION_SKELETON* skeleton, KZMATRIX* matrices,
                                     const float body[ANM_BODY_VALUE_COUNT], float overall) {
    if (!skeleton || skeleton->bone_count <= 0) return;
    for (int c = 0; c < 3; ++c) matrices[0].m[3][c] *= body[0];
    const int32_t feet[2] = {AnimSkeleton_GetNamedBone(skeleton, ANM_NAMED_FOOT_B),
                             AnimSkeleton_GetNamedBone(skeleton, ANM_NAMED_FOOT_A)};
    bool unstretched[ANM_MAX_SLOTS] = {};
    for (int32_t foot : feet) {
        if (foot < 0) continue;
        ScaleRows(&matrices[foot], 4, body[0]);
        MarkFirstChildChain(skeleton, foot, unstretched);
    }
    for (int32_t i = 1; i < skeleton->bone_count; ++i) {
        if (unstretched[i]) continue;
        const float grow = body[AnimSkeleton_PartOfBone(skeleton, i)] - 1.0f;
        const KZVECTOR4& bind = skeleton->bind_translations[i];
        matrices[i].m[3][0] += grow * bind.x;
        matrices[i].m[3][1] += grow * bind.y;
        matrices[i].m[3][2] += grow * bind.z;
    }
    ScaleRows(&matrices[0], 4, overall);
}

void AnimSkeleton_ToWorld(const ANIMATION_SKELETON* skeleton, KZMATRIX* world, const KZMATRIX* local,
                          const KZMATRIX& actor_transform) {
    if (!skeleton) return;
    for (int32_t i = 0; i < skeleton->bone_count; ++i) {
        const int32_t parent_index = skeleton->parents[i];
        const KZMATRIX& parent = parent_index < 0 ? actor_transform : world[parent_index];
        const KZVECTOR4& bind = skeleton->bind_translations[i];
        const float row3[3] = {local[i].m[3][0] + bind.x, local[i].m[3][1] + bind.y, local[i].m[3][2] + bind.z};
        KZMATRIX out{};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                out.m[r][c] = local[i].m[r][0] * parent.m[0][c] + local[i].m[r][1] * parent.m[1][c] +
                              local[i].m[r][2] * parent.m[2][c];
        for (int c = 0; c < 4; ++c)
            out.m[3][c] = row3[0] * parent.m[0][c] + row3[1] * parent.m[1][c] + row3[2] * parent.m[2][c] + parent.m[3][c];
        world[i] = out;
    }
}

void Anm_GetMultiAnimRelativeOffset(ANM_ROOT_MOTION* out, ANM_MULTI_ANIMATION* multi, float time, int32_t a,
                                    int32_t b) {
    *out = {{0, 0, 0, 0}, 0, time};
    const ANM_ANIMATION* anim_a = Anm_GetParticipantAnimation(multi, a);
    const ANM_ANIMATION* anim_b = Anm_GetParticipantAnimation(multi, b);
    if (!anim_a || !anim_b) return;
    const ANM_MULTI_PARTICIPANT& pa = multi->Participants()[a];
    const ANM_MULTI_PARTICIPANT& pb = multi->Participants()[b];
    const int32_t dir_a = static_cast<int16_t>(pa.direction), dir_b = static_cast<int16_t>(pb.direction);
    ANM_ROOT_SAMPLE start_a;
    Anm_GetRootSample(anim_a, 0.0f, &start_a);
    if (start_a.x != 0.0f && start_a.z != 0.0f) {
        // The roots carry the placement themselves.
        ANM_ROOT_SAMPLE ra, rb;
        Anm_GetRootSample(anim_a, time, &ra);
        Anm_GetRootSample(anim_b, time, &rb);
        const KZVECTOR4 wa = Anm_TurnXZ({ra.x, 0, ra.z, 0}, dir_a), wb = Anm_TurnXZ({rb.x, 0, rb.z, 0}, dir_b);
        out->displacement = Anm_TurnXZ({wa.x - wb.x, 0, wa.z - wb.z, 0}, -(rb.angle + dir_b));
        out->turn = (dir_a + ra.angle) - (rb.angle + dir_b);
        return;
    }
    ANM_ROOT_SAMPLE motion_a, motion_b;
    Anm_GetRootMotionDelta(anim_a, 0.0f, time, &motion_a);
    Anm_GetRootMotionDelta(anim_b, 0.0f, time, &motion_b);
    const int32_t heading_a = dir_a + Anm_GetRootDirectionAtTime(anim_a, 0.0f);
    const int32_t heading_b = dir_b + Anm_GetRootDirectionAtTime(anim_b, 0.0f);
    const KZVECTOR4 wa = Anm_TurnXZ({motion_a.x, 0, motion_a.z, 0}, heading_a);
    const KZVECTOR4 wb = Anm_TurnXZ({motion_b.x, 0, motion_b.z, 0}, heading_b);
    const KZVECTOR4 difference = {wa.x + pa.x - (wb.x + pb.x), 0, wa.z + pa.z - (wb.z + pb.z), 0};
    out->displacement = Anm_TurnXZ(difference, -(heading_b + motion_b.angle));
    out->turn = (heading_a + motion_a.angle) - (heading_b + motion_b.angle);
}
