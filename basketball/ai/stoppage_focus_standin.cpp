// Until the behaviours own the stoppage presentation, the focus actor of the
// current stoppage is whatever its caller last named (none by default).
#include "basketball/ai/stoppage_focus.h"

namespace {
AI_QBL_ACTOR* gStoppageFocusActor = nullptr;
}

AI_QBL_ACTOR* Stoppage_GetFocusActor() { return gStoppageFocusActor; }
void Stoppage_SetFocusActor(AI_QBL_ACTOR* actor) { gStoppageFocusActor = actor; }
