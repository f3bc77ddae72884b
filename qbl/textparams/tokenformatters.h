// Token formatters: a placeholder names a value of a game object by a chain
// of words ({TEAM_SLOT0:CITY}, {0:NAME:LAST}); a formatter reads the words
// one by one and writes the value, almost always through a localised text.
// Every formatter writes nothing for a null object, a null cursor or a word
// it does not know; it never reports an error.
//
// The record formatters take the record itself, like the game's other record
// formatters; the parameter writers below take the address of the record
// pointer, as a parameter pack's entry holds it.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"
#include "kzlibrary/text/kzformat.h"

class KZSTRINGBUFFER;

// The next word's upper-case name hash; 0 at the end of the chain.
string_crc TextParams_NextWord(const kzwchar** cursor);
// A decimal word from -10 to 100 as its value; any other word reads 0.
int32_t GameText_ParseNumberToken(string_crc word);

void ParameterHandler_FormatPlayerToken(KZSTRINGBUFFER* buffer, const void* player, const kzwchar** cursor);
void ParameterHandler_FormatTeamToken(KZSTRINGBUFFER* buffer, const void* team, const kzwchar** cursor);
void ParameterHandler_FormatCoachToken(KZSTRINGBUFFER* buffer, const void* coach, const kzwchar** cursor);

// Parameter-pack writers: value is the address of the record pointer.
void ParameterHandler_WritePlayerParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor);
void ParameterHandler_WriteTeamParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor);
void ParameterHandler_WriteCoachParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor);
KZFORMAT_ARGUMENT TextParams_PlayerArgument(const void* const& player);
KZFORMAT_ARGUMENT TextParams_TeamArgument(const void* const& team);
KZFORMAT_ARGUMENT TextParams_CoachArgument(const void* const& coach);
// A whole amount written by the money writer.
KZFORMAT_ARGUMENT TextParams_MoneyArgument(const int32_t& amount);

// The record the last call of a record formatter was handed (null after a
// reset): lets callers' tests see which record they chose without texts.
const void* ParameterHandler_GetLastFormattedRecord();
void TextParams_NoteFormattedRecord(const void* record);
void ParameterHandler_ResetLastFormattedRecord();

// Appends the text with no parameters.
void TextParams_AppendText(KZSTRINGBUFFER* buffer, uint32_t text_id);
// A name stored as a text id or a string: a non-zero id wins (written
// through the single-parameter text); a null string writes nothing.
void TextParams_AppendIdOrString(KZSTRINGBUFFER* buffer, uint32_t text_id, const kzwchar* text);
// Reads the next word and, when it is POSSESSIVE, appends the suffix for the name.
void TextParams_CheckPossessive(KZSTRINGBUFFER* buffer, const kzwchar* name, const kzwchar** cursor);
// The position name writer (value: a 32-bit position 0-5): the words SHORT
// (the default), SHORT_FILTER, LONG, LONG_FILTER, SHORT_PLURAL or LONG_PLURAL
// choose the form; other words and positions write nothing.
void TextParams_WritePositionName(KZSTRINGBUFFER* buffer, const void* position, const kzwchar* cursor);
// The single-parameter text around an integer.
void TextParams_AppendNumber(KZSTRINGBUFFER* buffer, int32_t value);
// The money writer's amount inside the given text.
void TextParams_AppendMoney(KZSTRINGBUFFER* buffer, uint32_t text_id, int32_t amount);
