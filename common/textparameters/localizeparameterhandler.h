// The game's parameter handlers: each owns the first word of the parameter
// tokens it writes ("PLAYER", "TEAM", ...) and is registered while the
// screen, overlay or mode that fills those tokens runs.
#pragma once

#include "kzlibrary/text/kzlocalize.h"
// The record formatters of players, teams and coaches.
#include "qbl/textparams/tokenformatters.h"

class LOCALIZE_PARAMETER_HANDLER : public KZLOCALIZE_PARAMETER_HANDLER {
    KZ_CLASS("LOCALIZE_PARAMETER_HANDLER", KZLOCALIZE_PARAMETER_HANDLER)

    // The word as written in texts; matched without regard to case.
    explicit LOCALIZE_PARAMETER_HANDLER(const char* token_word);
};

// Writes an integer (value: a signed 32-bit integer) under the token's format
// words; nothing for a null value.
void ParameterHandler_FormatIntegerToken(KZSTRINGBUFFER* buffer, const void* value, const kzwchar** cursor);
