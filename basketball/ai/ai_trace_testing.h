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

#include <vector>

inline int32_t AiTrace_CountCalls(const char* name) {
    int32_t count = 0;
    for (int32_t i = 0; i < AiTrace_GetCount(); ++i) {
        const AI_TRACE_ENTRY* entry = AiTrace_GetEntry(i);
        if (entry && entry->name && std::strcmp(entry->name, name) == 0) ++count;
    }
    return count;
}

// The first argument of every call of the name, in order.
inline std::vector<int> AiTrace_FirstArguments(const char* name) {
    std::vector<int> values;
    for (int32_t i = 0; i < AiTrace_GetCount(); ++i) {
        const AI_TRACE_ENTRY* entry = AiTrace_GetEntry(i);
        if (entry && entry->name && std::strcmp(entry->name, name) == 0) values.push_back(static_cast<int>(entry->first));
    }
    return values;
}
