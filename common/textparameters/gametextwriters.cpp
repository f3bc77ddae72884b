#include "common/textparameters/gametextwriters.h"
#include "common/textparameters/gametextappend.h"

#include <cstdlib>
#include <string>

#include "common/lockstep/lockstep.h"
#include "common/settings/gamesettings.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/text/kzfont.h"
#include "kzlibrary/text/kzformat.h"
#include "kzlibrary/text/kzlocalize.h"
#include "kzlibrary/text/kzstringbuffer.h"
#include "kzlibrary/text/kztext.h"

namespace {

const GAMESETTINGS_DISPLAY& Display() {
    return Lockstep_IsOnline() ? *GameSettings_GetOnlineRulesDisplay() : *GameSettings_GetDisplay();
}

KZFORMAT_ARGUMENT TextIdArgument(const uint32_t& id) {
    return {&id, KZLocalize_ProcessIdParameter, 4, KZFORMAT_VALUE_UNSIGNED};
}

string_crc NextWriterWord(const kzwchar** cursor) { return KZText_ReadTokenCrc(cursor); }

}  // namespace

int32_t GameText_GetHeightUnit() { return Display().height_unit; }
int32_t GameText_GetWeightUnit() { return Display().weight_unit; }

// ---------------------------------------------------------------------------
// Measures

void GameText_WriteHeight(KZSTRINGBUFFER* buffer, const void* value, const kzwchar*) {
    if (!buffer || !value) return;
    const float centimetres = *static_cast<const float*>(value) + 0.1f;
    const int32_t inches = static_cast<int32_t>(centimetres * 0.39370078f);
    switch (GameText_GetHeightUnit()) {
    case 0: GameText_AppendText(buffer, GAMETEXT_TEXT::FeetInches, inches / 12, inches % 12); break;
    case 1: GameText_AppendText(buffer, GAMETEXT_TEXT::Inches, inches); break;
    case 2: GameText_AppendText(buffer, GAMETEXT_TEXT::Metres, centimetres * 0.01f); break;
    case 3: GameText_AppendText(buffer, GAMETEXT_TEXT::Centimetres, static_cast<int32_t>(centimetres)); break;
    default: break;
    }
}

void GameText_WriteWeight(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    if (!buffer || !value) return;
    const int32_t pounds = *static_cast<const int32_t*>(value);
    const string_crc word = NextWriterWord(&cursor);
    const int32_t unit = GameText_GetWeightUnit();
    if (unit < 0 || unit > 2) return;
    static constexpr uint32_t kFull[3] = {GAMETEXT_TEXT::Pounds, GAMETEXT_TEXT::Kilograms, GAMETEXT_TEXT::Stones};
    static constexpr uint32_t kNumber[3] = {GAMETEXT_TEXT::PoundsNumber, GAMETEXT_TEXT::KilogramsNumber,
                                            GAMETEXT_TEXT::StonesNumber};
    static constexpr uint32_t kName[3] = {GAMETEXT_TEXT::PoundsName, GAMETEXT_TEXT::KilogramsName,
                                          GAMETEXT_TEXT::StonesName};
    if (word == 0xEA2EE1E7u) {
        KZLocalize_AppendText(buffer, kName[unit], nullptr);
        return;
    }
    const uint32_t text = word == 0x12A4FC03u ? kNumber[unit] : kFull[unit];
    if (unit == 0) GameText_AppendText(buffer, text, pounds);
    if (unit == 1) GameText_AppendText(buffer, text, static_cast<int32_t>(static_cast<float>(pounds) * 0.45454547f));
    if (unit == 2) GameText_AppendText(buffer, text, pounds / 14, pounds % 14);
}

// ---------------------------------------------------------------------------
// Numbers

uint32_t GameText_GetOrdinalSuffixText(int32_t value, bool short_form) {
    const int32_t magnitude = static_cast<int32_t>(std::llabs(static_cast<long long>(value)) % 100000);
    const int32_t index = magnitude < 20 ? magnitude % 20 : magnitude % 10;
    const std::string name = (short_form ? "ORDINAL_SHORT_SUFFIX_" : "ORDINAL_SUFFIX_") + std::to_string(index);
    return KZString_CrcNarrow(name.c_str(), static_cast<int>(name.size()));
}

void GameText_WriteOrdinal(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    if (!buffer || !value) return;
    const int32_t number = *static_cast<const int32_t*>(value);
    const string_crc word = NextWriterWord(&cursor);
    const string_crc sub_word = NextWriterWord(&cursor);
    const uint32_t suffix = sub_word == 0x9C0BDACEu ? KZStringCrcConst("ORDINAL_FIXED_SUFFIX")
                                                    : GameText_GetOrdinalSuffixText(number, sub_word == 0x160A2382u);
    if (word == 0x172AA56Au) {
        KZLocalize_AppendText(buffer, suffix, nullptr);
    } else if (word == 0xC90A4919u) {
        const KZFORMAT_ARGUMENT entries[] = {KZArg(number), TextIdArgument(suffix)};
        KZFORMAT_ARGUMENT_PACK pack{0, 2, entries};
        KZLocalize_AppendText(buffer, GAMETEXT_TEXT::OrdinalWithSuffix, &pack);
    } else {
        GameText_AppendText(buffer, GAMETEXT_TEXT::OrdinalNumber, number);
    }
}

void GameText_WriteSecondsOrFloat(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    if (!buffer || !value) return;
    const float seconds = *static_cast<const float*>(value);
    const string_crc word = NextWriterWord(&cursor);
    if (word == 0x3EF19C25u) {
        KZString_ProcessFloatParameter(buffer, value, cursor);
    } else if (word == 0xE883EF65u) {
        if (seconds >= 1.0f)
            GameText_AppendText(buffer, GAMETEXT_TEXT::Seconds, seconds);
        else
            GameText_AppendText(buffer, GAMETEXT_TEXT::Milliseconds, seconds * 1000.0f);
    }
}

void GameText_WriteAmount(KZSTRINGBUFFER* buffer, const void* value, const kzwchar*) {
    if (!buffer || !value) return;
    const int64_t amount = *static_cast<const int32_t*>(value);
    const int64_t magnitude = amount < 0 ? -amount : amount;
    const bool negative = amount < 0;
    if (magnitude < 1000) {
        GameText_AppendText(buffer, GAMETEXT_TEXT::Amount, static_cast<int32_t>(magnitude));
    } else if (magnitude < 1000000) {
        const int32_t thousands = static_cast<int32_t>(amount / 1000);
        GameText_AppendText(buffer, negative ? GAMETEXT_TEXT::NegativeThousands : GAMETEXT_TEXT::Thousands, thousands);
    } else if (magnitude <= 1000000000) {
        // Whole millions and their fraction from the exact integer.
        const double millions = static_cast<double>(amount) / 1e6;
        GameText_AppendText(buffer, negative ? GAMETEXT_TEXT::NegativeMillions : GAMETEXT_TEXT::Millions, millions);
    } else {
        const double billions = static_cast<double>(amount) / 1e9;
        GameText_AppendText(buffer, negative ? GAMETEXT_TEXT::NegativeBillions : GAMETEXT_TEXT::Billions, billions);
    }
}

// ---------------------------------------------------------------------------
// Durations

namespace {

struct RANGE {
    int32_t low, high;
};

// n units read as a range around n: odd n from n-1, even n from n.
RANGE RangeAround(int32_t units) { return units % 2 ? RANGE{units - 1, units + 1} : RANGE{units, units + 2}; }

}  // namespace

void GameText_WriteInjuryDuration(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    if (!buffer || !value) return;
    const auto& duration = *static_cast<const GAMETEXT_INJURY_DURATION*>(value);
    const string_crc word = NextWriterWord(&cursor);
    if (duration.out_for_season) {
        KZLocalize_AppendText(buffer, GAMETEXT_TEXT::OutForSeason, nullptr);
        return;
    }
    if (duration.day_to_day && word != 0x5C55B3E2u) {
        KZLocalize_AppendText(buffer, GAMETEXT_TEXT::DayToDay, nullptr);
        return;
    }
    const int32_t days = duration.days;
    if (days <= 0) {
        KZLocalize_AppendText(buffer, GAMETEXT_TEXT::NoDays, nullptr);
        return;
    }
    if (days <= 6) {
        GameText_AppendText(buffer, word ? GAMETEXT_TEXT::DaysWithWord : GAMETEXT_TEXT::Days, days);
        return;
    }
    const bool in_weeks = days / 7 < 9;
    const int32_t unit_days = in_weeks ? 7 : 30;
    const int32_t units = days / unit_days;
    const int32_t remainder = days % unit_days;
    const bool ranged = units > 2 || (units == 2 && remainder >= (in_weeks ? 4 : 15));
    const RANGE range = ranged ? RangeAround(units) : RANGE{1, 2};
    GameText_AppendText(buffer, in_weeks ? GAMETEXT_TEXT::WeeksRange : GAMETEXT_TEXT::MonthsRange, range.low, range.high);
}

void GameText_WriteMinutesDuration(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    if (!buffer || !value) return;
    const int32_t minutes = *static_cast<const int32_t*>(value);
    if (minutes >= 1440) {
        const GAMETEXT_INJURY_DURATION duration{minutes / 1440, 0, 0};
        GameText_WriteInjuryDuration(buffer, &duration, cursor);
        return;
    }
    GameText_AppendText(buffer, GAMETEXT_TEXT::Minutes, minutes);
}

// ---------------------------------------------------------------------------
// Names

namespace {

const kzwchar* NamePart(uint32_t id, const kzwchar* stored) {
    const kzwchar* localised = id ? KZLocalize_Get()->FindText(id) : nullptr;
    const kzwchar* text = localised ? localised : stored;
    return text ? text : u"";
}

bool SameText(const kzwchar* a, const kzwchar* b) { return std::u16string_view(a) == std::u16string_view(b); }

void AppendShortFirst(KZSTRINGBUFFER* buffer, const kzwchar* first, int32_t style) {
    const std::u16string_view name(first);
    switch (style) {
    case 0:
        if (GameText_IsInitials(first)) {
            buffer->AppendWideString(first);
        } else if (!name.empty()) {
            buffer->AppendWideChar(name[0]);
            buffer->AppendWideChar(u'.');
        }
        break;
    case 1:
        buffer->AppendWideString(first);
        buffer->AppendWideChar(u' ');
        return;
    case 2: buffer->AppendWide(first, static_cast<int32_t>(std::min<size_t>(2, name.size()))); break;
    case 3: buffer->AppendWide(first, static_cast<int32_t>(std::min<size_t>(3, name.size()))); break;
    default: break;
    }
    buffer->AppendWideChar(u' ');
}

void AppendInitial(KZSTRINGBUFFER* buffer, const kzwchar* name) {
    if (name[0]) buffer->AppendWideChar(name[0]);
}

// Writes the chosen form; answers the text written last (for the possessive).
void WriteNameForm(KZSTRINGBUFFER* buffer, const GAMETEXT_PLAYER_NAME& name, string_crc word, const kzwchar** cursor) {
    const kzwchar* first = NamePart(name.first_id, name.first);
    const kzwchar* last = NamePart(name.last_id, name.last);
    const kzwchar* nickname = NamePart(name.nickname_id, name.nickname);
    const bool family_first = name.family_name_first != 0;
    switch (word) {
    case KZStringCrcConst("FIRST"): buffer->AppendWideString(first); break;
    case KZStringCrcConst("F"): AppendInitial(buffer, first); break;
    case KZStringCrcConst("L"): AppendInitial(buffer, last); break;
    case KZStringCrcConst("FL"):
        AppendInitial(buffer, first);
        buffer->AppendWideString(last);
        break;
    case KZStringCrcConst("F_L"):
        AppendInitial(buffer, first);
        buffer->AppendWideChar(u' ');
        AppendInitial(buffer, last);
        break;
    case KZStringCrcConst("F_LAST"):
        AppendShortFirst(buffer, first, name.initial_style);
        buffer->AppendWideString(last);
        break;
    case KZStringCrcConst("FIRST_LAST"):
        buffer->AppendWideString(family_first ? last : first);
        buffer->AppendWideChar(u' ');
        buffer->AppendWideString(family_first ? first : last);
        break;
    case KZStringCrcConst("LAST_FIRST"):
        buffer->AppendWideString(last);
        buffer->AppendWideString(u", ");
        buffer->AppendWideString(first);
        break;
    case KZStringCrcConst("NICKNAME"):
        buffer->AppendWideString(nickname[0] ? nickname : family_first ? first : last);
        break;
    case KZStringCrcConst("NICKNAME_ONLY"): {
        if (!nickname[0] || SameText(nickname, first) || SameText(nickname, last)) break;
        const bool quoted = KZText_ReadTokenCrc(cursor) == KZStringCrcConst("QUOTED");
        if (quoted) buffer->AppendWideChar(u'"');
        buffer->AppendWideString(nickname);
        if (quoted) buffer->AppendWideChar(u'"');
        break;
    }
    case 0x3F33829Cu: buffer->AppendWideString(family_first ? last : first); break;
    case 0xBD732821u:
        buffer->AppendWideString(first);
        buffer->AppendWideChar(u'\n');
        buffer->AppendWideString(last);
        break;
    case 0xF94D99DDu: buffer->AppendWideString(family_first ? first : last); break;
    default: buffer->AppendWideString(last); break;
    }
}

}  // namespace

void GameText_AppendPossessive(KZSTRINGBUFFER* buffer, const kzwchar* name) {
    if (!buffer || !name) return;
    const std::u16string_view text(name);
    const bool ends_in_s = !text.empty() && (text.back() == u's' || text.back() == u'S');
    KZLocalize_AppendText(buffer, ends_in_s ? GAMETEXT_TEXT::PossessiveAfterS : GAMETEXT_TEXT::Possessive, nullptr);
}

void GameText_WritePlayerName(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    if (!buffer || !value) return;
    const auto& name = *static_cast<const GAMETEXT_PLAYER_NAME*>(value);
    const int32_t start = buffer->GetLength();
    WriteNameForm(buffer, name, KZText_ReadTokenCrc(&cursor), &cursor);
    if (KZText_ReadTokenCrc(&cursor) != KZStringCrcConst("POSSESSIVE")) return;
    const kzwchar* text = buffer->GetWideText();
    const int32_t end = buffer->GetLength();
    const bool ends_in_s = text && end > start && (text[end - 1] == u's' || text[end - 1] == u'S');
    KZLocalize_AppendText(buffer, ends_in_s ? GAMETEXT_TEXT::PossessiveAfterS : GAMETEXT_TEXT::Possessive, nullptr);
}

void GameText_WritePossessive(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    if (!value || KZText_ReadTokenCrc(&cursor) != KZStringCrcConst("POSSESSIVE")) return;
    GameText_AppendPossessive(buffer, *static_cast<const kzwchar* const*>(value));
}

// ---------------------------------------------------------------------------
// Helpers

void GameText_SetShadow(KZTEXT* text, const float shadow[3], uint32_t colour) {
    if (!text || !shadow) return;
    text->shadow_offset_x = shadow[0];
    text->shadow_offset_y = shadow[1];
    text->shadow_values[0] = shadow[2];
    text->shadow_values[1] = 0.0f;
    text->shadow_colour = colour;
}

bool GameText_IsInitials(const kzwchar* text) {
    if (!text || !text[0] || !text[1]) return false;
    for (int32_t at = 0; text[at]; ++at) {
        const kzwchar c = text[at];
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
        if (at % 2 == 0 ? !letter : (c != u'.' && c != u' ')) return false;
    }
    return true;
}

void KZLocalizeParameterHandler_RegisterWithContext(KZLOCALIZE_PARAMETER_HANDLER* handler, void* context) {
    if (!handler) return;
    handler->context = context;
    if (!handler->IsLinked()) handler->Register();
}
