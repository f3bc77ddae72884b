// Text tokens of the game's own: the arena-music names and plain strings.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"
#include "kzlibrary/text/kzlocalize.h"

class KZSTRINGBUFFER;

// Converts UTF-8 into a wide buffer of fixed capacity (characters, the
// terminator included): the text is cut to fit, never overrun.
void KZString_Utf8ToWideFixed(kzwchar* buffer, int32_t capacity, const char* text);

// The arena's music names: twenty text slots chosen by the token's second
// word. Empty slots and other words print nothing.
constexpr int32_t ARENAMUSIC_SLOT_COUNT = 20;
class ARENAMUSIC_PARAMETER_HANDLER : public KZLOCALIZE_PARAMETER_HANDLER {
    KZ_CLASS("ARENAMUSIC_PARAMETER_HANDLER", KZLOCALIZE_PARAMETER_HANDLER)

    explicit ARENAMUSIC_PARAMETER_HANDLER(string_crc token) : KZLOCALIZE_PARAMETER_HANDLER(token) {}
    void ProcessParameter(KZLOCALIZE_PARAMETER_HANDLER* list, KZSTRINGBUFFER* buffer,
                          const kzwchar** cursor) override;

    const kzwchar* slots[ARENAMUSIC_SLOT_COUNT] = {};
};
// The slot a word's name hash selects, or -1.
int32_t ArenaMusic_FindSlot(string_crc word);
void ArenaMusic_ProcessParameter(ARENAMUSIC_PARAMETER_HANDLER* handler, KZSTRINGBUFFER* buffer,
                                 const kzwchar** cursor);

// A text parameter that holds wide text, or only narrow UTF-8 text.
struct TEXT_STRING_PARAMETER {
    const kzwchar* wide;
    const char* narrow;
};
// For the token "STRING" only: appends the parameter's text (narrow text is
// converted through a 1,024-character buffer). Nothing without a token or text.
void Text_ProcessStringToken(KZSTRINGBUFFER* buffer, const TEXT_STRING_PARAMETER* parameter, const kzwchar* token);
