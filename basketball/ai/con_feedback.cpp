#include "basketball/ai/con_feedback.h"

#include <algorithm>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/con_slots.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/gameflow/gameclock.h"
#include "common/input/padfeedback.h"

namespace {

CON_FEEDBACK_REQUEST g_Requests[CON_USER_SLOTS][CON_FEEDBACK_CHANNELS] = {};
float g_Outputs[CON_USER_SLOTS][CON_FEEDBACK_CHANNELS] = {};
int32_t g_FeedbackEnabled = 0;
CON_CALL_FOR_PASS* g_CallForPass = nullptr;

struct CHANNEL_SHAPE {
    float level, minimumSustain, duration, fade;
};
struct FEEDBACK_EFFECT {
    int32_t kind;  // 1 drives the body motors only
    int32_t priority;
    CHANNEL_SHAPE channels[CON_FEEDBACK_CHANNELS];
};

constexpr CHANNEL_SHAPE kLight = {0.4f, 0.085f, 0, 0};
constexpr CHANNEL_SHAPE kFaint = {0.133f, 0.02f, 0, 0};
constexpr CHANNEL_SHAPE kNone = {0, 0, 0, 0};

constexpr FEEDBACK_EFFECT kEffects[CON_FEEDBACK_EFFECTS] = {
    {1, 2, {kLight, kFaint, kNone, kNone}},
    {0, 4, {{0.533f, 0.15f, 0.1f, 0}, {0.533f, 0.15f, 0, 0}, kNone, kNone}},
    {0, 4, {{0.8f, 0.15f, 0.1f, 0}, {0.8f, 0.15f, 0, 0}, kNone, kNone}},
    {0, 4, {{1.0f, 0.15f, 0.1f, 0}, {1.0f, 0.15f, 0, 0}, kNone, kNone}},
    {0, 4, {{0.533f, 0.12f, 0.08f, 0}, {0.533f, 0.12f, 0, 0}, kNone, kNone}},
    {0, 4, {{0.8f, 0.16f, 0.08f, 0}, {0.8f, 0.16f, 0, 0}, kNone, kNone}},
    {0, 4, {{0.937f, 0.2f, 0.08f, 0}, {0.937f, 0.2f, 0, 0}, kNone, kNone}},
    {0, 4, {{0.533f, 0.1f, 0.08f, 0}, {0.4f, 0.1f, 0, 0}, kNone, kNone}},
    {1, 3, {kFaint, {0.8f, 0.15f, 0, 0}, kNone, kNone}},
    {1, 3, {{0.267f, 0.02f, 0, 0}, {1.0f, 0.15f, 0, 0}, kNone, kNone}},
    {1, 3, {{0.533f, 0.02f, 0, 0}, {1.0f, 0.185f, 0, 0}, kNone, kNone}},
    {1, 2, {kLight, kFaint, kNone, kNone}},
    {1, 2, {kLight, kFaint, kNone, kNone}},
    {1, 2, {kLight, kFaint, kNone, kNone}},
    {0, 2, {kLight, kFaint, kNone, kNone}},
    {1, 3, {{0.267f, 0.085f, 0, 0}, {1.0f, 0.1f, 0, 0}, kNone, kNone}},
    {0, 1, {{0.5f, 0.05f, 0, 0.05f}, kNone, kNone, kNone}},
    {0, 1, {kNone, kNone, {0.15f, 0.02f, 0, 0.04f}, {0.15f, 0.02f, 0, 0.04f}}},
};

bool IsSlot(int32_t slot) { return slot >= 0 && slot < CON_USER_SLOTS; }

void ClearSlot(int32_t slot) {
    for (CON_FEEDBACK_REQUEST& request : g_Requests[slot]) request = {};
    for (float& output : g_Outputs[slot]) output = 0.0f;
}

void SendToPad(int32_t slot) {
    const float* out = g_Outputs[slot];
    Pad_SetMotorLevels(slot, out[0], out[1], out[2], out[3]);
}

// Moves whose trigger rumble follows the hand that makes them.
bool FollowsTheHand(int32_t effect) {
    return effect == 8 || effect == 9 || effect == 10 || effect == 11 || effect == 15 || effect == 17;
}

}  // namespace

void Con_SetFeedbackEnabled(int32_t enabled) { g_FeedbackEnabled = enabled; }
int32_t Con_IsFeedbackEnabled() { return g_FeedbackEnabled; }

CON_FEEDBACK_REQUEST* Con_GetFeedbackRequest(int32_t slot, int32_t channel) {
    if (!IsSlot(slot) || channel < 0 || channel >= CON_FEEDBACK_CHANNELS) return nullptr;
    return &g_Requests[slot][channel];
}

float Con_GetFeedbackOutput(int32_t slot, int32_t channel) {
    if (!IsSlot(slot) || channel < 0 || channel >= CON_FEEDBACK_CHANNELS) return 0.0f;
    return g_Outputs[slot][channel];
}

void Con_PostFeedback(CON_CONTROLLER* controller, int32_t priority, float sustain, float duration, float fade,
                      float level, int32_t channel) {
    if (!controller || !IsSlot(controller->slot) || channel < 0 || channel >= CON_FEEDBACK_CHANNELS) return;
    if ((controller->flags & CON_FLAG_NO_FEEDBACK) || !Pad_IsVibrationOn(controller->slot)) return;
    CON_FEEDBACK_REQUEST& request = g_Requests[controller->slot][channel];
    const bool running = request.timeA > 0.0f && request.level > 0.0f;
    if (running && request.priority > priority) return;
    request.priority = priority;
    request.timeC = fade;
    request.timeB = sustain + fade;
    request.timeA = sustain + duration + fade;
    request.level = std::clamp(level, 0.0f, 1.0f);
}

void Con_PlayFeedbackEffect(AI_QBL_ACTOR* actor, int32_t effect, float time, float scale01, float scale2,
                            float scale3) {
    if (!g_FeedbackEnabled || !actor || effect < 0 || effect >= CON_FEEDBACK_EFFECTS) return;
    const FEEDBACK_EFFECT& shape = kEffects[effect];
    const float scales[CON_FEEDBACK_CHANNELS] = {std::clamp(scale01, 0.0f, 1.0f), std::clamp(scale01, 0.0f, 1.0f),
                                                 std::clamp(scale2, 0.0f, 1.0f), std::clamp(scale3, 0.0f, 1.0f)};
    const int32_t channels = shape.kind == 1 ? 2 : CON_FEEDBACK_CHANNELS;
    for (int32_t channel = 0; channel < channels; ++channel) {
        const CHANNEL_SHAPE& c = shape.channels[channel];
        const float level = c.level * scales[channel];
        if (level <= 0.0f) continue;
        // The time left over from one channel carries to the next.
        time = std::max(c.minimumSustain, time - (c.duration + c.fade));
        Con_PostFeedback(actor->controller, shape.priority, time, c.duration, c.fade, level, channel);
    }
}

void Con_PlayFeedbackEffectForMove(AI_QBL_ACTOR* actor, int32_t effect, float time, float level) {
    if (!actor) return;
    float left = level, right = level;
    if (FollowsTheHand(effect)) {
        const uint32_t motion_flags = actor->motion_data ? actor->motion_data->flags : 0u;
        left = (motion_flags & 2u) ? level : 0.0f;
        right = (motion_flags & 4u) ? level : 0.0f;
    }
    Con_PlayFeedbackEffect(actor, effect, time, level, left, right);
}

void Con_PostMotorLevels(CON_CONTROLLER* controller, float time, float level0, float level1) {
    Con_PostFeedback(controller, 1, time, 0.0f, 0.0f, level0, 0);
    Con_PostFeedback(controller, 1, time, 0.0f, 0.0f, level1, 1);
}

void Con_StopFeedback(int32_t slot) {
    if (!IsSlot(slot)) return;
    ClearSlot(slot);
    SendToPad(slot);
}

void Con_ResetAllControllers() {
    for (int32_t slot = 0; slot < CON_USER_SLOTS; ++slot) Con_StopFeedback(slot);
}

float Con_AdvanceFeedbackChannel(CON_FEEDBACK_REQUEST* request, float dt) {
    request->timeA -= dt;
    if (request->timeA <= 0.0f) {
        *request = {};
        return 0.0f;
    }
    if (request->timeA > request->timeB) return 0.0f;
    if (request->timeA > request->timeC) return request->level;
    return std::clamp(1.0f - request->timeA / request->timeC, 0.0f, 1.0f);
}

void Con_UpdateFeedback() {
    float dt = AI_GetWorldClockLastStep();
    if (dt < 0.01f) dt = 0.016666668f;
    bool touched[CON_USER_SLOTS] = {};
    AI_ACTOR_LINK* players = AI_GetPlayerGroups();
    for (AI_ACTOR_LINK* link = players[0].next; link != &players[0]; link = link->next) {
        CON_CONTROLLER* controller = link->actor ? link->actor->controller : nullptr;
        if (!controller || !IsSlot(controller->slot)) continue;
        const int32_t slot = controller->slot;
        touched[slot] = true;
        if ((controller->flags & CON_FLAG_NO_FEEDBACK) || !Pad_IsVibrationOn(slot)) {
            ClearSlot(slot);
        } else {
            for (int32_t channel = 0; channel < CON_FEEDBACK_CHANNELS; ++channel)
                g_Outputs[slot][channel] = Con_AdvanceFeedbackChannel(&g_Requests[slot][channel], dt);
        }
        SendToPad(slot);
    }
    for (int32_t slot = 0; slot < CON_USER_SLOTS; ++slot) {
        if (touched[slot]) continue;
        for (float& output : g_Outputs[slot]) output = 0.0f;
        SendToPad(slot);
    }
}

// ---------------------------------------------------------------------------

void CallForPass_Create() {
    if (!g_CallForPass) g_CallForPass = new CON_CALL_FOR_PASS;
}
void CallForPass_Destroy() {
    delete g_CallForPass;
    g_CallForPass = nullptr;
}
CON_CALL_FOR_PASS* CallForPass_Get() { return g_CallForPass; }

void CallForPass_Update(float dt) {
    if (!g_CallForPass) return;
    AI_ACTOR* handler = AI_GetGameBallHandler();
    if (handler != g_CallForPass->ballHandler) {
        g_CallForPass->ballHandler = handler;
        for (float& timer : g_CallForPass->positionTimers) timer = 0.0f;
        return;
    }
    for (float& timer : g_CallForPass->positionTimers) timer = std::max(timer - dt, 0.0f);
}

bool CallForPass_IsBlocked(const AI_ACTOR* handler, int32_t position) {
    if (!g_CallForPass || position < 0 || position >= 6) return false;
    return g_CallForPass->ballHandler == handler && g_CallForPass->positionTimers[position] > 0.0f;
}
