#include "common/main/main_memorytag.h"

namespace {
int32_t g_depth = 0;
MAIN_MEMORY_TAG g_tags[MAIN_MEMORY_TAG_DEPTH] = {};
}  // namespace

void Main_PushMemoryTag(uint32_t file_hash, int32_t line) {
    ++g_depth;
    if (g_depth <= MAIN_MEMORY_TAG_DEPTH) g_tags[g_depth - 1] = MAIN_MEMORY_TAG{file_hash, line, 0, 0};
}

void Main_PopMemoryTag(uint32_t file_hash, int32_t line) {
    if (g_depth <= 0) return;
    if (g_depth <= MAIN_MEMORY_TAG_DEPTH) {
        g_tags[g_depth - 1].pop_file = file_hash;
        g_tags[g_depth - 1].pop_line = line;
    }
    --g_depth;
}

int32_t Main_GetMemoryTagDepth() { return g_depth; }

const MAIN_MEMORY_TAG* Main_GetMemoryTag(int32_t depth) {
    return depth >= 1 && depth <= MAIN_MEMORY_TAG_DEPTH ? &g_tags[depth - 1] : nullptr;
}

void Main_ResetMemoryTags() {
    g_depth = 0;
    for (MAIN_MEMORY_TAG& tag : g_tags) tag = MAIN_MEMORY_TAG{};
}
