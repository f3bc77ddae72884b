#include <algorithm>
#include <cstring>
#include <vector>

#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/movie/kzmovieframe.h"

namespace {

// Bits most significant first; reading past the end gives zeros and marks
// the stream as overrun.
class BIT_READER {
public:
    BIT_READER(const uint8_t* bytes, uint64_t size) : bytes_(bytes), size_(size) {}
    uint32_t Read(int count) {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i) value = value << 1 | Bit();
        return value;
    }
    uint32_t Bit() {
        uint64_t byte = position_ / 8;
        if (byte >= size_) {
            overrun_ = true;
            return 0;
        }
        uint32_t bit = bytes_[byte] >> (7 - position_ % 8) & 1;
        ++position_;
        return bit;
    }
    bool Overrun() const { return overrun_; }
    uint64_t BytesUsed() const { return (position_ + 7) / 8; }

private:
    const uint8_t* bytes_;
    uint64_t size_;
    uint64_t position_ = 0;
    bool overrun_ = false;
};

struct HUFFMAN_NODE {
    uint16_t value;
    int16_t child[2];
    int16_t parent;
    uint32_t weight;
};

// The parentless node of least weight, first in table order on ties; -1 when none.
int SmallestOrphan(const std::vector<HUFFMAN_NODE>& nodes) {
    int best = -1;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].parent != -1) continue;
        if (best < 0 || nodes[i].weight < nodes[best].weight) best = static_cast<int>(i);
    }
    return best;
}

constexpr int kDefaultOffset = 64;
constexpr int kWideOffset = 120;
constexpr int kNarrowVerticalOffset = 32;

struct VECTOR_STREAMS {
    uint64_t first = 0;   // stream of x (then y) bytes
    uint64_t second = 0;  // y stream, 0 when y follows x in the first
    uint64_t mask = 0;    // 0 when the mode has no mask
};

uint32_t ReadLength(const uint8_t* stream, uint64_t at) { return stream[at] | stream[at + 1] << 8; }

bool LocateStreams(uint32_t mode, const uint8_t* stream, uint64_t size, VECTOR_STREAMS* streams) {
    uint64_t lengths = 0;
    switch (mode) {
        case 0: lengths = 1; break;
        case 1: case 4: lengths = 2; break;
        case 5: case 6: case 7: lengths = 1; break;
        case 2: streams->first = 1; return size > 1;
        default: return false;
    }
    if (size < 1 + 2 * lengths) return false;
    uint64_t m1 = ReadLength(stream, 1);
    uint64_t m2 = lengths == 2 ? ReadLength(stream, 3) : 0;
    streams->first = 1 + 2 * lengths;
    if (mode == 0 || mode == 1 || mode == 4) streams->second = streams->first + m1;
    if (mode != 0) streams->mask = streams->first + m1 + m2;
    return streams->mask < size && streams->second < size && streams->first < size;
}

int16_t Median(int a, int b, int c) { return static_cast<int16_t>(std::max(std::min(a, b), std::min(std::max(a, b), c))); }

MOVIE_VECTOR SpatialPrediction(const MOTION_FIELD* field, uint32_t k, uint32_t j) {
    const MOVIE_VECTOR* v = field->current;
    uint32_t bx = field->blocks_x;
    if (j == 0) return k == 0 ? MOVIE_VECTOR{0, 0} : v[k - 1];
    if (k == 0) return v[(j - 1) * bx];
    MOVIE_VECTOR left = v[j * bx + k - 1];
    MOVIE_VECTOR above = v[(j - 1) * bx + k];
    MOVIE_VECTOR corner = v[(j - 1) * bx + k - 1];
    return {Median(left.x, above.x, left.x + above.x - corner.x), Median(left.y, above.y, left.y + above.y - corner.y)};
}

int16_t Add16(int a, int b) { return static_cast<int16_t>(std::clamp(a + b, -32768, 32767)); }

// Copies or averages a size × size block from the reference at the two
// sample positions (clamped so that they stay inside the bordered plane).
void PredictBlock(uint8_t* target, const uint8_t* reference, uint32_t stride, int ax, int ay, int bx, int by,
                  int size, int low, int high_x, int high_y) {
    ax = std::clamp(ax, low, high_x);
    bx = std::clamp(bx, low, high_x);
    ay = std::clamp(ay, low, high_y);
    by = std::clamp(by, low, high_y);
    const uint8_t* a = reference + static_cast<int64_t>(ay) * stride + ax;
    const uint8_t* b = reference + static_cast<int64_t>(by) * stride + bx;
    for (int row = 0; row < size; ++row, target += stride, a += stride, b += stride) {
        if (a == b) {
            std::memcpy(target, a, size);
            continue;
        }
        for (int x = 0; x < size; ++x) target[x] = static_cast<uint8_t>((a[x] + b[x] + 1) / 2);
    }
}

}  // namespace

int64_t Huffman_Decode(uint8_t* output, uint64_t capacity, const uint8_t* stream, uint64_t size, uint64_t* consumed) {
    if (consumed) *consumed = 0;
    if (!stream) return -1;
    BIT_READER bits(stream, size);
    uint64_t length = bits.Read(8);
    length |= bits.Read(8) << 8;
    length |= uint64_t{bits.Read(8)} << 16;
    uint32_t value = bits.Read(8);
    uint32_t symbol_count = bits.Read(8);
    if (bits.Overrun() || symbol_count == 0 || length > capacity || (length && !output)) return -1;

    std::vector<HUFFMAN_NODE> nodes;
    nodes.reserve(2 * symbol_count);
    // Values run past 255 only in a damaged stream; the bit reader ends it.
    while (nodes.size() < symbol_count && !bits.Overrun() && value < 0x10000) {
        uint32_t weight = bits.Bit() ? bits.Read(8) : bits.Read(3);
        if (weight) nodes.push_back({static_cast<uint16_t>(value), {-1, -1}, -1, weight});
        ++value;
    }
    if (nodes.size() < symbol_count) return -1;
    for (uint32_t n = 1; n < symbol_count; ++n) {
        int first = SmallestOrphan(nodes);
        nodes[first].parent = static_cast<int16_t>(nodes.size());
        int second = SmallestOrphan(nodes);
        nodes[second].parent = static_cast<int16_t>(nodes.size());
        nodes.push_back({0, {static_cast<int16_t>(first), static_cast<int16_t>(second)}, -1,
                         nodes[first].weight + nodes[second].weight});
    }
    const int root = static_cast<int>(nodes.size()) - 1;
    if (nodes[root].child[0] < 0) {
        std::memset(output, static_cast<uint8_t>(nodes[root].value), length);
    } else {
        for (uint64_t i = 0; i < length; ++i) {
            int node = root;
            while (nodes[node].child[0] >= 0) node = nodes[node].child[bits.Bit()];
            output[i] = static_cast<uint8_t>(nodes[node].value);
        }
        if (bits.Overrun()) return -1;
    }
    if (consumed) *consumed = bits.BytesUsed();
    return static_cast<int64_t>(length);
}

bool BlockMask_Decode(const uint8_t* stream, uint64_t size, uint32_t blocks_x, uint32_t blocks_y, uint8_t* mask) {
    if (!stream || size < 6 || !mask) return false;
    uint32_t probability[4];
    for (int k = 0; k < 4; ++k) probability[k] = stream[k] + 1u;
    uint64_t code = stream[5];
    uint64_t range = 256;
    uint64_t next = 6;
    bool overrun = false;
    for (uint32_t j = 0; j < blocks_y; ++j) {
        for (uint32_t k = 0; k < blocks_x; ++k) {
            uint32_t left = k ? mask[j * blocks_x + k - 1] : 0;
            uint32_t above = j ? mask[(j - 1) * blocks_x + k] : 0;
            uint32_t context = left + 2 * above;
            while (range <= 65536) {
                overrun |= next >= size;
                code = code << 8 | (next < size ? stream[next] : 0);
                ++next;
                range <<= 8;
            }
            uint64_t split = probability[context] * (range >> 8);
            uint8_t bit = code < split;
            if (bit) {
                range = split;
            } else {
                code -= split;
                range -= split;
            }
            mask[j * blocks_x + k] = bit;
        }
    }
    // The coder reads a few bytes ahead of the last bit; only a stream that
    // ran out well before the end is damaged.
    return !overrun || next <= size + 4;
}

bool MotionField_Setup(MOTION_FIELD* field, uint32_t width, uint32_t height, uint32_t border) {
    if (width % 16 || height % 16 || !width || !height) return false;
    if (field->current && field->width == width && field->height == height && field->border == border) return true;
    KZHEAPINTERFACE* heap = field->heap;
    MotionField_Release(field);
    field->heap = heap;
    uint64_t blocks = uint64_t{width / 16} * (height / 16);
    auto* arrays = static_cast<MOVIE_VECTOR*>(KZHeap_AllocateFrom(
        2 * blocks * sizeof(MOVIE_VECTOR), heap ? heap : KZHeap_GetGlobalHeap(), 0, KZ_FILE_HASH, __LINE__, 0, 0));
    if (!arrays) return false;
    field->width = width;
    field->height = height;
    field->border = border;
    field->stride = width + 2 * border;
    field->blocks_x = width / 16;
    field->blocks_y = height / 16;
    field->current = arrays;
    field->previous = arrays + blocks;
    MotionField_Clear(field);
    return true;
}

void MotionField_Clear(MOTION_FIELD* field) {
    if (field->current) std::memset(field->current, 0, 2 * sizeof(MOVIE_VECTOR) * field->blocks_x * field->blocks_y);
}

void MotionField_SavePrevious(MOTION_FIELD* field) {
    if (field->current) {
        std::memcpy(field->previous, field->current, sizeof(MOVIE_VECTOR) * field->blocks_x * field->blocks_y);
    }
}

void MotionField_Release(MOTION_FIELD* field) {
    KZHeap_Free(field->current);
    *field = MOTION_FIELD{};
}

bool MotionField_Decode(MOTION_FIELD* field, const uint8_t* stream, uint64_t size, MOVIE_FRAME* target,
                        MOVIE_FRAME* reference, bool vertical_range) {
    field->target = target;
    field->reference = reference;
    if (!field->current || !stream || size < 1) return false;
    uint32_t mode = stream[0] & 0x7F;
    int offset_x = stream[0] & 0x80 ? kWideOffset : kDefaultOffset;
    int offset_y = stream[0] & 0x80 ? kWideOffset : (vertical_range ? kDefaultOffset : kNarrowVerticalOffset);
    VECTOR_STREAMS at;
    if (!LocateStreams(mode, stream, size, &at)) return mode > 7 || mode == 3;  // unknown modes decode nothing
    const uint64_t blocks = uint64_t{field->blocks_x} * field->blocks_y;
    std::vector<uint8_t> mask(blocks, 1);
    if (at.mask && !BlockMask_Decode(stream + at.mask, size - at.mask, field->blocks_x, field->blocks_y, mask.data())) {
        return false;
    }
    std::vector<uint8_t> values(2 * blocks, 0);
    int64_t decoded = 0;
    if (mode == 7) {
        uint64_t wanted = 2 * static_cast<uint64_t>(std::count(mask.begin(), mask.end(), 1));
        // Nothing is read when no block carries a vector.
        if (wanted) decoded = Huffman_Decode(values.data(), values.size(), stream + at.first, size - at.first, nullptr);
        if (decoded < static_cast<int64_t>(wanted)) return false;
        for (uint64_t b = 0, next = 0; b < blocks; ++b) {
            field->current[b] = {0, 0};
            if (!mask[b]) continue;
            field->current[b] = {static_cast<int16_t>(values[next] - offset_x),
                                 static_cast<int16_t>(values[next + 1] - offset_y)};
            next += 2;
        }
        return true;
    }
    decoded = Huffman_Decode(values.data(), values.size(), stream + at.first, size - at.first, nullptr);
    if (decoded < static_cast<int64_t>(blocks)) return false;
    if (at.second) {
        int64_t y_decoded =
            Huffman_Decode(values.data() + blocks, blocks, stream + at.second, size - at.second, nullptr);
        if (y_decoded != static_cast<int64_t>(blocks)) return false;
    } else if (decoded != static_cast<int64_t>(2 * blocks)) {
        return false;
    }
    for (uint32_t j = 0; j < field->blocks_y; ++j) {
        for (uint32_t k = 0; k < field->blocks_x; ++k) {
            uint64_t b = uint64_t{j} * field->blocks_x + k;
            MOVIE_VECTOR v{static_cast<int16_t>(values[b] - offset_x), static_cast<int16_t>(values[blocks + b] - offset_y)};
            if (at.mask && mask[b]) {
                MOVIE_VECTOR add = (mode == 1 || mode == 5) ? field->previous[b] : SpatialPrediction(field, k, j);
                v = {Add16(v.x, add.x), Add16(v.y, add.y)};
            }
            field->current[b] = v;
        }
    }
    return true;
}

void MotionField_Compensate(MOTION_FIELD* field) {
    MOVIE_FRAME* target = field->target;
    MOVIE_FRAME* reference = field->reference;
    if (!field->current || !target || !reference || !target->base || !reference->base) return;
    if (target->width != field->width || reference->width != field->width || target->height != field->height ||
        reference->height != field->height || target->stride != reference->stride) {
        return;
    }
    const int c = static_cast<int>(reference->border);
    const int w = static_cast<int>(field->width);
    const int h = static_cast<int>(field->height);
    for (uint32_t j = 0; j < field->blocks_y; ++j) {
        for (uint32_t k = 0; k < field->blocks_x; ++k) {
            MOVIE_VECTOR v = field->current[j * field->blocks_x + k];
            int ex = 32 * static_cast<int>(k) + v.x;
            int ey = 32 * static_cast<int>(j) + v.y;
            uint32_t stride = reference->stride;
            PredictBlock(target->y + 16 * j * stride + 16 * k, reference->y, stride, ex / 2, ey / 2, (ex + 1) / 2,
                         (ey + 1) / 2, 16, -c, w + c - 16, h + c - 16);
            for (int plane = 0; plane < 2; ++plane) {
                uint8_t* to = plane ? target->v : target->u;
                const uint8_t* from = plane ? reference->v : reference->u;
                PredictBlock(to + 8 * j * stride + 8 * k, from, stride, ex / 4, ey / 4, (ex + 1) / 4, (ey + 1) / 4, 8,
                             -c / 2, w / 2 + c / 2 - 8, h / 2 + c / 2 - 8);
            }
        }
    }
}
