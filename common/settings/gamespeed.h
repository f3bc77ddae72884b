// The game speed setting of the global game settings: a fraction 0..1 that
// the AI world maps to its time scale (0.5 is real time).
#pragma once

float GameSettings_GetGameSpeed();
void GameSettings_SetGameSpeed(float speed);
