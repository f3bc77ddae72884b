#include "common/textparameters/localizeparameterhandler.h"

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/text/kzformat.h"

LOCALIZE_PARAMETER_HANDLER::LOCALIZE_PARAMETER_HANDLER(const char* token_word)
    : KZLOCALIZE_PARAMETER_HANDLER(KZString_CrcNarrowUpper(token_word, KZCRC_MAX_TEXT_LENGTH)) {}

void ParameterHandler_FormatIntegerToken(KZSTRINGBUFFER* buffer, const void* value, const kzwchar** cursor) {
    if (!buffer || !value) return;
    KZString_ProcessInt32Parameter(buffer, value, cursor ? *cursor : nullptr);
}
