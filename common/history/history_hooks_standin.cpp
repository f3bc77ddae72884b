// Stand-in until the recorders of actor events and online games exist:
// records its call; the online flag is set by a caller.
#include "common/history/history_hooks.h"

#include "common/ai/ai_calltrace.h"

void History_RecordActorEvent(int32_t event, const void* actor) {
    (void)actor;
    AiTrace_Record("History_RecordActorEvent", static_cast<float>(event));
}

namespace {
bool g_online = false;
}  // namespace

bool GameType_IsOnline() { return g_online; }
void GameType_SetOnline(bool online) { g_online = online; }
