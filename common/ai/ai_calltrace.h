// The call trace of services answered by stand-ins: each stand-in records
// its name and arguments here, in call order, so that the order of the
// world's frame update can be checked and hashed. Recording is cheap (a
// bounded ring of fixed records) and never allocates during a frame.
#pragma once

#include <cstdint>

struct AI_TRACE_ENTRY {
    const char* name;
    float first;
    float second;
    int32_t argument_count;
};

void AiTrace_Record(const char* name);
void AiTrace_Record(const char* name, float first);
void AiTrace_Record(const char* name, float first, float second);
// Entries recorded since the last clear (the oldest are dropped once the
// ring holds AITRACE_CAPACITY entries; the hash still covers them).
int32_t AiTrace_GetCount();
const AI_TRACE_ENTRY* AiTrace_GetEntry(int32_t index);
// A running hash of every entry recorded since the last clear.
uint64_t AiTrace_GetHash();
void AiTrace_Clear();
// How many of the kept entries carry the name.
int32_t AiTrace_CountNamed(const char* name);

constexpr int32_t AITRACE_CAPACITY = 4096;
