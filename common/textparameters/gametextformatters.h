// Formatters of record parameters: each reads the next token word and writes
// the part of the record the word names, often through a localised text.
// Nothing for a null value, a missing token or an unknown word.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

class KZSTRINGBUFFER;
struct KZFORMAT_ARGUMENT_PACK;

namespace GAMETEXT_TEXT {
constexpr uint32_t Score = 0x07043DC2u;
constexpr uint32_t VersusAtHome = 0xEC20AD4Du, VersusAway = 0xD481603Au, NoOpponent = 0x9616894Du;
constexpr uint32_t PlainNumber = 0xC871649Eu, NumberDisplay = 0xB2211397u;
constexpr uint32_t GameWon = 0x8419F46Cu, GameLost = 0xD8C0CB60u;
constexpr uint32_t RecordDateYear = 0x6F88754Cu, RecordDate = 0xF0AB505Bu, CareerStat = 0x19449EF9u;
constexpr uint32_t ScheduleAtHome = 0xBF121747u, ScheduleAway = 0xCCF1A63Au, ScheduleNoOpponent = 0x73691BDFu;
constexpr uint32_t DatedTextDate = 0xDA291D55u;
constexpr uint32_t ControllerProfileName = 0xEAAA4AC4u, ControllerDefaultName = 0xA7F2A70Bu,
                   ControllerPlatformUser = 0x9C936D5Bu;
constexpr uint32_t GameEntry = 0x27FF69A6u, GameEntryHeading = 0xCCE25FBAu, GameEntrySeries = 0x63B34882u,
                   GameEntrySeriesGame = 0xA42B0DE6u;
constexpr uint32_t DialogMember = 0x575FA3E1u;
}  // namespace GAMETEXT_TEXT

// A GAMEDATE written by the date writer's words.
void GameText_ProcessDateParameter(KZSTRINGBUFFER* buffer, const void* date, const kzwchar** cursor);
// The same as a format-argument writer (the words follow in the spec).
void GameText_WriteGameDate(KZSTRINGBUFFER* buffer, const void* date, const kzwchar* cursor);

// A schedule entry: its date, home and away team ids (0x7fff: no team).
struct SCHEDULE_ENTRY_TEXT {
    uint32_t date;
    uint16_t home_team_id;
    uint16_t away_team_id;
};
void GameText_FormatScheduleEntry(KZSTRINGBUFFER* buffer, const void* entry, const kzwchar** cursor);
// "NAME": the user playing on a controller slot (an int32_t), by profile
// online and by platform user offline, else the slot's default name.
void GameText_FormatControllerUserName(KZSTRINGBUFFER* buffer, const void* slot, const kzwchar** cursor);
// A platform user (PLATFORM_USER): the user-name writer's words.
void GameText_FormatPlatformUser(KZSTRINGBUFFER* buffer, const void* user, const kzwchar** cursor);
// Game entry k of a dialog's parameter block.
void DialogParams_FormatGameEntry(KZSTRINGBUFFER* buffer, const void* parameters, const kzwchar** cursor, int32_t k);

// Sets the text up from a copy of a style record (an element's text
// description) whose box and shadow offsets are scaled by the factor.
struct KZUI_TEXT_DESCRIPTION;
class KZUITEXT;
void GameText_SetStyleRecord(KZUITEXT* text, const KZUI_TEXT_DESCRIPTION* style, float scale);

// A record-book entry. The packed word: day in bits 0-4, month 1-12 in bits
// 5-8, year in bits 9-20, stat kind in bits 24-28.
struct RECORD_BOOK_ENTRY {
    const kzwchar* first_name;
    const kzwchar* last_name;
    float value;
    uint32_t packed;
};
void GameText_FormatRecordEntry(KZSTRINGBUFFER* buffer, const void* entry, const kzwchar** cursor);
// A game of the season (SEASON_GAME), seen from the display team.
void GameText_FormatSeasonGame(KZSTRINGBUFFER* buffer, const void* game, const kzwchar** cursor);
// The same for a word already read (some words are known only by hash).
void GameText_FormatSeasonGameWord(KZSTRINGBUFFER* buffer, const void* game, string_crc word, const kzwchar** cursor);
// An item with a text id (the date's words come with the date writer).
struct DATED_TEXT_ITEM {
    uint32_t text_id;
    uint32_t date;
};
void GameText_FormatDatedText(KZSTRINGBUFFER* buffer, const void* item, const kzwchar** cursor);
// With an empty word: the amount with the plain-number text.
void GameText_FormatPlainNumber(KZSTRINGBUFFER* buffer, const void* number, const kzwchar** cursor);

// Formats the localised text of the id into the caller's buffer; an unknown
// id leaves it empty. Answers the length.
int32_t Localize_FormatToBuffer(kzwchar* buffer, int32_t capacity, uint32_t text_id, KZFORMAT_ARGUMENT_PACK* pack);

// Accessors of the won and lost texts.
uint32_t GameText_GetGameWonText();
uint32_t GameText_GetGameLostText();

// The tokens of a dialog's parameter block (DIALOG_TEXT_PARAMETERS): the
// words of the block's numbers and text ids. Slots the block does not carry
// yet (players, teams, profiles ...) write nothing.
void DialogParams_FormatToken(KZSTRINGBUFFER* buffer, const void* parameters, const kzwchar** cursor);
// The same for a word already read (the words are known by their hashes).
void DialogParams_FormatWord(KZSTRINGBUFFER* buffer, const void* parameters, string_crc word, const kzwchar** cursor);
namespace GAMETEXT_TEXT {
constexpr uint32_t DialogAmount = 0xC586BBFDu, DialogOrdinal = 0x20FAEDB4u;
}  // namespace GAMETEXT_TEXT
