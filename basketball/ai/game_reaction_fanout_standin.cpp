#include "basketball/ai/fanout_neighbour_services.h"

#include "basketball/ai/ai_qbl_actor.h"
#include "common/ai/ai_calltrace.h"

float GameReaction_OnShotReleased(AI_QBL_ACTOR* shooter) {
    AiTrace_Record("GameReaction_OnShotReleased", static_cast<float>(shooter ? shooter->actor_id : -1));
    return 0.0f;
}
void GameReaction_OnPlayLive() { AiTrace_Record("GameReaction_OnPlayLive"); }
void GameReaction_OnGameEnded() { AiTrace_Record("GameReaction_OnGameEnded"); }
void GameReaction_OnPeriodEnded(int32_t kind) { AiTrace_Record("GameReaction_OnPeriodEnded", static_cast<float>(kind)); }
