// The arena's and the highlight packages' parts of the full world's frame.
#pragma once

#include <cstdint>

void Arena_AdvanceSceneAnimations(float step);
void Highlight_ResumeCapture(int32_t reason);
// The side's tuning slider of the fatigue rate (0..1, 0.5 the default).
float TuneData_GetSideSlider(int32_t side);

struct STADIUMDATA;
// Whether the arena stages a mascot (none without an arena).
bool Arena_HasMascot(const STADIUMDATA* arena);
