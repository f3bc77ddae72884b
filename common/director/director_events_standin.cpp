#include "common/director/director_events.h"

#include "common/ai/ai_calltrace.h"

namespace {
constexpr int32_t kDirectorVariableCount = 512;
int32_t g_DirectorVariables[kDirectorVariableCount] = {};
}  // namespace

void Director_QueueEvent(int32_t event) { AiTrace_Record("Director_QueueEvent", static_cast<float>(event)); }
void Director_TriggerEvent(int32_t event) { AiTrace_Record("Director_TriggerEvent", static_cast<float>(event)); }

void Director_SetVariable(int32_t variable, int32_t value) {
    if (variable >= 0 && variable < kDirectorVariableCount) g_DirectorVariables[variable] = value;
}

int32_t Director_GetVariable(int32_t variable) {
    return variable >= 0 && variable < kDirectorVariableCount ? g_DirectorVariables[variable] : 0;
}

void Director_ResetVariables() {
    for (int32_t& value : g_DirectorVariables) value = 0;
}
