// Events the game sends to UI elements by name, and the UI's per-frame
// alpha. Each sent event is also recorded, so that the senders can be seen
// at work whether or not an element handles it.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

// Sends the event to the element of that name through the UI (0: every
// element); true when an element handled it.
bool KZUI_SendEventToElement(string_crc element_name, string_crc event_hash);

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
