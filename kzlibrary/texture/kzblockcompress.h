// Block-compression converters: moving texels between a block-compressed
// image (BC1-BC7) and a caller's texels, through one of several block codecs
// chosen per image from the format and the caller's request flags.
//
// The caller's texels are reached through KZBC_TEXEL_ACCESS, four operations
// that read or write one texel of a row as a packed RGBA8 colour (red in the
// low byte) or as four floats. A pixel-format object plugs in by handing its
// own operations; KZBC_RGBA8_TEXELS and KZBC_VECTOR4_TEXELS serve plain
// buffers of the two working forms.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kzbaseclass.h"

// Block kinds.
enum : uint8_t
{
    KZBC_KIND_BC1 = 0,
    KZBC_KIND_BC2 = 1,
    KZBC_KIND_BC3 = 2,
    KZBC_KIND_BC4_UNORM = 3,
    KZBC_KIND_BC4_SNORM = 4,
    KZBC_KIND_BC5_UNORM = 5,
    KZBC_KIND_BC5_SNORM = 6,
    KZBC_KIND_BC6H_UF16 = 7,
    KZBC_KIND_BC6H_SF16 = 8,
    KZBC_KIND_BC7 = 9,
    KZBC_KIND_COUNT = 10,
};

// Converter choices (request bits 24-27).
enum : uint8_t
{
    KZBC_CODEC_DEFAULT = 0,
    KZBC_CODEC_ATI = 1,
    KZBC_CODEC_SQUISH = 2,
    KZBC_CODEC_REALTIME = 3,
    KZBC_CODEC_D3DX = 4,
    KZBC_CODEC_GPU = 5,
};

// Request flags, passed down from the caller with the image.
enum : uint32_t
{
    KZBC_REQUEST_DITHER = 0x1,
    KZBC_REQUEST_PERCEPTUAL = 0x2,
    KZBC_REQUEST_SRGB = 0x4,
    KZBC_REQUEST_RAW = 0x8,
    KZBC_REQUEST_CODEC_SHIFT = 24,
    KZBC_REQUEST_QUALITY_SHIFT = 28,
};
constexpr uint32_t KZBlockCompress_RequestFlags(uint32_t flags, uint32_t codec, uint32_t quality) {
    return flags | (codec & 0xF) << KZBC_REQUEST_CODEC_SHIFT | (quality & 0xF) << KZBC_REQUEST_QUALITY_SHIFT;
}

// The libsquish flag byte as the converters record it (translated to the
// library's own numbering only at the call).
enum : uint8_t
{
    KZBC_SQUISH_DXT1 = 0x1,
    KZBC_SQUISH_DXT3 = 0x2,
    KZBC_SQUISH_DXT5 = 0x4,
    KZBC_SQUISH_RANGE_FIT = 0x10,
    KZBC_SQUISH_PERCEPTUAL = 0x20,
    KZBC_SQUISH_UNIFORM = 0x40,
};

// The CPU codec flags.
enum : uint32_t
{
    KZBC_D3DX_DITHER = 0x30000,   // dither colour and alpha
    KZBC_D3DX_UNIFORM = 0x40000,  // uniform channel weighting
};

struct KZBC_SELECTION
{
    uint8_t kind = 0;
    uint8_t squish_flags = 0;
    uint8_t bytes_per_block = 0;
    uint8_t codec = 0;  // KZBC_CODEC_*, never DEFAULT once selected
    uint32_t request_flags = 0;
    uint32_t d3dx_flags = 0;
};

// Chooses kind and codec for a DXGI format: 1 when chosen, 0 for a format
// outside BC1-BC7's plain formats (typeless and sRGB numbers included: the
// caller retries with the format its legacy code maps to) or a codec that does
// not take the kind.
int KZBlockCompress_Select(uint32_t dxgi_format, uint32_t request_flags, KZBC_SELECTION* selection);

struct KZBC_TEXEL_ACCESS
{
    const void* format;  // handed back to the operations
    uint32_t (*read_color)(const void* format, const void* row, uint32_t index);
    void (*write_color)(const void* format, uint32_t color, void* row, uint32_t index);
    void (*read_vector)(const void* format, float vector[4], const void* row, uint32_t index);
    void (*write_vector)(const void* format, const float vector[4], void* row, uint32_t index);
};
extern const KZBC_TEXEL_ACCESS KZBC_RGBA8_TEXELS;
extern const KZBC_TEXEL_ACCESS KZBC_VECTOR4_TEXELS;

// The block image: texel size, pitches of a row of blocks and of a slice.
struct KZBC_SURFACE
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 1;
    uint64_t row_pitch = 0;
    uint64_t slice_pitch = 0;
    void* data = nullptr;
};

// The caller's texels, of the block image's size.
struct KZBC_TEXELS
{
    const KZBC_TEXEL_ACCESS* access = nullptr;
    void* data = nullptr;
    uint64_t row_pitch = 0;
    uint64_t slice_pitch = 0;
};

// Fill the blocks from the texels / the texels from the blocks (edge blocks
// write only their valid texels). 0, with nothing written, without texel
// access, data or a selection, or for sizes below 1.
int KZBlockCompress_Encode(const KZBC_SELECTION& selection, const KZBC_SURFACE& blocks, const KZBC_TEXELS& source);
int KZBlockCompress_Decode(const KZBC_SELECTION& selection, const KZBC_SURFACE& blocks,
                           const KZBC_TEXELS& destination);

// One block of a kind to 16 texels and back. Colour kinds (0-3, 5, 9) decode
// to packed RGBA8; the others (signed and half-float kinds) to four floats
// per texel; BC4 fills red (green 0, blue 0, alpha opaque), BC5 red and green.
void KZBlockCompress_DecodeColors(uint8_t kind, const uint8_t* block, uint32_t colors[16]);
void KZBlockCompress_DecodeVectors(uint8_t kind, const uint8_t* block, float vectors[16][4]);

// 16 texels of one block, row-major, in the working form its codec uses,
// and the mask of the texels inside the image (bit 4 x row + column); texels
// outside repeat the last valid column and row.
struct KZBC_BLOCK
{
    bool vectors = false;  // which of the two forms is used
    uint32_t valid_mask = 0xFFFF;
    uint32_t colors[16] = {};
    float values[16][4] = {};
};

// The mask of the texels of an edge block that lie inside the image (bit
// 4 x row + column), for valid columns and rows counted from the block's
// corner (4 and more: the whole width or height).
uint32_t KZBlockCompress_ValidMask(int32_t valid_columns, int32_t valid_rows);

// The block codecs as objects. KZDDS_BC::Select keeps the chosen codec and
// the selection; Encode and Decode go through it.
class KZDDS_BC : public KZBASECLASS {
    KZ_CLASS("KZDDS_BC", KZBASECLASS)

    int Select(uint32_t dxgi_format, uint32_t request_flags);
    int Encode(const KZBC_SURFACE& blocks, const KZBC_TEXELS& source) const;
    int Decode(const KZBC_SURFACE& blocks, const KZBC_TEXELS& destination) const;
    // The codec object of the selection, or null before a successful Select.
    const KZDDS_BC* GetCodec() const { return codec_; }

    KZBC_SELECTION selection;

    // The codec's steps (the plain KZDDS_BC refuses everything). The image
    // steps walk the blocks; a codec that prepares the whole image first
    // replaces them.
    virtual int EncodeImage(const KZBC_SELECTION& selection, const KZBC_SURFACE& blocks,
                            const KZBC_TEXELS& source) const;
    virtual int DecodeImage(const KZBC_SELECTION& selection, const KZBC_SURFACE& blocks,
                            const KZBC_TEXELS& destination) const;
    // Whether blocks of the kind are gathered (and decoded) as four floats.
    virtual bool UsesVectors(uint8_t kind) const;
    virtual int EncodeBlock(const KZBC_SELECTION& selection, const KZBC_BLOCK& texels, uint8_t* block) const;
    virtual int DecodeBlock(const KZBC_SELECTION& selection, const uint8_t* block, KZBC_BLOCK* texels) const;

private:
    const KZDDS_BC* codec_ = nullptr;
};

// libsquish (BC1-BC3).
class KZDDS_BC_SQUISH : public KZDDS_BC {
    KZ_CLASS("KZDDS_BC_SQUISH", KZDDS_BC)
    int EncodeBlock(const KZBC_SELECTION&, const KZBC_BLOCK&, uint8_t*) const override;
    int DecodeBlock(const KZBC_SELECTION&, const uint8_t*, KZBC_BLOCK*) const override;
};

// The real-time encoder (BC1-BC3, unsigned BC4 and BC5); decodes as its base.
class KZDDS_BC_BRISKEL : public KZDDS_BC_SQUISH {
    KZ_CLASS("KZDDS_BC_BRISKEL", KZDDS_BC_SQUISH)
    int EncodeBlock(const KZBC_SELECTION&, const KZBC_BLOCK&, uint8_t*) const override;
};

// The CPU codecs of every kind.
class KZDDS_BC_D3DX : public KZDDS_BC {
    KZ_CLASS("KZDDS_BC_D3DX", KZDDS_BC)
    bool UsesVectors(uint8_t kind) const override;
    int EncodeBlock(const KZBC_SELECTION&, const KZBC_BLOCK&, uint8_t*) const override;
    int DecodeBlock(const KZBC_SELECTION&, const uint8_t*, KZBC_BLOCK*) const override;
};

// The default codec of BC1-BC3 and unsigned BC4 and BC5: the image is first
// brought to 8-bit colours (dithered to 5:6:5 levels when asked), then
// compressed with libsquish's cluster fit.
class KZDDS_BC_ATI : public KZDDS_BC_D3DX {
    KZ_CLASS("KZDDS_BC_ATI", KZDDS_BC_D3DX)
    int EncodeImage(const KZBC_SELECTION&, const KZBC_SURFACE&, const KZBC_TEXELS&) const override;
    bool UsesVectors(uint8_t kind) const override;
    int EncodeBlock(const KZBC_SELECTION&, const KZBC_BLOCK&, uint8_t*) const override;
};

// The default codec of BC6H and BC7: the CPU encoders of its base run in
// place of the GPU compute passes.
class KZDDS_BC_D3DX_GPU : public KZDDS_BC_D3DX {
    KZ_CLASS("KZDDS_BC_D3DX_GPU", KZDDS_BC_D3DX)
};

// The FourCC of the temporary surface the default codec fills before
// compressing: "8565" or "4565" for dithered BC1-BC3, else 0 (plain 8-bit
// colours).
uint32_t KZBlockCompress_AtiStagingFourCC(const KZBC_SELECTION& selection);

// Error-diffusing conversion of one slice (Floyd-Steinberg, rows left to
// right): each texel is written with the destination's vector write, read
// back, and the error spread 7/16 right, 3/16 below left, 5/16 below and 1/16
// below right (edge neighbours replaced by the edge texel). False without
// memory for the two working rows.
bool KZBlockCompress_DitherSlice(const KZBC_TEXELS& destination, const KZBC_TEXELS& source, int32_t width,
                                 int32_t height);
