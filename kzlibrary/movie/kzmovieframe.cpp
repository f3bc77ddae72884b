#include "kzlibrary/movie/kzmovieframe.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "kzlibrary/heap/kzheap.h"

namespace {

KZHEAPINTERFACE* HeapOrGlobal(KZHEAPINTERFACE* heap) { return heap ? heap : KZHeap_GetGlobalHeap(); }

uint8_t* Align16(uint8_t* at) {
    return at + ((16 - reinterpret_cast<uintptr_t>(at) % 16) % 16);
}

void FillRowSides(uint8_t* row, uint32_t width, uint32_t side) {
    std::memset(row - side, row[0], side);
    std::memset(row + width, row[width - 1], side);
}

void CopyEdgeRows(uint8_t* first, uint8_t* last, uint32_t width, uint32_t side, uint32_t rows, uint32_t stride) {
    for (uint32_t r = 1; r <= rows; ++r) {
        std::memcpy(first - r * stride - side, first - side, width + 2 * side);
        std::memcpy(last + r * stride - side, last - side, width + 2 * side);
    }
}

// 18-bit fixed-point colour terms.
struct COLOUR_TABLES {
    int32_t y[256], rv[256], gv[256], gu[256], bu[256];
    int32_t to_y[3][256], to_u[3][256], to_v[3][256];
};
COLOUR_TABLES g_colour;
std::once_flag g_colour_once;

constexpr double kOne = 262144.0;  // 2^18

void FillColourTables() {
    const double to_yuv[3][3] = {{67315.43, 132154.39, 25665.47},
                                 {-38855.77, -76282.07, 115137.836},
                                 {115137.836, -96413.414, -18724.16}};
    for (int i = 0; i < 256; ++i) {
        g_colour.y[i] = static_cast<int32_t>((i - 16) * 1.164383 * kOne + kOne / 2);
        g_colour.rv[i] = static_cast<int32_t>((i - 128) * 1.596027 * kOne);
        g_colour.gv[i] = static_cast<int32_t>((i - 128) * -0.812968 * kOne);
        g_colour.gu[i] = static_cast<int32_t>((i - 128) * -0.391762 * kOne);
        g_colour.bu[i] = static_cast<int32_t>((i - 128) * 2.017232 * kOne);
        for (int c = 0; c < 3; ++c) {
            // The constant terms ride on the first channel's entry.
            g_colour.to_y[c][i] = static_cast<int32_t>(i * to_yuv[0][c] + (c == 0 ? 16 * kOne + kOne / 2 : 0));
            g_colour.to_u[c][i] = static_cast<int32_t>(i * to_yuv[1][c] + (c == 0 ? 128 * kOne + kOne / 2 : 0));
            g_colour.to_v[c][i] = static_cast<int32_t>(i * to_yuv[2][c] + (c == 0 ? 128 * kOne + kOne / 2 : 0));
        }
    }
}

uint32_t Channel(int32_t sum) { return static_cast<uint32_t>(std::clamp(sum >> 18, 0, 255)); }

// Calls put(x, y, luma, u, v) for every pixel.
template <typename PUT>
void ForEachPixel(const MOVIE_FRAME* frame, PUT put) {
    for (uint32_t row = 0; row < frame->height; ++row) {
        const uint8_t* luma = frame->y + uint64_t{row} * frame->stride;
        const uint8_t* u = frame->u + uint64_t{row / 2} * frame->stride;
        const uint8_t* v = frame->v + uint64_t{row / 2} * frame->stride;
        for (uint32_t x = 0; x < frame->width; ++x) put(x, row, luma[x], u[x / 2], v[x / 2]);
    }
}

template <typename PACK>
void ToPairs(const MOVIE_FRAME* frame, void* destination, uint64_t pitch, PACK pack) {
    ForEachPixel(frame, [&](uint32_t x, uint32_t row, uint8_t luma, uint8_t u, uint8_t v) {
        uint8_t* out = static_cast<uint8_t*>(destination) + row * pitch + (x / 2) * 4;
        pack(out, x % 2, luma, u, v);
    });
}

template <typename WORD>
void ToWords(const MOVIE_FRAME* frame, void* destination, uint64_t pitch, WORD word) {
    ForEachPixel(frame, [&](uint32_t x, uint32_t row, uint8_t luma, uint8_t u, uint8_t v) {
        uint32_t value = word(luma, u, v);
        std::memcpy(static_cast<uint8_t*>(destination) + row * pitch + x * 4, &value, 4);
    });
}

}  // namespace

uint64_t MovieFrame_BufferSize(uint32_t width, uint32_t height, uint32_t border) {
    // The two 16-byte alignments can push the last chroma border row up to
    // border / 2 bytes further than the classic size allows; the extra border
    // bytes keep it inside the block.
    return uint64_t{width + 2 * border} * (height + 2 * border) * 3 / 2 + 32 + border;
}

bool MovieFrame_Setup(MOVIE_FRAME* frame, uint32_t width, uint32_t height, uint32_t border, uint8_t* base) {
    if (width % 16 || height % 16 || border % 2 || !width || !height || width > 16384 || height > 16384 ||
        border > 256) {
        return false;
    }
    if (frame->base && frame->width == width && frame->height == height && frame->border == border &&
        (base == nullptr ? frame->owns_base : frame->base == base)) {
        return true;
    }
    KZHEAPINTERFACE* heap = frame->heap;
    MovieFrame_Release(frame);
    frame->heap = heap;
    bool owns = base == nullptr;
    if (owns) {
        base = static_cast<uint8_t*>(KZHeap_AllocateFrom(MovieFrame_BufferSize(width, height, border),
                                                          HeapOrGlobal(heap), 0, KZ_FILE_HASH, __LINE__, 16, 0));
        if (!base) return false;
    }
    uint32_t stride = width + 2 * border;
    frame->width = width;
    frame->height = height;
    frame->border = border;
    frame->stride = stride;
    frame->base = base;
    frame->owns_base = owns;
    frame->y = Align16(base + border + uint64_t{border} * stride);
    frame->u = Align16(frame->y + uint64_t{stride} * (height + border) + uint64_t{stride} * (border / 2));
    frame->v = frame->u + width / 2 + border;
    return true;
}

void MovieFrame_Release(MOVIE_FRAME* frame) {
    if (frame->owns_base) KZHeap_Free(frame->base);
    *frame = MOVIE_FRAME{};
}

void MovieFrame_ExtendBorder(MOVIE_FRAME* frame) {
    if (!frame->base || !frame->border) return;
    uint32_t c = frame->border;
    uint32_t half_width = frame->width / 2;
    for (uint32_t row = 0; row < frame->height; ++row) FillRowSides(frame->y + row * frame->stride, frame->width, c);
    for (uint32_t row = 0; row < frame->height / 2; ++row) {
        FillRowSides(frame->u + row * frame->stride, half_width, c / 2);
        FillRowSides(frame->v + row * frame->stride, half_width, c / 2);
    }
    CopyEdgeRows(frame->y, frame->y + (frame->height - 1) * frame->stride, frame->width, c, c, frame->stride);
    uint32_t last_chroma = (frame->height / 2 - 1) * frame->stride;
    // U and V rows sit side by side: one copy of the whole chroma row covers both.
    CopyEdgeRows(frame->u, frame->u + last_chroma, frame->width + c, c / 2, c / 2, frame->stride);
}

void MovieFrame_ToUYVY(const MOVIE_FRAME* frame, void* destination, uint64_t pitch) {
    ToPairs(frame, destination, pitch, [](uint8_t* out, uint32_t odd, uint8_t luma, uint8_t u, uint8_t v) {
        out[0] = u;
        out[2] = v;
        out[1 + 2 * odd] = luma;
    });
}

void MovieFrame_ToYUY2(const MOVIE_FRAME* frame, void* destination, uint64_t pitch) {
    ToPairs(frame, destination, pitch, [](uint8_t* out, uint32_t odd, uint8_t luma, uint8_t u, uint8_t v) {
        out[1] = u;
        out[3] = v;
        out[2 * odd] = luma;
    });
}

void MovieFrame_ToAVYU(const MOVIE_FRAME* frame, void* destination, uint64_t pitch) {
    ToWords(frame, destination, pitch, [](uint8_t luma, uint8_t u, uint8_t v) {
        return 0xFF000000u | uint32_t{v} << 16 | uint32_t{luma} << 8 | u;
    });
}

void MovieFrame_ToRGB(const MOVIE_FRAME* frame, void* destination, uint64_t pitch) {
    MovieColour_InitTables();
    ToWords(frame, destination, pitch, [](uint8_t luma, uint8_t u, uint8_t v) {
        int32_t y = g_colour.y[luma];
        return 0xFF000000u | Channel(y + g_colour.rv[v]) << 16 | Channel(y + g_colour.gv[v] + g_colour.gu[u]) << 8 |
               Channel(y + g_colour.bu[u]);
    });
}

void MovieFrame_ToNV12(const MOVIE_FRAME* frame, void* luma, void* chroma, uint64_t pitch) {
    uint32_t row_bytes = (frame->width + 15) / 16 * 16;
    for (uint32_t row = 0; row < frame->height; ++row) {
        std::memcpy(static_cast<uint8_t*>(luma) + row * pitch, frame->y + row * frame->stride, row_bytes);
    }
    for (uint32_t row = 0; row < frame->height / 2; ++row) {
        uint8_t* out = static_cast<uint8_t*>(chroma) + row * pitch;
        for (uint32_t x = 0; x < frame->width / 2; ++x) {
            out[2 * x] = frame->u[row * frame->stride + x];
            out[2 * x + 1] = frame->v[row * frame->stride + x];
        }
    }
}

void MovieColour_InitTables() { std::call_once(g_colour_once, FillColourTables); }

namespace {

constexpr uint64_t kDecoderBufferSizes[5] = {0x100000, 0x1800000, 0x100000, 0x800000, 0x400000};
std::atomic<int32_t> g_live_decoders{0};

}  // namespace

void MovieDecoder_ResetState(MOVIE_DECODER_STATE* state) {
    *state = MOVIE_DECODER_STATE{};
    std::copy(std::begin(kDecoderBufferSizes), std::end(kDecoderBufferSizes), state->buffer_sizes);
    g_live_decoders.fetch_add(1, std::memory_order_relaxed);
}

void MovieDecoder_Shutdown(MOVIE_DECODER_STATE* state) {
    *state = MOVIE_DECODER_STATE{};
    g_live_decoders.fetch_sub(1, std::memory_order_relaxed);
}

int32_t MovieDecoder_LiveCount() { return g_live_decoders.load(std::memory_order_relaxed); }
