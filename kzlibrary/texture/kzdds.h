// DDS files: the header as stored ("DDS ", the 124-byte header and, when the
// legacy pixel format cannot say it, the 20-byte DX10 extension), a builder
// that writes such a header, and an image that holds a header with its pixel
// data. Formats are DXGI format numbers throughout.
#pragma once

#include "kzlibrary/core/kztypes.h"

class KZSTREAM;
class KZHEAPINTERFACE;

constexpr uint32_t KZDDS_MAGIC = 0x20534444u;  // "DDS "
constexpr uint32_t KZDDS_FOURCC_DX10 = 0x30315844u;

// Header flags.
constexpr uint32_t KZDDSD_CAPS = 0x1, KZDDSD_HEIGHT = 0x2, KZDDSD_WIDTH = 0x4, KZDDSD_PITCH = 0x8,
                   KZDDSD_PIXELFORMAT = 0x1000, KZDDSD_MIPMAPCOUNT = 0x20000, KZDDSD_LINEARSIZE = 0x80000,
                   KZDDSD_DEPTH = 0x800000;
// Pixel format flags.
constexpr uint32_t KZDDPF_ALPHAPIXELS = 0x1, KZDDPF_FOURCC = 0x4, KZDDPF_RGB = 0x40, KZDDPF_LUMINANCE = 0x20000;
// Caps.
constexpr uint32_t KZDDSCAPS_COMPLEX = 0x8, KZDDSCAPS_TEXTURE = 0x1000, KZDDSCAPS_MIPMAP = 0x400000;
constexpr uint32_t KZDDSCAPS2_CUBEMAP = 0x200, KZDDSCAPS2_CUBEMAP_ALLFACES = 0xFC00, KZDDSCAPS2_VOLUME = 0x200000;
// DX10 extension.
constexpr uint32_t KZDDS_DIMENSION_TEXTURE1D = 2, KZDDS_DIMENSION_TEXTURE2D = 3, KZDDS_DIMENSION_TEXTURE3D = 4;
constexpr uint32_t KZDDS_MISC_TEXTURECUBE = 0x4;

struct KZDDS_PIXELFORMAT {
    uint32_t size;
    uint32_t flags;
    uint32_t fourcc;
    uint32_t rgb_bit_count;
    uint32_t r_mask, g_mask, b_mask, a_mask;
};
static_assert(sizeof(KZDDS_PIXELFORMAT) == 32);

// The magic and the 124-byte header, as stored.
struct KZDDS_FILE_HEADER {
    uint32_t magic;
    uint32_t size;
    uint32_t flags;
    uint32_t height;
    uint32_t width;
    uint32_t pitch_or_linear_size;
    uint32_t depth;
    uint32_t mip_count;
    uint32_t reserved1[11];
    KZDDS_PIXELFORMAT pixel_format;
    uint32_t caps, caps2, caps3, caps4;
    uint32_t reserved2;
};
static_assert(sizeof(KZDDS_FILE_HEADER) == 128);

struct KZDDS_DX10_HEADER {
    uint32_t dxgi_format;
    uint32_t resource_dimension;
    uint32_t misc_flag;
    uint32_t array_size;
    uint32_t misc_flags2;
};
static_assert(sizeof(KZDDS_DX10_HEADER) == 20);

// Bytes of one level of a format (block formats count whole 4x4 blocks);
// 0 for a format the table does not know or an overflowing size.
uint64_t KZDds_GetLevelSize(uint32_t dxgi_format, uint32_t width, uint32_t height, uint32_t depth);
// Bytes of one row (one row of blocks for block formats).
uint64_t KZDds_GetRowPitch(uint32_t dxgi_format, uint32_t width);
bool KZDds_IsBlockCompressedFormat(uint32_t dxgi_format);
// The format's name without prefix ("R8G8B8A8_UNORM"); "UNKNOWN" for 0 and
// for numbers without a format.
const char* KZDds_GetFormatName(uint32_t dxgi_format);

// Builds the stored header of an image.
class KZDDS_HEADER {
public:
    KZDDS_HEADER() = default;
    ~KZDDS_HEADER() { Release(); }
    KZDDS_HEADER(const KZDDS_HEADER&) = delete;
    KZDDS_HEADER& operator=(const KZDDS_HEADER&) = delete;

    // False for a format the table does not know or sizes of 0.
    bool Setup(uint32_t dxgi_format, uint32_t width, uint32_t height, uint32_t depth, uint32_t faces, uint32_t mips,
               bool cube);
    // True when all of the header's bytes (128, or 148 with the extension)
    // were written.
    bool Write(KZSTREAM* stream) const;
    void Release();

    const unsigned char* GetBytes() const { return bytes_; }
    uint32_t GetSize() const { return size_; }

private:
    unsigned char* bytes_ = nullptr;
    uint32_t size_ = 0;
};

// One face and level of an image.
struct KZDDS_LEVEL_VIEW {
    unsigned char* pixels;
    uint32_t width;
    uint32_t height;
    uint32_t depth;
    uint64_t row_pitch;
    uint32_t rows;
};

class KZDDS_IMAGE {
public:
    KZDDS_IMAGE() { Init(); }
    ~KZDDS_IMAGE() { Release(); }
    KZDDS_IMAGE(const KZDDS_IMAGE&) = delete;
    KZDDS_IMAGE& operator=(const KZDDS_IMAGE&) = delete;

    void Init();
    void Release();
    // Reads and checks the header (and extension); 0 on a bad header.
    int ReadHeader(KZSTREAM* stream);
    // Whether the bytes start with a plausible header (148 bytes with DX10)
    // whose levels all lie inside them.
    static bool IsDds(const void* bytes, uint64_t size);
    // Rebuilds the header for the description; false when it cannot be
    // described.
    bool SetDescription(uint32_t dxgi_format, uint32_t width, uint32_t height, uint32_t depth, uint32_t faces,
                        uint32_t mips, bool cube);
    // Whether the header needs the extension.
    bool HasDx10() const;
    bool IsBlockCompressed() const;
    // The DXGI format of the header (legacy formats mapped); 0 when unknown.
    uint32_t GetFormat() const;
    uint32_t GetWidth() const { return header.width; }
    uint32_t GetHeight() const { return header.height; }
    uint32_t GetDepth() const;
    uint32_t GetMipCount() const;
    bool IsCube() const;
    // Array slices, times 6 for a cube.
    uint32_t GetFaceCount() const;
    // All faces and levels; 0 when unknown.
    uint64_t GetDataSize() const;
    uint32_t GetHeaderSize() const { return HasDx10() ? 148 : 128; }
    // A zero-filled block of GetDataSize bytes from the heap (null: global).
    bool AllocateData(KZHEAPINTERFACE* heap);
    // Takes the other image's header, data and text, leaving it empty.
    void TakeFrom(KZDDS_IMAGE* other);
    // False outside the image or without data.
    bool GetLevelView(uint32_t face, uint32_t level, KZDDS_LEVEL_VIEW* view) const;
    // Everything after the pixel data as zero-terminated text; 0 on a read
    // failure.
    int ReadTrailingText(KZSTREAM* stream);
    // Fills levels 1.. of every face from level 0 with the CPU chain builder
    // (request flags as KZDdsImage_GenerateMips takes them); false when the
    // image has no data or the builder does not handle it.
    bool GenerateMips(uint32_t request_flags);

    KZDDS_FILE_HEADER header;
    KZDDS_DX10_HEADER dx10;
    unsigned char* data;
    bool data_owned;
    KZHEAPINTERFACE* heap;
    char* trailing_text;
};
