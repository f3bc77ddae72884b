#include "common/input/padfeedback.h"

// No pad layer drives motors yet: the levels are kept for whoever asks, and
// every slot wants vibration until told otherwise.
namespace {
float g_Levels[PAD_FEEDBACK_SLOTS][4] = {};
bool g_VibrationOff[PAD_FEEDBACK_SLOTS] = {};
bool IsFeedbackSlot(int32_t slot) { return slot >= 0 && slot < PAD_FEEDBACK_SLOTS; }
}  // namespace

void Pad_SetMotorLevels(int32_t slot, float body0, float body1, float trigger0, float trigger1) {
    if (!IsFeedbackSlot(slot)) return;
    g_Levels[slot][0] = body0;
    g_Levels[slot][1] = body1;
    g_Levels[slot][2] = trigger0;
    g_Levels[slot][3] = trigger1;
}

const float* Pad_GetMotorLevels(int32_t slot) { return IsFeedbackSlot(slot) ? g_Levels[slot] : nullptr; }
bool Pad_IsVibrationOn(int32_t slot) { return IsFeedbackSlot(slot) && !g_VibrationOff[slot]; }
void Pad_SetVibrationOn(int32_t slot, bool on) {
    if (IsFeedbackSlot(slot)) g_VibrationOff[slot] = !on;
}
