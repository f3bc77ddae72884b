// The graph step every graph state shares: which of the current node's
// transitions fires this frame, entering its target at the trigger's window,
// and the bookkeeping of the move the node stands for.
#include <cstdint>
#include <cstdlib>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/anim_graph.h"
#include "basketball/ai/anim_graph_gestures.h"
#include "basketball/ai/mvs_anim_graph_state.h"
#include "common/ai/ai_calltrace.h"
#include "common/ai/anm_animation.h"

namespace {

// The flag that sets a situation's partner bit is the other actor's: a
// node's partner and solo bits are read from the other side.
uint32_t GraphStep_SwapPartnerBits(uint32_t word) {
    const uint32_t partner = (word >> 25) & 1u, solo = (word >> 26) & 1u;
    return (word & ~(3u << 25)) | solo << 25 | partner << 26;
}

float GraphStep_DefaultDraw() { return static_cast<float>(std::rand()) / (static_cast<float>(RAND_MAX) + 1.0f); }

int32_t GraphStep_TransitionId(const ANIM_GRAPH_TRANSITION& transition) {
    const int32_t id = static_cast<int32_t>(transition.condition & 0x7fu);
    return id >= 64 ? id - 128 : id;
}

int32_t GraphStep_MoveCode(const ANIM_GRAPH_TRANSITION& transition) {
    return static_cast<int32_t>((transition.condition >> 7) & 0x3fu);
}

int32_t GraphStep_NodeKind(const ANIM_GRAPH_SLOT* node) {
    const int32_t kind = static_cast<int32_t>(node->packed & 0x7fu);
    return kind >= 64 ? kind - 128 : kind;
}

// The trigger of the transition the clip reaches between its time and the
// next one, or -1.
int32_t GraphStep_FindTrigger(const ANIM_GRAPH_TRANSITION& transition, const ANM_ANIMATION* clip, float time,
                              float next) {
    const float speed_scale = clip->rate > 0 ? static_cast<float>(clip->rate) / 16384.0f : 1.0f;
    return AnimGraph_FindTrigger(static_cast<int32_t>(((transition.timing >> 14) & 7u) + 1),
                                 static_cast<int32_t>((transition.timing >> 17) & 0x1ffu),
                                 static_cast<int32_t>(transition.timing & 0xffu), speed_scale,
                                 Anm_IsLooping(clip) ? 1 : 0, clip->duration, time, next);
}

const ANM_ANIMATION* GraphStep_NodeClip(const ANIM_GRAPH_SLOT* node) {
    return reinterpret_cast<const ANM_ANIMATION*>(static_cast<uintptr_t>(node->animation));
}

}  // namespace

int32_t AnimGraph_ReportMoveEnd(AI_ACTOR* actor, int32_t move_code) {
    const int32_t type = AnimGraph_GetMoveStartType(move_code);
    if (type >= 0 && actor) AiTrace_Record("Mvs_ReportMoveEnded", static_cast<float>(type));
    return type;
}

int32_t AnimGraph_ReportMoveStart(AI_ACTOR* actor, AI_ACTOR* partner, int32_t move_code) {
    const int32_t type = AnimGraph_GetMoveStartType(move_code);
    if (type >= 0 && actor) AiTrace_Record("Mvs_ReportMoveStarted", static_cast<float>(type));
    // The paired move (code 24) has no move type of its own: it is the
    // partner's, reported with him.
    if (move_code == 24 && partner) AiTrace_Record("Mvs_ReportPartnerMove");
    return type;
}

int32_t MVS_ANIM_GRAPH_BASE_STATE::StepGraph(float dt, const ANIM_GRAPH_SITUATION* situation, int32_t* out_id) {
    ANIMATION_ANIMATOR* animator = owner ? owner->animator : nullptr;
    const ANM_ANIMATION* clip = animator ? animator->primary.animation : nullptr;
    if (!node || !clip || !situation) return ANIM_GRAPH_STEP_NONE;
    int32_t kind_count = 0;
    const uint32_t* kind_table = GetKindTable(&kind_count);
    const uint32_t node_mask = GraphStep_SwapPartnerBits(situation->situationMask);
    const uint32_t node_value = GraphStep_SwapPartnerBits(situation->requestedMask);
    const float time = animator->primary.time;
    const float next = dt * animator->primary.rate + time + 0.001f;
    const auto* transitions = reinterpret_cast<const ANIM_GRAPH_TRANSITION*>(static_cast<uintptr_t>(node->first_transition));
    const int32_t count = static_cast<int32_t>((node->packed >> 14) & 0x1ffu);
    float (*chance_draw)() = draw ? draw : GraphStep_DefaultDraw;
    for (int32_t i = 0; i < count; ++i) {
        const ANIM_GRAPH_TRANSITION& transition = transitions[i];
        if (!AnimGraph_TransitionPasses(specials, kind_table, kind_count, &transition, situation, node_mask, node_value,
                                        mirrored, chance_draw)) {
            continue;
        }
        const int32_t trigger = GraphStep_FindTrigger(transition, clip, time, next);
        if (trigger < 0) continue;
        const auto* target = reinterpret_cast<const ANIM_GRAPH_SLOT*>(static_cast<uintptr_t>(transition.target));
        const auto* windows = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(transition.windows_or_key));
        const bool keyed = (transition.flags & ANIM_GRAPH_KEYED_TARGET) != 0;
        if (!target && (!windows || keyed)) {
            // A pure action: the node stays and only the move changes.
            if (GraphStep_MoveCode(transition) != 0) {
                AnimGraph_ReportMoveEnd(owner, moveCode);
                moveCode = GraphStep_MoveCode(transition);
                AnimGraph_ReportMoveStart(owner, owner, moveCode);
            }
        } else if (target && GraphStep_NodeClip(target)) {
            const ANM_ANIMATION* target_clip = GraphStep_NodeClip(target);
            const uint8_t no_window[2] = {0, 0};
            const ANIM_GRAPH_WINDOW_ENTRY entry =
                AnimGraph_GetWindowEntry(windows && !keyed ? windows + 2 * trigger : no_window, transition.timing,
                                         transition.flags, target_clip, mirrored, owner->direction, owner->direction);
            animator->SetAnimation(target_clip, entry.start, 1.0f);
            const ANIM_GRAPH_SLOT* previous = node;
            node = target;
            mirrored = entry.mirrored;
            NoteTransition();
            EnterNode(target, GraphStep_TransitionId(transition), previous);
            AnimGraph_ReportMoveEnd(owner, moveCode);
            moveCode = GraphStep_MoveCode(transition);
            AnimGraph_ReportMoveStart(owner, partner, moveCode);
        } else {
            // A candidate transition: this state has no candidate table.
            continue;
        }
        const int32_t id = GraphStep_TransitionId(transition);
        if (out_id) *out_id = id;
        const int32_t result = (transition.flags & (1u << 20)) ? ANIM_GRAPH_STEP_ENDS : ANIM_GRAPH_STEP_TRANSITION;
        if (IsMoveKind(id)) {
            savedSituation[0] = situation->second;
            savedSituation[1] = savedSituation[2] = 0;
            return result;
        }
        SaveSituationIfUsable(situation, kind_table, kind_count);
        return result;
    }
    SaveSituationIfUsable(situation, kind_table, kind_count);
    return ANIM_GRAPH_STEP_NONE;
}

void MVS_ANIM_GRAPH_BASE_STATE::SaveSituationIfUsable(const ANIM_GRAPH_SITUATION* situation, const uint32_t* kind_table,
                                                      int32_t kind_count) {
    if (!AnimGraph_CanUseNode(node, GetKindMask(GraphStep_NodeKind(node)), 0, situation->requested, kind_table,
                              kind_count)) {
        return;
    }
    savedSituation[0] = situation->requested;
    savedSituation[1] = situation->second;
    savedSituation[2] = static_cast<uint32_t>(situation->stickToBasket);
}
