#include "kzlibrary/texture/kzblockcompress.h"

#include <squish.h>

#include <cstring>
#include <initializer_list>

#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/texture/kzblockcompress_codecs.h"
#include "kzlibrary/texture/kzdxtrealtime.h"

namespace {

struct KIND_ROW {
    uint32_t format;
    uint8_t kind;
    uint8_t bytes_per_block;
};
constexpr KIND_ROW kKinds[] = {
    {71, KZBC_KIND_BC1, 8},        {74, KZBC_KIND_BC2, 16},       {77, KZBC_KIND_BC3, 16},
    {80, KZBC_KIND_BC4_UNORM, 8},  {81, KZBC_KIND_BC4_SNORM, 8},  {83, KZBC_KIND_BC5_UNORM, 16},
    {84, KZBC_KIND_BC5_SNORM, 16}, {95, KZBC_KIND_BC6H_UF16, 16}, {96, KZBC_KIND_BC6H_SF16, 16},
    {98, KZBC_KIND_BC7, 16},
};

// Kinds each codec takes, bit n for kind n.
constexpr uint32_t KindMask(std::initializer_list<int> kinds) {
    uint32_t mask = 0;
    for (int kind : kinds) mask |= 1u << kind;
    return mask;
}
constexpr uint32_t kCodecKinds[] = {
    0,                              // default: replaced by the kind's own choice
    KindMask({0, 1, 2, 3, 5}),      // ATI
    KindMask({0, 1, 2}),            // libsquish
    KindMask({0, 1, 2, 3, 5}),      // real-time
    KindMask({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}),  // CPU codecs
    KindMask({7, 8, 9}),            // GPU
};

uint8_t DefaultCodec(uint8_t kind) {
    if (kind == KZBC_KIND_BC4_SNORM || kind == KZBC_KIND_BC5_SNORM) return KZBC_CODEC_D3DX;
    if (kind >= KZBC_KIND_BC6H_UF16) return KZBC_CODEC_GPU;
    return KZBC_CODEC_ATI;
}

uint8_t SquishFlags(uint8_t kind, uint32_t request_flags) {
    uint8_t flags = (request_flags >> KZBC_REQUEST_QUALITY_SHIFT) == 2 ? KZBC_SQUISH_RANGE_FIT : 0;
    flags |= (request_flags & KZBC_REQUEST_PERCEPTUAL) ? KZBC_SQUISH_PERCEPTUAL : KZBC_SQUISH_UNIFORM;
    static constexpr uint8_t kKindFlags[3] = {KZBC_SQUISH_DXT1, KZBC_SQUISH_DXT3, KZBC_SQUISH_DXT5};
    if (kind <= KZBC_KIND_BC3) flags |= kKindFlags[kind];
    return flags;
}

uint8_t* RowAt(void* data, uint64_t row_pitch, uint64_t slice_pitch, int32_t y, int32_t z) {
    return static_cast<uint8_t*>(data) + uint64_t(z) * slice_pitch + uint64_t(y) * row_pitch;
}

bool TexelsUsable(const KZBC_TEXELS& texels, bool vectors, bool writing) {
    const KZBC_TEXEL_ACCESS* access = texels.access;
    if (!access || !texels.data) return false;
    if (vectors) return writing ? access->write_vector != nullptr : access->read_vector != nullptr;
    return writing ? access->write_color != nullptr : access->read_color != nullptr;
}

bool SurfaceUsable(const KZBC_SELECTION& selection, const KZBC_SURFACE& blocks) {
    return selection.bytes_per_block && blocks.data && blocks.width > 0 && blocks.height > 0 && blocks.depth > 0;
}

void GatherBlock(const KZBC_TEXELS& source, bool vectors, int32_t width, int32_t height, int32_t x0, int32_t y0,
                 int32_t z, KZBC_BLOCK* block) {
    block->vectors = vectors;
    block->valid_mask = KZBlockCompress_ValidMask(width - x0, height - y0);
    const KZBC_TEXEL_ACCESS& access = *source.access;
    for (int r = 0; r < 4; ++r) {
        const int32_t y = y0 + r < height ? y0 + r : height - 1;
        const uint8_t* row = RowAt(source.data, source.row_pitch, source.slice_pitch, y, z);
        for (int c = 0; c < 4; ++c) {
            const int32_t x = x0 + c < width ? x0 + c : width - 1;
            const int i = 4 * r + c;
            if (vectors)
                access.read_vector(access.format, block->values[i], row, uint32_t(x));
            else
                block->colors[i] = access.read_color(access.format, row, uint32_t(x));
        }
    }
}

void ScatterBlock(const KZBC_TEXELS& destination, const KZBC_BLOCK& block, int32_t width, int32_t height,
                  int32_t x0, int32_t y0, int32_t z) {
    const KZBC_TEXEL_ACCESS& access = *destination.access;
    for (int r = 0; r < 4 && y0 + r < height; ++r) {
        uint8_t* row = RowAt(destination.data, destination.row_pitch, destination.slice_pitch, y0 + r, z);
        for (int c = 0; c < 4 && x0 + c < width; ++c) {
            const int i = 4 * r + c;
            if (block.vectors)
                access.write_vector(access.format, block.values[i], row, uint32_t(x0 + c));
            else
                access.write_color(access.format, block.colors[i], row, uint32_t(x0 + c));
        }
    }
}

// The block walk shared by every codec: slices, rows of blocks, blocks.
int WalkEncode(const KZDDS_BC& codec, const KZBC_SELECTION& selection, const KZBC_SURFACE& blocks,
               const KZBC_TEXELS& source) {
    const bool vectors = codec.UsesVectors(selection.kind);
    if (!SurfaceUsable(selection, blocks) || !TexelsUsable(source, vectors, false)) return 0;
    KZBC_BLOCK texels;
    for (int32_t z = 0; z < blocks.depth; ++z) {
        for (int32_t y = 0; y < blocks.height; y += 4) {
            uint8_t* out = RowAt(blocks.data, blocks.row_pitch, blocks.slice_pitch, y / 4, z);
            for (int32_t x = 0; x < blocks.width; x += 4, out += selection.bytes_per_block) {
                GatherBlock(source, vectors, blocks.width, blocks.height, x, y, z, &texels);
                if (!codec.EncodeBlock(selection, texels, out)) return 0;
            }
        }
    }
    return 1;
}

// Squish's own flag numbering and metric for the recorded flag byte.
int SquishCallFlags(uint8_t squish_flags) {
    int flags = (squish_flags & KZBC_SQUISH_RANGE_FIT) ? squish::kColourRangeFit : squish::kColourClusterFit;
    if (squish_flags & KZBC_SQUISH_DXT1) flags |= squish::kDxt1;
    if (squish_flags & KZBC_SQUISH_DXT3) flags |= squish::kDxt3;
    if (squish_flags & KZBC_SQUISH_DXT5) flags |= squish::kDxt5;
    return flags;
}

void SquishCompress(const KZBC_BLOCK& texels, uint8_t squish_flags, uint8_t* block) {
    uint8_t rgba[64];
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 4; ++c) rgba[4 * i + c] = static_cast<uint8_t>(texels.colors[i] >> (8 * c));
    float perceptual[3] = {0.2126f, 0.7152f, 0.0722f};
    float* metric = (squish_flags & KZBC_SQUISH_PERCEPTUAL) ? perceptual : nullptr;
    const int flags = SquishCallFlags(squish_flags);
    if (texels.valid_mask == 0xFFFF)
        squish::Compress(rgba, block, flags, metric);
    else
        squish::CompressMasked(rgba, int(texels.valid_mask), block, flags, metric);
}

// --- Texel access of plain buffers -----------------------------------------

uint32_t ReadColorRGBA8(const void*, const void* row, uint32_t index) {
    uint32_t color;
    std::memcpy(&color, static_cast<const uint8_t*>(row) + 4 * uint64_t(index), 4);
    return color;
}
void WriteColorRGBA8(const void*, uint32_t color, void* row, uint32_t index) {
    std::memcpy(static_cast<uint8_t*>(row) + 4 * uint64_t(index), &color, 4);
}
void ReadVectorRGBA8(const void*, float vector[4], const void* row, uint32_t index) {
    const uint32_t color = ReadColorRGBA8(nullptr, row, index);
    for (int c = 0; c < 4; ++c) vector[c] = float((color >> (8 * c)) & 0xFF) / 255.0f;
}
void WriteVectorRGBA8(const void*, const float vector[4], void* row, uint32_t index) {
    WriteColorRGBA8(nullptr, KZBlockCompress_PackColor(vector), row, index);
}

void ReadVectorFloat4(const void*, float vector[4], const void* row, uint32_t index) {
    std::memcpy(vector, static_cast<const uint8_t*>(row) + 16 * uint64_t(index), 16);
}
void WriteVectorFloat4(const void*, const float vector[4], void* row, uint32_t index) {
    std::memcpy(static_cast<uint8_t*>(row) + 16 * uint64_t(index), vector, 16);
}
uint32_t ReadColorFloat4(const void*, const void* row, uint32_t index) {
    float vector[4];
    ReadVectorFloat4(nullptr, vector, row, index);
    return KZBlockCompress_PackColor(vector);
}
void WriteColorFloat4(const void*, uint32_t color, void* row, uint32_t index) {
    float vector[4];
    for (int c = 0; c < 4; ++c) vector[c] = float((color >> (8 * c)) & 0xFF) / 255.0f;
    WriteVectorFloat4(nullptr, vector, row, index);
}

// The quantised 8-bit colours of the dithered staging surface: each channel
// kept at its level count (red, green, blue, alpha).
struct QUANTISED_FORMAT {
    int levels[4];
};
constexpr QUANTISED_FORMAT k8565 = {{31, 63, 31, 255}};
constexpr QUANTISED_FORMAT k4565 = {{31, 63, 31, 15}};

uint8_t Quantise(int byte, int levels) {
    const int level = int(float(byte) * float(levels) / 255.0f + 0.5f) % 256;
    return static_cast<uint8_t>(int(float(level) * 255.0f / float(levels) + 0.5f));
}
void WriteVectorQuantised(const void* format, const float vector[4], void* row, uint32_t index) {
    const QUANTISED_FORMAT& quantised = *static_cast<const QUANTISED_FORMAT*>(format);
    const uint32_t color = KZBlockCompress_PackColor(vector);
    uint32_t stored = 0;
    for (int c = 0; c < 4; ++c) stored |= uint32_t(Quantise((color >> (8 * c)) & 0xFF, quantised.levels[c])) << (8 * c);
    WriteColorRGBA8(nullptr, stored, row, index);
}

// Codec objects: stateless, one of each.
const KZDDS_BC_SQUISH g_squish;
const KZDDS_BC_BRISKEL g_realtime;
const KZDDS_BC_D3DX g_d3dx;
const KZDDS_BC_ATI g_ati;
const KZDDS_BC_D3DX_GPU g_gpu;

const KZDDS_BC* CodecObject(uint8_t codec) {
    switch (codec) {
        case KZBC_CODEC_ATI: return &g_ati;
        case KZBC_CODEC_SQUISH: return &g_squish;
        case KZBC_CODEC_REALTIME: return &g_realtime;
        case KZBC_CODEC_D3DX: return &g_d3dx;
        case KZBC_CODEC_GPU: return &g_gpu;
        default: return nullptr;
    }
}

}  // namespace

const KZBC_TEXEL_ACCESS KZBC_RGBA8_TEXELS = {nullptr, ReadColorRGBA8, WriteColorRGBA8, ReadVectorRGBA8,
                                             WriteVectorRGBA8};
const KZBC_TEXEL_ACCESS KZBC_VECTOR4_TEXELS = {nullptr, ReadColorFloat4, WriteColorFloat4, ReadVectorFloat4,
                                               WriteVectorFloat4};

uint32_t KZBlockCompress_PackColor(const float vector[4]) {
    uint32_t color = 0;
    for (int c = 0; c < 4; ++c) {
        const float scaled = vector[c] * 255.0f + 0.5f;
        // Comparisons first: NaN and huge values never reach the conversion.
        const int byte = scaled >= 255.0f ? 255 : (scaled > 0.0f ? int(scaled) : 0);
        color |= uint32_t(byte) << (8 * c);
    }
    return color;
}

uint32_t KZBlockCompress_ValidMask(int32_t valid_columns, int32_t valid_rows) {
    uint32_t mask = 0;
    for (int32_t r = 0; r < 4 && r < valid_rows; ++r)
        for (int32_t c = 0; c < 4 && c < valid_columns; ++c) mask |= 1u << (4 * r + c);
    return mask;
}

int KZBlockCompress_Select(uint32_t dxgi_format, uint32_t request_flags, KZBC_SELECTION* selection) {
    if (!selection) return 0;
    const KIND_ROW* row = nullptr;
    for (const KIND_ROW& candidate : kKinds)
        if (candidate.format == dxgi_format) row = &candidate;
    if (!row) return 0;
    const uint32_t choice = (request_flags >> KZBC_REQUEST_CODEC_SHIFT) & 0xF;
    const uint8_t codec = choice == KZBC_CODEC_DEFAULT ? DefaultCodec(row->kind) : uint8_t(choice);
    if (codec > KZBC_CODEC_GPU || !(kCodecKinds[codec] & (1u << row->kind))) return 0;
    selection->kind = row->kind;
    selection->bytes_per_block = row->bytes_per_block;
    selection->codec = codec;
    selection->request_flags = request_flags;
    selection->squish_flags = SquishFlags(row->kind, request_flags);
    selection->d3dx_flags = ((request_flags & KZBC_REQUEST_DITHER) ? KZBC_D3DX_DITHER : 0u) |
                            ((request_flags & KZBC_REQUEST_PERCEPTUAL) ? 0u : KZBC_D3DX_UNIFORM);
    return 1;
}

int KZBlockCompress_Encode(const KZBC_SELECTION& selection, const KZBC_SURFACE& blocks, const KZBC_TEXELS& source) {
    const KZDDS_BC* codec = CodecObject(selection.codec);
    return codec ? codec->EncodeImage(selection, blocks, source) : 0;
}

int KZBlockCompress_Decode(const KZBC_SELECTION& selection, const KZBC_SURFACE& blocks,
                           const KZBC_TEXELS& destination) {
    const KZDDS_BC* codec = CodecObject(selection.codec);
    return codec ? codec->DecodeImage(selection, blocks, destination) : 0;
}

uint32_t KZBlockCompress_AtiStagingFourCC(const KZBC_SELECTION& selection) {
    if (!(selection.request_flags & KZBC_REQUEST_DITHER) || selection.kind > KZBC_KIND_BC3) return 0;
    const char* name = selection.kind == KZBC_KIND_BC2 ? "4565" : "8565";
    return uint32_t(uint8_t(name[0])) | uint32_t(uint8_t(name[1])) << 8 | uint32_t(uint8_t(name[2])) << 16 |
           uint32_t(uint8_t(name[3])) << 24;
}

bool KZBlockCompress_DitherSlice(const KZBC_TEXELS& destination, const KZBC_TEXELS& source, int32_t width,
                                 int32_t height) {
    if (width <= 0 || height <= 0) return true;
    if (!TexelsUsable(source, true, false) || !TexelsUsable(destination, true, true) ||
        !destination.access->read_vector)
        return false;
    // Two working rows, each with one spare texel at both ends so that the
    // error of the edge texels lands somewhere harmless.
    const uint64_t row_floats = 4 * (uint64_t(width) + 2);
    float* rows = static_cast<float*>(KZ_ALLOCATE(2 * row_floats * sizeof(float)));
    if (!rows) return false;
    float* current = rows;
    float* next = rows + row_floats;
    auto read_row = [&](float* into, int32_t y) {
        const uint8_t* row = RowAt(source.data, source.row_pitch, source.slice_pitch, y, 0);
        for (int32_t x = 0; x < width; ++x)
            source.access->read_vector(source.access->format, into + 4 * (x + 1), row, uint32_t(x));
    };
    read_row(current, 0);
    for (int32_t y = 0; y < height; ++y) {
        const bool last_row = y + 1 == height;
        if (!last_row) read_row(next, y + 1);
        uint8_t* out = RowAt(destination.data, destination.row_pitch, destination.slice_pitch, y, 0);
        for (int32_t x = 0; x < width; ++x) {
            float* texel = current + 4 * (x + 1);
            float stored[4];
            destination.access->write_vector(destination.access->format, texel, out, uint32_t(x));
            destination.access->read_vector(destination.access->format, stored, out, uint32_t(x));
            // Outside the row the nearest edge texel stands in: the first
            // texel is its own left neighbour, the last its own right.
            const int32_t right = x + 1 < width ? x + 1 : x;
            const int32_t left = x > 0 ? x - 1 : x;
            for (int c = 0; c < 4; ++c) {
                const float error = texel[c] - stored[c];
                current[4 * (right + 1) + c] += error * (7.0f / 16.0f);
                if (last_row) continue;
                next[4 * (left + 1) + c] += error * (3.0f / 16.0f);
                next[4 * (x + 1) + c] += error * (5.0f / 16.0f);
                next[4 * (right + 1) + c] += error * (1.0f / 16.0f);
            }
        }
        float* swap = current;
        current = next;
        next = swap;
    }
    KZHeap_Free(rows);
    return true;
}

// --- KZDDS_BC and its codecs -----------------------------------------------

int KZDDS_BC::Select(uint32_t dxgi_format, uint32_t request_flags) {
    KZBC_SELECTION chosen;
    if (!KZBlockCompress_Select(dxgi_format, request_flags, &chosen)) {
        codec_ = nullptr;
        return 0;
    }
    selection = chosen;
    codec_ = CodecObject(chosen.codec);
    return 1;
}

int KZDDS_BC::Encode(const KZBC_SURFACE& blocks, const KZBC_TEXELS& source) const {
    return codec_ ? codec_->EncodeImage(selection, blocks, source) : 0;
}

int KZDDS_BC::Decode(const KZBC_SURFACE& blocks, const KZBC_TEXELS& destination) const {
    return codec_ ? codec_->DecodeImage(selection, blocks, destination) : 0;
}

int KZDDS_BC::EncodeImage(const KZBC_SELECTION& chosen, const KZBC_SURFACE& blocks,
                          const KZBC_TEXELS& source) const {
    return WalkEncode(*this, chosen, blocks, source);
}

int KZDDS_BC::DecodeImage(const KZBC_SELECTION& chosen, const KZBC_SURFACE& blocks,
                          const KZBC_TEXELS& destination) const {
    const bool vectors = UsesVectors(chosen.kind);
    if (!SurfaceUsable(chosen, blocks) || !TexelsUsable(destination, vectors, true)) return 0;
    KZBC_BLOCK texels;
    texels.vectors = vectors;
    for (int32_t z = 0; z < blocks.depth; ++z) {
        for (int32_t y = 0; y < blocks.height; y += 4) {
            const uint8_t* in = RowAt(blocks.data, blocks.row_pitch, blocks.slice_pitch, y / 4, z);
            for (int32_t x = 0; x < blocks.width; x += 4, in += chosen.bytes_per_block) {
                if (!DecodeBlock(chosen, in, &texels)) return 0;
                ScatterBlock(destination, texels, blocks.width, blocks.height, x, y, z);
            }
        }
    }
    return 1;
}

bool KZDDS_BC::UsesVectors(uint8_t) const { return false; }
int KZDDS_BC::EncodeBlock(const KZBC_SELECTION&, const KZBC_BLOCK&, uint8_t*) const { return 0; }
int KZDDS_BC::DecodeBlock(const KZBC_SELECTION&, const uint8_t*, KZBC_BLOCK*) const { return 0; }

int KZDDS_BC_SQUISH::EncodeBlock(const KZBC_SELECTION& chosen, const KZBC_BLOCK& texels, uint8_t* block) const {
    if (chosen.kind > KZBC_KIND_BC3) return 0;
    SquishCompress(texels, chosen.squish_flags, block);
    return 1;
}

int KZDDS_BC_SQUISH::DecodeBlock(const KZBC_SELECTION& chosen, const uint8_t* block, KZBC_BLOCK* texels) const {
    if (chosen.kind > KZBC_KIND_BC5_UNORM || chosen.kind == KZBC_KIND_BC4_SNORM) return 0;
    texels->vectors = false;
    if (chosen.kind > KZBC_KIND_BC3) {
        KZBlockCompress_DecodeColors(chosen.kind, block, texels->colors);
        return 1;
    }
    uint8_t rgba[64];
    static constexpr int kFlags[3] = {squish::kDxt1, squish::kDxt3, squish::kDxt5};
    squish::Decompress(rgba, block, kFlags[chosen.kind]);
    for (int i = 0; i < 16; ++i) {
        texels->colors[i] = uint32_t(rgba[4 * i]) | uint32_t(rgba[4 * i + 1]) << 8 |
                            uint32_t(rgba[4 * i + 2]) << 16 | uint32_t(rgba[4 * i + 3]) << 24;
    }
    return 1;
}

int KZDDS_BC_BRISKEL::EncodeBlock(const KZBC_SELECTION& chosen, const KZBC_BLOCK& texels, uint8_t* block) const {
    const bool pair = (chosen.request_flags >> KZBC_REQUEST_QUALITY_SHIFT) == 1;
    switch (chosen.kind) {
        case KZBC_KIND_BC1:
            (pair ? KZRealtimeDXT_EncodeBC1Pair : KZRealtimeDXT_EncodeBC1)(block, texels.colors);
            return 1;
        case KZBC_KIND_BC2:
            (pair ? KZRealtimeDXT_EncodeBC2Pair : KZRealtimeDXT_EncodeBC2)(block, texels.colors);
            return 1;
        case KZBC_KIND_BC3:
            (pair ? KZRealtimeDXT_EncodeBC3Pair : KZRealtimeDXT_EncodeBC3)(block, texels.colors);
            return 1;
        case KZBC_KIND_BC4_UNORM: KZRealtimeDXT_EncodeBC4(block, texels.colors); return 1;
        case KZBC_KIND_BC5_UNORM: KZRealtimeDXT_EncodeBC5(block, texels.colors); return 1;
        default: return 0;
    }
}

bool KZDDS_BC_D3DX::UsesVectors(uint8_t kind) const {
    return kind == KZBC_KIND_BC4_SNORM || kind == KZBC_KIND_BC5_SNORM || kind == KZBC_KIND_BC6H_UF16 ||
           kind == KZBC_KIND_BC6H_SF16;
}

int KZDDS_BC_D3DX::EncodeBlock(const KZBC_SELECTION& chosen, const KZBC_BLOCK& texels, uint8_t* block) const {
    if (chosen.kind <= KZBC_KIND_BC3) {
        // The CPU codecs weight uniformly unless asked otherwise, like the
        // libsquish flag byte does.
        const uint8_t fit = (chosen.d3dx_flags & KZBC_D3DX_UNIFORM) ? KZBC_SQUISH_UNIFORM : KZBC_SQUISH_PERCEPTUAL;
        SquishCompress(texels, uint8_t((chosen.squish_flags & 0x7) | fit), block);
        return 1;
    }
    return KZBlockCompress_EncodeOwnBlock(chosen.kind, texels, block);
}

int KZDDS_BC_D3DX::DecodeBlock(const KZBC_SELECTION& chosen, const uint8_t* block, KZBC_BLOCK* texels) const {
    if (chosen.kind >= KZBC_KIND_COUNT) return 0;
    texels->vectors = UsesVectors(chosen.kind);
    if (texels->vectors)
        KZBlockCompress_DecodeVectors(chosen.kind, block, texels->values);
    else
        KZBlockCompress_DecodeColors(chosen.kind, block, texels->colors);
    return 1;
}

bool KZDDS_BC_ATI::UsesVectors(uint8_t) const { return false; }

int KZDDS_BC_ATI::EncodeImage(const KZBC_SELECTION& chosen, const KZBC_SURFACE& blocks,
                              const KZBC_TEXELS& source) const {
    if (!SurfaceUsable(chosen, blocks) || !TexelsUsable(source, false, false)) return 0;
    const uint32_t fourcc = KZBlockCompress_AtiStagingFourCC(chosen);
    if (fourcc && !TexelsUsable(source, true, false)) return 0;
    // One slice of 8-bit colours at a time.
    const uint64_t row_pitch = 4 * uint64_t(blocks.width);
    uint8_t* staging = static_cast<uint8_t*>(KZ_ALLOCATE(row_pitch * uint64_t(blocks.height)));
    if (!staging) return 0;
    const KZBC_TEXEL_ACCESS quantised = {chosen.kind == KZBC_KIND_BC2 ? &k4565 : &k8565, ReadColorRGBA8,
                                         WriteColorRGBA8, ReadVectorRGBA8, WriteVectorQuantised};
    int result = 1;
    for (int32_t z = 0; z < blocks.depth && result; ++z) {
        KZBC_TEXELS slice = source;
        slice.data = RowAt(source.data, source.row_pitch, source.slice_pitch, 0, z);
        KZBC_TEXELS staged = {&KZBC_RGBA8_TEXELS, staging, row_pitch, 0};
        if (fourcc) {
            staged.access = &quantised;
            if (!KZBlockCompress_DitherSlice(staged, slice, blocks.width, blocks.height)) result = 0;
            staged.access = &KZBC_RGBA8_TEXELS;
        } else {
            for (int32_t y = 0; y < blocks.height; ++y) {
                const uint8_t* row = RowAt(slice.data, slice.row_pitch, 0, y, 0);
                for (int32_t x = 0; x < blocks.width; ++x)
                    WriteColorRGBA8(nullptr, source.access->read_color(source.access->format, row, uint32_t(x)),
                                    staging + uint64_t(y) * row_pitch, uint32_t(x));
            }
        }
        KZBC_SURFACE slice_blocks = blocks;
        slice_blocks.depth = 1;
        slice_blocks.data = RowAt(blocks.data, blocks.row_pitch, blocks.slice_pitch, 0, z);
        if (result) result = WalkEncode(*this, chosen, slice_blocks, staged);
    }
    KZHeap_Free(staging);
    return result;
}

int KZDDS_BC_ATI::EncodeBlock(const KZBC_SELECTION& chosen, const KZBC_BLOCK& texels, uint8_t* block) const {
    if (chosen.kind <= KZBC_KIND_BC3) {
        // Cluster fit whatever the quality; channel weighting from the request.
        SquishCompress(texels, uint8_t(chosen.squish_flags & ~KZBC_SQUISH_RANGE_FIT), block);
        return 1;
    }
    if (chosen.kind == KZBC_KIND_BC4_UNORM || chosen.kind == KZBC_KIND_BC5_UNORM)
        return KZBlockCompress_EncodeOwnBlock(chosen.kind, texels, block);
    return 0;
}
