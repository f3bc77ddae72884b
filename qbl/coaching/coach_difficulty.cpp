#include "qbl/coaching/coach_difficulty.h"

namespace {

float g_coach_difficulty = COACH_DEFAULT_DIFFICULTY;

}  // namespace

void Coach_SetDifficulty(float factor) { g_coach_difficulty = factor; }

float Coach_GetDifficulty() { return g_coach_difficulty; }

void Coach_InitDifficulty() { Coach_SetDifficulty(COACH_DEFAULT_DIFFICULTY); }
