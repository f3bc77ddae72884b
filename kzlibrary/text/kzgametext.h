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
