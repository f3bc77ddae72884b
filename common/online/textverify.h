// The online services' check of texts users type (names, descriptions) for
// words the service does not allow.
#pragma once

#include "kzlibrary/core/kztypes.h"

// Whether the logged-in user may use the verified-text feature.
bool OnlineText_IsAvailable();
// True when the service accepts the text.
bool OnlineText_Verify(const kzwchar* text);
// Tests: the feature's availability and a text the service rejects (null: none).
void OnlineText_SetAvailable(bool available);
void OnlineText_SetRejected(const kzwchar* text);
