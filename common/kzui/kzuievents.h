// Events sent to UI elements by name, and the UI's per-frame alpha. The
// elements that handle events arrive with the UI framework; until then each
// sent event is recorded so that the senders can be seen at work.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

namespace KZUI {
// Sends the event to the element of that name (0: every element); true when handled.
bool SendEventToElement(string_crc element_name, string_crc event_hash);
}  // namespace KZUI

struct KZUI_SENT_EVENT {
    string_crc element_name;
    string_crc event_hash;
};
// Events sent so far and the last one ({0, 0} when none).
int32_t KZUI_GetSentEventCount();
KZUI_SENT_EVENT KZUI_GetLastSentEvent();

// Back to full opacity for the next frame's UI drawing.
void KZUI_ResetFrameAlpha();
float KZUI_GetFrameAlpha();
void KZUI_SetFrameAlpha(float alpha);

// Forgets the record and restores the alpha (tests).
void KZUI_ResetEventRecord();
