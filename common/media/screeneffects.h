// The full-screen effects and the screen transitions, advanced once a main
// loop pass. No effect or transition plays yet; each update is a stand-in
// that is only noted.
#pragma once

void FullScreenEffects_Update(float dt);
void ScreenTransition_Update(float dt);
