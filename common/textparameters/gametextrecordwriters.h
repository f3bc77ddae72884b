// More game-text parameter writers: dates and the game clock, online users'
// statistics, standings entries, the on-screen text entry and small records
// that carry text ids. Same form as the other writers: (string buffer,
// pointer to the value, format cursor); unknown words write nothing.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

class KZSTRINGBUFFER;
class KZUITEXT;
struct KZUI_TEXT_DESCRIPTION;

namespace GAMETEXT_TEXT {
constexpr uint32_t ClockMinutesTwoDigits = 0x089E610Cu, ClockMinutesOneDigit = 0x5E94C953u;
constexpr uint32_t ClockTenthsTwoDigits = 0xC10E498Du, ClockTenthsOneDigit = 0x19B06EC1u;
constexpr uint32_t StatInteger = 0xC747BF58u, StatDecimal = 0xE265EBF7u, StatPercentage = 0x808C2D08u,
                   StatMinutes = 0x052A0AACu, StatRate = 0x9A299611u, StatRecord = 0x5529CDFBu,
                   StatOtherBlock = 0x52431FAFu;
constexpr uint32_t MemberStat = 0xA158FAEBu, MemberFieldGoals = 0xCD654E6Bu, MemberPosition = 0xFEBAD881u;
constexpr uint32_t TreeNumber = 0xC882FFD2u, TreeRecord = 0x6E0FC627u, TreeSeedRecord = 0xCCE7F853u,
                   TreeWinner = 0x58FFC86Eu, TreeEliminated = 0x245E16AAu, TreeAdvanced = 0x1D142D3Fu;
constexpr uint32_t TextEditCursor = 0x366C6B36u;
constexpr uint32_t RecordFlagOn = 0x61646B50u, RecordFlagOff = 0xFF97B945u;
constexpr uint32_t LevelName = 0x9C033792u, LevelNumber = 0x61701891u, LevelBoth = 0x88C42E3Bu;
constexpr uint32_t TableText = 0x07043DC2u;
}  // namespace GAMETEXT_TEXT

// ---------------------------------------------------------------------------
// Dates and the game clock

// An unpacked date as the date writer reads it (month 0-11).
struct GAMETEXT_DATE {
    int32_t minute, hour, day, month, year;
};
// The words: "DATE", "DATE_NO_YEAR" (numeric); "DATE_LONG", "DATE_LONG_NO_YEAR"
// (the month's name); "DATE_ORDINAL", "DATE_ORDINAL_YEAR" (the day as an
// ordinal); "MONTH", "MONTH_YEAR", "MONTH_NUMBER", "DAY", "DAY_ORDINAL",
// "YEAR"; "TIME", "HOUR", "MINUTE"; "DATE_TIME", "DATE_LONG_TIME". The
// date-format setting orders month and day (0 month first, 1 day first,
// others write nothing); the time-format setting picks the 12- or 24-hour
// clock (the online rules' settings in an online game).
void GameText_WriteDate(KZSTRINGBUFFER* buffer, const void* date, const kzwchar* cursor);
// The text id of a month's name (0-11); 0 outside.
uint32_t GameText_GetMonthNameText(int32_t month);

// Seconds left on a clock. "MINUTES_SECONDS", "SECONDS_TENTHS", or the
// shortest form (tenths under a minute); a remaining fraction rounds the
// last shown digit up, so 59.2 seconds show as one minute.
void GameText_WriteGameClock(KZSTRINGBUFFER* buffer, const void* seconds, const kzwchar* cursor);  // float

// ---------------------------------------------------------------------------
// Online users

// The statistics the users' blocks keep, by field.
enum GAMETEXT_STAT_FIELD : int32_t {
    GAMETEXT_STAT_GAMES,
    GAMETEXT_STAT_WINS,
    GAMETEXT_STAT_LOSSES,
    GAMETEXT_STAT_QUITS,
    GAMETEXT_STAT_POINTS,
    GAMETEXT_STAT_REBOUNDS,
    GAMETEXT_STAT_OFFENSIVE_REBOUNDS,
    GAMETEXT_STAT_ASSISTS,
    GAMETEXT_STAT_STEALS,
    GAMETEXT_STAT_BLOCKS,
    GAMETEXT_STAT_TURNOVERS,
    GAMETEXT_STAT_FGM,
    GAMETEXT_STAT_FGA,
    GAMETEXT_STAT_3PM,
    GAMETEXT_STAT_3PA,
    GAMETEXT_STAT_FTM,
    GAMETEXT_STAT_FTA,
    GAMETEXT_STAT_MINUTES,
    GAMETEXT_STAT_GRADE,
    GAMETEXT_STAT_POSITION,
    GAMETEXT_STAT_FIELD_COUNT
};
// A user's statistic block. Layout 0 carries every field; layout 1 only
// the games, wins, losses and quits (the other fields read 0). Any other
// layout is a block of another kind.
struct GAMETEXT_STAT_BLOCK {
    int32_t layout;
    int32_t values[GAMETEXT_STAT_FIELD_COUNT];
};
void GameText_WriteStatLine(KZSTRINGBUFFER* buffer, const void* block, const kzwchar* cursor);

// An online user: the UTF-8 name, reputation, jersey number and seven
// statistic blocks ("TOTAL", "VERSUS", "TEAMUP", "PICKUP", "PF", "RANKED",
// "PARK" in that order).
struct GAMETEXT_ONLINE_USER {
    const char* name;
    int32_t reputation;
    int32_t number;
    GAMETEXT_STAT_BLOCK blocks[7];
};
void GameText_WriteUserStats(KZSTRINGBUFFER* buffer, const void* user, const kzwchar* cursor);

// A member of an online session as the text reads it.
struct GAMETEXT_ONLINE_MEMBER {
    const char* name;  // UTF-8, someone else's text
    int32_t voice_chat_active;
    int32_t stats[30];
    uint32_t position_text;
    int32_t rhythm_grade;  // the grade's text is found by number
};
void GameText_WriteOnlineMember(KZSTRINGBUFFER* buffer, const void* member, const kzwchar* cursor);
uint32_t GameText_GetRhythmGradeText(int32_t grade);

// ---------------------------------------------------------------------------
// Standings

// A team's entry in a playoff tree.
struct GAMETEXT_TREE_ENTRY {
    int32_t seed, wins, losses, series_wins;
    int32_t won_series;   // the entry won its series
    int32_t eliminated;   // the entry is out
};
// "SEED", "WINS", "LOSSES", "SERIES_WINS", "RECORD", "SEED_RECORD", "WINNER".
void GameText_WriteTreeEntry(KZSTRINGBUFFER* buffer, const void* entry, const kzwchar* cursor);

// A team's standing in a group.
struct GAMETEXT_GROUP_ENTRY {
    int32_t wins, losses, points, games, points_for, points_against;
    const kzwchar* team_name;
    const kzwchar* team_short_name;
};
void GameText_WriteGroupEntry(KZSTRINGBUFFER* buffer, const void* entry, const kzwchar* cursor);

// ---------------------------------------------------------------------------
// Text entry

constexpr int32_t GAMETEXT_KEYBOARD_KEY_COUNT = 57;
// The on-screen text entry as its texts read it.
struct GAMETEXT_TEXT_ENTRY {
    const kzwchar* text;
    int32_t cursor;  // characters before the cursor
    int32_t password;
    int32_t shift, caps, symbols;
    const kzwchar* title;
    const kzwchar* prompt;
    int32_t min_length, max_length;
};
// "TEXT": the text with the cursor text at the cursor (one "*" a character
// in password mode); word 0x1c37e923 then a key number: that key's label in
// the current shift, caps and symbol state; "TITLE", "PROMPT",
// "MIN_LENGTH", "MAX_LENGTH".
void GameText_WriteTextEdit(KZSTRINGBUFFER* buffer, const void* entry, const kzwchar* cursor);
// A key's label (0 for a key outside the 57).
kzwchar GameText_GetKeyboardKeyLabel(int32_t key, bool shift, bool caps, bool symbols);

// ---------------------------------------------------------------------------
// Records with text ids

struct GAMETEXT_NAMED_RECORD {
    uint32_t name_text;
    uint32_t second_text;
    int32_t flag;
};
void GameText_WriteRecordName(KZSTRINGBUFFER* buffer, const void* record, const kzwchar* cursor);
struct GAMETEXT_KIND_RECORD {
    int32_t kind;
};
// "NAME": the kind's long name; word 0xe0e7d2ce: its short name.
void GameText_WriteKindName(KZSTRINGBUFFER* buffer, const void* record, const kzwchar* cursor);
struct GAMETEXT_LEVEL_RECORD {
    const kzwchar* name;
    uint32_t level_word;  // the level in bits 8-11
};
void GameText_WriteLevel(KZSTRINGBUFFER* buffer, const void* record, const kzwchar* cursor);
// The id table the table writer reads (entries, count); an index outside
// the table writes nothing.
void GameText_SetTextTable(const uint32_t* ids, int32_t count);
void GameText_WriteTableText(KZSTRINGBUFFER* buffer, const void* index, const kzwchar* cursor);  // int32_t
// An object that answers its own text.
class GAMETEXT_TEXT_OBJECT {
public:
    virtual ~GAMETEXT_TEXT_OBJECT() = default;
    virtual const kzwchar* GetText() const = 0;
};
void GameText_WriteObjectText(KZSTRINGBUFFER* buffer, const void* object, const kzwchar* cursor);
// Entry index of id table 1, 2 or the third (any other number); 0 outside.
uint32_t GameText_SelectTable(int32_t index, int32_t table);

// ---------------------------------------------------------------------------
// Text set-up

// Sets a text up from the UI's description: its box (clamped to
// -8192..8191), transform, colour, alignment, shadow and font style, with
// "|" tags, then applies the font.
void GameText_SetupFromElement(KZUITEXT* text, const KZUI_TEXT_DESCRIPTION* description);
