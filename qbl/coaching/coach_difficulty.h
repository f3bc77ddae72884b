// The coaching difficulty factor: how hard the computer's coaching decisions
// play, 0.5 by default. Set at each world start and put back to the
// default at its end.
#pragma once

constexpr float COACH_DEFAULT_DIFFICULTY = 0.5f;

void Coach_SetDifficulty(float factor);
float Coach_GetDifficulty();
// The world start's value: the default.
void Coach_InitDifficulty();
