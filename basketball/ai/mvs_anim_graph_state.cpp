#include "basketball/ai/mvs_anim_graph_state.h"

#include <cmath>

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
