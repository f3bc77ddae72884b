// Stand-ins until the arena and the highlights exist: each records its call.
#include "basketball/arena/arena_hooks.h"

#include "common/ai/ai_calltrace.h"
#include "qbl/roster/rosterrecords.h"

void Arena_AdvanceSceneAnimations(float step) { AiTrace_Record("Arena_AdvanceSceneAnimations", step); }
void Highlight_ResumeCapture(int32_t reason) { AiTrace_Record("Highlight_ResumeCapture", static_cast<float>(reason)); }
float TuneData_GetSideSlider(int32_t side) { return (void)side, 0.5f; }

// The arena record keeps its mascot count in its third byte until the arena
// system describes its own staging.
bool Arena_HasMascot(const STADIUMDATA* arena) { return arena && arena->Bytes002[0] != 0; }
