// Stand-in until the history exists: records its call.
#include "common/history/history_hooks.h"

#include "common/ai/ai_calltrace.h"

void History_UpdateModule(int32_t flag, float step) {
    AiTrace_Record("History_UpdateModule", static_cast<float>(flag), step);
}

void History_RecordActorEvent(int32_t event, const void* actor) {
    (void)actor;
    AiTrace_Record("History_RecordActorEvent", static_cast<float>(event));
}

namespace {
float g_world_time = 0.0f;
bool g_online = false;
}  // namespace

float History_GetWorldTime() { return g_world_time; }
void History_SetWorldTime(float seconds) { g_world_time = seconds; }
bool GameType_IsOnline() { return g_online; }
void GameType_SetOnline(bool online) { g_online = online; }
