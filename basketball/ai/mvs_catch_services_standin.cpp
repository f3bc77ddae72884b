// The catch behaviour a catch asks for, until the catching behaviours
// provide it: it records that it was asked for.
#include "basketball/ai/mvs_catch_states.h"
#include "basketball/ai/pass_setup.h"
#include "common/ai/ai_calltrace.h"

void Bhv_PushCatch(AI_ACTOR* receiver, AI_BALL* ball, const PassSetup& setup, const KZVECTOR4& target) {
    (void)receiver, (void)ball, (void)setup;
    AiTrace_Record("Bhv_PushCatch", target.x, target.z);
}
