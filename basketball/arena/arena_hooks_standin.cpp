// Stand-ins until the arena and the highlights exist: each records its call.
#include "basketball/arena/arena_hooks.h"

#include "common/ai/ai_calltrace.h"

void Arena_AdvanceSceneAnimations(float step) { AiTrace_Record("Arena_AdvanceSceneAnimations", step); }
void Highlight_ResumeCapture(int32_t reason) { AiTrace_Record("Highlight_ResumeCapture", static_cast<float>(reason)); }
float TuneData_GetSideSlider(int32_t side) { return (void)side, 0.5f; }

// No arena scene layout is loaded yet: every sideline actor falls back to the
// built-in spots.
bool SceneLayout_GetActorSpot(int32_t, int32_t, KZVECTOR4*, int32_t*) { return false; }
