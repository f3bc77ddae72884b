// The arena's and the highlight packages' parts of the full world's frame.
#pragma once

#include <cstdint>

void Arena_AdvanceSceneAnimations(float step);
void Highlight_ResumeCapture(int32_t reason);
// The side's tuning slider of the fatigue rate (0..1, 0.5 the default).
float TuneData_GetSideSlider(int32_t side);

struct KZVECTOR4;
// The scene layout's spot for the sideline actor of a kind and index; false
// when the arena gives none.
bool SceneLayout_GetActorSpot(int32_t kind, int32_t index, KZVECTOR4* position, int32_t* direction);
