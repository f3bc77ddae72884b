#include "kzlibrary/text/kzglyphsets.h"

namespace {

GAMETEXT_INPUT_CLASS_SOURCE g_source = nullptr;
int32_t g_class = 0;
int32_t g_remaps = 0;

}  // namespace

void GameText_SetInputClassSource(GAMETEXT_INPUT_CLASS_SOURCE source) { g_source = source; }

void GameText_UpdateGlyphSets(float) {
    const int32_t input_class = g_source ? g_source() : 0;
    // Remapping rebuilds the texts' picture lookups: only on a change.
    if (input_class == g_class) return;
    g_class = input_class;
    ++g_remaps;
}

int32_t GameText_GetGlyphClass() { return g_class; }
int32_t GameText_GetGlyphRemapCount() { return g_remaps; }

void GameText_ResetGlyphSets() {
    g_source = nullptr;
    g_class = 0;
    g_remaps = 0;
}
