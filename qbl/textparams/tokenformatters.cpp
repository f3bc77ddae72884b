#include "qbl/textparams/tokenformatters.h"

#include <string_view>

#include "common/textparameters/gametextappend.h"
#include "common/textparameters/gametextwriters.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/text/kzgametext.h"
#include "kzlibrary/text/kzlocalize.h"
#include "qbl/textparams/textparamtexts.h"

namespace {
const void* g_textparams_last_record = nullptr;

const void* TokenFormatterRecordAt(const void* value) {
    return value ? *static_cast<const void* const*>(value) : nullptr;
}
}  // namespace

string_crc TextParams_NextWord(const kzwchar** cursor) { return KZText_ReadTokenCrc(cursor); }

int32_t GameText_ParseNumberToken(string_crc word) { return GameText_TokenToInteger(word); }

const void* ParameterHandler_GetLastFormattedRecord() { return g_textparams_last_record; }
void ParameterHandler_ResetLastFormattedRecord() { g_textparams_last_record = nullptr; }

// Each record formatter notes its record first; the token formatters proper
// live in their own units.
void TextParams_NoteFormattedRecord(const void* record) { g_textparams_last_record = record; }

void ParameterHandler_WritePlayerParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    ParameterHandler_FormatPlayerToken(buffer, TokenFormatterRecordAt(value), &cursor);
}
void ParameterHandler_WriteTeamParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    ParameterHandler_FormatTeamToken(buffer, TokenFormatterRecordAt(value), &cursor);
}
void ParameterHandler_WriteCoachParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    ParameterHandler_FormatCoachToken(buffer, TokenFormatterRecordAt(value), &cursor);
}

KZFORMAT_ARGUMENT TextParams_PlayerArgument(const void* const& player) {
    return {&player, ParameterHandler_WritePlayerParameter, sizeof(void*), KZFORMAT_VALUE_OTHER};
}
KZFORMAT_ARGUMENT TextParams_TeamArgument(const void* const& team) {
    return {&team, ParameterHandler_WriteTeamParameter, sizeof(void*), KZFORMAT_VALUE_OTHER};
}
KZFORMAT_ARGUMENT TextParams_CoachArgument(const void* const& coach) {
    return {&coach, ParameterHandler_WriteCoachParameter, sizeof(void*), KZFORMAT_VALUE_OTHER};
}
KZFORMAT_ARGUMENT TextParams_MoneyArgument(const int32_t& amount) {
    return {&amount, GameText_WriteAmount, sizeof(int32_t), KZFORMAT_VALUE_SIGNED};
}

void TextParams_AppendText(KZSTRINGBUFFER* buffer, uint32_t text_id) { KZLocalize_AppendText(buffer, text_id, nullptr); }

void TextParams_AppendIdOrString(KZSTRINGBUFFER* buffer, uint32_t text_id, const kzwchar* text) {
    if (text_id) {
        const KZFORMAT_ARGUMENT id{&text_id, KZLocalize_ProcessIdParameter, 4, KZFORMAT_VALUE_UNSIGNED};
        GameText_AppendText(buffer, TEXTPARAM_TEXT::Single, id);
        return;
    }
    if (text) buffer->AppendWide(text, static_cast<int32_t>(std::u16string_view(text).size()));
}

void TextParams_CheckPossessive(KZSTRINGBUFFER* buffer, const kzwchar* name, const kzwchar** cursor) {
    if (TextParams_NextWord(cursor) != KZStringCrcConst("POSSESSIVE") || !name) return;
    // A one-letter name (an initial) takes no suffix.
    if (std::u16string_view(name).size() <= 1) return;
    GameText_AppendPossessive(buffer, name);
}

namespace {
// Ids of numbered text keys: the key's prefix hash continued with the number.
uint32_t TokenFormatterNumberedText(const char* prefix, int32_t n) {
    char key[64] = {};
    int32_t length = 0;
    while (prefix[length] && length < 56) {
        key[length] = prefix[length];
        ++length;
    }
    if (n >= 10) key[length++] = static_cast<char>('0' + n / 10);
    key[length++] = static_cast<char>('0' + n % 10);
    return KZString_CrcNarrow(key, length);
}

constexpr const char* kTokenPositionFormKeys[TEXTPARAM_POSITION_FORM_COUNT] = {
    "TEXTPARAM_POSITION_SHORT_",       "TEXTPARAM_POSITION_SHORT_FILTER_", "TEXTPARAM_POSITION_LONG_",
    "TEXTPARAM_POSITION_LONG_FILTER_", "TEXTPARAM_POSITION_SHORT_PLURAL_", "TEXTPARAM_POSITION_LONG_PLURAL_"};

int32_t TokenPositionForm(string_crc word) {
    switch (word) {
    case 0:
    case KZStringCrcConst("SHORT"): return TEXTPARAM_POSITION_SHORT;
    case KZStringCrcConst("SHORT_FILTER"): return TEXTPARAM_POSITION_SHORT_FILTER;
    case KZStringCrcConst("LONG"): return TEXTPARAM_POSITION_LONG;
    case KZStringCrcConst("LONG_FILTER"): return TEXTPARAM_POSITION_LONG_FILTER;
    case KZStringCrcConst("SHORT_PLURAL"): return TEXTPARAM_POSITION_SHORT_PLURAL;
    case KZStringCrcConst("LONG_PLURAL"): return TEXTPARAM_POSITION_LONG_PLURAL;
    default: return -1;
    }
}
}  // namespace

uint32_t TextParams_GetPositionText(int32_t form, int32_t position) {
    if (form < 0 || form >= TEXTPARAM_POSITION_FORM_COUNT || position < 0 || position >= TEXTPARAM_POSITION_COUNT)
        return 0;
    return TokenFormatterNumberedText(kTokenPositionFormKeys[form], position);
}

uint32_t TextParams_GetPlayerTypeText(int32_t type) {
    return type >= 0 && type <= 8 ? TokenFormatterNumberedText("TEXTPARAM_PLAYER_TYPE_", type) : 0;
}

uint32_t TextParams_GetStaffRoleText(int32_t role) {
    return role >= 0 && role <= 15 ? TokenFormatterNumberedText("TEXTPARAM_STAFF_ROLE_", role) : 0;
}

void TextParams_WritePositionName(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    if (!buffer || !value) return;
    const int32_t form = TokenPositionForm(TextParams_NextWord(&cursor));
    const uint32_t text = TextParams_GetPositionText(form, *static_cast<const int32_t*>(value));
    if (text) TextParams_AppendText(buffer, text);
}

void TextParams_AppendNumber(KZSTRINGBUFFER* buffer, int32_t value) {
    GameText_AppendText(buffer, TEXTPARAM_TEXT::Single, value);
}

void TextParams_AppendMoney(KZSTRINGBUFFER* buffer, uint32_t text_id, int32_t amount) {
    GameText_AppendText(buffer, text_id, TextParams_MoneyArgument(amount));
}
