#include "kzlibrary/texture/kzdxtrealtime.h"

#include <cstdlib>

namespace {

uint8_t TexelChannel(uint32_t texel, int channel) { return static_cast<uint8_t>(texel >> (8 * channel)); }

void WriteLE16(uint8_t* destination, uint32_t value) {
    destination[0] = static_cast<uint8_t>(value);
    destination[1] = static_cast<uint8_t>(value >> 8);
}

void WriteLE32(uint8_t* destination, uint32_t value) {
    WriteLE16(destination, value);
    WriteLE16(destination + 2, value >> 16);
}

// The colour block's index of one texel against the four working colours:
// 0 = colour 0, 1 = colour 1, 2 and 3 the thirds between them.
uint32_t ColorIndex(uint32_t texel, const int working[4][3]) {
    int d[4];
    for (int k = 0; k < 4; ++k) {
        d[k] = 0;
        for (int c = 0; c < 3; ++c) d[k] += std::abs(working[k][c] - int(TexelChannel(texel, c)));
    }
    const uint32_t bit0 = (d[3] < d[0] && d[3] < d[2]) ? 1u : 0u;
    const uint32_t bit1 = ((d[2] < d[1] && d[2] < d[0]) || (d[3] < d[1] && d[3] < d[0])) ? 1u : 0u;
    return bit0 | bit1 << 1;
}

// BC2's explicit alpha: the top 4 bits of each texel's alpha, two per byte.
void EmitExplicitAlpha(uint8_t* destination, const uint32_t texels[16]) {
    for (int i = 0; i < 8; ++i) {
        const uint8_t even = TexelChannel(texels[2 * i], KZREALTIMEDXT_ALPHA);
        const uint8_t odd = TexelChannel(texels[2 * i + 1], KZREALTIMEDXT_ALPHA);
        destination[i] = static_cast<uint8_t>((odd & 0xF0) | (even >> 4));
    }
}

void EmitInsetColor(uint8_t* destination, const uint32_t texels[16]) {
    uint8_t min[4], max[4];
    KZRealtimeDXT_GetInsetBox(texels, 3, min, max);
    KZRealtimeDXT_EmitColorBlock(destination, texels, min, max);
}

void EmitPairColor(uint8_t* destination, const uint32_t texels[16]) {
    uint8_t min[4], max[4];
    KZRealtimeDXT_FindFarthestPair(texels, min, max);
    KZRealtimeDXT_EmitColorBlock(destination, texels, min, max);
}

void EmitInsetAlpha(uint8_t* destination, const uint32_t texels[16]) {
    uint8_t min[4], max[4];
    KZRealtimeDXT_GetInsetBox(texels, 4, min, max);
    KZRealtimeDXT_EmitChannelBlock(destination, texels, KZREALTIMEDXT_ALPHA, min[KZREALTIMEDXT_ALPHA],
                                   max[KZREALTIMEDXT_ALPHA]);
}

}  // namespace

uint16_t KZRealtimeDXT_Pack565(const uint8_t color[4]) {
    const uint32_t r5 = (uint32_t(color[0]) * 7967 + 32768) >> 16;
    const uint32_t g6 = (uint32_t(color[1]) * 16191 + 32768) >> 16;
    const uint32_t b5 = (uint32_t(color[2]) * 7967 + 32768) >> 16;
    return static_cast<uint16_t>(r5 << 11 | g6 << 5 | b5);
}

void KZRealtimeDXT_GetInsetBox(const uint32_t texels[16], int channels, uint8_t min_color[4], uint8_t max_color[4]) {
    for (int c = 0; c < 4; ++c) min_color[c] = max_color[c] = 0;
    for (int c = 0; c < channels && c < 4; ++c) {
        int low = 255, high = 0;
        for (int i = 0; i < 16; ++i) {
            const int value = TexelChannel(texels[i], c);
            low = value < low ? value : low;
            high = value > high ? value : high;
        }
        const int inset = (high - low) >> 4;
        low += inset;
        high -= inset;
        min_color[c] = static_cast<uint8_t>(low > 255 ? 255 : low);
        max_color[c] = static_cast<uint8_t>(high < 0 ? 0 : high);
    }
}

void KZRealtimeDXT_FindFarthestPair(const uint32_t texels[16], uint8_t min_color[4], uint8_t max_color[4]) {
    int best = -1, first = 0, second = 1;
    for (int i = 0; i < 16; ++i) {
        for (int j = i + 1; j < 16; ++j) {
            int distance = 0;
            for (int c = 0; c < 3; ++c) {
                const int delta = int(TexelChannel(texels[i], c)) - int(TexelChannel(texels[j], c));
                distance += delta * delta;
            }
            if (distance > best) {
                best = distance;
                first = i;
                second = j;
            }
        }
    }
    uint8_t a[4], b[4];
    for (int c = 0; c < 4; ++c) {
        a[c] = TexelChannel(texels[first], c);
        b[c] = TexelChannel(texels[second], c);
    }
    const bool a_is_max = KZRealtimeDXT_Pack565(a) >= KZRealtimeDXT_Pack565(b);
    for (int c = 0; c < 4; ++c) {
        max_color[c] = a_is_max ? a[c] : b[c];
        min_color[c] = a_is_max ? b[c] : a[c];
    }
}

void KZRealtimeDXT_EmitColorBlock(uint8_t* destination, const uint32_t texels[16], const uint8_t min_color[4],
                                  const uint8_t max_color[4]) {
    const uint16_t color0 = KZRealtimeDXT_Pack565(max_color);
    uint16_t color1 = KZRealtimeDXT_Pack565(min_color);
    int low[3] = {min_color[0], min_color[1], min_color[2]};
    if (color0 == color1) {
        // Equal endpoints would put the block into BC1's three-colour mode;
        // colour 1 = 0 keeps it in four-colour mode against black.
        color1 = 0;
        low[0] = low[1] = low[2] = 0;
    }
    WriteLE16(destination, color0);
    WriteLE16(destination + 2, color1);
    uint32_t indices = 0;
    // Both colours 0 is three-colour mode after all, where index 3 decodes
    // as transparent: every texel of such a block is black at 5:6:5, so all
    // indices stay 0.
    if (color0 != 0) {
        int working[4][3];
        for (int c = 0; c < 3; ++c) {
            const int high = max_color[c];
            working[0][c] = high;
            working[1][c] = low[c];
            working[2][c] = (2 * high + low[c]) / 3;
            working[3][c] = (high + 2 * low[c]) / 3;
        }
        for (int i = 0; i < 16; ++i) indices |= ColorIndex(texels[i], working) << (2 * i);
    }
    WriteLE32(destination + 4, indices);
}

void KZRealtimeDXT_EmitChannelBlock(uint8_t* destination, const uint32_t texels[16], int channel, uint8_t min,
                                    uint8_t max) {
    static constexpr uint32_t kWeights[6][2] = {{56172, 9362},  {46810, 18724}, {37448, 28086},
                                                {28086, 37448}, {18724, 46810}, {9362, 56172}};
    const int mid = ((int(max) - int(min)) * 4681 + 32768) >> 16;
    int thresholds[7];
    thresholds[0] = min + mid;
    for (int k = 0; k < 6; ++k)
        thresholds[k + 1] = mid + int((uint32_t(max) * kWeights[k][0] + uint32_t(min) * kWeights[k][1] + 32768) >> 16);
    uint64_t indices = 0;
    for (int i = 0; i < 16; ++i) {
        const int value = TexelChannel(texels[i], channel);
        int below = 0;
        for (int threshold : thresholds) below += value <= threshold ? 1 : 0;
        uint64_t index = static_cast<uint64_t>((below + 1) & 7);
        if (index < 2) index ^= 1;
        indices |= index << (3 * i);
    }
    destination[0] = max;
    destination[1] = min;
    for (int b = 0; b < 6; ++b) destination[2 + b] = static_cast<uint8_t>(indices >> (8 * b));
}

void KZRealtimeDXT_EncodeBC1(uint8_t* destination, const uint32_t texels[16]) { EmitInsetColor(destination, texels); }

void KZRealtimeDXT_EncodeBC1Pair(uint8_t* destination, const uint32_t texels[16]) {
    EmitPairColor(destination, texels);
}

void KZRealtimeDXT_EncodeBC2(uint8_t* destination, const uint32_t texels[16]) {
    EmitExplicitAlpha(destination, texels);
    EmitInsetColor(destination + 8, texels);
}

void KZRealtimeDXT_EncodeBC2Pair(uint8_t* destination, const uint32_t texels[16]) {
    EmitExplicitAlpha(destination, texels);
    EmitPairColor(destination + 8, texels);
}

void KZRealtimeDXT_EncodeBC3(uint8_t* destination, const uint32_t texels[16]) {
    EmitInsetAlpha(destination, texels);
    EmitInsetColor(destination + 8, texels);
}

void KZRealtimeDXT_EncodeBC3Pair(uint8_t* destination, const uint32_t texels[16]) {
    EmitInsetAlpha(destination, texels);
    EmitPairColor(destination + 8, texels);
}

void KZRealtimeDXT_EncodeBC4(uint8_t* destination, const uint32_t texels[16]) {
    uint8_t min[4], max[4];
    KZRealtimeDXT_GetInsetBox(texels, 3, min, max);
    KZRealtimeDXT_EmitChannelBlock(destination, texels, KZREALTIMEDXT_RED, min[0], max[0]);
}

void KZRealtimeDXT_EncodeBC5(uint8_t* destination, const uint32_t texels[16]) {
    uint8_t min[4], max[4];
    KZRealtimeDXT_GetInsetBox(texels, 3, min, max);
    KZRealtimeDXT_EmitChannelBlock(destination, texels, KZREALTIMEDXT_RED, min[0], max[0]);
    KZRealtimeDXT_EmitChannelBlock(destination + 8, texels, KZREALTIMEDXT_GREEN, min[1], max[1]);
}
