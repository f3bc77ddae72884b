// The load/save indicator: a small animated notice shown while the game
// reads or writes its saves. Its start-up, per-frame update and draw are
// called by the global load and the main loop.
#pragma once

void LoadSaveBug_InitModule();
void LoadSaveBug_UpdateModule(float dt);
void LoadSaveBug_Draw();
