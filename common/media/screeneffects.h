// The full-screen effects, advanced once a main loop pass. No effect plays
// yet; the update is a stand-in that is only noted.
#pragma once

void FullScreenEffects_Update(float dt);
