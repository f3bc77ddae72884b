// The arena's and the highlight packages' parts of the full world's frame.
#pragma once

#include <cstdint>

void Arena_AdvanceSceneAnimations(float step);
void Highlight_ResumeCapture(int32_t reason);
