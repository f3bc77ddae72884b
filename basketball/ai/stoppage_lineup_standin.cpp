// Stand-in of the stoppage line-up that a restored time-out enters again:
// records its call.
#include "basketball/ai/gameflow_suspend.h"
#include "common/ai/ai_calltrace.h"

void GameFlow_LineUpForStoppage(int32_t first, int32_t second) {
    AiTrace_Record("GameFlow_LineUpForStoppage", static_cast<float>(first), static_cast<float>(second));
}
