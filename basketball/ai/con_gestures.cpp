#include "basketball/ai/con_gestures.h"

#include <cstring>

#include "basketball/ai/con_controller.h"
#include "basketball/ai/con_slots.h"

namespace {

CON_GESTURE_HISTORY g_Histories[CON_USER_SLOTS] = {};

bool IsValid(uint32_t entry) { return entry & CON_GESTURE_VALID; }
int32_t ZoneOf(uint32_t entry) { return static_cast<int32_t>(entry & 31u); }
uint32_t DurationOf(uint32_t entry) { return entry >> 8; }
bool MaskHasZone(uint32_t mask, int32_t zone) { return zone < 12 && ((mask >> zone) & 1u); }

CON_GESTURE_HISTORY* HistoryOf(const CON_CONTROLLER* controller) {
    const int32_t slot = controller ? controller->slot : -1;
    return Con_GetGestureHistory(slot);
}

// The oldest entry inside the window, counting back from the newest.
int32_t WindowStart(const uint32_t history[CON_GESTURE_DEPTH], float window) {
    float budget = window / 24.0f * 16777215.0f;
    int32_t start = 0;
    for (int32_t i = 0; i < CON_GESTURE_DEPTH && IsValid(history[i]); ++i) {
        start = i;
        budget -= static_cast<float>(DurationOf(history[i]));
        if (budget < 0.0f) break;
    }
    return start;
}

}  // namespace

uint32_t Con_MakeGestureEntry(int32_t zone, float seconds) {
    const uint32_t duration = static_cast<uint32_t>(seconds * CON_GESTURE_UNITS_PER_SECOND) & 0xFFFFFFu;
    return (static_cast<uint32_t>(zone) & 31u) | CON_GESTURE_VALID | (duration << 8);
}

CON_GESTURE_HISTORY* Con_GetGestureHistory(int32_t slot) {
    return slot >= 0 && slot < CON_USER_SLOTS ? &g_Histories[slot] : nullptr;
}

void Con_ClearGestureHistories() { memset(g_Histories, 0, sizeof g_Histories); }

uint32_t Con_GetStreamDirection(const CON_CONTROLLER* controller, int32_t stream) {
    if (stream < 0 || stream >= CON_GESTURE_STREAMS) return 0;
    if (const CON_GESTURE_HISTORY* history = HistoryOf(controller)) return history->streamDirection[stream];
    return controller && stream == 0 ? controller->input.stickDirection : 0;
}

CON_GESTURE_HISTORY* Con_EnableGestures(const CON_CONTROLLER* controller) {
    CON_GESTURE_HISTORY* history = HistoryOf(controller);
    if (history) history->enabled = 1;
    return history;
}

CON_GESTURE_HISTORY* Con_DisableGestures(const CON_CONTROLLER* controller) {
    CON_GESTURE_HISTORY* history = HistoryOf(controller);
    if (history) history->enabled = 0;
    return history;
}

void Con_BindGestureHistory(const CON_CONTROLLER* controller, AI_ACTOR* actor) {
    CON_GESTURE_HISTORY* history = HistoryOf(controller);
    if (!history) return;
    const int32_t enabled = history->enabled;
    memset(history, 0, sizeof *history);
    history->player = actor;
    history->enabled = enabled;
}

float Con_ScoreGesture(const CON_GESTURE_PATTERN* pattern, const uint32_t history[CON_GESTURE_DEPTH]) {
    if (!IsValid(history[0])) return 0.0f;
    int32_t cursor = WindowStart(history, pattern->window);
    float matched = 0.0f, penalty = 0.0f;
    uint32_t previous_mask = 0;
    for (int32_t step = 0; step < 8 && pattern->steps[step]; ++step) {
        const uint32_t mask = pattern->steps[step];
        const float minimum_hold = static_cast<float>(mask >> 12) / 60.0f * CON_GESTURE_UNITS_PER_SECOND;
        float strays = 0.0f;
        int32_t found = -1;
        // Older to newer from where the previous step matched.
        for (int32_t i = cursor; i >= 0; --i) {
            if (!IsValid(history[i])) continue;
            const int32_t zone = ZoneOf(history[i]);
            if (MaskHasZone(mask, zone)) {
                if (static_cast<float>(DurationOf(history[i])) >= minimum_hold) {
                    found = i;
                    break;
                }
            } else if (!MaskHasZone(previous_mask, zone)) {
                strays += 0.5f;
            }
        }
        if (found < 0) {
            penalty += 1.0f;  // missed: the next step scans from the same place
            continue;
        }
        matched += 1.0f;
        penalty += strays;
        previous_mask = mask;
        cursor = found - 1;
    }
    const float total = matched + penalty;
    return total > 0.0f ? matched / total : 0.0f;
}

int32_t Con_MatchGestures(const CON_CONTROLLER* controller, int32_t input, int32_t stream,
                          CON_GESTURE_PATTERN* patterns, int32_t count, uint32_t button_mask, bool run_actions) {
    CON_GESTURE_HISTORY* history = HistoryOf(controller);
    const bool usable = history && history->enabled && input >= 0 && input < CON_GESTURE_INPUTS && stream >= 0 &&
                        stream < CON_GESTURE_STREAMS;
    int32_t best = -1;
    float best_score = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        CON_GESTURE_PATTERN& pattern = patterns[i];
        pattern.score = usable ? Con_ScoreGesture(&pattern, history->entries[input][stream]) : 0.0f;
        if (!usable) continue;
        if (best < 0 || pattern.score > best_score) {
            best = i;
            best_score = pattern.score;
        }
        if (!run_actions || pattern.score < pattern.threshold) continue;
        for (int32_t a = 0; a < 4; ++a) {
            const CON_GESTURE_ACTION& action = pattern.actions[a];
            if ((action.buttonMask & button_mask) != button_mask || !action.callback) continue;
            action.callback(history->player, &pattern, a);
            break;
        }
    }
    return usable ? best : -1;
}
