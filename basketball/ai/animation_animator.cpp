#include "basketball/ai/animation_animator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "basketball/ai/animation_actor.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/math/kzquat.h"

namespace {

constexpr float kAutomaticBlendBefore = 1.0f / 6.0f;
constexpr double kRootMotionSubStep = static_cast<double>(0.033333335f);
constexpr int32_t kStallLimit = 10;
// Bones 7 and 11 of the blend source are blended in a corrected frame.
constexpr KZQUAT kBoneCorrection7 = {0.0f, -0.728993f, 0.195333f, 0.656059f};
constexpr KZQUAT kBoneCorrection11 = {0.0f, 0.579484f, -0.334565f, 0.743145f};

const ANIMATION_BLEND_PARAMETERS kDefaultBlendParameters = {0, 1.0f};

// The bones a bone mask may select. Bit 0 also says whether the root motion
// of the secondary layer mixes in, so it stays even without a skeleton.
uint64_t LayerBones(const ANIMATION_SKELETON* skeleton) { return AnimSkeleton_AllBones(skeleton) | 1u; }


float WrapOrClamp(float time, const ANM_ANIMATION* animation) { return animation ? Anm_WrapTime(time, animation) : time; }


// A pose buffer on the stack, for temporaries of one evaluation.
struct SCRATCH_SLOT {
    ANM_POSE_SLOT slots[ANM_MAX_SLOTS];
    ANIMATION_POSE_SLOT slot;
    explicit SCRATCH_SLOT(const ANIMATION_SKELETON* skeleton) {
        slot.pose.skeleton = skeleton;
        slot.pose.slots = slots;
        std::fill(slots, slots + ANM_MAX_SLOTS, ANM_IDENTITY_SLOT);
    }
};

const ANM_CHANNEL_MAP* MapOf(const ANIMATION_POSE& pose) {
    return pose.skeleton ? pose.skeleton->channel_map : nullptr;
}

uint64_t PoseMask(const ANIMATION_POSE& pose) { return pose.slots ? AnimSkeleton_AllBones(pose.skeleton) : 0; }

ANIMATION_POSE_SLOT SlotWithPose(const ANIMATION_SKELETON* skeleton) {
    ANIMATION_POSE_SLOT slot;
    AnimPose_Create(&slot.pose, skeleton);
    return slot;
}

// The prop channels of an animation's attachment tracks at a time, placed
// in the actor's frame through the slot's sampled pose.
void SamplePropChannels(ANIMATION_POSE_SLOT* slot, const ANM_ANIMATION* animation, float time) {
    slot->prop_count = 0;
    const int32_t tracks = std::min(Anm_GetAttachmentTrackCount(animation), ANM_MAX_PROP_CHANNELS);
    for (int32_t i = 0; i < tracks; ++i) {
        ANM_TRACK_SAMPLE sample;
        Anm_SampleTrack(animation, time, 1.0f, i, &sample, nullptr);
        ANIM_IK_TRANSFORM placed;
        Anm_GetBoneTransform(&slot->pose, &placed, sample.bone, &sample.translation, -1, ANM_UNIT_BODY_VALUES);
        ANM_PROP_CHANNEL& channel = slot->props[slot->prop_count++];
        channel.name = Anm_GetAttachmentTrackName(animation, i);
        channel.rotation = KZQuat_Multiply(placed.rotation, sample.rotation);
        channel.position = placed.position;
    }
}

// Samples one animation at a local time into a pose slot.
void SampleIntoSlot(ANIMATION_POSE_SLOT* slot, const ANM_ANIMATION* animation, float time) {
    slot->root = {{0, 0, 0, 0}, 0, time};
    slot->root_velocity = {0, 0, 0, 0};
    slot->prop_count = 0;
    if (!animation || !Anm_GetData(animation)) return;
    ANM_ROOT_SAMPLE root, velocity;
    Anm_GetRootSampleWithVelocity(animation, time, 1.0f, &root, &velocity);
    slot->root = {{root.x, 0.0f, root.z, 0.0f}, root.angle, time};
    slot->root_velocity = Anm_TurnXZ({velocity.x, 0.0f, velocity.z, 0.0f}, -root.angle);
    slot->root_velocity.w = static_cast<float>(velocity.angle);
    const uint64_t mask = PoseMask(slot->pose);
    if (mask) Anm_SampleAnimation(animation, time, 1.0f, mask, MapOf(slot->pose), slot->pose.slots, nullptr);
    SamplePropChannels(slot, animation, time);
}

void MixRoots(ANIMATION_POSE_SLOT* out, const ANIMATION_POSE_SLOT& a, const ANIMATION_POSE_SLOT& b, float w) {
    RootMotion_Mix(&out->root, a.root, b.root, w);
    out->root.time = a.root.time;
    const KZVECTOR4& va = a.root_velocity;
    const KZVECTOR4& vb = b.root_velocity;
    out->root_velocity = {va.x + (vb.x - va.x) * w, 0.0f, va.z + (vb.z - va.z) * w, va.w + (vb.w - va.w) * w};
}

void MixSlots(ANIMATION_POSE_SLOT* out, const ANIMATION_POSE_SLOT& a, const ANIMATION_POSE_SLOT& b, float w,
              bool mixed, uint64_t mask) {
    if (mixed) MixRoots(out, a, b, w);
    else out->root = a.root, out->root_velocity = a.root_velocity;
    const uint64_t bones = mask & PoseMask(out->pose);
    if (bones) Anm_BlendPoses(a.pose.slots, b.pose.slots, bones, MapOf(out->pose), w, out->pose.slots);
}

void CorrectBones(ANIMATION_POSE* pose, bool into_corrected_frame) {
    if (AnimPose_SlotCount(pose) <= 11) return;
    const KZQUAT c7 = into_corrected_frame ? KZQuat_Conjugate(kBoneCorrection7) : kBoneCorrection7;
    const KZQUAT c11 = into_corrected_frame ? KZQuat_Conjugate(kBoneCorrection11) : kBoneCorrection11;
    pose->slots[7].rotation = KZQuat_Multiply(pose->slots[7].rotation, c7);
    pose->slots[11].rotation = KZQuat_Multiply(pose->slots[11].rotation, c11);
}

}  // namespace

float Anm_AutomaticBlendTime(float pose_distance, bool frozen) {
    const float most = frozen ? 0.25f : 0.4f;
    const float time = 0.18f + (most - 0.18f) * pose_distance * 0.8333333f;
    return std::clamp(time, 0.18f, most);
}

void AnimPoseSlot_Turn(ANIMATION_POSE_SLOT* slot, int32_t angle) {
    if (!angle) return;
    slot->root.displacement = Anm_TurnXZ(slot->root.displacement, angle);
    slot->root.turn += angle;
}

void AnimPoseSlot_Copy(ANIMATION_POSE_SLOT* out, const ANIMATION_POSE_SLOT& from) {
    out->root = from.root;
    out->root_velocity = from.root_velocity;
    const int32_t count = std::min(AnimPose_SlotCount(&out->pose), AnimPose_SlotCount(&from.pose));
    if (count > 0) std::copy(from.pose.slots, from.pose.slots + count, out->pose.slots);
    out->prop_count = from.prop_count;
    std::copy(from.props, from.props + from.prop_count, out->props);
}

float Anm_PoseDistance(const ANIMATION_POSE* a, const ANIMATION_POSE* b) {
    if (!a->skeleton || !AnimPose_SlotCount(a) || !AnimPose_SlotCount(b)) return 0.0f;
    static const int32_t kBones[5] = {ANM_NAMED_HEIGHT_CHAIN, ANM_NAMED_HAND_A, ANM_NAMED_HAND_B, ANM_NAMED_FOOT_A,
                                      ANM_NAMED_FOOT_B};
    // The feet weigh negatively: a pose change that moves the feet apart is
    // cheaper to blend than one that moves the body.
    static const float kWeights[5] = {1.2f, 0.1f, 0.1f, -0.2f, -0.2f};
    float sum = 0.0f;
    for (int i = 0; i < 5; ++i) {
        if (AnimSkeleton_GetNamedBone(a->skeleton, kBones[i]) < 0) continue;
        KZVECTOR4 pa, pb;
        Anm_GetBoneRootPosition(a, &pa, kBones[i], nullptr, -1, ANM_UNIT_BODY_VALUES);
        Anm_GetBoneRootPosition(b, &pb, kBones[i], nullptr, -1, ANM_UNIT_BODY_VALUES);
        const float dx = pa.x - pb.x, dy = pa.y - pb.y, dz = pa.z - pb.z;
        sum += kWeights[i] * std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    return sum * 0.0164042f;
}

float Anm_MapPhase(const ANM_ANIMATION* target, const ANM_ANIMATION* source, float time, bool match_parity) {
    if (!target || !source || target == source) return time;
    const float source_cycle = source->duration / Anm_GetCycleCount(source);
    if (source_cycle <= 0.0f) return time;
    const float target_cycles = static_cast<float>(Anm_GetCycleCount(target));
    float phase = (time - std::floor(time / source_cycle) * source_cycle) * target->duration /
                  (target_cycles * source_cycle);
    if (match_parity && ((target->flags ^ source->flags) & ANM_FLAG_MIRRORED)) {
        phase += target->duration / (2.0f * target_cycles);
        if (phase > target->duration) phase -= target->duration;
    }
    return phase;
}

float Anm_GetSkeletonScaleFactor(const ANIMATION_ANIMATOR* animator, const ANM_ANIMATION* animation) {
    const ANIMATION_ACTOR* actor = animator->actor;
    return Anm_ScaleFactorForBody(actor->body_scales, animation, actor->skeleton);
}

// ---------------------------------------------------------------------------

ANIMATION_ANIMATOR::ANIMATION_ANIMATOR(ANIMATION_ACTOR* owner, const ANM_ANIMATION* initial)
    : actor(owner),
      current(SlotWithPose(owner->skeleton)),
      snapshot(&current, &owner->position, &owner->direction, owner->body_scales, &scale_factor) {
    AnimPose_Create(&blend_source.pose, actor->skeleton);
    bone_mask = LayerBones(actor->skeleton);
    secondary.rate = 0.0f;
    if (initial) SetAnimation(initial, 0.0f, 1.0f);
}

ANIMATION_ANIMATOR::~ANIMATION_ANIMATOR() {
    AnimPose_Destroy(&current.pose);
    AnimPose_Destroy(&blend_source.pose);
    events.Reset();
}

double ANIMATION_ANIMATOR::CurrentTime() const { return std::min(frame_end, frame_start + consumed); }

float ANIMATION_ANIMATOR::LocalTimeAt(const ANIMATION_LAYER& layer, double time) const {
    return layer.time + static_cast<float>((time - CurrentTime()) * layer.rate);
}

double ANIMATION_ANIMATOR::AbsoluteTimeOfPrimary(float local_time) const {
    return primary.rate != 0.0f ? CurrentTime() + (local_time - primary.time) / primary.rate : CurrentTime();
}

void ANIMATION_ANIMATOR::Raise(int32_t kind, const ANM_ANIMATION* animation, const ANM_ANIMATION* second,
                               const ANM_TOKEN* token) {
    AnmEvents_Raise(&events, {kind, animation, second, token});
}

void ANIMATION_ANIMATOR::RaiseStarted(const ANM_ANIMATION* animation, const ANM_ANIMATION* second) {
    // A placement since the last frame: the history follows the teleport.
    if (actor->flags & ANIMATION_ACTOR_PLACED) AnimActor_ResetHistory(actor);
    event_flags |= ANIMATOR_EVENT_STARTED;
    early_end_window = kAutomaticBlendBefore;
    Raise(ANIMATION_EVENT_STARTED, animation, second, nullptr);
}

void ANIMATION_ANIMATOR::FillLayer(ANIMATION_LAYER* layer, const ANM_ANIMATION* animation, float time, float rate,
                                   float requested_rate, float weight) {
    layer->animation = animation;
    Anm_ComputeBodyScaleRatios(layer->ratios, animation, actor->skeleton);
    layer->time = time;
    layer->end = FLT_MAX;
    layer->rate = rate;
    layer->requested_rate = requested_rate;
    layer->weight = weight;
}

float ANIMATION_ANIMATOR::ComputeScaleFactor(const ANM_ANIMATION* animation, const ANM_ANIMATION* second,
                                             float w) const {
    const float f = animation ? Anm_GetSkeletonScaleFactor(this, animation) : 1.0f;
    if (!second) return f;
    return w * f + (1.0f - w) * Anm_GetSkeletonScaleFactor(this, second);
}

void ANIMATION_ANIMATOR::SyncRates(const ANM_ANIMATION* a, const ANM_ANIMATION* b, float w, uint64_t mask,
                                   float* rate_a, float* rate_b) const {
    if (!a || !b || !(mask & 1) || ((a->flags2 | b->flags2) & ANM_FLAG2_NO_RATE_SYNC)) return;
    const float cycle_a = a->duration / Anm_GetCycleCount(a), cycle_b = b->duration / Anm_GetCycleCount(b);
    if (cycle_a <= 0.0f || cycle_b <= 0.0f) return;
    const float ra = *rate_a, rb = *rate_b;
    *rate_a = (cycle_a * rb / cycle_b) * w + (1.0f - w) * ra;
    *rate_b = (cycle_b * ra / cycle_a) * (1.0f - w) + w * rb;
}

void ANIMATION_ANIMATOR::ScaleBlendTimes(float factor) {
    blend_duration *= factor;
    blend_elapsed *= factor;
    blend_end *= factor;
}

void ANIMATION_ANIMATOR::StartLayers(const ANM_ANIMATION* animation, const ANM_ANIMATION* second, float w, float time,
                                     float secondary_time, float rate, float secondary_rate, uint64_t mask) {
    const float requested = rate, requested_secondary = secondary_rate;
    if (second) SyncRates(animation, second, w, mask, &rate, &secondary_rate);
    else secondary_rate = 0.0f, secondary_time = 0.0f;
    FillLayer(&primary, animation, time, rate, requested, 1.0f - w);
    FillLayer(&secondary, second, secondary_time, secondary_rate, requested_secondary, w);
    if (second) flags |= ANIMATOR_SECONDARY;
    else flags &= static_cast<uint8_t>(~ANIMATOR_SECONDARY);
    animation_flags = animation ? animation->flags2 & 0x00ffffffu : 0u;
    scale_factor = ComputeScaleFactor(animation, second, w);
}

void ANIMATION_ANIMATOR::Play(const ANM_ANIMATION* animation, const ANM_ANIMATION* second, float w, float start,
                              float secondary_start, float rate, float secondary_rate, uint64_t mask,
                              float blend_time, int32_t turn, bool apply_turn, int32_t mode,
                              const ANIMATION_BLEND_PARAMETERS* parameters) {
    if (start < 0.0f) {
        start = Anm_GetAutoStartTime(actor, animation);
        secondary_start = Anm_MapPhase(second, animation, start, true);
    }
    if (!parameters) parameters = &kDefaultBlendParameters;
    if (flags & ANIMATOR_BLENDING) UpdatePose(KZStringCrcConst("animation_animator.cpp"), __LINE__);
    if (apply_turn && turn) {
        actor->direction += turn;
        if (actor->flags & ANIMATION_ACTOR_VELOCITY_VALID) AnimActor_UpdateVelocity(actor);
        if (actor->flags & ANIMATION_ACTOR_WORLD_VALID) AnimActor_TransformWorldMatrices(actor, {0, 0, 0, 0}, turn);
    }
    heading_offset = static_cast<int16_t>(static_cast<uint16_t>(-turn + pending_root_turn));
    pending_root_turn = 0;
    const int32_t step5_heading_offset = heading_offset;

    const bool automatic = blend_time == ANIMATOR_AUTOMATIC_BLEND;
    if (automatic) blend_time = kAutomaticBlendBefore;
    previous_primary = primary;
    previous_secondary = secondary;
    root_blend_mode = mode;
    blend_part_mask = parameters->part_mask;
    blend_part_factor = parameters->part_factor;
    blend_end = AnimSkeleton_BlendEnd(actor->skeleton, blend_time, blend_part_mask, blend_part_factor);
    blend_duration = blend_time;
    blend_elapsed = blend_progress = 0.0f;
    const bool was_blending = (flags & ANIMATOR_BLENDING) != 0;
    const bool frozen = was_blending || (animation_flags & ANM_FLAG2_FREEZE_ON_REPLACE);
    blend_source_frozen = frozen ? 1 : 0;
    previous_bone_mask = bone_mask;
    previous_scale_factor = scale_factor;
    previous_heading_offset = heading_offset;
    bone_mask = mask & LayerBones(actor->skeleton);
    const bool had_secondary = (flags & ANIMATOR_SECONDARY) != 0;
    StartLayers(animation, second, w, start, secondary_start, rate, secondary_rate, mask);
    flags |= ANIMATOR_BLENDING;
    if (had_secondary && !frozen) flags |= ANIMATOR_BLEND_SECONDARY;
    else flags &= static_cast<uint8_t>(~ANIMATOR_BLEND_SECONDARY);

    // Continue the old root heading: the new pose is turned to match it.
    SCRATCH_SLOT fresh(actor->skeleton);
    SampleLayers(&fresh.slot, primary, secondary, second != nullptr, bone_mask, CurrentTime());
    int32_t difference = 0;
    const bool has_pose = AnimPose_SlotCount(&current.pose) > 0;
    if (has_pose && Anm_HeadingDifference(current.pose.slots[0].rotation, fresh.slots[0].rotation, &difference)) {
        remaining_turn_offset = heading_offset - difference;
        heading_offset = difference;
    } else {
        remaining_turn_offset = 0;
    }
    AnimPoseSlot_Turn(&fresh.slot, step5_heading_offset);
    if (frozen) {
        AnimPoseSlot_Copy(&blend_source, current);
        AnimPoseSlot_Turn(&blend_source, heading_offset);
    }
    if (automatic) {
        blend_time = Anm_AutomaticBlendTime(Anm_PoseDistance(&current.pose, &fresh.slot.pose), frozen);
        blend_duration = blend_time;
        blend_end = AnimSkeleton_BlendEnd(actor->skeleton, blend_time, blend_part_mask, blend_part_factor);
    }
    if (flags & ANIMATOR_ADVANCED) AnimPoseSlot_Turn(&current, step5_heading_offset);
    flags &= static_cast<uint8_t>(~ANIMATOR_POSE_VALID);
    flags |= ANIMATOR_JUST_STARTED;
    RaiseStarted(animation, second);
}

void ANIMATION_ANIMATOR::SetAnimation(const ANM_ANIMATION* animation, float time, float rate) {
    CancelBlend();
    FillLayer(&primary, animation, time, rate, rate, 1.0f);
    FillLayer(&secondary, nullptr, 0.0f, 0.0f, 1.0f, 0.0f);
    bone_mask = LayerBones(actor->skeleton);
    flags &= static_cast<uint8_t>(~ANIMATOR_SECONDARY);
    animation_flags = animation ? animation->flags2 & 0x00ffffffu : 0u;
    scale_factor = ComputeScaleFactor(animation, nullptr, 0.0f);
    UpdatePose(KZStringCrcConst("animation_animator.cpp"), __LINE__);
    flags |= ANIMATOR_JUST_STARTED;
    RaiseStarted(animation, nullptr);
}

void ANIMATION_ANIMATOR::ReplaceAnimation(const ANM_ANIMATION* animation, const ANM_ANIMATION* second, float w,
                                          float time, float secondary_time, float rate, float secondary_rate,
                                          uint64_t mask, bool keep_blend) {
    const float old_rate = primary.rate;
    bone_mask = mask & LayerBones(actor->skeleton);
    StartLayers(animation, second, w, time, secondary_time, rate, secondary_rate, mask);
    if (keep_blend && (flags & ANIMATOR_BLENDING) && old_rate != 0.0f) ScaleBlendTimes(primary.rate / std::fabs(old_rate));
    else CancelBlend();
    UpdatePose(KZStringCrcConst("animation_animator.cpp"), __LINE__);
    flags |= ANIMATOR_JUST_STARTED;
}

void ANIMATION_ANIMATOR::ReplaceAnimationAndNotify(const ANM_ANIMATION* animation, const ANM_ANIMATION* second,
                                                   float w, float time, float secondary_time, float rate,
                                                   float secondary_rate, uint64_t mask, bool quiet) {
    ReplaceAnimation(animation, second, w, time, secondary_time, rate, secondary_rate, mask, quiet);
    if (!quiet) RaiseStarted(animation, second);
}

void ANIMATION_ANIMATOR::SetLayerMix(float w, float rate, float secondary_rate) {
    flags &= static_cast<uint8_t>(~ANIMATOR_POSE_VALID);
    primary.requested_rate = rate;
    secondary.requested_rate = secondary_rate;
    primary.weight = 1.0f - w;
    secondary.weight = w;
    if (flags & ANIMATOR_SECONDARY)
        SyncRates(primary.animation, secondary.animation, w, bone_mask, &rate, &secondary_rate);
    if ((flags & ANIMATOR_BLENDING) && primary.rate != 0.0f) ScaleBlendTimes(rate / std::fabs(primary.rate));
    primary.rate = rate;
    secondary.rate = secondary_rate;
}

void ANIMATION_ANIMATOR::DropSecondaryLayer() {
    if (secondary.weight == 0.0f) {
        flags &= static_cast<uint8_t>(~(ANIMATOR_SECONDARY | ANIMATOR_BLEND_SECONDARY));
        secondary.animation = nullptr;
        secondary.time = 0.0f;
        secondary.end = FLT_MAX;
        secondary.rate = 1.0f;
        UpdatePose(KZStringCrcConst("animation_animator.cpp"), __LINE__);
        return;
    }
    Play(primary.animation, nullptr, 0.0f, primary.time, 0.0f, primary.rate, 1.0f, ~0ull, ANIMATOR_AUTOMATIC_BLEND, 0,
         true, 0, nullptr);
}

void ANIMATION_ANIMATOR::FreezeBlendSource() {
    if (!(flags & ANIMATOR_BLENDING)) return;
    if (!blend_source_frozen) {
        UpdatePose(KZStringCrcConst("animation_animator.cpp"), __LINE__);
        AnimPoseSlot_Copy(&blend_source, current);
        AnimPoseSlot_Turn(&blend_source, heading_offset);
        flags &= static_cast<uint8_t>(~ANIMATOR_BLEND_SECONDARY);
        blend_source_frozen = 1;
    }
    previous_primary = primary;
    previous_secondary = secondary;
}

// ---------------------------------------------------------------------------
// Stepping

bool ANIMATION_ANIMATOR::Advance(float dt) {
    frame_end = frame_start + dt;
    float remaining = (flags & ANIMATOR_PAUSED) ? 0.0f : dt;
    ++advancing;
    do {
        const float stepped = Step(remaining, (flags & ANIMATOR_SILENT) != 0);
        if (orphaned) break;
        if (stepped > 0.0f) {
            stall_count = 0;
        } else if (++stall_count > kStallLimit) {
            // Stuck at a boundary nobody handles: start the animation over.
            Play(primary.animation, nullptr, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, ~0ull, ANIMATOR_AUTOMATIC_BLEND, 0, true, 0,
                 nullptr);
            stall_count = 0;
        }
        remaining -= stepped;
    } while (remaining > 0.0f && !orphaned);
    --advancing;
    if (orphaned) return false;
    flags |= ANIMATOR_ADVANCED;
    UpdatePose(KZStringCrcConst("animation_animator.cpp"), __LINE__);
    return true;
}

bool ANIMATION_ANIMATOR::HasEndHoldingTokenAhead(const ANIMATION_LAYER& layer) const {
    for (const ANM_TOKEN* token = Anm_GetFirstToken(layer.animation); token;
         token = Anm_GetNextToken(layer.animation, token)) {
        const bool ahead = layer.rate >= 0.0f ? token->time > layer.time : token->time < layer.time;
        if (ahead && !(Anm_GetTokenFlags(token->type) & ANM_TOKEN_FLAG_NOT_HOLDING_END)) return true;
    }
    return false;
}

ANIMATION_ANIMATOR::BOUNDARY ANIMATION_ANIMATOR::GetTimeToBoundary(const ANIMATION_LAYER& layer, bool is_primary,
                                                                   bool silent) const {
    const float r = layer.rate;
    BOUNDARY boundary{FLT_MAX, 1};
    if (!layer.animation) boundary.reason = 0;
    else if (r > 0.0f) boundary.time = std::max(0.0f, std::min(layer.end, layer.animation->duration) - layer.time);
    else if (r < 0.0f) boundary.time = std::max(0.0f, layer.time);
    const bool blending = (flags & ANIMATOR_BLENDING) != 0;
    if (is_primary && blending) {
        const float blend_left = (std::max(blend_duration, blend_end) - blend_elapsed) * std::fabs(r);
        if (blend_left <= boundary.time) boundary = {std::max(0.0f, blend_left), 2};
    }
    if (r != 0.0f && boundary.time != FLT_MAX) boundary.time /= std::fabs(r);
    const bool early_end_possible = !blending && layer.animation && layer.time > 0.0f &&
                                    boundary.time <= early_end_window && !Anm_IsLooping(layer.animation);
    if (early_end_possible && (silent || !HasEndHoldingTokenAhead(layer))) boundary.time = 0.0f;
    return boundary;
}

float ANIMATION_ANIMATOR::Step(float remaining, bool silent) {
    const BOUNDARY a = GetTimeToBoundary(primary, true, silent);
    float step = remaining;
    int32_t reason = 0, secondary_reason = 0;
    if (remaining > a.time) step = a.time, reason = a.reason;
    if ((flags & ANIMATOR_SECONDARY) && secondary.animation) {
        const BOUNDARY b = GetTimeToBoundary(secondary, false, silent);
        if (b.time < step) step = b.time, reason = 0, secondary_reason = b.reason;
    }
    if (step > 0.0f && ProcessTokens(&step, silent) == 4) {
        reason = step < remaining ? 4 : (reason | 4);
        secondary_reason = 0;
    }
    if (orphaned) return step;
    if (reason & 1) ReportBoundary(&primary);
    else if (reason & 2) CancelBlend();
    else if ((secondary_reason & 1) && secondary.animation) ReportBoundary(&secondary);
    return step;
}

void ANIMATION_ANIMATOR::ReportBoundary(ANIMATION_LAYER* layer) {
    const ANM_ANIMATION* animation = layer->animation;
    if (animation && Anm_IsLooping(animation)) {
        layer->time = 0.0f;
        Raise(ANIMATION_EVENT_LOOPED, animation, nullptr, nullptr);
    } else {
        Raise(ANIMATION_EVENT_OVER, animation, nullptr, nullptr);
    }
}

void ANIMATION_ANIMATOR::CollectTokens(const ANIMATION_LAYER& layer, float t0, float t1, TOKEN_LIST* list) const {
    list->count = 0;
    const ANM_ANIMATION* animation = layer.animation;
    if (!animation || !Anm_GetData(animation)) return;
    const bool just_started = (flags & ANIMATOR_JUST_STARTED) != 0;
    if (t0 < t1) {
        const bool from_start = t0 == 0.0f && just_started;
        for (const ANM_TOKEN* t = Anm_GetFirstToken(animation); t; t = Anm_GetNextToken(animation, t)) {
            if (t->time > t1) break;
            if ((t->time > t0 || (from_start && t->time == t0)) && list->count < ANIMATOR_STEP_TOKEN_LIMIT)
                list->tokens[list->count++] = t;
        }
        return;
    }
    const float low = (t1 == animation->duration && just_started) ? std::nextafter(t1, FLT_MAX) : t1;
    for (const ANM_TOKEN* t = Anm_GetLastToken(animation); t; t = Anm_GetPrevToken(animation, t)) {
        if (t->time < low) break;
        if (t->time < t0 && list->count < ANIMATOR_STEP_TOKEN_LIMIT) list->tokens[list->count++] = t;
    }
}

int32_t ANIMATION_ANIMATOR::ProcessTokens(float* step, bool silent) {
    const double now = CurrentTime();
    const bool mixed = (flags & ANIMATOR_SECONDARY) != 0;
    float t1_primary = primary.time + *step * primary.rate;
    float t1_secondary = secondary.time + *step * secondary.rate;
    TOKEN_LIST primary_tokens{}, secondary_tokens{};
    int32_t result = 0;
    if (!silent) {
        CollectTokens(primary, primary.time, t1_primary, &primary_tokens);
        if (mixed) CollectTokens(secondary, secondary.time, t1_secondary, &secondary_tokens);
        // A full list cuts the step at its last token, so the tokens beyond it
        // come in the next step instead of being lost.
        auto cut_at = [](const TOKEN_LIST& list) -> const ANM_TOKEN* {
            for (uint32_t i = 0; i < list.count; ++i)
                if (Anm_GetTokenFlags(list.tokens[i]->type) & ANM_TOKEN_FLAG_STOPS_STEP) return list.tokens[i];
            return list.count == ANIMATOR_STEP_TOKEN_LIMIT ? list.tokens[list.count - 1] : nullptr;
        };
        const ANM_TOKEN* stop_primary = cut_at(primary_tokens);
        const ANM_TOKEN* stop_secondary = cut_at(secondary_tokens);
        if ((stop_primary && primary.rate != 0.0f) || (stop_secondary && secondary.rate != 0.0f)) {
            float cut = *step;
            if (stop_primary && primary.rate != 0.0f) cut = (stop_primary->time - primary.time) / primary.rate;
            if (stop_secondary && secondary.rate != 0.0f)
                cut = std::min(cut, (stop_secondary->time - secondary.time) / secondary.rate);
            *step = std::max(0.0f, cut);
            t1_primary = primary.time + *step * primary.rate;
            t1_secondary = secondary.time + *step * secondary.rate;
            auto keep_until = [](TOKEN_LIST* list, float t0, float t1) {
                uint32_t kept = 0;
                for (uint32_t i = 0; i < list->count; ++i) {
                    const float time = list->tokens[i]->time;
                    if (t0 <= t1 ? time <= t1 : time >= t1) list->tokens[kept++] = list->tokens[i];
                }
                list->count = kept;
            };
            keep_until(&primary_tokens, primary.time, t1_primary);
            keep_until(&secondary_tokens, secondary.time, t1_secondary);
            result = 4;
        }
    }

    const double until = now + *step;
    const ANM_ROOT_MOTION motion = ComputeRootMotion(until);
    int32_t old_turn = 0;
    const bool blending = (flags & ANIMATOR_BLENDING) != 0;
    if (blending && !blend_source_frozen) {
        const bool old_mixed = (flags & ANIMATOR_BLEND_SECONDARY) && (previous_bone_mask & 1);
        old_turn = LayersMotion(previous_primary, previous_secondary, old_mixed, previous_bone_mask, now, until).turn;
        previous_primary.time = WrapOrClamp(previous_primary.time + *step * previous_primary.rate,
                                            previous_primary.animation);
        if (flags & ANIMATOR_BLEND_SECONDARY)
            previous_secondary.time = WrapOrClamp(previous_secondary.time + *step * previous_secondary.rate,
                                                  previous_secondary.animation);
    }
    primary.time = t1_primary;
    if (mixed) secondary.time = t1_secondary;
    if (blending) {
        blend_elapsed += *step;
        blend_progress = blend_duration > 0.0f ? std::clamp(blend_elapsed / blend_duration, 0.0f, 1.0f) : 1.0f;
        previous_heading_offset += old_turn - motion.turn;
    }
    AnimActor_ApplyRootMotion(actor, motion);
    flags &= static_cast<uint8_t>(~(ANIMATOR_JUST_STARTED | ANIMATOR_POSE_VALID));
    event_flags &= static_cast<uint8_t>(~ANIMATOR_EVENT_STARTED);
    consumed += *step;
    DispatchTokens(primary_tokens, secondary_tokens);
    return result;
}

void ANIMATION_ANIMATOR::DispatchTokens(const TOKEN_LIST& primary_tokens, const TOKEN_LIST& secondary_tokens) {
    const ANM_ANIMATION* primary_animation = primary.animation;
    const ANM_ANIMATION* secondary_animation = secondary.animation;
    uint32_t p = 0, s = 0;
    while (p < primary_tokens.count || s < secondary_tokens.count) {
        const float tp = p < primary_tokens.count ? primary_tokens.tokens[p]->time : INFINITY;
        const float ts = s < secondary_tokens.count ? secondary_tokens.tokens[s]->time : INFINITY;
        if (tp <= ts) {
            const ANM_TOKEN* token = primary_tokens.tokens[p++];
            Raise(ANIMATION_EVENT_TOKEN_HIT, primary_animation, nullptr, token);
            const ANM_TOKEN_REACTION* reaction = Anm_GetTokenReaction(token->type);
            if (orphaned) return;
            if (reaction && reaction->callback) reaction->callback(token, primary_animation, actor, reaction);
        } else {
            Raise(ANIMATION_EVENT_DUAL_TOKEN_HIT, secondary_animation, nullptr, secondary_tokens.tokens[s++]);
        }
        // A receiver started another animation (the rest of this step's
        // tokens belong to the old one) or destroyed the actor.
        if ((event_flags & ANIMATOR_EVENT_STARTED) || orphaned) return;
    }
}

void ANIMATION_ANIMATOR::EndFrame() {
    // Next frame every bone but the root may bend until a token frees it.
    snapshot.body.rotation_free = 0;
    snapshot.body.translation_free = 0;
    snapshot.body.FreeDofs(ANIM_IK_FREE_ALL_BUT_ROOT);
    frame_start = frame_end;
    consumed = 0.0f;
    flags &= static_cast<uint8_t>(~(ANIMATOR_ADVANCED | ANIMATOR_PAUSED));
}

// ---------------------------------------------------------------------------
// Poses and root motion

void ANIMATION_ANIMATOR::SampleLayers(ANIMATION_POSE_SLOT* slot, const ANIMATION_LAYER& first,
                                      const ANIMATION_LAYER& second, bool mixed, uint64_t mask, double time) {
    SampleIntoSlot(slot, first.animation, WrapOrClamp(LocalTimeAt(first, time), first.animation));
    if (!mixed || !second.animation) return;
    SCRATCH_SLOT other(actor->skeleton);
    SampleIntoSlot(&other.slot, second.animation, WrapOrClamp(LocalTimeAt(second, time), second.animation));
    MixSlots(slot, *slot, other.slot, second.weight, (mask & 1) != 0, mask);
}

void ANIMATION_ANIMATOR::EvaluatePose(ANIMATION_POSE_SLOT* slot, double time) {
    SampleLayers(slot, primary, secondary, (flags & ANIMATOR_SECONDARY) != 0, bone_mask, time);
    if (!(flags & ANIMATOR_BLENDING)) return;
    const float p = blend_duration > 0.0f
                        ? static_cast<float>((time - CurrentTime() + blend_elapsed) / blend_duration)
                        : 1.0f;
    const uint64_t mask = PoseMask(slot->pose);
    float weights[ANM_MAX_SLOTS];
    for (int32_t i = 0; i < ANM_MAX_SLOTS; ++i) {
        const uint8_t kind = actor->skeleton && actor->skeleton->part_kinds && i < actor->skeleton->bone_count
                                 ? actor->skeleton->part_kinds[i]
                                 : 0;
        const float factor = (blend_part_mask >> (kind % 32) & 1) ? blend_part_factor : 1.0f;
        weights[i] = std::clamp(p * factor, 0.0f, 1.0f);
    }
    SCRATCH_SLOT source(actor->skeleton);
    if (blend_source_frozen) {
        AnimPoseSlot_Copy(&source.slot, blend_source);
        CorrectBones(&source.slot.pose, true);
        CorrectBones(&slot->pose, true);
    } else {
        const bool old_mixed = (flags & ANIMATOR_BLEND_SECONDARY) != 0;
        SampleLayers(&source.slot, previous_primary, previous_secondary, old_mixed, previous_bone_mask, time);
        AnimPoseSlot_Turn(&source.slot, heading_offset);
    }
    MixRoots(slot, source.slot, *slot, weights[0]);
    if (mask) Anm_BlendPosesPerBone(source.slots, slot->pose.slots, mask, MapOf(slot->pose), weights, slot->pose.slots);
    if (blend_source_frozen) CorrectBones(&slot->pose, false);
    const float fade = 1.0f - std::clamp(p, 0.0f, 1.0f);
    AnimPoseSlot_Turn(slot, static_cast<int32_t>(std::lround(remaining_turn_offset * fade)));
}

void ANIMATION_ANIMATOR::UpdatePose(string_crc caller_file, int32_t caller_line) {
    // The caller's file and line identify who asked; they are not used.
    (void)caller_file;
    (void)caller_line;
    EvaluatePose(&current, CurrentTime());
    const float c = actor->body_scales[0] * actor->body_scales[5];
    if (c > 0.0f && AnimPose_SlotCount(&current.pose) > 0) {
        float& height = current.pose.slots[0].translation.y;
        height = (height * c * actor->controls.height_scale + actor->controls.height_offset) / c;
    }
    flags |= ANIMATOR_POSE_VALID;
}

ANM_ROOT_MOTION ANIMATION_ANIMATOR::LayersMotion(const ANIMATION_LAYER& first, const ANIMATION_LAYER& second,
                                                 bool mixed, uint64_t mask, double from, double to) const {
    ANM_ROOT_MOTION motion{{0, 0, 0, 0}, 0, static_cast<float>(to - from)};
    auto layer_motion = [&](const ANIMATION_LAYER& layer, ANM_ROOT_MOTION* out) {
        *out = {{0, 0, 0, 0}, 0, static_cast<float>(to - from)};
        if (!layer.animation || !Anm_GetData(layer.animation)) return;
        float a = LocalTimeAt(layer, from), b = LocalTimeAt(layer, to);
        if (!Anm_IsLooping(layer.animation)) {
            a = std::clamp(a, 0.0f, layer.animation->duration);
            b = std::clamp(b, 0.0f, layer.animation->duration);
        }
        Anm_GetRootMotionDeltaLooped(out, layer.animation, a, b);
    };
    layer_motion(first, &motion);
    if (mixed && (mask & 1) && second.animation) {
        ANM_ROOT_MOTION other;
        layer_motion(second, &other);
        RootMotion_Mix(&motion, motion, other, second.weight);
    }
    return motion;
}

ANM_ROOT_MOTION ANIMATION_ANIMATOR::ComputeRootMotion(double time) {
    const double now = CurrentTime();
    const bool mixed = (flags & ANIMATOR_SECONDARY) != 0;
    auto scaled = [](ANM_ROOT_MOTION m, float factor) {
        m.displacement = {m.displacement.x * factor, 0.0f, m.displacement.z * factor, 0.0f};
        return m;
    };
    if (!(flags & ANIMATOR_BLENDING) || root_blend_mode == 0 || blend_source_frozen)
        return scaled(LayersMotion(primary, secondary, mixed, bone_mask, now, time), scale_factor);

    ANM_ROOT_MOTION total{{0, 0, 0, 0}, 0, 0.0f};
    int32_t old_turn = 0, new_turn = 0;
    const bool old_mixed = (flags & ANIMATOR_BLEND_SECONDARY) != 0;
    for (double b = now; b < time;) {
        const double c = std::min(time, b + kRootMotionSubStep);
        const float p = blend_duration > 0.0f
                            ? std::clamp(static_cast<float>(((b - now) + blend_elapsed) / blend_duration), 0.0f, 1.0f)
                            : 1.0f;
        ANM_ROOT_MOTION old_motion =
            scaled(LayersMotion(previous_primary, previous_secondary, old_mixed, previous_bone_mask, b, c),
                   previous_scale_factor);
        old_motion.displacement = Anm_TurnXZ(old_motion.displacement, previous_heading_offset + old_turn - new_turn);
        const ANM_ROOT_MOTION new_motion = scaled(LayersMotion(primary, secondary, mixed, bone_mask, b, c), scale_factor);
        ANM_ROOT_MOTION piece = new_motion;
        if (root_blend_mode == 1 || root_blend_mode == 3) {
            const KZVECTOR4& n = new_motion.displacement;
            const KZVECTOR4& o = old_motion.displacement;
            piece.displacement = {p * n.x + (1 - p) * o.x, 0.0f, p * n.z + (1 - p) * o.z, 0.0f};
        }
        if (root_blend_mode == 2 || root_blend_mode == 3)
            piece.turn = static_cast<int32_t>(std::round(p * new_motion.turn + (1 - p) * old_motion.turn));
        old_turn += old_motion.turn;
        new_turn += new_motion.turn;
        RootMotion_Append(&total, total, piece);
        b = c;
    }
    return total;
}

double ANIMATION_ANIMATOR::SampleAtTime(double time, ANIMATION_POSE_SLOT* slot, ANM_ROOT_MOTION* motion) {
    if (slot) EvaluatePose(slot, time);
    if (motion) *motion = ComputeRootMotion(time);
    const ANM_ANIMATION* animation = primary.animation;
    if (!animation || Anm_IsLooping(animation)) return time;
    const float reached = std::min(std::max(LocalTimeAt(primary, time), 0.0f), animation->duration);
    return AbsoluteTimeOfPrimary(reached);
}

// ---------------------------------------------------------------------------
// Actor-level entry points

void AnimActor_SetAnimation(ANIMATION_ACTOR* actor, const ANM_ANIMATION* animation, float time, float rate) {
    actor->animator->SetAnimation(animation, time, rate);
}

void AnimActor_PlayAnimation(ANIMATION_ACTOR* actor, const ANM_ANIMATION* animation, float start, float blend_time,
                             float rate, int32_t turn, bool apply_turn, int32_t mode,
                             const ANIMATION_BLEND_PARAMETERS* parameters) {
    actor->animator->Play(animation, nullptr, 0.0f, start, 0.0f, rate, 1.0f, ~0ull, blend_time, turn, apply_turn, mode,
                          parameters);
}

void AnimActor_BlendToAnimation(ANIMATION_ACTOR* actor, const ANM_ANIMATION* animation, float start, float rate,
                                int32_t turn) {
    actor->animator->Play(animation, nullptr, 0.0f, start, 0.0f, rate, 1.0f, ~0ull, ANIMATOR_AUTOMATIC_BLEND, turn,
                          true, 0, nullptr);
}

void AnimActor_BlendToMix(ANIMATION_ACTOR* actor, const ANM_ANIMATION* animation, const ANM_ANIMATION* second,
                          float start, float secondary_start, float rate, float secondary_rate, int32_t turn, float w) {
    actor->animator->Play(animation, second, w, start, secondary_start, rate, secondary_rate, ~0ull,
                          ANIMATOR_AUTOMATIC_BLEND, turn, true, 0, nullptr);
}

void AnimActor_BlendToAnimationMode3(ANIMATION_ACTOR* actor, const ANM_ANIMATION* animation, float start, float rate,
                                     int32_t turn) {
    actor->animator->Play(animation, nullptr, 0.0f, start, 0.0f, rate, 1.0f, ~0ull, ANIMATOR_AUTOMATIC_BLEND, turn,
                          true, 3, nullptr);
}

void AnimActor_PlayMix(ANIMATION_ACTOR* actor, const ANM_ANIMATION* animation, const ANM_ANIMATION* second,
                       float start, float secondary_start, float blend_time, float rate, float secondary_rate,
                       int32_t turn, bool apply_turn, float w, int32_t mode, uint64_t bone_mask,
                       const ANIMATION_BLEND_PARAMETERS* parameters) {
    actor->animator->Play(animation, second, w, start, secondary_start, rate, secondary_rate, bone_mask, blend_time,
                          turn, apply_turn, mode, parameters);
}

void AnimActor_PlayMixAligned(ANIMATION_ACTOR* actor, const ANM_ANIMATION* animation, const ANM_ANIMATION* second,
                              float start, float secondary_start, float blend_time, float rate, float secondary_rate,
                              int32_t turn, bool apply_turn, float w, int32_t mode, uint64_t bone_mask,
                              const ANIMATION_BLEND_PARAMETERS* parameters) {
    if (start < 0.0f) {
        start = Anm_GetAutoStartTime(actor, animation);
        if (second) secondary_start = Anm_MapPhase(second, animation, start, true);
    }
    // The animation's own heading at the start turns the actor with it.
    int32_t direction = animation ? Anm_GetRootDirectionAtTime(animation, start) : 0;
    if (second && (bone_mask & 1)) {
        const float mixed = (1.0f - w) * static_cast<float>(direction) +
                            w * static_cast<float>(Anm_GetRootDirectionAtTime(second, secondary_start));
        direction = static_cast<int32_t>(std::round(mixed));
    }
    actor->animator->Play(animation, second, w, start, secondary_start, rate, secondary_rate, bone_mask, blend_time,
                          turn + direction, apply_turn || direction != 0, mode, parameters);
}

void AnimActor_PlayMixAlignedSimple(ANIMATION_ACTOR* actor, const ANM_ANIMATION* animation,
                                    const ANM_ANIMATION* second, float start, float secondary_start, float rate,
                                    float secondary_rate, int32_t turn, float w) {
    AnimActor_PlayMixAligned(actor, animation, second, start, secondary_start, ANIMATOR_AUTOMATIC_BLEND, rate,
                             secondary_rate, turn, true, w, 0, ~0ull, nullptr);
}

void AnimActor_PlayAligned(ANIMATION_ACTOR* actor, const ANM_ANIMATION* animation, float start, float blend_time,
                           float rate, int32_t turn, bool apply_turn, int32_t mode,
                           const ANIMATION_BLEND_PARAMETERS* parameters) {
    AnimActor_PlayMixAligned(actor, animation, nullptr, start, 0.0f, blend_time, rate, 1.0f, turn, apply_turn, 0.0f,
                             mode, ~0ull, parameters);
}

void AnimActor_PlayAlignedSimple(ANIMATION_ACTOR* actor, const ANM_ANIMATION* animation, float start, float rate,
                                 int32_t turn) {
    AnimActor_PlayAligned(actor, animation, start, ANIMATOR_AUTOMATIC_BLEND, rate, turn, true, 0, nullptr);
}

void AnimActor_ReplaceAnimation(ANIMATION_ACTOR* actor, const ANM_ANIMATION* animation, const ANM_ANIMATION* second,
                                float time, float secondary_time, float rate, float secondary_rate, float w,
                                bool quiet) {
    actor->animator->ReplaceAnimationAndNotify(animation, second, w, time, secondary_time, rate, secondary_rate, ~0ull,
                                               quiet);
}
