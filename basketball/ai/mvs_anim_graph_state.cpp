#include "basketball/ai/mvs_anim_graph_state.h"

#include <algorithm>

#include <cmath>
#include <cstdint>

#include "basketball/ai/anim_graph.h"
#include "common/ai/anm_animation.h"

void MVS_ANIM_GRAPH_BASE_STATE::AdvanceSwitchTime(float dt, MVS_ANIM_GRAPH_INPUT* input) {
    switchTime += dt;
    if (switchTime < MVS_GRAPH_SWITCH_SETTLE_TIME && !(input->request & MVS_GRAPH_MOVE_REQUEST_BITS)) input->hold = 1;
}

float AnimGraph_GetTriggerTime(int32_t spacing_frames, int32_t first_frame, float speed_scale, int32_t index) {
    return static_cast<float>(spacing_frames * index + first_frame) / 60.0f / speed_scale;
}

namespace {

int32_t AnimGraphState_TriggerIndexAt(int32_t spacing_frames, int32_t first_frame, float speed_scale, float time) {
    if (spacing_frames <= 0) return 0;
    const float frames = time * speed_scale * 60.0f - static_cast<float>(first_frame);
    if (frames <= 0.0f) return 0;
    return static_cast<int32_t>(std::ceil(frames / static_cast<float>(spacing_frames) - 1e-4f));
}

}  // namespace

int32_t AnimGraph_FindTrigger(int32_t spacing_frames, int32_t first_frame, int32_t trigger_count, float speed_scale,
                              int32_t loops, float duration, float a, float b) {
    if (trigger_count <= 0 || speed_scale <= 0.0f) return -1;
    int32_t index = AnimGraphState_TriggerIndexAt(spacing_frames, first_frame, speed_scale, a);
    while (index >= trigger_count) {
        // A loop that wrapped within the step looks again from its start.
        if (!loops || duration <= 0.0f || duration >= b) return -1;
        a -= duration;
        b -= duration;
        index = AnimGraphState_TriggerIndexAt(spacing_frames, first_frame, speed_scale, a);
    }
    if (b < AnimGraph_GetTriggerTime(spacing_frames, first_frame, speed_scale, index)) return -1;
    return index;
}

bool AnimGraph_PassesChance(int32_t chance, float (*draw)()) {
    if (chance >= 127) return true;
    if (chance <= 0) return false;
    return static_cast<float>(chance) / 127.0f > draw();
}

namespace {

int32_t AnimGraphState_DegreesToAngle(uint32_t degrees) {
    // Rounded half away from zero; the fields are never negative.
    return static_cast<int32_t>(std::floor(static_cast<double>(degrees) * 65536.0 / 360.0 + 0.5));
}

int32_t AnimGraphState_SpecialType(const ANIM_GRAPH_SLOT* slot) {
    const int32_t type = static_cast<int32_t>((slot->packed >> 7) & 0x7fu);
    return type >= 64 ? type - 128 : type;
}

int32_t AnimGraphState_SourceAngle(const ANIM_GRAPH_TRANSITION* transition, const ANIM_GRAPH_SITUATION* situation,
                                   int32_t id) {
    if (id == 34 || id == 35) return situation->partnerStick;
    if (transition->flags & 0x10u) return situation->stickToBasket;
    if (transition->flags & 0x20u) return situation->velocityToBasket;
    if (transition->flags & 0x40u) return situation->basketToReference;
    if (transition->flags & 0x80u) return situation->possessorToReference;
    return situation->stickToReference;
}

float AnimGraphState_Cycle(const ANM_ANIMATION* animation) {
    return animation->duration / static_cast<float>(Anm_GetCycleCount(animation));
}

float AnimGraphState_Wrap(float time, float length) {
    if (length <= 0.0f) return 0.0f;
    while (time > length) time -= length;
    while (time < 0.0f) time += length;
    return time;
}

}  // namespace

int32_t AnimGraph_GetTransitionArcStart(const ANIM_GRAPH_TRANSITION* transition) {
    return AnimGraphState_DegreesToAngle((transition->condition >> 13) & 0x1ffu);
}

int32_t AnimGraph_GetTransitionArcWidth(const ANIM_GRAPH_TRANSITION* transition) {
    return AnimGraphState_DegreesToAngle((transition->condition >> 22) & 0x1ffu);
}

const ANIM_GRAPH_SLOT* AnimGraph_GetSpecialNode(const ANIM_GRAPH_SPECIAL_NODES* nodes, int32_t type) {
    if (!nodes || type < 1 || type > 19) return nullptr;
    return nodes->byType[type];
}

int32_t AnimGraph_TransitionPasses(const ANIM_GRAPH_SPECIAL_NODES* specials, const uint32_t* id_masks,
                                   int32_t mask_count, const ANIM_GRAPH_TRANSITION* transition,
                                   const ANIM_GRAPH_SITUATION* situation, uint32_t node_mask, uint32_t node_value,
                                   int32_t mirrored, float (*draw)()) {
    if (transition->flags & situation->excludedFlags) return 0;
    int32_t id = static_cast<int32_t>(transition->condition & 0x7fu);
    if (id >= 64) id -= 128;
    const auto* target = reinterpret_cast<const ANIM_GRAPH_SLOT*>(static_cast<uintptr_t>(transition->target));
    if (target) {
        const bool toggled = ((transition->flags & 1u) != 0) != (mirrored != 0);
        uint32_t mask = toggled ? node_mask : situation->situationMask;
        uint32_t value = toggled ? node_value : situation->requestedMask;
        // The unconditional transition leaves the node's side bits aside.
        if (id == 0) mask &= ~0x3e0u, value &= ~0x3e0u;
        if ((target->flags & mask) != value) return 0;
        const uint32_t allowed = (transition->state_flags >> 7) & 0x1ffu;
        if ((situation->transitionMask & ~allowed) != 0) return 0;
    }
    if (id == 0 || id == 1) return 1;
    if (situation->block) return 0;
    const uint32_t requested =
        mirrored && situation->requestedMirrored ? situation->requestedMirrored : situation->requested;
    const uint32_t id_mask = id >= 0 && id < mask_count ? id_masks[id] : 0u;
    if (!(requested & id_mask)) return 0;
    int32_t angle = AnimGraphState_SourceAngle(transition, situation, id);
    if (mirrored) angle = -angle;
    const uint32_t from_start = static_cast<uint32_t>(angle - AnimGraph_GetTransitionArcStart(transition)) & 0xffffu;
    if (from_start > static_cast<uint32_t>(AnimGraph_GetTransitionArcWidth(transition))) return 0;
    if (target && !(transition->flags & 0x4000u)) {
        const int32_t type = AnimGraphState_SpecialType(target);
        if (type != 0 && AnimGraph_GetSpecialNode(specials, type) != target) return 0;
    }
    return AnimGraph_PassesChance(static_cast<int32_t>(transition->state_flags & 0x7fu), draw) ? 1 : 0;
}

float AnimGraph_MatchPhaseForward(const ANM_ANIMATION* current, const ANM_ANIMATION* target, float time, float phase) {
    const float current_cycle = AnimGraphState_Cycle(current);
    if (current_cycle <= 0.0f) return 0.0f;
    return AnimGraphState_Wrap((time / current_cycle + phase) * AnimGraphState_Cycle(target), target->duration);
}

float AnimGraph_MatchPhaseBackward(const ANM_ANIMATION* current, const ANM_ANIMATION* target, float time, float phase) {
    const float current_cycle = AnimGraphState_Cycle(current);
    const float target_cycle = AnimGraphState_Cycle(target);
    if (current_cycle <= 0.0f || target_cycle <= 0.0f) return 0.0f;
    return AnimGraphState_Wrap((time - phase * target_cycle) / (target_cycle / current_cycle), current->duration);
}

int32_t AnimGraph_GetMoveStartType(int32_t move_code) {
    static const int8_t kMoveStartTypes[25] = {-1, 0,  1,  2,  3,  4,  5,  6,  12, 7,  8,  9, 10,
                                               11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, -1};
    return move_code >= 0 && move_code < 25 ? kMoveStartTypes[move_code] : -1;
}

namespace {

const ANIM_GRAPH_TRANSITION* AnimGraphState_Transitions(const ANIM_GRAPH_SLOT* node, int32_t* count) {
    *count = node ? static_cast<int32_t>((node->packed >> 14) & 0x1ffu) : 0;
    return node ? reinterpret_cast<const ANIM_GRAPH_TRANSITION*>(static_cast<uintptr_t>(node->first_transition))
                : nullptr;
}

int32_t AnimGraphState_TransitionId(const ANIM_GRAPH_TRANSITION& transition) {
    const int32_t id = static_cast<int32_t>(transition.condition & 0x7fu);
    return id >= 64 ? id - 128 : id;
}

}  // namespace

const ANIM_GRAPH_TRANSITION* AnimGraph_FindTransitionById(const ANIM_GRAPH_SLOT* node, int32_t id) {
    int32_t count = 0;
    const ANIM_GRAPH_TRANSITION* transitions = AnimGraphState_Transitions(node, &count);
    for (int32_t i = 0; i < count; ++i)
        if (AnimGraphState_TransitionId(transitions[i]) == id) return &transitions[i];
    return nullptr;
}

float AnimGraph_GetNodeExitTime(const ANIM_GRAPH_SLOT* node, const ANM_ANIMATION* animation, float t) {
    if (!animation) return 0.0f;
    const float speed_scale = animation->rate > 0 ? static_cast<float>(animation->rate) / 16384.0f : 1.0f;
    const auto first_trigger = [&](const ANIM_GRAPH_TRANSITION* transition) {
        const int32_t spacing = static_cast<int32_t>(((transition->timing >> 14) & 7u) + 1);
        const int32_t first = static_cast<int32_t>((transition->timing >> 17) & 0x1ffu);
        return std::min(AnimGraph_GetTriggerTime(spacing, first, speed_scale, 0), animation->duration);
    };
    const ANIM_GRAPH_TRANSITION* move_on = AnimGraph_FindTransitionById(node, 1);
    if (move_on && move_on->target && t <= first_trigger(move_on)) return first_trigger(move_on);
    if (const ANIM_GRAPH_TRANSITION* exit = AnimGraph_FindTransitionById(node, 0)) return first_trigger(exit);
    return animation->duration;
}

const ANIM_GRAPH_TRANSITION* AnimGraph_FindTransitionByMask(const ANIM_GRAPH_SLOT* node, const uint32_t* kind_masks,
                                                            int32_t kind_count, uint32_t mask) {
    int32_t count = 0;
    const ANIM_GRAPH_TRANSITION* transitions = AnimGraphState_Transitions(node, &count);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t id = AnimGraphState_TransitionId(transitions[i]);
        if (id >= 0 && id < kind_count && (kind_masks[id] & mask)) return &transitions[i];
    }
    return nullptr;
}

int32_t AnimGraph_CanUseNode(const ANIM_GRAPH_SLOT* node, uint32_t kind_mask, uint32_t situation_flags,
                             uint32_t requested, const uint32_t* kind_masks, int32_t kind_count) {
    if (!node || !(requested & kind_mask) || (situation_flags & kind_mask)) return 0;
    const auto* animation = reinterpret_cast<const ANM_ANIMATION*>(static_cast<uintptr_t>(node->animation));
    if (animation && Anm_IsLooping(animation) &&
        !AnimGraph_FindTransitionByMask(node, kind_masks, kind_count, requested)) {
        return 0;
    }
    return 1;
}
