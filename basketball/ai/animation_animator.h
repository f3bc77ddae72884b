// The animator of one animated actor: a frame clock in double precision, a
// primary layer with an optional secondary layer mixed into it, a timed
// transition from whatever played before, the evaluated pose and the event
// manager through which animation events go out. Each frame it advances in
// steps that stop at every boundary (an animation's end, a blend's end, a
// stopping token), moves the actor by each step's root motion and raises the
// step's events.
#pragma once

#include <cfloat>
#include <cstdint>

#include "basketball/ai/anm_body_ik.h"
#include "basketball/ai/anm_events.h"
#include "basketball/ai/anm_skeleton.h"
#include "common/ai/ai_object.h"

class ANIMATION_ACTOR;

struct ANIMATION_LAYER {
    const ANM_ANIMATION* animation = nullptr;
    float ratios[ANM_BODY_VALUE_COUNT] = {1, 1, 1, 1, 1, 1, 1};
    float time = 0.0f;
    float end = FLT_MAX;  // the layer ends at the smaller of this and the duration
    float rate = 1.0f;
    float requested_rate = 1.0f;
    float weight = 0.0f;
};

// A second animation played over the locomotion (an arm swing, a look
// around): started and faded by the locomotion, kept here for the pose.
struct ANIMATION_OVERLAY_LAYER {
    const ANM_ANIMATION* animation = nullptr;
    float time = 0.0f;
    float rate = 1.0f;
    float start_rate = 1.0f;
    float blend_time = 0.0f;  // seconds of the blend-in; its weight fades with it
    uint32_t flags = 0;
};

constexpr int32_t ANM_MAX_PROP_CHANNELS = 8;

struct ANIMATION_POSE_SLOT {
    ANM_ROOT_MOTION root{};  // position (x, 0, z), direction as the turn, time
    KZVECTOR4 root_velocity{0, 0, 0, 0};
    ANIMATION_POSE pose;
    // The props the primary animation carries, from its attachment tracks.
    ANM_PROP_CHANNEL props[ANM_MAX_PROP_CHANNELS];
    int32_t prop_count = 0;
};

struct ANIMATION_BLEND_PARAMETERS {
    uint32_t part_mask;
    float part_factor;
};

// Animator flags.
constexpr uint8_t ANIMATOR_SECONDARY = 0x01;
constexpr uint8_t ANIMATOR_BLENDING = 0x02;
constexpr uint8_t ANIMATOR_BLEND_SECONDARY = 0x04;
constexpr uint8_t ANIMATOR_ADVANCED = 0x08;
constexpr uint8_t ANIMATOR_JUST_STARTED = 0x10;
constexpr uint8_t ANIMATOR_PAUSED = 0x20;
constexpr uint8_t ANIMATOR_POSE_VALID = 0x40;
constexpr uint8_t ANIMATOR_SILENT = 0x80;
constexpr uint8_t ANIMATOR_EVENT_STARTED = 0x01;
constexpr uint32_t ANIMATOR_STEP_TOKEN_LIMIT = 64;
// Blend time 0 asks for a time chosen from the distance between the poses.
constexpr float ANIMATOR_AUTOMATIC_BLEND = 0.0f;

// The blend time chosen for a pose distance: 0.18 s up to 0.4 s (0.25 s from
// a frozen source).
float Anm_AutomaticBlendTime(float pose_distance, bool frozen);

class ANIMATION_ANIMATOR : public AI_DYNAMICALLY_ALLOCATED_OBJECT {
    KZ_CLASS("ANIMATION_ANIMATOR", AI_DYNAMICALLY_ALLOCATED_OBJECT)

    ANIMATION_ANIMATOR(ANIMATION_ACTOR* actor, const ANM_ANIMATION* initial);
    ~ANIMATION_ANIMATOR() override;
    ANIMATION_ANIMATOR(const ANIMATION_ANIMATOR&) = delete;
    ANIMATION_ANIMATOR& operator=(const ANIMATION_ANIMATOR&) = delete;

    void Play(const ANM_ANIMATION* animation, const ANM_ANIMATION* secondary, float w, float start,
              float secondary_start, float rate, float secondary_rate, uint64_t bone_mask, float blend_time, int32_t turn,
              bool apply_turn, int32_t mode, const ANIMATION_BLEND_PARAMETERS* parameters);
    void SetAnimation(const ANM_ANIMATION* animation, float time, float rate);
    void ReplaceAnimation(const ANM_ANIMATION* animation, const ANM_ANIMATION* secondary, float w, float time,
                          float secondary_time, float rate, float secondary_rate, uint64_t bone_mask, bool keep_blend);
    void ReplaceAnimationAndNotify(const ANM_ANIMATION* animation, const ANM_ANIMATION* secondary, float w, float time,
                                   float secondary_time, float rate, float secondary_rate, uint64_t bone_mask,
                                   bool quiet);
    void SetLayerMix(float w, float rate, float secondary_rate);
    void DropSecondaryLayer();
    void FreezeBlendSource();
    // Answers false when the actor was destroyed by a receiver during the
    // advance: the animator is then orphaned and its caller deletes it.
    bool Advance(float dt);
    void UpdatePose(string_crc caller_file, int32_t caller_line);
    double SampleAtTime(double time, ANIMATION_POSE_SLOT* slot, ANM_ROOT_MOTION* motion);
    void EndFrame();
    void CancelBlend() { flags &= static_cast<uint8_t>(~(ANIMATOR_BLENDING | ANIMATOR_BLEND_SECONDARY)); }

    double CurrentTime() const;
    float LocalTimeAt(const ANIMATION_LAYER& layer, double time) const;
    double AbsoluteTimeOfPrimary(float local_time) const;

    ANIMATION_ACTOR* actor;
    EVENT_MANAGER_FOR_ANIMATION_EVENT_SUBSCRIBER events;
    double frame_start = 0.0;
    double frame_end = 0.0;
    float scale_factor = 1.0f;
    float previous_scale_factor = 1.0f;
    int32_t previous_heading_offset = 0;
    ANIMATION_POSE_SLOT current;
    ANIMATION_POSE_SLOT blend_source;
    uint8_t flags = 0;
    uint8_t event_flags = 0;
    uint32_t animation_flags = 0;
    float early_end_window = 1.0f / 6.0f;
    float consumed = 0.0f;
    ANIMATION_LAYER primary;
    ANIMATION_LAYER secondary;
    int32_t root_blend_mode = 0;
    uint32_t blend_part_mask = 0;
    float blend_part_factor = 1.0f;
    float blend_end = 0.0f;
    int32_t heading_offset = 0;
    int32_t remaining_turn_offset = 0;
    int32_t pending_root_turn = 0;  // folded into the next heading offset
    ANIMATION_LAYER previous_primary;
    ANIMATION_LAYER previous_secondary;
    float blend_duration = 0.0f;
    float blend_elapsed = 0.0f;
    float blend_progress = 0.0f;
    int32_t blend_source_frozen = 0;
    uint64_t previous_bone_mask = 0;
    uint64_t bone_mask = 0;
    int32_t stall_count = 0;
    // Nesting depth of Advance; an actor destroyed meanwhile leaves its
    // animator orphaned instead of deleting it under the running step.
    int32_t advancing = 0;
    bool orphaned = false;
    ANIMATION_OVERLAY_LAYER overlay;
    // What the animator shows this frame, as the IK solver bends it.
    ANIMATION_SNAPSHOT_IK snapshot;

private:
    struct BOUNDARY {
        float time;
        int32_t reason;
    };
    struct TOKEN_LIST {
        const ANM_TOKEN* tokens[ANIMATOR_STEP_TOKEN_LIMIT];
        uint32_t count;
    };
    float Step(float remaining, bool silent);
    BOUNDARY GetTimeToBoundary(const ANIMATION_LAYER& layer, bool is_primary, bool silent) const;
    bool HasEndHoldingTokenAhead(const ANIMATION_LAYER& layer) const;
    int32_t ProcessTokens(float* step, bool silent);
    void CollectTokens(const ANIMATION_LAYER& layer, float t0, float t1, TOKEN_LIST* list) const;
    void DispatchTokens(const TOKEN_LIST& primary_tokens, const TOKEN_LIST& secondary_tokens);
    void ReportBoundary(ANIMATION_LAYER* layer);
    void Raise(int32_t kind, const ANM_ANIMATION* animation, const ANM_ANIMATION* secondary, const ANM_TOKEN* token);
    void RaiseStarted(const ANM_ANIMATION* animation, const ANM_ANIMATION* secondary);
    void EvaluatePose(ANIMATION_POSE_SLOT* slot, double time);
    void SampleLayers(ANIMATION_POSE_SLOT* slot, const ANIMATION_LAYER& first, const ANIMATION_LAYER& second,
                      bool mixed, uint64_t mask, double time);
    ANM_ROOT_MOTION ComputeRootMotion(double time);
    ANM_ROOT_MOTION LayersMotion(const ANIMATION_LAYER& first, const ANIMATION_LAYER& second, bool mixed,
                                 uint64_t mask, double from, double to) const;
    float ComputeScaleFactor(const ANM_ANIMATION* animation, const ANM_ANIMATION* secondary, float w) const;
    void SyncRates(const ANM_ANIMATION* a, const ANM_ANIMATION* b, float w, uint64_t mask, float* rate_a,
                   float* rate_b) const;
    void ScaleBlendTimes(float factor);
    void FillLayer(ANIMATION_LAYER* layer, const ANM_ANIMATION* animation, float time, float rate,
                   float requested_rate, float weight);
    void StartLayers(const ANM_ANIMATION* animation, const ANM_ANIMATION* secondary_animation, float w, float time,
                     float secondary_time, float rate, float secondary_rate, uint64_t mask);
};

// The skeleton scale factor of the actor's body for an animation.
float Anm_GetSkeletonScaleFactor(const ANIMATION_ANIMATOR* animator, const ANM_ANIMATION* animation);
// The distance between two poses over the heading, hand and foot bones.
float Anm_PoseDistance(const ANIMATION_POSE* a, const ANIMATION_POSE* b);
// MapPhase: the time in `target` at the same cycle phase as `time` in `source`.
float Anm_MapPhase(const ANM_ANIMATION* target, const ANM_ANIMATION* source, float time, bool match_parity);
void AnimPoseSlot_Turn(ANIMATION_POSE_SLOT* slot, int32_t angle);
void AnimPoseSlot_Copy(ANIMATION_POSE_SLOT* out, const ANIMATION_POSE_SLOT& from);

// Actor-level entry points.
void AnimActor_SetAnimation(ANIMATION_ACTOR* actor, const ANM_ANIMATION* animation, float time, float rate);
void AnimActor_PlayAnimation(ANIMATION_ACTOR* actor, const ANM_ANIMATION* animation, float start, float blend_time,
                             float rate, int32_t turn, bool apply_turn, int32_t mode,
                             const ANIMATION_BLEND_PARAMETERS* parameters);
void AnimActor_BlendToAnimation(ANIMATION_ACTOR* actor, const ANM_ANIMATION* animation, float start, float rate,
                                int32_t turn);
void AnimActor_BlendToMix(ANIMATION_ACTOR* actor, const ANM_ANIMATION* animation, const ANM_ANIMATION* secondary,
                          float start, float secondary_start, float rate, float secondary_rate, int32_t turn, float w);
void AnimActor_BlendToAnimationMode3(ANIMATION_ACTOR* actor, const ANM_ANIMATION* animation, float start, float rate,
                                     int32_t turn);
void AnimActor_PlayMix(ANIMATION_ACTOR* actor, const ANM_ANIMATION* animation, const ANM_ANIMATION* secondary,
                       float start, float secondary_start, float blend_time, float rate, float secondary_rate,
                       int32_t turn, bool apply_turn, float w, int32_t mode, uint64_t bone_mask,
                       const ANIMATION_BLEND_PARAMETERS* parameters);
// A negative start is chosen automatically (the secondary's follows by
// phase); the turn gains the animation's root direction at its start, mixed
// with the secondary's when the root is among the mixed bones.
void AnimActor_PlayMixAligned(ANIMATION_ACTOR* actor, const ANM_ANIMATION* animation, const ANM_ANIMATION* secondary,
                              float start, float secondary_start, float blend_time, float rate, float secondary_rate,
                              int32_t turn, bool apply_turn, float w, int32_t mode, uint64_t bone_mask,
                              const ANIMATION_BLEND_PARAMETERS* parameters);
void AnimActor_PlayMixAlignedSimple(ANIMATION_ACTOR* actor, const ANM_ANIMATION* animation,
                                    const ANM_ANIMATION* secondary, float start, float secondary_start, float rate,
                                    float secondary_rate, int32_t turn, float w);
void AnimActor_PlayAligned(ANIMATION_ACTOR* actor, const ANM_ANIMATION* animation, float start, float blend_time,
                           float rate, int32_t turn, bool apply_turn, int32_t mode,
                           const ANIMATION_BLEND_PARAMETERS* parameters);
void AnimActor_PlayAlignedSimple(ANIMATION_ACTOR* actor, const ANM_ANIMATION* animation, float start, float rate,
                                 int32_t turn);
void AnimActor_ReplaceAnimation(ANIMATION_ACTOR* actor, const ANM_ANIMATION* animation,
                                const ANM_ANIMATION* secondary, float time, float secondary_time, float rate,
                                float secondary_rate, float w, bool quiet);
