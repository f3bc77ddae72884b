// The full-screen effects and the screen transitions, advanced once a main
// loop pass. No effect or transition plays yet; each update is a stand-in
// that is only noted.
#pragma once

#include <cstdint>

void FullScreenEffects_Update(float dt);
void ScreenTransition_Update(float dt);

// The running screen transition draws only in the draw pass equal to this word.
extern int32_t ScreenTransition_DrawPass;
// While set, the running transition neither advances nor finishes (modal
// dialogs hold it).
extern int32_t ScreenTransition_Hold;
