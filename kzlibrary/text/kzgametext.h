// The game-text unit's share of parameter tokens: case-kept word reading,
// numeric words, and entry points to the engine's parameter writers that game
// code places in parameter packs.
#pragma once

#include "kzlibrary/core/kztypes.h"

class KZSTRINGBUFFER;
class KZTEXT;

// Reads the next word like KZText_ReadTokenCrc but with the case kept; after
// "}" the cursor simply moves past it. For token words that are names.
void GameText_ReadTokenCrc(string_crc* out_hash, const kzwchar** cursor);

// The integer whose decimal text hashes to the word: "1" to "100" and "-1" to
// "-10"; 0 for any other word (that of "0" included).
int32_t GameText_TokenToInteger(string_crc word);

// Writers of the engine's kinds, (buffer, pointer to the value, format cursor).
void GameText_ProcessWideStringParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor);
void GameText_ProcessWideCharParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor);
void GameText_ProcessFloatParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor);
void GameText_ProcessInt32Parameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor);
void GameText_ProcessUInt32Parameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor);
void GameText_ProcessInt64Parameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor);
void GameText_ProcessUInt64Parameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor);
void GameText_ProcessInt128Parameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor);

// For a record whose first field is a wide text: appends the text when the
// next word is "NAME"; nothing otherwise or for a null record or text.
void GameText_WriteNamedText(KZSTRINGBUFFER* buffer, const void* record, const kzwchar** cursor);

// ---------------------------------------------------------------------------
// The game's text object: the UI text plus the game's inline tags (named
// colours, a sixteen-colour palette, a drop shadow, its own size steps and
// keyboard key caps).

#include "kzlibrary/text/kztext.h"

constexpr uint32_t GAMETEXT_DEFAULT_STYLE = 0x99AD992Cu;
constexpr string_crc GAMETEXT_SHADOW_TAG = 0x082FAC93u;
// The material parameter the palette texture is written to.
constexpr uint32_t GAMETEXT_PALETTE_PARAMETER = 0x5CDC3D96u;
// Key-cap label texts: a character, a key's name, a scan-code number.
constexpr uint32_t GAMETEXT_KEY_LABEL_TEXT = 0x539EE046u;
constexpr uint32_t GAMETEXT_KEY_NAME_TEXT = 0xB8E7FB6Au;
constexpr uint32_t GAMETEXT_KEY_NUMBER_TEXT = 0x01B52EFEu;

class GAMETEXT : public KZUITEXT {
    KZ_CLASS("GAMETEXT", KZUITEXT)

    // Takes the loaded font and icon tables.
    GAMETEXT();

    int HandleTag(string_crc tag, int32_t draw, float scale, float extra_spacing) override;
    // Prints only with a font.
    void PrintList(uint32_t text_id, KZFORMAT_ARGUMENT_PACK* pack) override;
    // Falls back to the default style when the style gives no font; then
    // the palette texture goes onto the font's materials.
    int ApplyFont() override;
    void SetFontAndPalette(uint32_t style_id, uint32_t palette);
    // A key cap with the label of the key bound to the glyph's action; 0
    // when the tag names no bound key (it then prints as text).
    virtual int DrawKeyGlyph(string_crc tag, int32_t draw, float scale);
};

// The sixteen palette colours (0xAABBGGRR) and the named tag colours.
uint32_t GameText_GetPaletteColour(int32_t index);

// The shared game text, for code that prints or measures without an
// element of its own (set up again before each use).
GAMETEXT* GameText_GetShared();
void GameText_Setup(float left, float right, float top, float bottom, uint32_t style_id, uint32_t alignment,
                    uint32_t colour, const float* transform, uint32_t palette);
float GameText_SetupSimple(float width, uint32_t style_id, uint32_t text_id);
float GameText_MeasureWithHandlers(uint32_t text_id, uint32_t style_id, uint32_t palette);

// For a record whose first field is a UTF-8 name: on the word "NAME" writes
// the name between the mixed-case and restore-case tags, so it keeps its own
// case inside upper-cased text. The name is someone else's text: tag
// delimiters in it are dropped.
void GameText_WriteMixedCaseName(KZSTRINGBUFFER* buffer, const void* record, const kzwchar** cursor);
// Appends text from other people (user names, downloaded titles) with the
// tag delimiter taken out, so that it can open no tag and no case marker of
// its own.
void GameText_AppendUntrusted(KZSTRINGBUFFER* buffer, const kzwchar* text, int32_t max_length);
