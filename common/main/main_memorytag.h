// Allocation tags that bracket the loading phases: the depth rises on push and
// falls on pop (never below 0); depths 1 to 5 each keep who pushed and who
// popped them (source-file hash and line); deeper pushes only count.
#pragma once

#include <cstdint>

constexpr int32_t MAIN_MEMORY_TAG_DEPTH = 5;

struct MAIN_MEMORY_TAG {
    uint32_t push_file;
    int32_t push_line;
    uint32_t pop_file;
    int32_t pop_line;
};

void Main_PushMemoryTag(uint32_t file_hash, int32_t line);
void Main_PopMemoryTag(uint32_t file_hash, int32_t line);
int32_t Main_GetMemoryTagDepth();
// The entry of depth 1..5, or null.
const MAIN_MEMORY_TAG* Main_GetMemoryTag(int32_t depth);
void Main_ResetMemoryTags();
