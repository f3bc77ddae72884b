// Stand-in until the game presentation exists: records its call.
#include "basketball/presentation/gamepresentation_hooks.h"

#include "common/ai/ai_calltrace.h"
#include "basketball/ai/player_queries.h"

void GamePresentation_UpdateOverlayRequest(float step) {
    AiTrace_Record("GamePresentation_UpdateOverlayRequest", step);
}

// The presentation's subject layer is not built: the actor's player comes
// straight from the AI's facts.
PLAYERDATA* PTSubject_Game_GetActorPlayer(const AI_ACTOR* actor) { return AI_GetActorPlayerData(actor); }
