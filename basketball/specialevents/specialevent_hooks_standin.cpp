// Stand-ins until the special events and practice modes exist: each records
// its call in the AI call trace.
#include "basketball/specialevents/specialevent_hooks.h"

#include "common/ai/ai_calltrace.h"

void SpecialEvent_PrepareArena() { AiTrace_Record("SpecialEvent_PrepareArena"); }
void SpecialEvent_UpdateAnnouncer(float step) { AiTrace_Record("SpecialEvent_UpdateAnnouncer", step); }
void SpecialEvent_UpdateContest(float step) { AiTrace_Record("SpecialEvent_UpdateContest", step); }
void Tutorial_UpdateVisualCues() { AiTrace_Record("Tutorial_UpdateVisualCues"); }
void Tutorial_UpdateDrillManager() { AiTrace_Record("Tutorial_UpdateDrillManager"); }
void CareerStretch_UpdateStats(float step) { AiTrace_Record("CareerStretch_UpdateStats", step); }
void Shootaround_Update(float step) { AiTrace_Record("Shootaround_Update", step); }
