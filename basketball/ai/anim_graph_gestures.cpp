#include "basketball/ai/anim_graph_gestures.h"

#include <algorithm>
#include <cstdlib>

#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_actor.h"
#include "basketball/ai/mvs_state.h"
#include "common/ai/anm_animation.h"

namespace {

constexpr float kGestureTapTime = 0.085f;
constexpr float kGestureReleaseTime = 0.11f;
constexpr float kGestureSpinTime = 0.3f;
constexpr float kGestureSpinStartSpeed = 91022.0f;  // 500 degrees a second
constexpr float kGestureSpinKeepSpeed = 63716.0f;


void GestureStart(ANIM_GRAPH_GESTURE* g, int32_t state, float now) {
    g->state = state;
    g->startTime = now;
}

void GestureIdle(ANIM_GRAPH_GESTURE* g, int32_t motion_class, float c, int32_t b, float now, float frame_time) {
    if (motion_class == 1) {
        if (g->trackedMagnitude < 0.3f && c >= 0.3f && c < 0.65f) GestureStart(g, ANIM_GESTURE_TAP, now);
        return;
    }
    if (g->trackedMagnitude >= 0.6f && c < 0.6f) {
        GestureStart(g, ANIM_GESTURE_RELEASE, now);
        return;
    }
    const int32_t change = AI_AngleDifference(static_cast<uint32_t>(b), static_cast<uint32_t>(g->trackedDirection));
    if (g->trackedMagnitude > 0.8f && c > 0.8f && std::abs(change) < 0x4000 && frame_time > 0.0f &&
        std::abs(static_cast<float>(change) / frame_time) > kGestureSpinStartSpeed) {
        GestureStart(g, ANIM_GESTURE_SPIN, now);
        g->accumulatedTurn = change;
        g->lastDirection = b;
        g->slowFrames = 0;
    }
}

void GestureSpin(ANIM_GRAPH_GESTURE* g, float c, int32_t b, float now, float frame_time, bool loose) {
    const int32_t change = AI_AngleDifference(static_cast<uint32_t>(b), static_cast<uint32_t>(g->lastDirection));
    g->lastDirection = b;
    g->accumulatedTurn += change;
    if (c < 0.8f) {
        const bool released = g->trackedMagnitude >= 0.6f && c < 0.6f;
        g->state = released ? ANIM_GESTURE_RELEASE : ANIM_GESTURE_NONE;
        if (released) g->startTime = now;
        return;
    }
    if (now - g->startTime > kGestureSpinTime) {
        g->state = ANIM_GESTURE_NONE;
        return;
    }
    const float sign = g->accumulatedTurn < 0 ? -1.0f : 1.0f;
    const float speed = frame_time > 0.0f ? sign * static_cast<float>(change) / frame_time : 0.0f;
    if (speed >= kGestureSpinKeepSpeed) {
        if (loose) g->slowFrames = 0;
        return;
    }
    const float floor = loose ? -182.0f : 9102.0f;
    if (speed < floor || ++g->slowFrames > (loose ? 4 : 3)) g->state = ANIM_GESTURE_NONE;
}

}  // namespace

void AnimGraph_TrackStickGesture(ANIM_GRAPH_GESTURE* gesture, int32_t motion_class, float magnitude, int32_t direction,
                                 float now, float frame_time, bool loose_spins) {
    switch (gesture->state) {
        case ANIM_GESTURE_NONE: GestureIdle(gesture, motion_class, magnitude, direction, now, frame_time); break;
        case ANIM_GESTURE_TAP:
            if (now - gesture->startTime > kGestureTapTime || magnitude >= 0.65f) gesture->state = ANIM_GESTURE_NONE;
            break;
        case ANIM_GESTURE_RELEASE:
            if (now - gesture->startTime > kGestureReleaseTime || magnitude >= 0.6f) gesture->state = ANIM_GESTURE_NONE;
            break;
        default: GestureSpin(gesture, magnitude, direction, now, frame_time, loose_spins); break;
    }
    if (gesture->state == ANIM_GESTURE_NONE) {
        gesture->trackedMagnitude = magnitude;
        gesture->trackedDirection = direction;
    }
}

float AnimGraph_GetBlendWeightByValue(float lower, float upper, float value) {
    if (upper == lower) return value >= upper ? 1.0f : 0.0f;
    return std::clamp((value - lower) / (upper - lower), 0.0f, 1.0f);
}

float AnimGraph_GetBlendWeightByAngle(int32_t lower, int32_t upper, int32_t angle, bool mirrored) {
    const int32_t a = mirrored ? -angle : angle;
    const int32_t span = AI_AngleDifference(static_cast<uint32_t>(upper), static_cast<uint32_t>(lower));
    const int32_t c = AI_AngleDifference(static_cast<uint32_t>(a), static_cast<uint32_t>(lower));
    const float weight = span >= 1 ? static_cast<float>(c) / static_cast<float>(span)
                                   : 1.0f - static_cast<float>(c - span) / static_cast<float>(span == 0 ? 1 : span);
    return std::clamp(weight, 0.0f, 1.0f);
}

bool AnimGraph_GetAlignWindowState(const ANM_ANIMATION* animation, float time) {
    if (!animation) return true;
    const ANM_TOKEN* last = nullptr;
    bool any_open = false, any_close = false;
    for (const ANM_TOKEN* t = Anm_GetFirstToken(animation); t; t = Anm_GetNextToken(animation, t)) {
        if (t->type != 82 && t->type != 83) continue;
        any_open = any_open || t->type == 82;
        any_close = any_close || t->type == 83;
        if (t->time <= time) last = t;
    }
    if (last) return last->type == 82;
    // Before any marker: open only in a clip that never opens it explicitly.
    return !any_open && !any_close;
}

int32_t AnimGraph_GetMoveTypeOfCode(int32_t code) {
    if (code >= 1 && code <= 7) return code - 1;
    if (code == 8) return 12;
    if (code >= 9 && code <= 13) return code - 2;
    if (code >= 14 && code <= 23) return code - 1;
    return -1;
}

ANIM_GRAPH_WINDOW_ENTRY AnimGraph_GetWindowEntry(const uint8_t window[2], uint32_t window_word, uint32_t transition_flags,
                                                 const ANM_ANIMATION* target, int32_t cursor_mirrored,
                                                 int32_t actor_direction, int32_t root_direction) {
    ANIM_GRAPH_WINDOW_ENTRY entry{};
    entry.mirrored = (cursor_mirrored ? 1 : 0) ^ static_cast<int32_t>(transition_flags & 1u);
    const float offset = static_cast<float>(static_cast<int8_t>(window[1])) * 258.01575f;
    const int32_t turn = static_cast<int32_t>(cursor_mirrored ? -offset : offset);
    entry.heading = turn + actor_direction - root_direction;
    const float scale = target && target->rate > 0 ? static_cast<float>(target->rate) / 16384.0f : 1.0f;
    entry.start = static_cast<float>(window[0]) / 60.0f / scale;
    if (target) entry.start = std::min(entry.start, target->duration);
    entry.blend = static_cast<float>((window_word >> 8) & 0x3fu) / 60.0f;
    return entry;
}

int32_t AnimGraph_PickCandidate(const ANIM_GRAPH_CANDIDATE_VIEW* entries, int32_t count, uint32_t mask, uint32_t value,
                                bool ignore_specials, float (*draw)()) {
    int32_t chosen = -1, specials_seen = 0, plains_seen = 0;
    for (int32_t i = 0; i < count; ++i) {
        const ANIM_GRAPH_CANDIDATE_VIEW& entry = entries[i];
        if ((entry.nodeFlags & mask) != value) continue;
        const bool special = !ignore_specials && entry.specialType != 0;
        if (special) {
            if (!entry.isStateSpecial) continue;
            ++specials_seen;
            if (specials_seen == 1 || draw() < 1.0f / static_cast<float>(specials_seen)) chosen = i;
        } else if (specials_seen == 0) {
            ++plains_seen;
            if (plains_seen == 1 || draw() < 1.0f / static_cast<float>(plains_seen)) chosen = i;
        }
    }
    return chosen;
}

int32_t AnimGraph_TurnToward(AI_ACTOR* actor, int32_t wanted, float rate, float dt) {
    const int32_t limit = static_cast<int32_t>(rate * dt);
    const int32_t step = std::clamp(wanted, -limit, limit);
    if (step == 0 || !actor) return 0;
    if (actor->motion_data)
        actor->motion_data->steering_direction = (actor->motion_data->steering_direction + static_cast<uint32_t>(step)) & 0xffffu;
    Mvs_TurnActorBy(actor, step);
    return step;
}
