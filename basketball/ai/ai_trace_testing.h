// Test help for the AI call trace: whether a stand-in recorded a call.
#pragma once

#include <cstring>

#include "common/ai/ai_calltrace.h"

inline bool AiTrace_HasCall(const char* name) {
    for (int32_t i = 0; i < AiTrace_GetCount(); ++i) {
        const AI_TRACE_ENTRY* entry = AiTrace_GetEntry(i);
        if (entry && entry->name && std::strcmp(entry->name, name) == 0) return true;
    }
    return false;
}
