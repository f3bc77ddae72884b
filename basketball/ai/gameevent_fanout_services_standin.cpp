#include "basketball/ai/gameevent_fanout_services.h"

#include "basketball/ai/ai_qbl_actor.h"
#include "common/ai/ai_calltrace.h"

void GameEventHooks_Notify(const char* notice, AI_QBL_ACTOR* actor, float value) {
    AiTrace_Record(notice, static_cast<float>(actor ? actor->actor_id : -1), value);
}

namespace {
float g_gameevent_push = 0.0f;
int32_t g_gameevent_play_type = 0;
}  // namespace

float TeamAi_GetPushValue(const AI_TEAM*) { return g_gameevent_push; }
int32_t TeamAi_GetPlayType(const AI_TEAM*) { return g_gameevent_play_type; }
void GameEventServices_SetTransitionValues(float push, int32_t play_type) {
    g_gameevent_push = push;
    g_gameevent_play_type = play_type;
}
