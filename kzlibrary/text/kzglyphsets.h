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
// Forgets the mapping (tests and shut-down).
void GameText_ResetGlyphSets();
