// The screen fade record: a full-screen colour whose alpha eases toward a
// target; the conversations and cut-ins fade through it.
#pragma once

#include <cstdint>

struct SCREENFADE {
    float alpha;
    float target;
    float seconds;   // time to reach the target; 0 jumps
    uint32_t color;  // 0xAARRGGBB, alpha taken from `alpha`
};

// Once: the record starts clear (alpha 0, black). Answers the record.
SCREENFADE* ScreenFade_Create();
// Null until created.
SCREENFADE* ScreenFade_Get();
// Forgets the record (tests).
void ScreenFade_Destroy();
