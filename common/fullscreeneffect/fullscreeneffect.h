// The full-screen effects' override mode: 1 while a photo view draws the
// scene without the game's own full-screen effects.
#pragma once

int FullScreenEffect_GetOverrideMode();
void FullScreenEffect_SetOverrideMode(int mode);
