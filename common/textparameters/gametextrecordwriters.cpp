#include "common/textparameters/gametextrecordwriters.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "common/kzui/kzuitextdescription.h"
#include "common/lockstep/lockstep.h"
#include "common/settings/gamesettings.h"
#include "common/textparameters/gametextappend.h"
#include "common/textparameters/gametextwriters.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/text/kzformat.h"
#include "kzlibrary/text/kzgametext.h"
#include "kzlibrary/text/kzlocalize.h"
#include "kzlibrary/text/kzstringbuffer.h"
#include "kzlibrary/text/kztext.h"
#include "qbl/roster/recordkinds.h"

namespace {

string_crc RecordWriterWord(const kzwchar** cursor) { return KZText_ReadTokenCrc(cursor); }

uint32_t RecordWriterNamedText(const std::string& name) {
    return KZString_CrcNarrow(name.c_str(), static_cast<int>(name.size()));
}

const GAMESETTINGS_DISPLAY& RecordWriterDisplay() {
    return Lockstep_IsOnline() ? *GameSettings_GetOnlineRulesDisplay() : *GameSettings_GetDisplay();
}

KZFORMAT_ARGUMENT RecordWriterTextId(const uint32_t& id) {
    return {&id, KZLocalize_ProcessIdParameter, 4, KZFORMAT_VALUE_UNSIGNED};
}

}  // namespace

// ---------------------------------------------------------------------------
// Dates

namespace {

enum class RECWRITER_DATE_FORM { NUMERIC, LONG, ORDINAL };

// The texts of a date: month first (setting 0) or day first (setting 1),
// with or without the year.
uint32_t RecWriterDateText(RECWRITER_DATE_FORM form, bool day_first, bool with_year) {
    static const char* const kForms[] = {"NUMERIC", "LONG", "ORDINAL"};
    std::string name = std::string("DATE_") + kForms[static_cast<int>(form)] + (day_first ? "_DM" : "_MD");
    if (with_year) name += "Y";
    return RecordWriterNamedText(name);
}

void RecWriterAppendClock(KZSTRINGBUFFER* buffer, const GAMETEXT_DATE& date, int32_t time_format) {
    if (time_format == 1) {
        GameText_AppendText(buffer, KZStringCrcConst("TIME_24_HOUR"), date.hour, date.minute);
        return;
    }
    const int32_t hour = date.hour % 12 == 0 ? 12 : date.hour % 12;
    GameText_AppendText(buffer, date.hour < 12 ? KZStringCrcConst("TIME_AM") : KZStringCrcConst("TIME_PM"), hour,
                        date.minute);
}

void RecWriterAppendCalendarDate(KZSTRINGBUFFER* buffer, const GAMETEXT_DATE& date, RECWRITER_DATE_FORM form, bool day_first,
                        bool with_year) {
    const uint32_t text = RecWriterDateText(form, day_first, with_year);
    const int32_t month_number = date.month + 1;
    const uint32_t month_name = GameText_GetMonthNameText(date.month);
    const uint32_t suffix = GameText_GetOrdinalSuffixText(date.day, false);
    switch (form) {
    case RECWRITER_DATE_FORM::NUMERIC: GameText_AppendText(buffer, text, month_number, date.day, date.year); break;
    case RECWRITER_DATE_FORM::LONG:
        GameText_AppendText(buffer, text, RecordWriterTextId(month_name), date.day, date.year);
        break;
    case RECWRITER_DATE_FORM::ORDINAL:
        GameText_AppendText(buffer, text, RecordWriterTextId(month_name), date.day, date.year,
                            RecordWriterTextId(suffix));
        break;
    }
}

}  // namespace

uint32_t GameText_GetMonthNameText(int32_t month) {
    if (month < 0 || month > 11) return 0;
    return RecordWriterNamedText("MONTH_NAME_" + std::to_string(month + 1));
}

void GameText_WriteDate(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    if (!buffer || !value) return;
    const auto& date = *static_cast<const GAMETEXT_DATE*>(value);
    const GAMESETTINGS_DISPLAY& display = RecordWriterDisplay();
    if (display.date_format != 0 && display.date_format != 1) return;
    const bool day_first = display.date_format == 1;
    const uint32_t suffix = GameText_GetOrdinalSuffixText(date.day, false);
    switch (RecordWriterWord(&cursor)) {
    case KZStringCrcConst("DATE"): RecWriterAppendCalendarDate(buffer, date, RECWRITER_DATE_FORM::NUMERIC, day_first, true); break;
    case KZStringCrcConst("DATE_NO_YEAR"):
        RecWriterAppendCalendarDate(buffer, date, RECWRITER_DATE_FORM::NUMERIC, day_first, false);
        break;
    case KZStringCrcConst("DATE_LONG"): RecWriterAppendCalendarDate(buffer, date, RECWRITER_DATE_FORM::LONG, day_first, true); break;
    case KZStringCrcConst("DATE_LONG_NO_YEAR"):
        RecWriterAppendCalendarDate(buffer, date, RECWRITER_DATE_FORM::LONG, day_first, false);
        break;
    case KZStringCrcConst("DATE_ORDINAL"):
        RecWriterAppendCalendarDate(buffer, date, RECWRITER_DATE_FORM::ORDINAL, day_first, false);
        break;
    case KZStringCrcConst("DATE_ORDINAL_YEAR"):
        RecWriterAppendCalendarDate(buffer, date, RECWRITER_DATE_FORM::ORDINAL, day_first, true);
        break;
    case KZStringCrcConst("MONTH"): KZLocalize_AppendText(buffer, GameText_GetMonthNameText(date.month), nullptr); break;
    case KZStringCrcConst("MONTH_YEAR"):
        GameText_AppendText(buffer, KZStringCrcConst("DATE_MONTH_YEAR"),
                            RecordWriterTextId(GameText_GetMonthNameText(date.month)), date.year);
        break;
    case KZStringCrcConst("MONTH_NUMBER"): GameText_AppendText(buffer, KZStringCrcConst("DATE_NUMBER"), date.month + 1); break;
    case KZStringCrcConst("DAY"): GameText_AppendText(buffer, KZStringCrcConst("DATE_NUMBER"), date.day); break;
    case KZStringCrcConst("DAY_ORDINAL"):
        GameText_AppendText(buffer, KZStringCrcConst("DATE_DAY_ORDINAL"), date.day, RecordWriterTextId(suffix));
        break;
    case KZStringCrcConst("YEAR"): GameText_AppendText(buffer, KZStringCrcConst("DATE_NUMBER"), date.year); break;
    case KZStringCrcConst("TIME"): RecWriterAppendClock(buffer, date, display.time_format); break;
    case KZStringCrcConst("HOUR"): GameText_AppendText(buffer, KZStringCrcConst("DATE_NUMBER"), date.hour); break;
    case KZStringCrcConst("MINUTE"): GameText_AppendText(buffer, KZStringCrcConst("DATE_TWO_DIGITS"), date.minute); break;
    case KZStringCrcConst("DATE_TIME"):
        RecWriterAppendCalendarDate(buffer, date, RECWRITER_DATE_FORM::NUMERIC, day_first, true);
        buffer->AppendWideChar(u' ');
        RecWriterAppendClock(buffer, date, display.time_format);
        break;
    case KZStringCrcConst("DATE_LONG_TIME"):
        RecWriterAppendCalendarDate(buffer, date, RECWRITER_DATE_FORM::LONG, day_first, true);
        buffer->AppendWideChar(u' ');
        RecWriterAppendClock(buffer, date, display.time_format);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// The game clock

namespace {

// The count of whole units in the value, a remaining fraction counted as a
// unit. The small allowance keeps a float such as 12.3 (12.2999...) at 123
// tenths instead of 124.
int32_t RecWriterCeilUnits(float seconds, float units_per_second) {
    const double scaled = static_cast<double>(seconds) * units_per_second;
    return static_cast<int32_t>(std::ceil(scaled - 1e-4));
}

void RecWriterAppendMinutesSeconds(KZSTRINGBUFFER* buffer, float seconds) {
    const int32_t total = RecWriterCeilUnits(seconds, 1.0f);
    const int32_t minutes = total / 60, rest = total % 60;
    GameText_AppendText(buffer, rest >= 10 ? GAMETEXT_TEXT::ClockMinutesTwoDigits : GAMETEXT_TEXT::ClockMinutesOneDigit,
                        minutes, rest);
}

void RecWriterAppendSecondsTenths(KZSTRINGBUFFER* buffer, float seconds) {
    const int32_t tenths = RecWriterCeilUnits(seconds, 10.0f);
    const int32_t whole = tenths / 10, rest = tenths % 10;
    GameText_AppendText(buffer, whole >= 10 ? GAMETEXT_TEXT::ClockTenthsTwoDigits : GAMETEXT_TEXT::ClockTenthsOneDigit,
                        whole, rest);
}

}  // namespace

void GameText_WriteGameClock(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    if (!buffer || !value) return;
    float seconds = *static_cast<const float*>(value);
    if (!(seconds > 0.0f)) seconds = 0.0f;  // a clock never shows less than nothing
    switch (RecordWriterWord(&cursor)) {
    case KZStringCrcConst("MINUTES_SECONDS"): RecWriterAppendMinutesSeconds(buffer, seconds); break;
    case KZStringCrcConst("SECONDS_TENTHS"): RecWriterAppendSecondsTenths(buffer, seconds); break;
    default:
        if (RecWriterCeilUnits(seconds, 10.0f) < 600)
            RecWriterAppendSecondsTenths(buffer, seconds);
        else
            RecWriterAppendMinutesSeconds(buffer, seconds);
        break;
    }
}

// ---------------------------------------------------------------------------
// Online users' statistics

namespace {

struct RECWRITER_STAT_WORD {
    string_crc word;
    int32_t field;    // the stored field, or the made field of a percentage
    int32_t divisor;  // -1 stored; GAMES a per-game average; otherwise the attempts of a percentage
};

constexpr int32_t kRecWriterStored = -1;

const RECWRITER_STAT_WORD kRecWriterStatWords[] = {
    {KZStringCrcConst("GAMES"), GAMETEXT_STAT_GAMES, kRecWriterStored},
    {KZStringCrcConst("WINS"), GAMETEXT_STAT_WINS, kRecWriterStored},
    {KZStringCrcConst("LOSSES"), GAMETEXT_STAT_LOSSES, kRecWriterStored},
    {KZStringCrcConst("QUITS"), GAMETEXT_STAT_QUITS, kRecWriterStored},
    {KZStringCrcConst("PTS"), GAMETEXT_STAT_POINTS, kRecWriterStored},
    {KZStringCrcConst("REB"), GAMETEXT_STAT_REBOUNDS, kRecWriterStored},
    {KZStringCrcConst("OREB"), GAMETEXT_STAT_OFFENSIVE_REBOUNDS, kRecWriterStored},
    {KZStringCrcConst("AST"), GAMETEXT_STAT_ASSISTS, kRecWriterStored},
    {KZStringCrcConst("STL"), GAMETEXT_STAT_STEALS, kRecWriterStored},
    {KZStringCrcConst("BLK"), GAMETEXT_STAT_BLOCKS, kRecWriterStored},
    {KZStringCrcConst("TO"), GAMETEXT_STAT_TURNOVERS, kRecWriterStored},
    {KZStringCrcConst("FGM"), GAMETEXT_STAT_FGM, kRecWriterStored},
    {KZStringCrcConst("FGA"), GAMETEXT_STAT_FGA, kRecWriterStored},
    {KZStringCrcConst("3PM"), GAMETEXT_STAT_3PM, kRecWriterStored},
    {KZStringCrcConst("3PA"), GAMETEXT_STAT_3PA, kRecWriterStored},
    {KZStringCrcConst("FTM"), GAMETEXT_STAT_FTM, kRecWriterStored},
    {KZStringCrcConst("FTA"), GAMETEXT_STAT_FTA, kRecWriterStored},
    {KZStringCrcConst("MINUTES"), GAMETEXT_STAT_MINUTES, kRecWriterStored},
    {KZStringCrcConst("GRADE"), GAMETEXT_STAT_GRADE, kRecWriterStored},
    {KZStringCrcConst("POSITION"), GAMETEXT_STAT_POSITION, kRecWriterStored},
    {KZStringCrcConst("PPG"), GAMETEXT_STAT_POINTS, GAMETEXT_STAT_GAMES},
    {KZStringCrcConst("RPG"), GAMETEXT_STAT_REBOUNDS, GAMETEXT_STAT_GAMES},
    {KZStringCrcConst("ORPG"), GAMETEXT_STAT_OFFENSIVE_REBOUNDS, GAMETEXT_STAT_GAMES},
    {KZStringCrcConst("APG"), GAMETEXT_STAT_ASSISTS, GAMETEXT_STAT_GAMES},
    {KZStringCrcConst("SPG"), GAMETEXT_STAT_STEALS, GAMETEXT_STAT_GAMES},
    {KZStringCrcConst("BPG"), GAMETEXT_STAT_BLOCKS, GAMETEXT_STAT_GAMES},
    {KZStringCrcConst("TPG"), GAMETEXT_STAT_TURNOVERS, GAMETEXT_STAT_GAMES},
    {KZStringCrcConst("MPG"), GAMETEXT_STAT_MINUTES, GAMETEXT_STAT_GAMES},
    {KZStringCrcConst("FGP"), GAMETEXT_STAT_FGM, GAMETEXT_STAT_FGA},
    {KZStringCrcConst("3PP"), GAMETEXT_STAT_3PM, GAMETEXT_STAT_3PA},
    {KZStringCrcConst("FTP"), GAMETEXT_STAT_FTM, GAMETEXT_STAT_FTA},
    {KZStringCrcConst("WIN_PCT"), GAMETEXT_STAT_WINS, GAMETEXT_STAT_GAMES},
};

float RecWriterRatio(int32_t part, int32_t whole) { return whole > 0 ? static_cast<float>(part) / static_cast<float>(whole) : 0.0f; }

void RecWriterAppendDerivedStat(KZSTRINGBUFFER* buffer, const GAMETEXT_STAT_BLOCK& block, const RECWRITER_STAT_WORD& entry) {
    const int32_t part = block.values[entry.field];
    const int32_t whole = block.values[entry.divisor];
    const bool percentage = entry.divisor != GAMETEXT_STAT_GAMES || entry.word == KZStringCrcConst("WIN_PCT");
    if (percentage) {
        GameText_AppendText(buffer, GAMETEXT_TEXT::StatPercentage, RecWriterRatio(part, whole) * 100.0f);
    } else if (entry.field == GAMETEXT_STAT_MINUTES) {
        GameText_AppendText(buffer, GAMETEXT_TEXT::StatMinutes, RecWriterRatio(part, whole));
    } else {
        GameText_AppendText(buffer, GAMETEXT_TEXT::StatDecimal, RecWriterRatio(part, whole));
    }
}

}  // namespace

void GameText_WriteStatLine(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    if (!buffer || !value) return;
    const auto& block = *static_cast<const GAMETEXT_STAT_BLOCK*>(value);
    if (block.layout != 0 && block.layout != 1) {
        KZLocalize_AppendText(buffer, GAMETEXT_TEXT::StatOtherBlock, nullptr);
        return;
    }
    // The short layout keeps only the record's four fields.
    GAMETEXT_STAT_BLOCK read = block;
    if (block.layout == 1)
        for (int32_t field = GAMETEXT_STAT_POINTS; field < GAMETEXT_STAT_FIELD_COUNT; ++field) read.values[field] = 0;
    const string_crc word = RecordWriterWord(&cursor);
    if (word == KZStringCrcConst("RECORD")) {
        GameText_AppendText(buffer, GAMETEXT_TEXT::StatRecord, read.values[GAMETEXT_STAT_WINS],
                            read.values[GAMETEXT_STAT_LOSSES]);
        return;
    }
    if (word == KZStringCrcConst("QUIT_RATE")) {
        const float rate = RecWriterRatio(read.values[GAMETEXT_STAT_QUITS], read.values[GAMETEXT_STAT_GAMES]) * 100.0f;
        GameText_AppendText(buffer, rate > 0.0f ? GAMETEXT_TEXT::StatRate : GAMETEXT_TEXT::StatDecimal, rate);
        return;
    }
    for (const RECWRITER_STAT_WORD& entry : kRecWriterStatWords) {
        if (entry.word != word) continue;
        if (entry.divisor == kRecWriterStored)
            GameText_AppendText(buffer, GAMETEXT_TEXT::StatInteger, read.values[entry.field]);
        else
            RecWriterAppendDerivedStat(buffer, read, entry);
        return;
    }
}

namespace {

void RecWriterAppendMixedCaseUtf8(KZSTRINGBUFFER* buffer, const char* name) {
    const kzwchar* cursor = u"NAME}";
    GameText_WriteMixedCaseName(buffer, &name, &cursor);
}

}  // namespace

void GameText_WriteUserStats(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    if (!buffer || !value) return;
    const auto& user = *static_cast<const GAMETEXT_ONLINE_USER*>(value);
    static constexpr string_crc kBlockWords[7] = {
        KZStringCrcConst("TOTAL"),  KZStringCrcConst("VERSUS"), KZStringCrcConst("TEAMUP"), KZStringCrcConst("PICKUP"),
        KZStringCrcConst("PF"),     KZStringCrcConst("RANKED"), KZStringCrcConst("PARK")};
    const string_crc word = RecordWriterWord(&cursor);
    switch (word) {
    case KZStringCrcConst("NAME"):
        if (user.name) RecWriterAppendMixedCaseUtf8(buffer, user.name);
        return;
    case KZStringCrcConst("REP"): GameText_AppendText(buffer, GAMETEXT_TEXT::StatInteger, user.reputation); return;
    case KZStringCrcConst("NUMBER"): GameText_AppendText(buffer, GAMETEXT_TEXT::StatInteger, user.number); return;
    default: break;
    }
    for (int32_t block = 0; block < 7; ++block)
        if (kBlockWords[block] == word) GameText_WriteStatLine(buffer, &user.blocks[block], cursor);
}

// ---------------------------------------------------------------------------
// Online session members

namespace {

struct RECWRITER_MEMBER_STAT_WORD {
    string_crc word;
    int32_t index;
};

const RECWRITER_MEMBER_STAT_WORD kRecWriterMemberStatWords[] = {
    {KZStringCrcConst("DEFENSIVE_REBOUNDS"), 0},
    {KZStringCrcConst("OFFENSIVE_REBOUNDS"), 1},
    {KZStringCrcConst("ASSISTS"), 2},
    {KZStringCrcConst("BLOCKS"), 3},
    {KZStringCrcConst("STEALS"), 4},
    {KZStringCrcConst("FOULS"), 5},
    {KZStringCrcConst("TURNOVERS"), 6},
    {0x78B59B53u, 7},
    {0xBE7690CCu, 8},
    {0xC0126A9Eu, 9},
    {0x6102A231u, 10},
    {KZStringCrcConst("FREETHROWS_MADE"), 11},
    {KZStringCrcConst("DUNKS"), 12},
    {KZStringCrcConst("LAYUPS"), 13},
    {KZStringCrcConst("FREETHROWS_ATTEMPTED"), 14},
    {0x4B1CC51Au, 15},
    {0xD48C7613u, 16},
    {0x8B37E2A9u, 17},
    {KZStringCrcConst("POINTS"), 22},
    {KZStringCrcConst("REBOUNDS"), 23},
    {KZStringCrcConst("FIELD_GOALS_MADE"), 24},
    {KZStringCrcConst("FIELD_GOALS_ATTEMPTED"), 25},
    {0x2C627EF9u, 28},
    {0x46735946u, 29},
};

void RecWriterAppendMemberStat(KZSTRINGBUFFER* buffer, const GAMETEXT_ONLINE_MEMBER& member, string_crc word) {
    if (word == 0x2628D703u) {
        const float share = member.stats[25] ? static_cast<float>(member.stats[24]) / member.stats[25] : 0.0f;
        GameText_AppendText(buffer, GAMETEXT_TEXT::MemberStat, share);
        return;
    }
    if (word == KZStringCrcConst("FIELD_GOALS")) {
        GameText_AppendText(buffer, GAMETEXT_TEXT::MemberFieldGoals, member.stats[24], member.stats[25]);
        return;
    }
    for (const RECWRITER_MEMBER_STAT_WORD& entry : kRecWriterMemberStatWords)
        if (entry.word == word) GameText_AppendText(buffer, GAMETEXT_TEXT::MemberStat, member.stats[entry.index]);
}

}  // namespace

uint32_t GameText_GetRhythmGradeText(int32_t grade) {
    return RecordWriterNamedText("RHYTHM_GRADE_" + std::to_string(grade));
}

void GameText_WriteOnlineMember(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    if (!buffer || !value || !cursor) return;
    const auto& member = *static_cast<const GAMETEXT_ONLINE_MEMBER*>(value);
    switch (RecordWriterWord(&cursor)) {
    case KZStringCrcConst("BUTTON_ICONS"):
        if (Lockstep_IsOnline()) buffer->AppendWideString(u"|IG_PRIMARY||IG_SECONDARY||IG_ONLINE||IG_BACK|");
        break;
    case KZStringCrcConst("NAME"):
        if (member.name) RecWriterAppendMixedCaseUtf8(buffer, member.name);
        if (RecordWriterWord(&cursor) == KZStringCrcConst("WITH_VOICE") && member.voice_chat_active)
            buffer->AppendWideString(u"|VOICE_CHAT_ACTIVE|");
        break;
    case KZStringCrcConst("STAT"): RecWriterAppendMemberStat(buffer, member, RecordWriterWord(&cursor)); break;
    case KZStringCrcConst("POSITION"):
        GameText_AppendText(buffer, GAMETEXT_TEXT::MemberPosition, RecordWriterTextId(member.position_text));
        break;
    case KZStringCrcConst("GRADE"):
        KZLocalize_AppendText(buffer, GameText_GetRhythmGradeText(member.rhythm_grade), nullptr);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// Standings

void GameText_WriteTreeEntry(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    if (!buffer || !value) return;
    const auto& entry = *static_cast<const GAMETEXT_TREE_ENTRY*>(value);
    switch (RecordWriterWord(&cursor)) {
    case KZStringCrcConst("SEED"): GameText_AppendText(buffer, GAMETEXT_TEXT::TreeNumber, entry.seed); break;
    case KZStringCrcConst("WINS"): GameText_AppendText(buffer, GAMETEXT_TEXT::TreeNumber, entry.wins); break;
    case KZStringCrcConst("LOSSES"): GameText_AppendText(buffer, GAMETEXT_TEXT::TreeNumber, entry.losses); break;
    case KZStringCrcConst("SERIES_WINS"):
        GameText_AppendText(buffer, GAMETEXT_TEXT::TreeNumber, entry.series_wins);
        break;
    case KZStringCrcConst("RECORD"): GameText_AppendText(buffer, GAMETEXT_TEXT::TreeRecord, entry.wins, entry.losses); break;
    case KZStringCrcConst("SEED_RECORD"):
        GameText_AppendText(buffer, GAMETEXT_TEXT::TreeSeedRecord, entry.seed, entry.wins, entry.losses);
        break;
    case KZStringCrcConst("WINNER"):
        if (entry.won_series)
            KZLocalize_AppendText(buffer, GAMETEXT_TEXT::TreeWinner, nullptr);
        else
            KZLocalize_AppendText(buffer, entry.eliminated ? GAMETEXT_TEXT::TreeEliminated : GAMETEXT_TEXT::TreeAdvanced,
                                  nullptr);
        break;
    default: break;
    }
}

void GameText_WriteGroupEntry(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    if (!buffer || !value) return;
    const auto& entry = *static_cast<const GAMETEXT_GROUP_ENTRY*>(value);
    int32_t number = 0;
    switch (RecordWriterWord(&cursor)) {
    case KZStringCrcConst("WINS"): number = entry.wins; break;
    case KZStringCrcConst("LOSSES"): number = entry.losses; break;
    case KZStringCrcConst("POINTS"): number = entry.points; break;
    case KZStringCrcConst("GAMES"): number = entry.games; break;
    case KZStringCrcConst("POINTS_FOR"): number = entry.points_for; break;
    case KZStringCrcConst("POINTS_AGAINST"): number = entry.points_against; break;
    case 0x0AC1BB96u: {
        const bool short_name = RecordWriterWord(&cursor) == KZStringCrcConst("SHORT");
        const kzwchar* name = short_name ? entry.team_short_name : entry.team_name;
        if (name) buffer->AppendWideString(name);
        return;
    }
    default: return;
    }
    GameText_AppendText(buffer, GAMETEXT_TEXT::TreeNumber, number);
}

// ---------------------------------------------------------------------------
// Text entry

namespace {

// The 57 keys in their three faces: letters (lower and upper) and symbols.
constexpr std::u16string_view kRecWriterKeysLower = u"1234567890qwertyuiopasdfghjklzxcvbnm-_.,@'!?&()/:;#$%+=*\"";
constexpr std::u16string_view kRecWriterKeysUpper = u"1234567890QWERTYUIOPASDFGHJKLZXCVBNM-_.,@'!?&()/:;#$%+=*\"";
constexpr std::u16string_view kRecWriterKeysSymbol = u"!@#$%^&*()~`¦\\{}[]<>+-=_/?:;\"',.1234567890¡¿€£¥§°·«»©®±×÷";
static_assert(kRecWriterKeysLower.size() == GAMETEXT_KEYBOARD_KEY_COUNT);
static_assert(kRecWriterKeysUpper.size() == GAMETEXT_KEYBOARD_KEY_COUNT);
static_assert(kRecWriterKeysSymbol.size() == GAMETEXT_KEYBOARD_KEY_COUNT);

void RecWriterAppendEnteredText(KZSTRINGBUFFER* buffer, const GAMETEXT_TEXT_ENTRY& entry) {
    const std::u16string_view text(entry.text ? entry.text : u"");
    const int32_t cursor = entry.cursor < 0 ? 0 : std::min<int32_t>(entry.cursor, static_cast<int32_t>(text.size()));
    for (int32_t at = 0; at <= static_cast<int32_t>(text.size()); ++at) {
        if (at == cursor) KZLocalize_AppendText(buffer, GAMETEXT_TEXT::TextEditCursor, nullptr);
        if (at == static_cast<int32_t>(text.size())) break;
        if (entry.password) {
            buffer->AppendWideChar(u'*');
        } else {
            // The text is the user's own; it must open no tag.
            const kzwchar character = text[at];
            GameText_AppendUntrusted(buffer, &character, 1);
        }
    }
}

}  // namespace

kzwchar GameText_GetKeyboardKeyLabel(int32_t key, bool shift, bool caps, bool symbols) {
    if (key < 0 || key >= GAMETEXT_KEYBOARD_KEY_COUNT) return 0;
    if (symbols) return kRecWriterKeysSymbol[key];
    return (shift != caps) ? kRecWriterKeysUpper[key] : kRecWriterKeysLower[key];
}

void GameText_WriteTextEdit(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    if (!buffer || !value) return;
    const auto& entry = *static_cast<const GAMETEXT_TEXT_ENTRY*>(value);
    switch (RecordWriterWord(&cursor)) {
    case KZStringCrcConst("TEXT"): RecWriterAppendEnteredText(buffer, entry); break;
    case 0x1C37E923u: {
        const int32_t key = GameText_TokenToInteger(RecordWriterWord(&cursor));
        const kzwchar label = GameText_GetKeyboardKeyLabel(key, entry.shift, entry.caps, entry.symbols);
        if (label) GameText_AppendUntrusted(buffer, &label, 1);  // "|" is a key too, never a tag here
        break;
    }
    case KZStringCrcConst("TITLE"):
        if (entry.title) buffer->AppendWideString(entry.title);
        break;
    case KZStringCrcConst("PROMPT"):
        if (entry.prompt) buffer->AppendWideString(entry.prompt);
        break;
    case KZStringCrcConst("MIN_LENGTH"): GameText_AppendText(buffer, GAMETEXT_TEXT::StatInteger, entry.min_length); break;
    case KZStringCrcConst("MAX_LENGTH"): GameText_AppendText(buffer, GAMETEXT_TEXT::StatInteger, entry.max_length); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// Records with text ids

void GameText_WriteRecordName(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    if (!buffer || !value) return;
    const auto& record = *static_cast<const GAMETEXT_NAMED_RECORD*>(value);
    switch (RecordWriterWord(&cursor)) {
    case KZStringCrcConst("NAME"): KZLocalize_AppendText(buffer, record.name_text, nullptr); break;
    case 0x027A22F5u:
        KZLocalize_AppendText(buffer, record.flag ? GAMETEXT_TEXT::RecordFlagOn : GAMETEXT_TEXT::RecordFlagOff, nullptr);
        break;
    case 0x8FE87114u: KZLocalize_AppendText(buffer, record.second_text, nullptr); break;
    default: break;
    }
}

void GameText_WriteKindName(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    if (!buffer || !value) return;
    const int32_t kind = static_cast<const GAMETEXT_KIND_RECORD*>(value)->kind;
    const string_crc word = RecordWriterWord(&cursor);
    if (word == KZStringCrcConst("NAME")) KZLocalize_AppendText(buffer, RecordKind_GetLongNameText(kind), nullptr);
    if (word == 0xE0E7D2CEu) KZLocalize_AppendText(buffer, RecordKind_GetShortNameText(kind), nullptr);
}

void GameText_WriteLevel(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    if (!buffer || !value) return;
    const auto& record = *static_cast<const GAMETEXT_LEVEL_RECORD*>(value);
    const kzwchar* name = record.name ? record.name : u"";
    const int32_t level = static_cast<int32_t>((record.level_word >> 8) & 0xF);
    switch (RecordWriterWord(&cursor)) {
    case KZStringCrcConst("NAME"): GameText_AppendText(buffer, GAMETEXT_TEXT::LevelName, name); break;
    case 0x68CCBDCAu: GameText_AppendText(buffer, GAMETEXT_TEXT::LevelNumber, level); break;
    case 0x6CC22BEAu: GameText_AppendText(buffer, GAMETEXT_TEXT::LevelBoth, name, level); break;
    default: break;
    }
}

namespace {

struct RECWRITER_ID_TABLE {
    const uint32_t* ids = nullptr;
    int32_t count = 0;
};

RECWRITER_ID_TABLE& RecWriterTextTable() {
    static RECWRITER_ID_TABLE table;
    return table;
}

}  // namespace

void GameText_SetTextTable(const uint32_t* ids, int32_t count) { RecWriterTextTable() = {ids, ids ? count : 0}; }

void GameText_WriteTableText(KZSTRINGBUFFER* buffer, const void* value, const kzwchar*) {
    if (!buffer || !value) return;
    const int32_t index = *static_cast<const int32_t*>(value);
    const RECWRITER_ID_TABLE& table = RecWriterTextTable();
    if (index < 0 || index >= table.count) return;
    GameText_AppendText(buffer, GAMETEXT_TEXT::TableText, RecordWriterTextId(table.ids[index]));
}

void GameText_WriteObjectText(KZSTRINGBUFFER* buffer, const void* value, const kzwchar*) {
    if (!buffer || !value) return;
    const kzwchar* text = static_cast<const GAMETEXT_TEXT_OBJECT*>(value)->GetText();
    if (text) buffer->AppendWideString(text);
}

uint32_t GameText_SelectTable(int32_t index, int32_t table) {
    // Table 1 the positions, table 2 the months, any other the weekdays.
    const int32_t count = table == 1 ? 5 : table == 2 ? 12 : 7;
    if (index < 0 || index >= count) return 0;
    if (table == 2) return GameText_GetMonthNameText(index);
    const char* prefix = table == 1 ? "POSITION_NAME_" : "WEEKDAY_NAME_";
    return RecordWriterNamedText(prefix + std::to_string(index));
}

// ---------------------------------------------------------------------------
// Text set-up

void GameText_SetupFromElement(KZUITEXT* text, const KZUI_TEXT_DESCRIPTION* description) {
    if (!text || !description) return;
    const auto clamp_low = [](float v) { return v < -8192.0f ? -8192.0f : v; };
    const auto clamp_high = [](float v) { return v > 8191.0f ? 8191.0f : v; };
    text->rect_left = clamp_low(description->left);
    text->rect_top = clamp_low(description->top);
    text->rect_right = clamp_high(description->right);
    text->rect_bottom = clamp_high(description->bottom);
    for (int i = 0; i < 16; ++i) text->transform[i] = description->transform[i];
    text->colour = description->colour;
    static constexpr uint32_t kHorizontal[7] = {0, 0, 1, 2, 0, 1, 2};
    text->horizontal_alignment = description->alignment < 7 ? kHorizontal[description->alignment] : 0;
    text->vertical = 0;
    text->shadow_on = (description->shadow_kind == 1 || description->shadow_kind == 2) ? 1 : 0;
    GameText_SetShadow(text, description->shadow, description->shadow_colour);
    text->font_style_id = description->font_style_id;
    text->font = nullptr;
    text->palette_id = 0;
    text->tag_delimiter = u'|';
    text->ApplyFont();
}
