// Stand-in: no career statistics count rhythm levels yet; the change is
// recorded with its kind and new level.
#include "basketball/ai/rhythm/rhythm_services.h"

#include "common/ai/ai_calltrace.h"

void Career_OnRhythmLevelChange(AI_PLAYER*, int32_t kind, int32_t level) {
    AiTrace_Record("Career_OnRhythmLevelChange", static_cast<float>(kind), static_cast<float>(level));
}
