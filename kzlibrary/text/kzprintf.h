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

// Entry points. Each zeroes the pack's cursor. The list forms take the pack
// a caller was handed and pass it on; the pack forms are the same calls.
int32_t KZString_PrintfWide(kzwchar* storage, int32_t capacity, const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack);
int32_t KZString_PrintfWideList(kzwchar* storage, int32_t capacity, const kzwchar* format,
                                KZFORMAT_ARGUMENT_PACK* pack);
// Narrow storage, wide format.
int32_t KZString_PrintfNarrow(char* storage, int32_t capacity, const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack);
int32_t KZString_PrintfNarrowList(char* storage, int32_t capacity, const kzwchar* format,
                                  KZFORMAT_ARGUMENT_PACK* pack);
int32_t KZString_PrintfNarrowNarrow(char* storage, int32_t capacity, const char* format, KZFORMAT_ARGUMENT_PACK* pack);
int32_t KZString_PrintfNarrowNarrowList(char* storage, int32_t capacity, const char* format,
                                        KZFORMAT_ARGUMENT_PACK* pack);
int32_t KZString_PrintfWideAppend(kzwchar* storage, int32_t capacity, const kzwchar* format,
                                  KZFORMAT_ARGUMENT_PACK* pack);
int32_t KZString_PrintfNarrowAppend(char* storage, int32_t capacity, const kzwchar* format,
                                    KZFORMAT_ARGUMENT_PACK* pack);
// The per-thread 512-character buffer shared with KZString_FormatStatic.
const kzwchar* KZString_PrintfStatic(const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack);
const kzwchar* KZString_PrintfStaticList(const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack);
// Appends to a buffer; returns the index reached in the format.
int32_t KZStringBuffer_Printf(KZSTRINGBUFFER* buffer, const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack);
void KZStringBuffer_PrintfList(KZSTRINGBUFFER* buffer, const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack);
void KZStringBuffer_PrintfNarrowList(KZSTRINGBUFFER* buffer, const char* format, KZFORMAT_ARGUMENT_PACK* pack);

// The pieces of a run, for code that drives its own (state->index has moved
// past the conversion letter when a conversion runs; the letter picks upper
// or lower case).
int32_t KZPrintf_RunWide(KZPRINTF_STATE* state);
int32_t KZPrintf_RunNarrow(KZPRINTF_STATE* state);
// Runs a conversion padded to the spec's width.
void KZPrintf_Justified(KZPRINTF_STATE* state, const KZPRINTF_SPEC* spec, KZPRINTF_CONVERSION conversion);
// The next argument at the spec's size ("I" size, else l 64, h 16, 32 bits),
// widened to 128 bits.
kzuint128 KZPrintf_ReadUnsigned(KZPRINTF_STATE* state, const KZPRINTF_SPEC* spec);
kzint128 KZPrintf_ReadSigned(KZPRINTF_STATE* state, const KZPRINTF_SPEC* spec);
// Digits of the next unsigned argument in a base, after the prefix when the
// alternate flag is set.
void KZPrintf_WriteUnsigned(KZPRINTF_STATE* state, const KZPRINTF_SPEC* spec, int32_t base, bool upper,
                            const kzwchar* prefix);
void KZPrintf_ConvertSigned(KZPRINTF_STATE* state, const KZPRINTF_SPEC* spec);      // d i
void KZPrintf_ConvertUnsigned(KZPRINTF_STATE* state, const KZPRINTF_SPEC* spec);    // u
void KZPrintf_ConvertHex(KZPRINTF_STATE* state, const KZPRINTF_SPEC* spec);         // x X
void KZPrintf_ConvertOctal(KZPRINTF_STATE* state, const KZPRINTF_SPEC* spec);       // o
void KZPrintf_ConvertBinary(KZPRINTF_STATE* state, const KZPRINTF_SPEC* spec);      // b B
void KZPrintf_ConvertCount(KZPRINTF_STATE* state, const KZPRINTF_SPEC* spec);       // n
void KZPrintf_ConvertPointer(KZPRINTF_STATE* state, const KZPRINTF_SPEC* spec);     // p P
void KZPrintf_ConvertFloat(KZPRINTF_STATE* state, const KZPRINTF_SPEC* spec);       // e E f g G
void KZPrintf_ConvertString(KZPRINTF_STATE* state, const KZPRINTF_SPEC* spec);      // s
void KZPrintf_ConvertOtherString(KZPRINTF_STATE* state, const KZPRINTF_SPEC* spec); // S
void KZPrintf_ConvertChar(KZPRINTF_STATE* state, const KZPRINTF_SPEC* spec);        // c
void KZPrintf_ConvertOtherChar(KZPRINTF_STATE* state, const KZPRINTF_SPEC* spec);   // C
void KZPrintf_ConvertCrc(KZPRINTF_STATE* state, const KZPRINTF_SPEC* spec);         // r
