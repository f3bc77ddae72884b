// Stand-in until the collision reactions are built: nobody reacts.
#include "basketball/ai/mvs_collision.h"

#include "common/ai/ai_calltrace.h"

bool Mvs_TryStartCollision(AI_ACTOR*, AI_ACTOR*, int mode) {
    AiTrace_Record("Mvs_TryStartCollision", static_cast<float>(mode));
    return false;
}
