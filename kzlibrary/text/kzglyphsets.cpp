#include "kzlibrary/text/kzglyphsets.h"

namespace {

GAMETEXT_INPUT_CLASS_SOURCE g_source = nullptr;
int32_t g_class = 0;
int32_t g_remaps = 0;
bool g_tables_loaded = false;
int32_t g_family = 0;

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
    g_tables_loaded = false;
    g_family = 0;
}

bool GameText_InitGlyphTables() {
    if (g_tables_loaded) return false;
    // A PC starts with keyboard pictures until a pad is used.
    g_family = GAMETEXT_FAMILY_KEYBOARD;
    g_tables_loaded = true;
    return true;
}

bool GameText_AreGlyphTablesLoaded() { return g_tables_loaded; }
int32_t GameText_GetGlyphFamily() { return g_family; }
