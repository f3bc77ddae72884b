// The rating sliders of the active tuning record: one value for the human
// side and one for the computer side, bending ratings up or down.
#pragma once

#include <cstdint>

// A 0..1 rating after the slider of its attribute for the team's side.
float Rating_ApplySliderAdjustment(float rating, int32_t attribute, bool computer_team, int32_t team_index);
// A whole-number rating after tuning slider `tuning_value` (101 the user
// side's, 102 the computer's).
float Rating_ApplyTuningSlider(float rating, int32_t tuning_value);
// The current game type's own tension answer (1 overrides the moment).
int32_t GameType_GetTensionAnswer();
