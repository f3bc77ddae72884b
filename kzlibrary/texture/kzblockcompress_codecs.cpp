#include <cstdint>
#include <cstring>
#include <utility>

#include "kzlibrary/math/kzsmallfloat.h"
#include "kzlibrary/texture/kzblockcompress.h"
#include "kzlibrary/texture/kzblockcompress_codecs.h"

namespace {

// --- Bit streams of 128-bit blocks (least significant bit first) ---------

struct BIT_READER {
    const uint8_t* bytes;
    uint32_t position = 0;
    uint32_t Read(uint32_t count) {
        uint32_t value = 0;
        for (uint32_t i = 0; i < count; ++i, ++position)
            value |= uint32_t((bytes[position >> 3] >> (position & 7)) & 1) << i;
        return value;
    }
};

struct BIT_WRITER {
    uint8_t* bytes;
    uint32_t position = 0;
    void Write(uint32_t value, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i, ++position)
            bytes[position >> 3] = uint8_t(bytes[position >> 3] | ((value >> i) & 1) << (position & 7));
    }
};

uint32_t Pack(int r, int g, int b, int a) {
    return uint32_t(r & 0xFF) | uint32_t(g & 0xFF) << 8 | uint32_t(b & 0xFF) << 16 | uint32_t(a & 0xFF) << 24;
}
int ChannelOf(uint32_t color, int channel) { return int((color >> (8 * channel)) & 0xFF); }

// --- BC1-BC5 -------------------------------------------------------------

void Unpack565(uint16_t value, int rgb[3]) {
    const int r = (value >> 11) & 31, g = (value >> 5) & 63, b = value & 31;
    rgb[0] = (r << 3) | (r >> 2);
    rgb[1] = (g << 2) | (g >> 4);
    rgb[2] = (b << 3) | (b >> 2);
}

// allow_transparent: BC1's three-colour mode when colour 0 <= colour 1.
void DecodeColorBlock(const uint8_t* block, bool allow_transparent, uint32_t colors[16]) {
    const uint16_t c0 = uint16_t(block[0] | block[1] << 8), c1 = uint16_t(block[2] | block[3] << 8);
    int palette[4][4];
    Unpack565(c0, palette[0]);
    Unpack565(c1, palette[1]);
    palette[0][3] = palette[1][3] = palette[2][3] = palette[3][3] = 255;
    const bool four = !allow_transparent || c0 > c1;
    for (int c = 0; c < 3; ++c) {
        if (four) {
            palette[2][c] = (2 * palette[0][c] + palette[1][c]) / 3;
            palette[3][c] = (palette[0][c] + 2 * palette[1][c]) / 3;
        } else {
            palette[2][c] = (palette[0][c] + palette[1][c]) / 2;
            palette[3][c] = 0;
        }
    }
    if (!four) palette[3][3] = 0;
    const uint32_t indices = uint32_t(block[4]) | uint32_t(block[5]) << 8 | uint32_t(block[6]) << 16 |
                             uint32_t(block[7]) << 24;
    for (int i = 0; i < 16; ++i) {
        const int* p = palette[(indices >> (2 * i)) & 3];
        colors[i] = Pack(p[0], p[1], p[2], p[3]);
    }
}

// The eight values of a channel block: unsigned bytes 0..255, or signed
// -127..127 (-128 reads as -127).
void ChannelPalette(const uint8_t* block, bool is_signed, int palette[8]) {
    int e0 = block[0], e1 = block[1];
    if (is_signed) {
        e0 = int(int8_t(block[0]));
        e1 = int(int8_t(block[1]));
        e0 = e0 < -127 ? -127 : e0;
        e1 = e1 < -127 ? -127 : e1;
    }
    palette[0] = e0;
    palette[1] = e1;
    if (e0 > e1) {
        for (int k = 1; k < 7; ++k) palette[k + 1] = ((7 - k) * e0 + k * e1) / 7;
    } else {
        for (int k = 1; k < 5; ++k) palette[k + 1] = ((5 - k) * e0 + k * e1) / 5;
        palette[6] = is_signed ? -127 : 0;
        palette[7] = is_signed ? 127 : 255;
    }
}

void DecodeChannelBlock(const uint8_t* block, bool is_signed, int values[16]) {
    int palette[8];
    ChannelPalette(block, is_signed, palette);
    uint64_t indices = 0;
    for (int b = 0; b < 6; ++b) indices |= uint64_t(block[2 + b]) << (8 * b);
    for (int i = 0; i < 16; ++i) values[i] = palette[(indices >> (3 * i)) & 7];
}

// Nearest of the eight values for every texel, between the exact extremes.
void EncodeChannelFit(const int values[16], bool is_signed, uint8_t* block) {
    int low = values[0], high = values[0];
    for (int i = 1; i < 16; ++i) {
        low = values[i] < low ? values[i] : low;
        high = values[i] > high ? values[i] : high;
    }
    block[0] = uint8_t(high);
    block[1] = uint8_t(low);
    int palette[8];
    ChannelPalette(block, is_signed, palette);
    uint64_t indices = 0;
    for (int i = 0; i < 16; ++i) {
        int best = 0, best_error = 1 << 30;
        for (int k = 0; k < 8; ++k) {
            const int error = (palette[k] - values[i]) * (palette[k] - values[i]);
            if (error < best_error) {
                best_error = error;
                best = k;
            }
        }
        indices |= uint64_t(best) << (3 * i);
    }
    for (int b = 0; b < 6; ++b) block[2 + b] = uint8_t(indices >> (8 * b));
}

int SignedByte(float value) {
    const float clamped = value > 1.0f ? 1.0f : (value > -1.0f ? value : -1.0f);  // NaN gives -1
    const float scaled = clamped * 127.0f;
    return int(scaled + (scaled < 0 ? -0.5f : 0.5f));
}

// Subset of each texel (bit i: texel i) of the 64 two-subset shapes.
constexpr uint16_t kShapes2[64] = {
    0xCCCC, 0x8888, 0xEEEE, 0xECC8, 0xC880, 0xFEEC, 0xFEC8, 0xEC80,
    0xC800, 0xFFEC, 0xFE80, 0xE800, 0xFFE8, 0xFF00, 0xFFF0, 0xF000,
    0xF710, 0x008E, 0x7100, 0x08CE, 0x008C, 0x7310, 0x3100, 0x8CCE,
    0x088C, 0x3110, 0x6666, 0x366C, 0x17E8, 0x0FF0, 0x718E, 0x399C,
    0xAAAA, 0xF0F0, 0x5A5A, 0x33CC, 0x3C3C, 0x55AA, 0x9696, 0xA55A,
    0x73CE, 0x13C8, 0x324C, 0x3BDC, 0x6996, 0xC33C, 0x9966, 0x0660,
    0x0272, 0x04E4, 0x4E40, 0x2720, 0xC936, 0x936C, 0x39C6, 0x639C,
    0x9336, 0x9CC6, 0x817E, 0xE718, 0xCCF0, 0x0FCC, 0x7744, 0xEE22,
};
// Subset of each texel (2 bits per texel) of the 64 three-subset shapes.
constexpr uint32_t kShapes3[64] = {
    0xAA685050, 0x6A5A5040, 0x5A5A4200, 0x5450A0A8, 0xA5A50000, 0xA0A05050,
    0x5555A0A0, 0x5A5A5050, 0xAA550000, 0xAA555500, 0xAAAA5500, 0x90909090,
    0x94949494, 0xA4A4A4A4, 0xA9A59450, 0x2A0A4250, 0xA5945040, 0x0A425054,
    0xA5A5A500, 0x55A0A0A0, 0xA8A85454, 0x6A6A4040, 0xA4A45000, 0x1A1A0500,
    0x0050A4A4, 0xAAA59090, 0x14696914, 0x69691400, 0xA08585A0, 0xAA821414,
    0x50A4A450, 0x6A5A0200, 0xA9A58000, 0x5090A0A8, 0xA8A09050, 0x24242424,
    0x00AA5500, 0x24924924, 0x24499224, 0x50A50A50, 0x500AA550, 0xAAAA4444,
    0x66660000, 0xA5A0A5A0, 0x50A050A0, 0x69286928, 0x44AAAA44, 0x66666600,
    0xAA444444, 0x54A854A8, 0x95809580, 0x96969600, 0xA85454A8, 0x80959580,
    0xAA141414, 0x96960000, 0xAAAA1414, 0xA05050A0, 0xA0A5A5A0, 0x96000000,
    0x40804080, 0xA9A8A9A8, 0xAAAAAA44, 0x2A4A5254,
};
// The texel whose index drops its top bit, for subset 1 (two subsets) and
// subsets 1 and 2 (three subsets); subset 0's is always texel 0.
constexpr uint8_t kAnchor2[64] = {
    15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15,
    15, 2, 8, 2, 2, 8, 8, 15, 2, 8, 2, 2, 8, 8, 2, 2,
    15, 15, 6, 8, 2, 8, 15, 15, 2, 8, 2, 2, 2, 15, 15, 6,
    6, 2, 6, 8, 15, 15, 2, 2, 15, 15, 15, 15, 15, 2, 2, 15,
};
constexpr uint8_t kAnchor3[64][2] = {
    {3, 15}, {3, 8}, {15, 8}, {15, 3}, {8, 15}, {3, 15}, {15, 3}, {15, 8},
    {8, 15}, {8, 15}, {6, 15}, {6, 15}, {6, 15}, {5, 15}, {3, 15}, {3, 8},
    {3, 15}, {3, 8}, {8, 15}, {15, 3}, {3, 15}, {3, 8}, {6, 15}, {10, 8},
    {5, 3}, {8, 15}, {8, 6}, {6, 10}, {8, 15}, {5, 15}, {15, 10}, {15, 8},
    {8, 15}, {15, 3}, {3, 15}, {5, 10}, {6, 10}, {10, 8}, {8, 9}, {15, 10},
    {15, 6}, {3, 15}, {15, 8}, {5, 15}, {15, 3}, {15, 6}, {15, 6}, {15, 8},
    {3, 15}, {15, 3}, {5, 15}, {5, 15}, {5, 15}, {8, 15}, {5, 15}, {10, 15},
    {5, 15}, {10, 15}, {8, 15}, {13, 15}, {15, 3}, {12, 15}, {3, 15}, {3, 8},
};

// --- BC7 -------------------------------------------------------------------

struct BC7_MODE {
    uint8_t subsets, shape_bits, rotation_bits, selector_bits, color_bits, alpha_bits, endpoint_pbits,
        shared_pbits, index_bits, index2_bits;
};
constexpr BC7_MODE kBC7Modes[8] = {
    {3, 4, 0, 0, 4, 0, 1, 0, 3, 0}, {2, 6, 0, 0, 6, 0, 0, 1, 3, 0}, {3, 6, 0, 0, 5, 0, 0, 0, 2, 0},
    {2, 6, 0, 0, 7, 0, 1, 0, 2, 0}, {1, 0, 2, 1, 5, 6, 0, 0, 2, 3}, {1, 0, 2, 0, 7, 8, 0, 0, 2, 2},
    {1, 0, 0, 0, 7, 7, 1, 0, 4, 0}, {2, 6, 0, 0, 5, 5, 1, 0, 2, 0},
};
constexpr uint8_t kWeights2[4] = {0, 21, 43, 64};
constexpr uint8_t kWeights3[8] = {0, 9, 18, 27, 37, 46, 55, 64};
constexpr uint8_t kWeights4[16] = {0, 4, 9, 13, 17, 21, 26, 30, 34, 38, 43, 47, 51, 55, 60, 64};

const uint8_t* Weights(uint32_t bits) { return bits == 2 ? kWeights2 : (bits == 3 ? kWeights3 : kWeights4); }
int Interpolate(int e0, int e1, int weight) { return ((64 - weight) * e0 + weight * e1 + 32) >> 6; }

int SubsetOf(uint32_t subsets, uint32_t shape, int texel) {
    if (subsets == 2) return (kShapes2[shape] >> texel) & 1;
    if (subsets == 3) return int((kShapes3[shape] >> (2 * texel)) & 3);
    return 0;
}

bool IsAnchor(uint32_t subsets, uint32_t shape, int texel) {
    if (texel == 0) return true;
    if (subsets == 2) return texel == kAnchor2[shape];
    if (subsets == 3) return texel == kAnchor3[shape][0] || texel == kAnchor3[shape][1];
    return false;
}

int Expand(int value, int bits) {
    value <<= 8 - bits;
    return value | (value >> bits);
}

void DecodeBC7(const uint8_t* block, uint32_t colors[16]) {
    int mode = 0;
    while (mode < 8 && !(block[0] & (1 << mode))) ++mode;
    if (mode == 8) {
        // No mode bit: a reserved block, all texels transparent black.
        for (int i = 0; i < 16; ++i) colors[i] = 0;
        return;
    }
    const BC7_MODE& m = kBC7Modes[mode];
    BIT_READER bits{block};
    bits.Read(uint32_t(mode) + 1);
    const uint32_t shape = bits.Read(m.shape_bits);
    const uint32_t rotation = bits.Read(m.rotation_bits);
    const uint32_t selector = bits.Read(m.selector_bits);
    int endpoints[3][2][4] = {};
    const int endpoint_count = 2 * m.subsets;
    for (int c = 0; c < 3; ++c)
        for (int e = 0; e < endpoint_count; ++e) endpoints[e / 2][e % 2][c] = int(bits.Read(m.color_bits));
    for (int e = 0; e < endpoint_count; ++e)
        endpoints[e / 2][e % 2][3] = m.alpha_bits ? int(bits.Read(m.alpha_bits)) : 255;
    int color_bits = m.color_bits, alpha_bits = m.alpha_bits;
    if (m.endpoint_pbits || m.shared_pbits) {
        for (int e = 0; e < endpoint_count; ++e) {
            if (m.shared_pbits && e % 2) continue;
            const int pbit = int(bits.Read(1));
            for (int k = e; k < e + (m.shared_pbits ? 2 : 1); ++k)
                for (int c = 0; c < 4; ++c)
                    if (c < 3 || m.alpha_bits) endpoints[k / 2][k % 2][c] = endpoints[k / 2][k % 2][c] << 1 | pbit;
        }
        ++color_bits;
        if (alpha_bits) ++alpha_bits;
    }
    for (int e = 0; e < endpoint_count; ++e) {
        for (int c = 0; c < 3; ++c) endpoints[e / 2][e % 2][c] = Expand(endpoints[e / 2][e % 2][c], color_bits);
        if (alpha_bits) endpoints[e / 2][e % 2][3] = Expand(endpoints[e / 2][e % 2][3], alpha_bits);
    }
    uint32_t index[16], index2[16] = {};
    for (int i = 0; i < 16; ++i)
        index[i] = bits.Read(m.index_bits - (IsAnchor(m.subsets, shape, i) ? 1u : 0u));
    for (int i = 0; i < 16 && m.index2_bits; ++i) index2[i] = bits.Read(m.index2_bits - (i == 0 ? 1u : 0u));
    for (int i = 0; i < 16; ++i) {
        const int(&ends)[2][4] = endpoints[SubsetOf(m.subsets, shape, i)];
        uint32_t color_index = index[i], alpha_index = index[i];
        uint32_t color_weight_bits = m.index_bits, alpha_weight_bits = m.index_bits;
        if (m.index2_bits) {
            alpha_index = index2[i];
            alpha_weight_bits = m.index2_bits;
            if (selector) {
                std::swap(color_index, alpha_index);
                std::swap(color_weight_bits, alpha_weight_bits);
            }
        }
        int texel[4];
        for (int c = 0; c < 3; ++c)
            texel[c] = Interpolate(ends[0][c], ends[1][c], Weights(color_weight_bits)[color_index]);
        texel[3] = Interpolate(ends[0][3], ends[1][3], Weights(alpha_weight_bits)[alpha_index]);
        if (rotation) std::swap(texel[3], texel[rotation - 1]);
        colors[i] = Pack(texel[0], texel[1], texel[2], texel[3]);
    }
}

// Endpoints from the bounding box lie on its main diagonal; a channel that
// falls while the widest one rises gets its two ends exchanged, so the line
// between the endpoints follows the texels.
template <int CHANNELS, class VALUE>
void OrientBox(const VALUE (&texels)[16][CHANNELS], VALUE (&low)[CHANNELS], VALUE (&high)[CHANNELS]) {
    int widest = 0;
    for (int c = 1; c < CHANNELS; ++c)
        if (double(high[c]) - double(low[c]) > double(high[widest]) - double(low[widest])) widest = c;
    double mean[CHANNELS] = {};
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < CHANNELS; ++c) mean[c] += double(texels[i][c]) / 16.0;
    for (int c = 0; c < CHANNELS; ++c) {
        double covariance = 0;
        for (int i = 0; i < 16; ++i)
            covariance += (double(texels[i][c]) - mean[c]) * (double(texels[i][widest]) - mean[widest]);
        if (covariance < 0) std::swap(low[c], high[c]);
    }
}

// Mode 6: one subset, 7-bit RGBA endpoints with a p-bit each, 4-bit indices.
void EncodeBC7Mode6(const uint32_t colors[16], uint8_t* block) {
    int low[4] = {255, 255, 255, 255}, high[4] = {0, 0, 0, 0}, texels[16][4];
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 4; ++c) {
            texels[i][c] = ChannelOf(colors[i], c);
            low[c] = texels[i][c] < low[c] ? texels[i][c] : low[c];
            high[c] = texels[i][c] > high[c] ? texels[i][c] : high[c];
        }
    OrientBox(texels, low, high);
    // Each endpoint picks the p-bit that brings its four channels closest.
    int quantised[2][4], pbit[2], decoded[2][4];
    const int* targets[2] = {low, high};
    for (int e = 0; e < 2; ++e) {
        int best_error = 1 << 30;
        for (int p = 0; p < 2; ++p) {
            int error = 0, q[4];
            for (int c = 0; c < 4; ++c) {
                int v = (targets[e][c] - p + 1) >> 1;
                v = v < 0 ? 0 : (v > 127 ? 127 : v);
                q[c] = v;
                const int back = v << 1 | p;
                error += (back - targets[e][c]) * (back - targets[e][c]);
            }
            if (error < best_error) {
                best_error = error;
                pbit[e] = p;
                std::memcpy(quantised[e], q, sizeof q);
            }
        }
        for (int c = 0; c < 4; ++c) decoded[e][c] = quantised[e][c] << 1 | pbit[e];
    }
    uint32_t index[16];
    for (int i = 0; i < 16; ++i) {
        int best = 0, best_error = 1 << 30;
        for (int k = 0; k < 16; ++k) {
            int error = 0;
            for (int c = 0; c < 4; ++c) {
                const int d = Interpolate(decoded[0][c], decoded[1][c], kWeights4[k]) - ChannelOf(colors[i], c);
                error += d * d;
            }
            if (error < best_error) {
                best_error = error;
                best = k;
            }
        }
        index[i] = uint32_t(best);
    }
    // Texel 0 stores its index without the top bit: swap the endpoints so
    // that its index is below 8.
    if (index[0] >= 8) {
        for (int c = 0; c < 4; ++c) std::swap(quantised[0][c], quantised[1][c]);
        std::swap(pbit[0], pbit[1]);
        for (uint32_t& value : index) value = 15 - value;
    }
    std::memset(block, 0, 16);
    BIT_WRITER out{block};
    out.Write(1u << 6, 7);
    for (int c = 0; c < 4; ++c)
        for (int e = 0; e < 2; ++e) out.Write(uint32_t(quantised[e][c]), 7);
    out.Write(uint32_t(pbit[0]), 1);
    out.Write(uint32_t(pbit[1]), 1);
    for (int i = 0; i < 16; ++i) out.Write(index[i], i == 0 ? 3 : 4);
}

// --- BC6H ------------------------------------------------------------------

struct BC6H_MODE {
    uint8_t code;            // the 2- or 5-bit mode field
    uint8_t regions;
    bool transformed;        // endpoints after the first are deltas
    uint8_t endpoint_bits;   // of the first endpoint
    uint8_t delta_bits[3];   // red, green, blue of the others
    // Where the bits after the mode field go: a channel (R, G, B) with an
    // endpoint (W, X: region 0; Y, Z: region 1) or the shape (D), then a bit
    // or a run of bits ("RW0-9", "RW15-10" runs downward).
    const char* layout;
};

constexpr BC6H_MODE kBC6HModes[14] = {
    {0x00, 2, true, 10, {5, 5, 5},
     "GY4 BY4 BZ4 RW0-9 GW0-9 BW0-9 RX0-4 GZ4 GY0-3 GX0-4 BZ0 GZ0-3 BX0-4 BZ1 BY0-3 RY0-4 BZ2 RZ0-4 BZ3 D0-4"},
    {0x01, 2, true, 7, {6, 6, 6},
     "GY5 GZ4 GZ5 RW0-6 BZ0 BZ1 BY4 GW0-6 BY5 BZ2 GY4 BW0-6 BZ3 BZ5 BZ4 RX0-5 GY0-3 GX0-5 GZ0-3 BX0-5 BY0-3 "
     "RY0-5 RZ0-5 D0-4"},
    {0x02, 2, true, 11, {5, 4, 4},
     "RW0-9 GW0-9 BW0-9 RX0-4 RW10 GY0-3 GX0-3 GW10 BZ0 GZ0-3 BX0-3 BW10 BZ1 BY0-3 RY0-4 BZ2 RZ0-4 BZ3 D0-4"},
    {0x06, 2, true, 11, {4, 5, 4},
     "RW0-9 GW0-9 BW0-9 RX0-3 RW10 GZ4 GY0-3 GX0-4 GW10 GZ0-3 BX0-3 BW10 BZ1 BY0-3 RY0-3 BZ0 BZ2 RZ0-3 GY4 BZ3 "
     "D0-4"},
    {0x0A, 2, true, 11, {4, 4, 5},
     "RW0-9 GW0-9 BW0-9 RX0-3 RW10 BY4 GY0-3 GX0-3 GW10 BZ0 GZ0-3 BX0-4 BW10 BY0-3 RY0-3 BZ1 BZ2 RZ0-3 BZ4 BZ3 "
     "D0-4"},
    {0x0E, 2, true, 9, {5, 5, 5},
     "RW0-8 BY4 GW0-8 GY4 BW0-8 BZ4 RX0-4 GZ4 GY0-3 GX0-4 BZ0 GZ0-3 BX0-4 BZ1 BY0-3 RY0-4 BZ2 RZ0-4 BZ3 D0-4"},
    {0x12, 2, true, 8, {6, 5, 5},
     "RW0-7 GZ4 BY4 GW0-7 BZ2 GY4 BW0-7 BZ3 BZ4 RX0-5 GY0-3 GX0-4 BZ0 GZ0-3 BX0-4 BZ1 BY0-3 RY0-5 RZ0-5 D0-4"},
    {0x16, 2, true, 8, {5, 6, 5},
     "RW0-7 BZ0 BY4 GW0-7 GY5 GY4 BW0-7 GZ5 BZ4 RX0-4 GZ4 GY0-3 GX0-5 GZ0-3 BX0-4 BZ1 BY0-3 RY0-4 BZ2 RZ0-4 BZ3 "
     "D0-4"},
    {0x1A, 2, true, 8, {5, 5, 6},
     "RW0-7 BZ1 BY4 GW0-7 BY5 GY4 BW0-7 BZ5 BZ4 RX0-4 GZ4 GY0-3 GX0-4 BZ0 GZ0-3 BX0-5 BY0-3 RY0-4 BZ2 RZ0-4 BZ3 "
     "D0-4"},
    {0x1E, 2, false, 6, {6, 6, 6},
     "RW0-5 GZ4 BZ0 BZ1 BY4 GW0-5 GY5 BY5 BZ2 GY4 BW0-5 GZ5 BZ3 BZ5 BZ4 RX0-5 GY0-3 GX0-5 GZ0-3 BX0-5 BY0-3 "
     "RY0-5 RZ0-5 D0-4"},
    {0x03, 1, false, 10, {10, 10, 10}, "RW0-9 GW0-9 BW0-9 RX0-9 GX0-9 BX0-9"},
    {0x07, 1, true, 11, {9, 9, 9}, "RW0-9 GW0-9 BW0-9 RX0-8 RW10 GX0-8 GW10 BX0-8 BW10"},
    {0x0B, 1, true, 12, {8, 8, 8}, "RW0-9 GW0-9 BW0-9 RX0-7 RW11 RW10 GX0-7 GW11 GW10 BX0-7 BW11 BW10"},
    {0x0F, 1, true, 16, {4, 4, 4}, "RW0-9 GW0-9 BW0-9 RX0-3 RW15-10 GX0-3 GW15-10 BX0-3 BW15-10"},
};

int SignExtend(int value, int bits) {
    const int sign = 1 << (bits - 1);
    return (value & (sign - 1)) - (value & sign);
}

int Unquantise6(int value, int bits, bool is_signed) {
    if (!is_signed) {
        if (bits >= 15 || value == 0) return value;
        if (value == (1 << bits) - 1) return 0xFFFF;
        return ((value << 16) + 0x8000) >> bits;
    }
    if (bits >= 16) return value;
    const bool negative = value < 0;
    int magnitude = negative ? -value : value;
    if (magnitude == 0) return 0;
    magnitude = magnitude >= (1 << (bits - 1)) - 1 ? 0x7FFF : ((magnitude << 15) + 0x4000) >> (bits - 1);
    return negative ? -magnitude : magnitude;
}

// The half-float bits of an interpolated, unquantised value.
uint16_t FinishHalf(int value, bool is_signed) {
    if (!is_signed) return uint16_t((value * 31) >> 6);
    if (value < 0) return uint16_t(0x8000 | (((-value) * 31) >> 5));
    return uint16_t((value * 31) >> 5);
}

int ParseNumber(const char** text) {
    int value = 0;
    while (**text >= '0' && **text <= '9') value = value * 10 + (*(*text)++ - '0');
    return value;
}

// Spreads the bits after the mode field over the endpoints (endpoint 0-3,
// channel 0-2) and the shape, as the mode's layout says.
void ReadBC6HFields(BIT_READER* bits, const char* layout, int endpoints[4][3], uint32_t* shape) {
    for (const char* at = layout; *at;) {
        if (*at == ' ') {
            ++at;
            continue;
        }
        int* field = nullptr;
        int shape_field = 0;
        if (*at == 'D') {
            field = &shape_field;
            ++at;
        } else {
            const int channel = *at == 'R' ? 0 : (*at == 'G' ? 1 : 2);
            const int endpoint = at[1] - 'W';
            field = &endpoints[endpoint][channel];
            at += 2;
        }
        const int first = ParseNumber(&at);
        int last = first;
        if (*at == '-') {
            ++at;
            last = ParseNumber(&at);
        }
        const int step = last >= first ? 1 : -1;
        for (int bit = first;; bit += step) {
            *field |= int(bits->Read(1)) << bit;
            if (bit == last) break;
        }
        *shape |= uint32_t(shape_field);
    }
}

void DecodeBC6H(const uint8_t* block, bool is_signed, float values[16][4]) {
    for (int i = 0; i < 16; ++i) values[i][0] = values[i][1] = values[i][2] = 0.0f, values[i][3] = 1.0f;
    BIT_READER bits{block};
    uint32_t code = bits.Read(2);
    if (code >= 2) code |= bits.Read(3) << 2;
    const BC6H_MODE* mode = nullptr;
    for (const BC6H_MODE& candidate : kBC6HModes)
        if (candidate.code == code) mode = &candidate;
    // Reserved mode numbers decode as zero.
    if (!mode) return;
    int endpoints[4][3] = {};
    uint32_t shape = 0;
    ReadBC6HFields(&bits, mode->layout, endpoints, &shape);
    const int endpoint_bits = mode->endpoint_bits, endpoint_count = 2 * mode->regions;
    for (int c = 0; c < 3; ++c) {
        if (is_signed) endpoints[0][c] = SignExtend(endpoints[0][c], endpoint_bits);
        for (int e = 1; e < endpoint_count; ++e) {
            if (mode->transformed) {
                const int delta = SignExtend(endpoints[e][c], mode->delta_bits[c]);
                endpoints[e][c] = (endpoints[0][c] + delta) & ((1 << endpoint_bits) - 1);
            }
            if (is_signed) endpoints[e][c] = SignExtend(endpoints[e][c], endpoint_bits);
        }
        for (int e = 0; e < endpoint_count; ++e)
            endpoints[e][c] = Unquantise6(endpoints[e][c], endpoint_bits, is_signed);
    }
    const uint32_t index_bits = mode->regions == 2 ? 3 : 4;
    const uint8_t* weights = Weights(index_bits);
    for (int i = 0; i < 16; ++i) {
        const int region = mode->regions == 2 ? SubsetOf(2, shape, i) : 0;
        const bool anchor = i == 0 || (mode->regions == 2 && i == kAnchor2[shape]);
        const uint32_t index = bits.Read(index_bits - (anchor ? 1 : 0));
        for (int c = 0; c < 3; ++c) {
            const int value = Interpolate(endpoints[2 * region][c], endpoints[2 * region + 1][c], weights[index]);
            values[i][c] = KZMath_HalfToFloat(FinishHalf(value, is_signed));
        }
    }
}

// The 10-bit endpoint value whose decoded half lies nearest to the half h
// (h as the signed magnitude of its bits).
int QuantiseHalf10(int h, bool is_signed) {
    if (!is_signed) {
        const int q = h / 31;  // decodes to about 31q + 15.5
        return q < 0 ? 0 : (q > 1023 ? 1023 : q);
    }
    const int magnitude = h < 0 ? -h : h;
    int q = magnitude / 62;  // decodes to about 62q + 31
    q = q > 511 ? 511 : q;
    return h < 0 ? -q : q;
}

int HalfMagnitude(float value, bool is_signed) {
    const uint32_t half = KZMath_FloatToSmallFloat(value, 16, 10, 5, 15);
    int magnitude = int(half & 0x7FFF);
    magnitude = magnitude > 0x7BFF ? 0x7BFF : magnitude;
    if (half & 0x8000) return is_signed ? -magnitude : 0;
    return magnitude;
}

// Mode 0x03: one region, untransformed 10-bit endpoints, 4-bit indices.
void EncodeBC6HMode11(const float values[16][4], bool is_signed, uint8_t* block) {
    int texels[16][3];
    int low[3] = {1 << 20, 1 << 20, 1 << 20}, high[3] = {-(1 << 20), -(1 << 20), -(1 << 20)};
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c) {
            texels[i][c] = HalfMagnitude(values[i][c], is_signed);
            low[c] = texels[i][c] < low[c] ? texels[i][c] : low[c];
            high[c] = texels[i][c] > high[c] ? texels[i][c] : high[c];
        }
    OrientBox(texels, low, high);
    int quantised[2][3], unquantised[2][3];
    for (int c = 0; c < 3; ++c) {
        quantised[0][c] = QuantiseHalf10(low[c], is_signed);
        quantised[1][c] = QuantiseHalf10(high[c], is_signed);
        for (int e = 0; e < 2; ++e) unquantised[e][c] = Unquantise6(quantised[e][c], 10, is_signed);
    }
    // Compare in the decoded halves' own scale.
    uint32_t index[16];
    for (int i = 0; i < 16; ++i) {
        int64_t best_error = INT64_MAX;
        index[i] = 0;
        for (uint32_t k = 0; k < 16; ++k) {
            int64_t error = 0;
            for (int c = 0; c < 3; ++c) {
                const uint16_t half =
                    FinishHalf(Interpolate(unquantised[0][c], unquantised[1][c], kWeights4[k]), is_signed);
                const int decoded = (half & 0x8000) ? -int(half & 0x7FFF) : int(half);
                error += int64_t(decoded - texels[i][c]) * (decoded - texels[i][c]);
            }
            if (error < best_error) {
                best_error = error;
                index[i] = k;
            }
        }
    }
    if (index[0] >= 8) {
        for (int c = 0; c < 3; ++c) std::swap(quantised[0][c], quantised[1][c]);
        for (uint32_t& value : index) value = 15 - value;
    }
    std::memset(block, 0, 16);
    BIT_WRITER out{block};
    out.Write(0x03, 5);
    for (int e = 0; e < 2; ++e)
        for (int c = 0; c < 3; ++c) out.Write(uint32_t(quantised[e][c]) & 0x3FF, 10);
    for (int i = 0; i < 16; ++i) out.Write(index[i], i == 0 ? 3 : 4);
}

}  // namespace

void KZBlockCompress_DecodeColors(uint8_t kind, const uint8_t* block, uint32_t colors[16]) {
    int red[16], green[16];
    switch (kind) {
        case KZBC_KIND_BC1: DecodeColorBlock(block, true, colors); return;
        case KZBC_KIND_BC2:
            DecodeColorBlock(block + 8, false, colors);
            for (int i = 0; i < 16; ++i) {
                const int nibble = (block[i / 2] >> (4 * (i & 1))) & 0xF;
                colors[i] = (colors[i] & 0x00FFFFFFu) | uint32_t(nibble * 17) << 24;
            }
            return;
        case KZBC_KIND_BC3:
            DecodeColorBlock(block + 8, false, colors);
            DecodeChannelBlock(block, false, red);
            for (int i = 0; i < 16; ++i) colors[i] = (colors[i] & 0x00FFFFFFu) | uint32_t(red[i]) << 24;
            return;
        case KZBC_KIND_BC4_UNORM:
            DecodeChannelBlock(block, false, red);
            for (int i = 0; i < 16; ++i) colors[i] = Pack(red[i], 0, 0, 255);
            return;
        case KZBC_KIND_BC5_UNORM:
            DecodeChannelBlock(block, false, red);
            DecodeChannelBlock(block + 8, false, green);
            for (int i = 0; i < 16; ++i) colors[i] = Pack(red[i], green[i], 0, 255);
            return;
        case KZBC_KIND_BC7: DecodeBC7(block, colors); return;
        default: {
            float values[16][4];
            KZBlockCompress_DecodeVectors(kind, block, values);
            for (int i = 0; i < 16; ++i) colors[i] = KZBlockCompress_PackColor(values[i]);
        }
    }
}

void KZBlockCompress_DecodeVectors(uint8_t kind, const uint8_t* block, float vectors[16][4]) {
    int red[16], green[16] = {};
    switch (kind) {
        case KZBC_KIND_BC4_SNORM:
        case KZBC_KIND_BC5_SNORM:
            DecodeChannelBlock(block, true, red);
            if (kind == KZBC_KIND_BC5_SNORM) DecodeChannelBlock(block + 8, true, green);
            for (int i = 0; i < 16; ++i) {
                vectors[i][0] = float(red[i]) / 127.0f;
                vectors[i][1] = float(green[i]) / 127.0f;
                vectors[i][2] = 0.0f;
                vectors[i][3] = 1.0f;
            }
            return;
        case KZBC_KIND_BC6H_UF16:
        case KZBC_KIND_BC6H_SF16: DecodeBC6H(block, kind == KZBC_KIND_BC6H_SF16, vectors); return;
        default: {
            uint32_t colors[16];
            if (kind >= KZBC_KIND_COUNT) {
                std::memset(colors, 0, sizeof colors);
            } else {
                KZBlockCompress_DecodeColors(kind, block, colors);
            }
            for (int i = 0; i < 16; ++i)
                for (int c = 0; c < 4; ++c) vectors[i][c] = float(ChannelOf(colors[i], c)) / 255.0f;
        }
    }
}

int KZBlockCompress_EncodeOwnBlock(uint8_t kind, const KZBC_BLOCK& texels, uint8_t* block) {
    int red[16], green[16];
    switch (kind) {
        case KZBC_KIND_BC4_UNORM:
        case KZBC_KIND_BC5_UNORM:
            for (int i = 0; i < 16; ++i) {
                red[i] = texels.vectors ? ChannelOf(KZBlockCompress_PackColor(texels.values[i]), 0)
                                        : ChannelOf(texels.colors[i], 0);
                green[i] = texels.vectors ? ChannelOf(KZBlockCompress_PackColor(texels.values[i]), 1)
                                          : ChannelOf(texels.colors[i], 1);
            }
            EncodeChannelFit(red, false, block);
            if (kind == KZBC_KIND_BC5_UNORM) EncodeChannelFit(green, false, block + 8);
            return 1;
        case KZBC_KIND_BC4_SNORM:
        case KZBC_KIND_BC5_SNORM:
            if (!texels.vectors) return 0;
            for (int i = 0; i < 16; ++i) {
                red[i] = SignedByte(texels.values[i][0]);
                green[i] = SignedByte(texels.values[i][1]);
            }
            EncodeChannelFit(red, true, block);
            if (kind == KZBC_KIND_BC5_SNORM) EncodeChannelFit(green, true, block + 8);
            return 1;
        case KZBC_KIND_BC6H_UF16:
        case KZBC_KIND_BC6H_SF16:
            if (!texels.vectors) return 0;
            EncodeBC6HMode11(texels.values, kind == KZBC_KIND_BC6H_SF16, block);
            return 1;
        case KZBC_KIND_BC7: {
            uint32_t colors[16];
            for (int i = 0; i < 16; ++i)
                colors[i] = texels.vectors ? KZBlockCompress_PackColor(texels.values[i]) : texels.colors[i];
            EncodeBC7Mode6(colors, block);
            return 1;
        }
        default: return 0;
    }
}
