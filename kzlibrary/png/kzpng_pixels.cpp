// PNG scanlines: filters, sample packing and conversion to and from RGBA.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/png/kzpng.h"
#include "kzlibrary/png/kzpng_internal.h"

using namespace kzpng;

namespace kzpng {

uint64_t GetBits(const uint8_t* row, uint64_t bit_offset, uint32_t depth) {
    const uint8_t* at = row + (bit_offset >> 3);
    uint32_t lead = uint32_t(bit_offset & 7);
    uint32_t bytes = (lead + depth + 7) >> 3;
    uint64_t value = 0;
    for (uint32_t i = 0; i < bytes; ++i) value = (value << 8) | at[i];
    value >>= bytes * 8 - lead - depth;
    return depth >= 64 ? value : value & ((uint64_t(1) << depth) - 1);
}

void SetBits(uint8_t* row, uint64_t bit_offset, uint32_t depth, uint64_t value) {
    for (uint32_t i = 0; i < depth; ++i) {
        uint64_t bit = bit_offset + i;
        uint8_t mask = uint8_t(0x80 >> (bit & 7));
        if ((value >> (depth - 1 - i)) & 1) {
            row[bit >> 3] |= mask;
        } else {
            row[bit >> 3] &= uint8_t(~mask);
        }
    }
}

void CopyBits(uint8_t* to, uint64_t to_bit, const uint8_t* from, uint64_t from_bit, uint64_t count) {
    if (((to_bit | from_bit | count) & 7) == 0) {
        std::memcpy(to + (to_bit >> 3), from + (from_bit >> 3), count >> 3);
        return;
    }
    for (uint64_t i = 0; i < count; ++i) SetBits(to, to_bit + i, 1, GetBits(from, from_bit + i, 1));
}

}  // namespace kzpng

uint8_t KZPng_Paeth(uint8_t left, uint8_t above, uint8_t upper_left) {
    int estimate = int(left) + int(above) - int(upper_left);
    int to_left = std::abs(estimate - int(left));
    int to_above = std::abs(estimate - int(above));
    int to_upper_left = std::abs(estimate - int(upper_left));
    if (to_left <= to_above && to_left <= to_upper_left) return left;
    if (to_above <= to_upper_left) return above;
    return upper_left;
}

namespace {

// The prediction of filter type for byte i; prior null is a row of zeros.
uint8_t Predict(uint32_t type, const uint8_t* row, const uint8_t* prior, uint64_t i, uint32_t step) {
    uint8_t left = i >= step ? row[i - step] : 0;
    uint8_t above = prior ? prior[i] : 0;
    uint8_t upper_left = prior && i >= step ? prior[i - step] : 0;
    switch (type) {
        case 1: return left;
        case 2: return above;
        case 3: return uint8_t((unsigned(left) + unsigned(above)) >> 1);
        case 4: return KZPng_Paeth(left, above, upper_left);
        default: return 0;
    }
}

uint64_t Score(uint32_t type, const uint8_t* filtered_row, uint64_t length) {
    uint64_t score = 0;
    int previous = int(type);
    for (uint64_t k = 0; k < length; ++k) {
        int value = int8_t(filtered_row[k]);
        score += uint64_t(std::abs(value - previous));
        previous = value;
    }
    return score;
}

// Walks every row of every pass: (pass, row start, row bytes without the
// filter byte, pass width, index of the row within its pass).
template <typename VISIT>
void ForEachRow(const KZPNG_HEADER& header, uint8_t* scanlines, VISIT visit) {
    uint32_t count = 0;
    const KZPNG_PASS* passes = Passes(header, &count);
    uint8_t* row = scanlines;
    for (uint32_t p = 0; p < count; ++p) {
        uint64_t stride = PassRowBytes(passes[p], header);
        uint32_t rows = stride ? KZPng_GetPassHeight(passes[p], ReadBig32(header.height)) : 0;
        uint32_t width = KZPng_GetPassWidth(passes[p], ReadBig32(header.width));
        for (uint32_t y = 0; y < rows; ++y, row += stride) visit(passes[p], row, stride - 1, width, y);
    }
}

}  // namespace

bool KZPNG_IMAGE::Unfilter() {
    if (!chunk_count || !scanlines) return false;
    if (!filtered) return true;
    const KZPNG_HEADER& header = *GetHeader();
    uint32_t step = (BitsPerPixel(header) + 7) >> 3;
    // Every filter byte is checked first, so a bad one leaves the rows as
    // they were and every later attempt fails alike.
    bool ok = true;
    ForEachRow(header, scanlines, [&](const KZPNG_PASS&, uint8_t* row, uint64_t, uint32_t, uint32_t) {
        if (row[0] > 4) ok = false;
    });
    if (!ok) return false;
    const uint8_t* prior = nullptr;
    ForEachRow(header, scanlines, [&](const KZPNG_PASS&, uint8_t* row, uint64_t length, uint32_t, uint32_t y) {
        if (y == 0) prior = nullptr;
        uint32_t type = row[0];
        // Each row moves one byte to the left as it is decoded.
        for (uint64_t i = 0; i < length; ++i) row[i] = uint8_t(row[i + 1] + Predict(type, row, prior, i, step));
        row[length] = 0;
        prior = row;
    });
    filtered = 0;
    return true;
}

bool KZPNG_IMAGE::Filter() {
    if (!chunk_count || !scanlines) return false;
    if (filtered) return true;
    const KZPNG_HEADER& header = *GetHeader();
    uint32_t step = (BitsPerPixel(header) + 7) >> 3;
    // Only palette and sub-byte rows are filtered adaptively; whole-byte
    // samples are stored as they are.
    bool adaptive = header.colour_type == 3 || header.bit_depth % 8 != 0;
    uint64_t longest = row_stride;
    auto* scratch = static_cast<uint8_t*>(Allocate(longest * 3, 16));
    if (!scratch) return false;
    uint8_t* current = scratch;
    uint8_t* trial = scratch + longest;
    uint8_t* best = scratch + 2 * longest;
    // Rows go from the last to the first so the row above is still plain.
    struct ROW {
        uint8_t* start;
        uint64_t length;
        uint64_t stride;
        uint32_t y;
    };
    uint32_t count = 0;
    const KZPNG_PASS* passes = Passes(header, &count);
    uint64_t pass_start = scanline_size;
    for (uint32_t p = count; p-- > 0;) {
        uint64_t stride = PassRowBytes(passes[p], header);
        uint32_t rows = stride ? KZPng_GetPassHeight(passes[p], GetHeight()) : 0;
        pass_start -= rows * stride;
        for (uint32_t y = rows; y-- > 0;) {
            uint8_t* row = scanlines + pass_start + y * stride;
            uint64_t length = stride - 1;
            const uint8_t* prior = y ? row - stride : nullptr;
            std::memcpy(current, row, length);
            uint32_t chosen = 0;
            std::memcpy(best, current, length);
            if (adaptive) {
                uint64_t best_score = Score(0, current, length);
                uint32_t last_type = y == 0 ? 1 : 4;
                for (uint32_t type = 1; type <= last_type; ++type) {
                    for (uint64_t i = 0; i < length; ++i) {
                        trial[i] = uint8_t(current[i] - Predict(type, current, prior, i, step));
                    }
                    uint64_t score = Score(type, trial, length);
                    if (score < best_score) {
                        best_score = score;
                        chosen = type;
                        std::memcpy(best, trial, length);
                    }
                }
            }
            row[0] = uint8_t(chosen);
            std::memcpy(row + 1, best, length);
        }
    }
    KZHeap_Free(scratch);
    filtered = 1;
    return true;
}

// --- conversion to RGBA ---------------------------------------------------

namespace {

// What a pixel decodes with: the samples' range, the palette and the key.
struct DECODE {
    const KZPNG_HEADER* header;
    uint32_t depth;
    uint32_t channels;
    uint64_t maximum;
    const KZPNG_CHUNK* plte;
    const KZPNG_CHUNK* trns;
    bool keyed;
    uint64_t key[3];
};

DECODE MakeDecode(const KZPNG_HEADER& header, const KZPNG_CHUNK* plte, const KZPNG_CHUNK* trns) {
    DECODE decode{&header, header.bit_depth, KZPng_GetChannels(header.colour_type), 0, plte, trns, false, {}};
    decode.maximum = (uint64_t(1) << decode.depth) - 1;
    uint32_t key_length = header.colour_type == 0 ? 2 : header.colour_type == 2 ? 6 : 0;
    if (trns && key_length && trns->GetLength() == key_length && decode.depth <= 16) {
        decode.keyed = true;
        for (uint32_t i = 0; i < key_length / 2; ++i) {
            decode.key[i] = (uint64_t(trns->Data()[i * 2]) << 8) | trns->Data()[i * 2 + 1];
        }
    }
    return decode;
}

// Calls visit(x, y, samples) for every pixel of every pass.
template <typename VISIT>
void ForEachPixel(const KZPNG_HEADER& header, uint8_t* scanlines, VISIT visit) {
    uint32_t channels = KZPng_GetChannels(header.colour_type);
    uint32_t depth = header.bit_depth;
    ForEachRow(header, scanlines, [&](const KZPNG_PASS& pass, uint8_t* row, uint64_t, uint32_t width, uint32_t y) {
        uint64_t samples[4] = {};
        for (uint32_t i = 0; i < width; ++i) {
            for (uint32_t c = 0; c < channels; ++c) {
                samples[c] = GetBits(row, (uint64_t(i) * channels + c) * depth, depth);
            }
            visit(pass.x_start + i * pass.x_step, pass.y_start + y * pass.y_step, samples);
        }
    });
}

// RGBA of one pixel on the scale of the samples, or of 255 for palette
// colours (palette tells which).
void PixelChannels(const DECODE& decode, const uint64_t* samples, uint64_t rgba[4], bool* palette) {
    *palette = false;
    switch (decode.header->colour_type) {
        case 3: {
            *palette = true;
            uint64_t index = samples[0];
            const KZPNG_CHUNK* plte = decode.plte;
            bool coloured = plte && index < plte->GetLength() / 3;
            for (uint32_t c = 0; c < 3; ++c) rgba[c] = coloured ? plte->Data()[index * 3 + c] : 0;
            bool translucent = decode.trns && index < decode.trns->GetLength();
            rgba[3] = translucent ? decode.trns->Data()[index] : 255;
            return;
        }
        case 0:
        case 4:
            rgba[0] = rgba[1] = rgba[2] = samples[0];
            rgba[3] = decode.channels == 2 ? samples[1] : decode.maximum;
            break;
        default:
            for (uint32_t c = 0; c < 3; ++c) rgba[c] = samples[c];
            rgba[3] = decode.channels == 4 ? samples[3] : decode.maximum;
            break;
    }
    if (decode.keyed) {
        bool match = true;
        for (uint32_t c = 0; c < decode.channels; ++c) match = match && samples[c] == decode.key[c];
        if (match) rgba[3] = 0;
    }
}

float SrgbToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

}  // namespace

bool KZPNG_IMAGE::DecodeRgba8(void* destination, uint64_t row_pitch) {
    if (!destination || !chunk_count || !Unfilter()) return false;
    const KZPNG_HEADER& header = *GetHeader();
    DECODE decode = MakeDecode(header, plte, trns);
    auto* out = static_cast<uint8_t*>(destination);
    ForEachPixel(header, scanlines, [&](uint32_t x, uint32_t y, const uint64_t* samples) {
        uint64_t rgba[4];
        bool palette = false;
        PixelChannels(decode, samples, rgba, &palette);
        uint8_t* pixel = out + uint64_t(x) * 4 + uint64_t(y) * row_pitch;
        for (uint32_t c = 0; c < 4; ++c) {
            pixel[c] = palette ? uint8_t(rgba[c])
                               : uint8_t(double(rgba[c]) * 255.0 / double(decode.maximum) + 0.5);
        }
    });
    return true;
}

bool KZPNG_IMAGE::DecodeRgbaFloat(float* destination, uint64_t row_pitch, bool linear_light) {
    if (!destination || !chunk_count || !Unfilter()) return false;
    const KZPNG_HEADER& header = *GetHeader();
    DECODE decode = MakeDecode(header, plte, trns);
    bool srgb = UsesSrgbCurve();
    float gamma = GetGamma();
    auto* out = reinterpret_cast<uint8_t*>(destination);
    ForEachPixel(header, scanlines, [&](uint32_t x, uint32_t y, const uint64_t* samples) {
        uint64_t rgba[4];
        bool palette = false;
        PixelChannels(decode, samples, rgba, &palette);
        double scale = palette ? 255.0 : double(decode.maximum);
        auto* pixel = reinterpret_cast<float*>(out + uint64_t(x) * 16 + uint64_t(y) * row_pitch);
        for (uint32_t c = 0; c < 4; ++c) {
            float value = float(double(rgba[c]) / (c == 3 && !palette ? double(decode.maximum) : scale));
            if (c < 3 && linear_light) {
                if (srgb) {
                    value = SrgbToLinear(value);
                } else if (gamma != 1.0f) {
                    value = std::pow(value, 1.0f / gamma);
                }
            }
            pixel[c] = value;
        }
    });
    return true;
}

bool KZPNG_IMAGE::EncodeRgba8(const void* source, uint64_t row_pitch) {
    if (!source || !chunk_count || GetHeader()->colour_type == 3 || !Unfilter()) return false;
    const KZPNG_HEADER& header = *GetHeader();
    uint32_t channels = KZPng_GetChannels(header.colour_type);
    uint32_t depth = header.bit_depth;
    uint64_t maximum = (uint64_t(1) << depth) - 1;
    static const uint8_t kPicks[7][4] = {{0}, {}, {0, 1, 2}, {}, {0, 3}, {}, {0, 1, 2, 3}};
    const uint8_t* picks = kPicks[header.colour_type];
    const auto* in = static_cast<const uint8_t*>(source);
    ForEachRow(header, scanlines, [&](const KZPNG_PASS& pass, uint8_t* row, uint64_t, uint32_t width, uint32_t y) {
        const uint8_t* line = in + uint64_t(pass.y_start + y * pass.y_step) * row_pitch;
        for (uint32_t i = 0; i < width; ++i) {
            const uint8_t* pixel = line + uint64_t(pass.x_start + i * pass.x_step) * 4;
            for (uint32_t c = 0; c < channels; ++c) {
                double scaled = double(pixel[picks[c]]) * double(maximum) / 255.0 + 0.5;
                uint64_t value = scaled >= double(maximum) ? maximum : uint64_t(scaled);
                SetBits(row, (uint64_t(i) * channels + c) * depth, depth, value);
            }
        }
    });
    return true;
}
