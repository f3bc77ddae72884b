// Stand-in until the game presentation exists: records its call.
#include "basketball/presentation/gamepresentation_hooks.h"

#include "common/ai/ai_calltrace.h"

void GamePresentation_UpdateOverlayRequest(float step) {
    AiTrace_Record("GamePresentation_UpdateOverlayRequest", step);
}
