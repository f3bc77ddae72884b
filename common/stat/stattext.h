// Stat text: stat tokens of localised texts ("{player:POINTSPERGAME:THIS_SEASON:VALUE}")
// and the number forms a stat value is written in.
#pragma once

#include <cstdint>

#include "common/stat/statids.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/core/kztypes.h"

class KZSTRINGBUFFER;
struct PLAYERDATA;
struct TEAMDATA;
struct COACHDATA;

// The localised texts the formatter writes through.
namespace STAT_TEXT {
constexpr uint32_t Count = KZStringCrcConst("STAT_TEXT_COUNT");
constexpr uint32_t Decimal = KZStringCrcConst("STAT_TEXT_DECIMAL");
constexpr uint32_t Percentage = KZStringCrcConst("STAT_TEXT_PERCENTAGE");
constexpr uint32_t Integer = KZStringCrcConst("STAT_TEXT_INTEGER");
constexpr uint32_t Float = KZStringCrcConst("STAT_TEXT_FLOAT");
constexpr uint32_t WholeNumber = KZStringCrcConst("STAT_TEXT_WHOLE_NUMBER");
constexpr uint32_t PositiveInteger = KZStringCrcConst("STAT_TEXT_POSITIVE_INTEGER");
constexpr uint32_t PositiveFloat = KZStringCrcConst("STAT_TEXT_POSITIVE_FLOAT");
constexpr uint32_t OneDecimal = KZStringCrcConst("STAT_TEXT_ONE_DECIMAL");
constexpr uint32_t TwoDecimals = KZStringCrcConst("STAT_TEXT_TWO_DECIMALS");
constexpr uint32_t Number = KZStringCrcConst("STAT_TEXT_NUMBER");
constexpr uint32_t TwoDigits = KZStringCrcConst("STAT_TEXT_TWO_DIGITS");
constexpr uint32_t ThreeDigits = KZStringCrcConst("STAT_TEXT_THREE_DIGITS");
constexpr uint32_t MinutesSeconds = KZStringCrcConst("STAT_TEXT_MINUTES_SECONDS");
constexpr uint32_t MadeAttempted = KZStringCrcConst("STAT_TEXT_MADE_ATTEMPTED");
constexpr uint32_t Unranked = KZStringCrcConst("STAT_TEXT_UNRANKED");
constexpr uint32_t NotQualified = KZStringCrcConst("STAT_TEXT_NOT_QUALIFIED");
constexpr uint32_t ThousandthsAboveOne = KZStringCrcConst("STAT_TEXT_THOUSANDTHS_ABOVE_ONE");
constexpr uint32_t ThousandthsBelowOne = KZStringCrcConst("STAT_TEXT_THOUSANDTHS_BELOW_ONE");
}  // namespace STAT_TEXT

// What a stat token writes about: the subject (player, else coach, else
// team), the stat and scope, and a keyword read ahead by the parser.
struct STAT_TOKEN_RECORD {
    const PLAYERDATA* Player;
    const TEAMDATA* Team;
    const COACHDATA* Coach;
    STAT_ID Stat;
    STAT_SCOPE Scope;
    uint32_t PendingKeyword;
    float Numbers[8];
};

struct STAT_VALUE_PAIR {
    STAT_ID Stat;
    float Value;
};

// The localised texts of a stat: 0 the name, 1-3 alternative names, 4 the
// abbreviation, 5 an alternative abbreviation, 6 the box-score abbreviation.
struct STAT_TEXT_ENTRY {
    STAT_ID Stat;
    uint32_t Texts[7];
};
struct STAT_SCOPE_TEXT_ENTRY {
    STAT_SCOPE Scope;
    uint32_t Name;
    uint32_t Abbreviation;
};
// Ids 239-244 use the entry of the stat they stand for; null without one.
const STAT_TEXT_ENTRY* StatText_GetEntry(STAT_ID stat);
const STAT_SCOPE_TEXT_ENTRY* StatText_GetScopeEntry(STAT_SCOPE scope);
// Writes the stat's text of the variant keyword (the name by default); the
// forms the formatter writes itself ("PLURAL", "SEASONFULL", "SEASONABBR",
// "SINGLE", "ALTABBR") write nothing. Null when the stat has no texts.
const STAT_TEXT_ENTRY* StatText_AppendStatText(KZSTRINGBUFFER* buffer, STAT_ID stat, uint32_t variant);
// The scope's name (variant 0 or "NAME") or abbreviation ("NAME_ABBR").
const STAT_SCOPE_TEXT_ENTRY* StatText_AppendScopeText(KZSTRINGBUFFER* buffer, STAT_SCOPE scope, uint32_t variant);
// A fraction in thousandths: ".456", or "1.234" from one on.
void StatText_AppendThousandths(KZSTRINGBUFFER* buffer, float value);
// The "NAME" and scope tokens of a record holding a stat and a scope.
void StatText_NameTokenHandler(KZSTRINGBUFFER* buffer, const STAT_TOKEN_RECORD* record, const kzwchar** cursor);
void StatText_ScopeTokenHandler(KZSTRINGBUFFER* buffer, const STAT_TOKEN_RECORD* record, const kzwchar** cursor);

// The value in the form the next format keyword asks for, else by the
// stat's value class.
void StatText_FormatValue(KZSTRINGBUFFER* buffer, const STAT_VALUE_PAIR* pair, const kzwchar** cursor);
// The rest of a stat token for a filled record (the value is read here).
void StatText_FormatStatToken(KZSTRINGBUFFER* buffer, const STAT_TOKEN_RECORD* record, const kzwchar** cursor,
                              float value);
// A whole token after its subject: a stat keyword or a scope keyword first.
void StatText_FormatToken(KZSTRINGBUFFER* buffer, const STAT_TOKEN_RECORD* subject, const kzwchar** cursor,
                          float value);
void StatText_FormatPlayerStatToken(KZSTRINGBUFFER* buffer, const PLAYERDATA* player, const kzwchar** cursor,
                                    float value);
void StatText_FormatTeamStatToken(KZSTRINGBUFFER* buffer, const TEAMDATA* team, const kzwchar** cursor);

// A coach's stat (ids 226-231 from the coach's season records, 233 his
// winning fraction); 0 for any other id.
float Stat_GetCoachStat(const COACHDATA* coach, STAT_ID stat, STAT_SCOPE scope, int32_t argument);
