// Until the tuning record's sliders are built every slider stands at 0.5,
// the middle, which leaves a rating as it is.
#include "basketball/ai/rating_sliders.h"

float Rating_ApplySliderAdjustment(float rating, int32_t, bool, int32_t) { return rating; }
float Rating_ApplyTuningSlider(float rating, int32_t) { return rating; }
// No game type gives a tension answer of its own yet.
int32_t GameType_GetTensionAnswer() { return 0; }
