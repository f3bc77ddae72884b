// The least of the multi-actor sequence code: a participant's per-frame
// step is recorded and moves nobody.
#include "basketball/ai/mvs_multi_actor_states.h"
#include "common/ai/ai_calltrace.h"

void MultiAnim_StepParticipant(AI_ACTOR* actor) {
    (void)actor;
    AiTrace_Record("MultiAnim_StepParticipant");
}
