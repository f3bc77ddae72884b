#include "common/textparameters/localizeparameterhandler.h"

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/text/kzformat.h"

LOCALIZE_PARAMETER_HANDLER::LOCALIZE_PARAMETER_HANDLER(const char* token_word)
    : KZLOCALIZE_PARAMETER_HANDLER(KZString_CrcNarrowUpper(token_word, KZCRC_MAX_TEXT_LENGTH)) {}

void ParameterHandler_FormatIntegerToken(KZSTRINGBUFFER* buffer, const void* value, const kzwchar** cursor) {
    if (!buffer || !value) return;
    KZString_ProcessInt32Parameter(buffer, value, cursor ? *cursor : nullptr);
}

namespace {
const void* g_last_record = nullptr;
}  // namespace

void ParameterHandler_FormatPlayerToken(KZSTRINGBUFFER*, const void* player, const kzwchar**) { g_last_record = player; }
void ParameterHandler_FormatTeamToken(KZSTRINGBUFFER*, const void* team, const kzwchar**) { g_last_record = team; }
void ParameterHandler_FormatCoachToken(KZSTRINGBUFFER*, const void* coach, const kzwchar**) { g_last_record = coach; }
const void* ParameterHandler_GetLastFormattedRecord() { return g_last_record; }
void ParameterHandler_ResetLastFormattedRecord() { g_last_record = nullptr; }
