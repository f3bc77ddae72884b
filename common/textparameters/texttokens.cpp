#include "common/textparameters/texttokens.h"

#include <cstring>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/text/kzstringbuffer.h"

namespace {

const string_crc kArenaMusicWords[ARENAMUSIC_SLOT_COUNT] = {
    0x78C5135F, 0x0FC223C9, 0x96CB7273, 0xE1CC42E5, 0x7FA8D746, 0x08AFE7D0, 0x91A6B66A,
    0xE6A186FC, 0x761E9B6D, 0x0119ABFB, 0x61DE221E, 0x16D91288, 0x8FD04332, 0xF8D773A4,
    0x66B3E607, 0x11B4D691, 0x88BD872B, 0xFFBAB7BD, 0x6F05AA2C, 0x18029ABA,
};

constexpr int32_t kNarrowConversionCapacity = 1024;

}  // namespace

void KZString_Utf8ToWideFixed(kzwchar* buffer, int32_t capacity, const char* text) {
    if (!buffer || capacity <= 0) return;
    buffer[0] = 0;
    if (!text) return;
    KZSTRINGBUFFER wide(buffer, capacity, 0);
    wide.AppendUtf8(reinterpret_cast<const uint8_t*>(text), static_cast<int32_t>(std::strlen(text)), 1);
}

int32_t ArenaMusic_FindSlot(string_crc word) {
    for (int32_t slot = 0; slot < ARENAMUSIC_SLOT_COUNT; ++slot) {
        if (kArenaMusicWords[slot] == word) return slot;
    }
    return -1;
}

void ArenaMusic_ProcessParameter(ARENAMUSIC_PARAMETER_HANDLER* handler, KZSTRINGBUFFER* buffer,
                                 const kzwchar** cursor) {
    const int32_t slot = ArenaMusic_FindSlot(KZText_ReadTokenCrc(cursor));
    if (slot < 0 || !handler->slots[slot] || !buffer) return;
    buffer->AppendWideString(handler->slots[slot]);
}

void ARENAMUSIC_PARAMETER_HANDLER::ProcessParameter(KZLOCALIZE_PARAMETER_HANDLER*, KZSTRINGBUFFER* buffer,
                                                    const kzwchar** cursor) {
    ArenaMusic_ProcessParameter(this, buffer, cursor);
}

void Text_ProcessStringToken(KZSTRINGBUFFER* buffer, const TEXT_STRING_PARAMETER* parameter, const kzwchar* token) {
    if (!buffer || !parameter || !token) return;
    const kzwchar* cursor = token;
    if (KZText_ReadTokenCrc(&cursor) != KZStringCrcConst("STRING")) return;
    if (parameter->wide) {
        buffer->AppendWideString(parameter->wide);
    } else if (parameter->narrow) {
        kzwchar converted[kNarrowConversionCapacity];
        KZString_Utf8ToWideFixed(converted, kNarrowConversionCapacity, parameter->narrow);
        buffer->AppendWideString(converted);
    }
}
