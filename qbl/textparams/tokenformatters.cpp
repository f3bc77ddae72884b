#include "qbl/textparams/tokenformatters.h"

#include <string_view>

#include "common/textparameters/gametextappend.h"
#include "common/textparameters/gametextwriters.h"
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

void TextParams_AppendNumber(KZSTRINGBUFFER* buffer, int32_t value) {
    GameText_AppendText(buffer, TEXTPARAM_TEXT::Single, value);
}

void TextParams_AppendMoney(KZSTRINGBUFFER* buffer, uint32_t text_id, int32_t amount) {
    GameText_AppendText(buffer, text_id, TextParams_MoneyArgument(amount));
}
