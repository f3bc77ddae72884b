// The slider-scaled curves that turn a player's roster attribute into a
// chance or a weight for the behaviours and the team AI. Each reads the
// attribute from the player's roster record, lets the gameplay slider of
// the player's side scale it (the side is bit 0 of the team's coaching
// record) and looks the result up on a piecewise-linear curve.
#pragma once

#include <cstdint>

#include "basketball/ai/ai_math.h"

class AI_PLAYER;

enum AI_ATTRIBUTE_CURVE : int32_t {
    AI_CURVE_A,
    AI_CURVE_B,
    AI_CURVE_C,
    AI_CURVE_D,
    AI_CURVE_E,
    AI_CURVE_F,
    AI_CURVE_G,
    AI_CURVE_H,
    AI_CURVE_I,
    AI_CURVE_COUNT,
};

// The points of a curve (sorted by x) and their count; null outside.
const MATH_POINT* AI_GetAttributeCurve(int32_t curve, int32_t* count);
float AI_EvaluateAttributeCurve(int32_t curve, float x);
// The offset the difficulty adds to attribute 129 before its curves:
// -15, 0, 10, 20, 30 at difficulty 0..1 in four steps, linear between.
float AI_GetAttributeDifficultyOffset();

float AI_GetSliderScaledAttribute107(AI_PLAYER* player);
float AI_GetSlider48Weight(AI_PLAYER* player);
float AI_AddSlider48Bias(AI_PLAYER* player, float x);
float AI_GetAttributeChance124(AI_PLAYER* player);
// Curve D in the mode kind 6, E otherwise.
float AI_GetAttributeChance124ForMode(AI_PLAYER* player);
float AI_ScaleBySlider51(AI_PLAYER* player, float x);
float AI_GetAttributeChance128(AI_PLAYER* player);
float AI_GetAttributeChance129(AI_PLAYER* player);
float AI_GetAttributeChance129Floor(AI_PLAYER* player);
