#include "common/kzui/kzuievents.h"

#include "common/kzui/kzui.h"

namespace {

int32_t g_sent_count = 0;
KZUI_SENT_EVENT g_last_sent = {};
float g_frame_alpha = 1.0f;

}  // namespace

bool KZUI_SendEventToElement(string_crc element_name, string_crc event_hash) {
    ++g_sent_count;
    g_last_sent = {element_name, event_hash};
    return KZUI_Get()->SendEventToElement(element_name, event_hash) != 0;
}

int32_t KZUI_GetSentEventCount() { return g_sent_count; }
KZUI_SENT_EVENT KZUI_GetLastSentEvent() { return g_last_sent; }

void KZUI_ResetFrameAlpha() { g_frame_alpha = 1.0f; }
float KZUI_GetFrameAlpha() { return g_frame_alpha; }
void KZUI_SetFrameAlpha(float alpha) { g_frame_alpha = alpha; }

void KZUI_ResetEventRecord() {
    g_sent_count = 0;
    g_last_sent = {};
    g_frame_alpha = 1.0f;
}
