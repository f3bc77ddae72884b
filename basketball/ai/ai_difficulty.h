// The AI's difficulty curves and the freezing of the world's time.
#pragma once

struct AI_TIME_SCALE_RECORD;

// The game difficulty as a fraction 0..1 (four steps of 0.25).
float AI_GetDifficultyFraction();
// A five-point curve (values at difficulty 0..4) at the current difficulty,
// linear between its points.
float AI_EvaluateDifficultyCurve(const float curve[5]);
float AI_EvaluateDifficultyCurveAt(const float curve[5], float fraction);
// Time stands still (a slow motion of scale 0 for 100 hours) until unfrozen.
void AI_FreezeWorldTime(AI_TIME_SCALE_RECORD* record);
void AI_UnfreezeWorldTime(AI_TIME_SCALE_RECORD* record);
