// Controller-glyph sets: which family of button pictures the texts show,
// following the class of input device the users hold.
#pragma once

#include <cstdint>

// Answers the highest input class among the active users (0 none, 1 and 2
// pads, 3 keyboard and mouse). The game installs it; without one the class
// stays 0.
using GAMETEXT_INPUT_CLASS_SOURCE = int32_t (*)();
void GameText_SetInputClassSource(GAMETEXT_INPUT_CLASS_SOURCE source);

// Per-frame: asks the source once and remaps the glyph sets when the answer
// changed since the last remap.
void GameText_UpdateGlyphSets(float dt);
// The class the glyph sets were last mapped for, and how often they were.
int32_t GameText_GetGlyphClass();
int32_t GameText_GetGlyphRemapCount();
// Forgets the mapping and the loaded tables (tests, shut-down, and the
// loaders that replace the packages holding the tables).
void GameText_ResetGlyphSets();

// Once (nothing while loaded): starts on the keyboard-and-mouse family and
// marks the glyph tables loaded, so texts can name glyphs from the first
// frame on. Answers whether this call loaded them.
bool GameText_InitGlyphTables();
bool GameText_AreGlyphTablesLoaded();
// The controller family whose pictures the role glyphs show.
int32_t GameText_GetGlyphFamily();
constexpr int32_t GAMETEXT_FAMILY_KEYBOARD = 3;
