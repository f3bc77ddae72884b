// The full-screen effects, advanced once a main loop pass. No effect plays
// yet; the update is a stand-in that is only noted. The words below shape
// the screen transition while a modal dialog runs its own loop.
#pragma once

#include <cstdint>

void FullScreenEffects_Update(float dt);

// The running screen transition draws only in the draw pass equal to this word.
extern int32_t ScreenTransition_DrawPass;
// While set, the running transition neither advances nor finishes (modal
// dialogs hold it).
extern int32_t ScreenTransition_Hold;
