#include "basketball/ai/mvs_motion_overlay.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_world.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/motion_interface.h"
#include "basketball/ai/mvs_motion_data.h"
#include "basketball/ai/mvs_motion_filters.h"
#include "basketball/ai/mvs_motion_queries.h"
#include "basketball/ai/mvs_motion_record.h"
#include "basketball/ai/mvs_motion_resource.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/physics_math.h"
#include "basketball/ai/world_start.h"
#include "common/ai/ai_clock.h"

namespace {

constexpr uint32_t kOverlaySkipFlags = 0x201u;
constexpr float kOverlayFadeInRate = 3.3333333f;
constexpr int32_t kOverlayTree = 5;
constexpr int32_t kOverlayLoopingFlag = 2;  // animation flag bit 1
constexpr uint32_t kOverlayModeBits[11] = {0x10000,  0x20000,  0x40000,  0x80000,   0x100000, 0x200000,
                                           0x400000, 0x800000, 0x1000000, 0x2000000, 0x10000};
constexpr float kHandTargetMinimumWeight = 0.05f;
constexpr float kHandTargetSettleTime = 0.4f;
constexpr float kAngleToRadians = 3.14159265f / 32768.0f;

float OverlayFrameTime() {
    const AI_CLOCK* clock = AI_GetGameClock();
    return clock ? clock->last_step : 0.0f;
}

const ANM_ANIMATION* OverlayBlendTarget(const ANIMATION_ANIMATOR* animator) {
    return animator && (animator->flags & ANIMATOR_SECONDARY) ? animator->secondary.animation : nullptr;
}

float OverlayEntryBlendTime(const MVS_MOTION_CANDIDATE* entry) {
    return Mvs_Record_BlendTime(Mvs_Candidate_Record(entry));
}

float OverlayEntryRate(const MVS_MOTION_CANDIDATE* entry) { return Mvs_Record_Rate(Mvs_Candidate_Record(entry)); }

void OverlaySetBlend(AI_ACTOR* actor, float blend_time, float rate, float start_rate) {
    if (!actor->animator) return;
    ANIMATION_OVERLAY_LAYER& layer = actor->animator->overlay;
    layer.blend_time = blend_time;
    layer.rate = rate;
    layer.start_rate = start_rate;
}

// How fast a missing overlay fades: at once for a loop or no clip, else
// over what is left of the node's clip (0.2 s to 0.5 s).
float OverlayFadeSpeed(AI_ACTOR* actor, const MVS_MOTION_SELECTION& current) {
    const ANM_ANIMATION* playing = current.candidate ? Mvs_Candidate_Animation(current.candidate) : nullptr;
    if (!playing || (playing->flags & kOverlayLoopingFlag) || !actor->animator) return 5.0f;
    const ANIMATION_LAYER& primary = actor->animator->primary;
    const float rate = primary.rate != 0.0f ? primary.rate : 1.0f;
    const float left = (Mvs_Record_EndTime(Mvs_Candidate_Record(current.candidate)) - primary.time) / rate - 0.2f;
    return 1.0f / std::clamp(left, 0.2f, 0.5f);
}

}  // namespace

uint64_t Mvs_Motion_OverlayClass(int32_t mode, uint32_t node_flags) {
    if (mode < 0 || mode > 10) return 0;
    return (node_flags & kOverlayModeBits[mode]) ? 16u : 0u;
}

const MVS_MOTION_CANDIDATE* Mvs_Motion_FindOverlay(AI_ACTOR* actor, const MVS_MOTION_SELECTION* selection) {
    if (!selection->node || Mvs_Candidate_IsState(selection->candidate)) return nullptr;
    const MVS_MOTION_CANDIDATE* tree = Mvs_Node_Tree(selection->node, kOverlayTree);
    if (!tree) return nullptr;
    // Sideline actors' presentation overlays are not chosen yet: only the
    // node's own class by mode.
    const uint64_t wanted = Mvs_Motion_OverlayClass(selection->mode, selection->node->flags);
    if (!wanted) return nullptr;
    MotionQuery query;
    query.required = wanted;
    query.optionalMask = 0xfec1000ull;
    query.chain = g_MvsChainGeneric;
    query.chainLength = 6;
    query.tree = tree;
    query.random = AI_GetRandom();
    query.preferredAnimationA = OverlayBlendTarget(actor->animator);
    query.angleTolerance = 65536;
    query.turnTolerance = 8192;
    const MVS_MOTION_CANDIDATE* node_candidate = selection->candidate;
    query.targetHeading = node_candidate && node_candidate->kind == MVS_KIND_ANIMATION
                              ? Mvs_Record_Turn(Mvs_Candidate_Record(node_candidate))
                              : 0;
    query.headingBonus = 1365;
    query.allowEmpty = 1;
    return Mvs_RunMotionQuery(&query);
}

bool Mvs_Motion_StartOverlay(AI_ACTOR* actor, const MVS_MOTION_CANDIDATE* entry) {
    MVS_MOTION_RECORD* r = Mvs_GetMotionRecord(actor);
    ANIMATION_ANIMATOR* animator = actor->animator;
    if (!r || !animator || !entry) return false;
    r->overlay = entry;
    r->overlayBlend = 1.0f;
    const ANM_ANIMATION* animation = Mvs_Candidate_Animation(entry);
    const bool is_blend_target = animation && animation == OverlayBlendTarget(animator);
    const MVS_MOTION_NODE_RECORD* record = Mvs_Candidate_Record(entry);
    ANIMATION_OVERLAY_LAYER& layer = animator->overlay;
    layer.animation = animation;
    layer.time = is_blend_target && animation->duration - animator->secondary.time > 0.25f ? animator->secondary.time
                                                                                             : Mvs_Record_StartTime(record);
    const float authored = OverlayEntryRate(entry);
    layer.rate = is_blend_target ? animator->secondary.rate
                 : authored > 0.0f ? authored
                                   : std::clamp(r->playbackRate, 0.05f, 3.0f);
    layer.start_rate = layer.rate;
    layer.blend_time = OverlayEntryBlendTime(entry);
    layer.flags = record->blend >> 4;
    return true;
}

void Mvs_Motion_StopOverlay(AI_ACTOR* actor, int32_t force) {
    MVS_MOTION_RECORD* r = Mvs_GetMotionRecord(actor);
    if (!r) return;
    const bool blending = actor->animator && (actor->animator->flags & ANIMATOR_BLENDING);
    if (force || !blending || r->overlayBlend <= 0.0f) {
        if (r->overlay && actor->animator) actor->animator->overlay = ANIMATION_OVERLAY_LAYER{};
        r->overlay = nullptr;
        r->overlayBlend = 1.0f;
        return;
    }
    r->overlayBlend = 0.0f;
}

void Mvs_Motion_UpdateOverlay(AI_ACTOR* actor, uint32_t decision_flags) {
    MVS_MOTION_RECORD* r = Mvs_GetMotionRecord(actor);
    if (!r || (decision_flags & kOverlaySkipFlags)) return;
    const float dt = OverlayFrameTime();
    float w = r->overlayBlend;
    const MVS_MOTION_CANDIDATE* wanted = Mvs_Motion_FindOverlay(actor, &r->current);
    if (wanted && wanted == r->overlay) {
        w = std::fabs(w);
        if (OverlayBlendTarget(actor->animator) && w < 1.0f) {
            w = std::min(1.0f, w + dt * kOverlayFadeInRate);
            OverlaySetBlend(actor, OverlayEntryBlendTime(wanted) * w, actor->animator->primary.rate, OverlayEntryRate(wanted));
        }
        if (w == 0.0f) w = 1.0f;
    } else if (!wanted) {
        w = -std::fabs(w);
        w += OverlayFadeSpeed(actor, r->current) * dt;
        if (w >= 0.0f) {
            Mvs_Motion_StopOverlay(actor, 0);
            w = r->overlayBlend;
        } else if (r->overlay) {
            OverlaySetBlend(actor, -w * OverlayEntryBlendTime(r->overlay), actor->animator ? actor->animator->primary.rate : 1.0f,
                            OverlayEntryRate(r->overlay));
        }
    } else {
        if (Mvs_Motion_StartOverlay(actor, wanted)) return;
    }
    r->overlayBlend = w;
}

void Mvs_Motion_UpdateHandTargets(AI_ACTOR* actor) {
    MVS_MOTION_RECORD* r = Mvs_GetMotionRecord(actor);
    const CON_CONTROLLER* controller = actor ? actor->controller : nullptr;
    if (!r || !controller || controller->slot < 0 || controller->aiOverride || !Mvs_IsInGuardModel(actor)) return;
    MOTION_ACTOR_INTERFACE* motion = AI_GetMotionInterface(actor);
    const float weight = motion->GetHandTargetWeight(actor);
    if (weight <= kHandTargetMinimumWeight || r->current.time <= kHandTargetSettleTime) return;
    const float heading = static_cast<float>(motion->GetHandTargetHeading(actor) & 0xffff) * kAngleToRadians;
    const float hx = std::sin(heading), hz = std::cos(heading);
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t side_direction = actor->direction + (side == 0 ? 16384 : -16384);
        const float a = static_cast<float>(side_direction & 0xffff) * kAngleToRadians;
        const float k = std::sin(a) * hx + std::cos(a) * hz;
        const float reach = 5.08f * k + 10.16f;
        Mvs_SetReachTarget(actor, side, Vec(reach * hx, -0.3f * reach, reach * hz, 1.0f), weight, 0, 1);
    }
}
