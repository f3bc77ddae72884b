// The printf-style formatter: "%d", "_%02d", "0x%08x", "%,lu", "%I64u", "%r".
// Arguments come from a KZFORMAT_ARGUMENT_PACK, taken in order through its
// cursor; the conversion letter decides how each value is read. Every entry
// point is bounded by the caller's capacity.
#pragma once

#include "kzlibrary/text/kzformat.h"

struct KZPRINTF_SPEC {
    int32_t width = 0;
    int32_t precision = -1;
    int32_t group_size = 0;  // -1: "," without a number
    int32_t size = 0;        // bits from an "I" size
    uint8_t h = 0, l = 0, ll = 0, left = 0, plus = 0, space = 0, zero = 0, alternate = 0;
};

struct KZPRINTF_STATE {
    int32_t format_width;  // 1 narrow, 2 wide
    const void* format;
    int32_t index;
    KZFORMAT_ARGUMENT_PACK* pack;
    KZSTRINGBUFFER* output;
};

using KZPRINTF_CONVERSION = void (*)(KZPRINTF_STATE* state, const KZPRINTF_SPEC* spec);

int32_t KZString_PrintfWide(kzwchar* storage, int32_t capacity, const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack);
// Narrow storage, wide format.
int32_t KZString_PrintfNarrow(char* storage, int32_t capacity, const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack);
int32_t KZString_PrintfNarrowNarrow(char* storage, int32_t capacity, const char* format, KZFORMAT_ARGUMENT_PACK* pack);
int32_t KZString_PrintfWideAppend(kzwchar* storage, int32_t capacity, const kzwchar* format,
                                  KZFORMAT_ARGUMENT_PACK* pack);
int32_t KZString_PrintfNarrowAppend(char* storage, int32_t capacity, const kzwchar* format,
                                    KZFORMAT_ARGUMENT_PACK* pack);
// The per-thread 512-character buffer shared with KZString_FormatStatic.
const kzwchar* KZString_PrintfStatic(const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack);
// Appends to a buffer; returns the index reached in the format.
int32_t KZStringBuffer_Printf(KZSTRINGBUFFER* buffer, const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack);
void KZStringBuffer_PrintfNarrowList(KZSTRINGBUFFER* buffer, const char* format, KZFORMAT_ARGUMENT_PACK* pack);
