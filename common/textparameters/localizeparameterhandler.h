// The game's parameter handlers: each owns the first word of the parameter
// tokens it writes ("PLAYER", "TEAM", ...) and is registered while the
// screen, overlay or mode that fills those tokens runs.
#pragma once

#include "kzlibrary/text/kzlocalize.h"

class LOCALIZE_PARAMETER_HANDLER : public KZLOCALIZE_PARAMETER_HANDLER {
    KZ_CLASS("LOCALIZE_PARAMETER_HANDLER", KZLOCALIZE_PARAMETER_HANDLER)

    // The word as written in texts; matched without regard to case.
    explicit LOCALIZE_PARAMETER_HANDLER(const char* token_word);
};

// Writes an integer (value: a signed 32-bit integer) under the token's format
// words; nothing for a null value.
void ParameterHandler_FormatIntegerToken(KZSTRINGBUFFER* buffer, const void* value, const kzwchar** cursor);

// The record formatters of the parameter handlers. Until the handlers of
// players, teams and coaches exist, each remembers the record it was handed
// (so the callers' choice can be seen) and writes nothing.
void ParameterHandler_FormatPlayerToken(KZSTRINGBUFFER* buffer, const void* player, const kzwchar** cursor);
void ParameterHandler_FormatTeamToken(KZSTRINGBUFFER* buffer, const void* team, const kzwchar** cursor);
void ParameterHandler_FormatCoachToken(KZSTRINGBUFFER* buffer, const void* coach, const kzwchar** cursor);
const void* ParameterHandler_GetLastFormattedRecord();
void ParameterHandler_ResetLastFormattedRecord();
