// The engine's own fast block encoder for BC1-BC5. Endpoints come from the
// colour bounding box shrunk by a sixteenth of its extent (or, for the "Pair"
// variants, from the two most distant texels) and indices from integer
// distance comparisons; there is no refinement, so it runs in a fixed, small
// number of integer operations per block.
//
// Input blocks are 16 texels in row-major order, each a packed colour with red
// in bits 0-7, green 8-15, blue 16-23 and alpha 24-31.
#pragma once

#include <cstdint>

// Colour and channel indices into the 4-byte endpoint arrays below.
enum : int
{
    KZREALTIMEDXT_RED = 0,
    KZREALTIMEDXT_GREEN = 1,
    KZREALTIMEDXT_BLUE = 2,
    KZREALTIMEDXT_ALPHA = 3,
};

// Destination sizes: BC1 and BC4 write 8 bytes, BC2, BC3 and BC5 16.
void KZRealtimeDXT_EncodeBC1(uint8_t* destination, const uint32_t texels[16]);
void KZRealtimeDXT_EncodeBC1Pair(uint8_t* destination, const uint32_t texels[16]);
void KZRealtimeDXT_EncodeBC2(uint8_t* destination, const uint32_t texels[16]);
void KZRealtimeDXT_EncodeBC2Pair(uint8_t* destination, const uint32_t texels[16]);
void KZRealtimeDXT_EncodeBC3(uint8_t* destination, const uint32_t texels[16]);
void KZRealtimeDXT_EncodeBC3Pair(uint8_t* destination, const uint32_t texels[16]);
void KZRealtimeDXT_EncodeBC4(uint8_t* destination, const uint32_t texels[16]);
void KZRealtimeDXT_EncodeBC5(uint8_t* destination, const uint32_t texels[16]);

// Building blocks. Colours are four bytes red, green, blue, alpha. The
// 3-channel box leaves alpha of both colours at 0.
void KZRealtimeDXT_GetInsetBox(const uint32_t texels[16], int channels, uint8_t min_color[4], uint8_t max_color[4]);
void KZRealtimeDXT_FindFarthestPair(const uint32_t texels[16], uint8_t min_color[4], uint8_t max_color[4]);
// 8 bytes: colour 0 (of max), colour 1 (of min), 2-bit indices.
void KZRealtimeDXT_EmitColorBlock(uint8_t* destination, const uint32_t texels[16], const uint8_t min_color[4],
                                  const uint8_t max_color[4]);
// 8 bytes: max, min, 3-bit indices of the channel (KZREALTIMEDXT_RED..ALPHA).
void KZRealtimeDXT_EmitChannelBlock(uint8_t* destination, const uint32_t texels[16], int channel, uint8_t min,
                                    uint8_t max);
// The 16-bit 5:6:5 value of an 8-bit colour.
uint16_t KZRealtimeDXT_Pack565(const uint8_t color[4]);
