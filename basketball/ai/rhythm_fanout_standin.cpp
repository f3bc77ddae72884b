#include "basketball/ai/fanout_neighbour_services.h"

#include "basketball/ai/ai_qbl_actor.h"
#include "common/ai/ai_calltrace.h"

void Rhythm_OnPossessionChange(AI_TEAM*) { AiTrace_Record("Rhythm_OnPossessionChange"); }
void Rhythm_OnFoul(AI_QBL_ACTOR* fouler, AI_QBL_ACTOR*) {
    AiTrace_Record("Rhythm_OnFoul", static_cast<float>(fouler ? fouler->actor_id : -1));
}
void Rhythm_OnClutchBasket(AI_QBL_ACTOR* scorer) {
    AiTrace_Record("Rhythm_OnClutchBasket", static_cast<float>(scorer ? scorer->actor_id : -1));
}
void Rhythm_OnGameStart(int32_t period) { AiTrace_Record("Rhythm_OnGameStart", static_cast<float>(period)); }
