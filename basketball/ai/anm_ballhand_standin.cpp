// Stand-in of the motion state's ball-hand update: the motion states that
// move the ball between hands are not built yet, so the update only records
// its call (with the token's time) in the AI call trace.
#include "basketball/ai/anm_cbdt.h"
#include "common/ai/ai_calltrace.h"

void AnimActor_UpdateBallHand(ANIMATION_ACTOR*, const ANM_TOKEN* token) {
    AiTrace_Record("AnimActor_UpdateBallHand", token ? token->time : 0.0f);
}
