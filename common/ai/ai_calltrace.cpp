#include "common/ai/ai_calltrace.h"

#include <cstring>

#include "kzlibrary/core/kzcrc.h"

namespace {

AI_TRACE_ENTRY g_entries[AITRACE_CAPACITY];
int32_t g_count = 0;
uint64_t g_hash = 0;

void Append(const char* name, float first, float second, int32_t argument_count) {
    AI_TRACE_ENTRY& entry = g_entries[g_count % AITRACE_CAPACITY];
    entry = AI_TRACE_ENTRY{name, first, second, argument_count};
    ++g_count;
    // The hash covers the text and the argument bits, never a pointer value.
    g_hash = KZCrc64_Continue(g_hash, name, std::strlen(name));
    const float arguments[2] = {first, second};
    g_hash = KZCrc64_Continue(g_hash, arguments, sizeof(float) * static_cast<uint32_t>(argument_count));
}

}  // namespace

void AiTrace_Record(const char* name) { Append(name, 0.0f, 0.0f, 0); }
void AiTrace_Record(const char* name, float first) { Append(name, first, 0.0f, 1); }
void AiTrace_Record(const char* name, float first, float second) { Append(name, first, second, 2); }

int32_t AiTrace_GetCount() { return g_count; }

const AI_TRACE_ENTRY* AiTrace_GetEntry(int32_t index) {
    if (index < 0 || index >= g_count || index < g_count - AITRACE_CAPACITY) return nullptr;
    return &g_entries[index % AITRACE_CAPACITY];
}

uint64_t AiTrace_GetHash() { return g_hash; }

void AiTrace_Clear() {
    g_count = 0;
    g_hash = 0;
}

int32_t AiTrace_CountNamed(const char* name) {
    int32_t count = 0;
    for (int32_t i = 0; i < g_count; ++i) {
        const AI_TRACE_ENTRY* entry = AiTrace_GetEntry(i);
        if (entry && std::strcmp(entry->name, name) == 0) ++count;
    }
    return count;
}
