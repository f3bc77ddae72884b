// Controller glyphs: texts name buttons by role ("|IG_PRIMARY|") and show the
// icon of the controller family in use. This module keeps the icon and font
// tables of the "LOCALIZATION" context, remaps the role glyphs when the
// family changes, animates the loading and network glyphs and knows which
// key-binding code a key glyph stands for.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

struct KZFONT;
struct KZUITEXT_ICON;
struct KZUITEXT_FONT_STYLE;
class KZTEXT;

// Controller families: which set of pictures the role glyphs show.
constexpr int32_t GAMETEXT_FAMILY_NONE = 0;
constexpr int32_t GAMETEXT_FAMILY_KEYBOARD = 1;  // "KB_" icons
constexpr int32_t GAMETEXT_FAMILY_PAD = 2;       // "PC_" icons (DirectInput pads)
constexpr int32_t GAMETEXT_FAMILY_XINPUT = 3;    // "R_" icons, and the start-up family

// The resources and their context.
constexpr string_crc GAMETEXT_FONT_TABLE = 0xC05775EDu;
constexpr string_crc GAMETEXT_ICON_TABLE = 0x4C7B853Au;
constexpr string_crc GAMETEXT_KEY_CAP_ICON = 0x6628D7C9u;
constexpr int32_t GAMETEXT_SLOT_COUNT = 108;
constexpr int32_t GAMETEXT_SOURCE_COUNT = 72;
constexpr int32_t GAMETEXT_NO_SOURCE = GAMETEXT_SOURCE_COUNT;
constexpr int32_t GAMETEXT_LOADING_SLOT = 30;
constexpr int32_t GAMETEXT_NETWORK_SLOT = 31;

// The family the game's users hold, asked every frame. The game installs it;
// without one the family is 0 (nothing remapped).
using GAMETEXT_INPUT_CLASS_SOURCE = int32_t (*)();
void GameText_SetInputClassSource(GAMETEXT_INPUT_CLASS_SOURCE source);
// The family rule over the controller kinds of the slots in use (a negative
// kind: no slot): kinds 0-2 count 2, kind 3 (keyboard and mouse) 1, kinds
// 4-10 (XInput devices) 3; the family is the largest count.
int32_t GameText_FamilyOfKinds(const int32_t* kinds, int32_t count);

// Per frame: key-label cache against layout changes, the family remap and
// the two glyph animations.
void GameText_UpdateGlyphSets(float dt);
// The family last seen, and how often it changed.
int32_t GameText_GetGlyphClass();
int32_t GameText_GetGlyphRemapCount();
int32_t GameText_GetGlyphFamily();
// Forgets the source, the family and the loaded tables (tests, shut-down).
void GameText_ResetGlyphSets();

// Loads once (answers whether this call loaded): the start-up family, the
// tables found in the "LOCALIZATION" context installed in the UI texts,
// slots and sources found, the palettes' textures found.
bool GameText_InitGlyphTables();
// The same from tables in memory (a 32-bit count, reserved bytes, records),
// for loaders that hold the data themselves. Either may be null.
bool GameText_InitGlyphTablesFrom(void* font_table, void* icon_table);
bool GameText_AreGlyphTablesLoaded();
// Clears the loaded flag and the tables, and empties the UI-text tables.
void GameText_Reset();

int32_t GameText_GetFontStyleCount();
KZUITEXT_FONT_STYLE* GameText_GetFontStyles();
int32_t GameText_GetIconCount();
KZUITEXT_ICON* GameText_GetIcons();

// Copies a source's record into a slot's (keeping the slot's id); 0 when
// either is missing.
int32_t GameText_CopyGlyph(int32_t slot, int32_t source);
// The source last copied into the slot (GAMETEXT_NO_SOURCE none).
int32_t GameText_GetSlotSource(int32_t slot);
const KZUITEXT_ICON* GameText_GetSlotIcon(int32_t slot);
// The two animation counters (0-2).
int32_t GameText_GetLoadingFrame();
int32_t GameText_GetNetworkFrame();

// 1-20 for the key glyph names; for a slot name the code of the source in
// it (so "IG_PRIMARY" is 17 only under the keyboard family); else 0.
int32_t GameText_GetKeyBindingCode(string_crc glyph);

// Keypad and other keys whose layout character would mislead: named, never labelled.
bool GameText_KeyHasNoCharacter(int32_t scan_code);
// Non-zero, not a space or tab, and in the font's character map.
bool GameText_IsDrawableCharacter(kzwchar character, const KZFONT* font);

// The label character of a scan code under the current layout (cached); 0
// for keys that are named instead of labelled.
kzwchar GameText_GetKeyLabel(int32_t scan_code);
void GameText_ClearKeyLabels();
// The cached label of a scan code, 0 when none is cached.
kzwchar GameText_GetCachedKeyLabel(int32_t scan_code);
// The text id naming a key without a character label (0 none).
uint32_t GameText_GetKeyNameText(int32_t scan_code);
// The first scan code the current key-binding set binds to the code, -1 none.
int32_t GameText_FindKeyForCode(int32_t code);

// Font styles of the loaded table (0 or null when absent).
float GameText_GetStyleLineHeight(uint32_t style_id);
float GameText_GetStyleBaseline(uint32_t style_id);
KZFONT* GameText_FindStyleFont(uint32_t style_id);
void GameText_ApplyFontStyle(uint32_t style_id, float scale, KZTEXT* text);

// The palette textures found at load for ids 0xcfc5f8f5, 0x1634e829 and
// 0x028c1305 (null for 0 and for unknown ids).
class KZTEXTURE;
KZTEXTURE* GameText_FindPaletteTexture(uint32_t palette_id);

// The handlers of the icon and font-style table resources: the tables are
// used as loaded, so their records stay in the "LOCALIZATION" context where
// the glyph sets find them. Registered once, before the language package loads.
void GameText_RegisterTableHandlers();
