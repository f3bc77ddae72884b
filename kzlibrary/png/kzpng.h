// The engine's PNG reader and writer.
//
// An image is its list of chunks (IHDR first; IDAT and IEND are never kept)
// plus the decompressed scanlines of every interlace pass, one after another.
// The scanline buffer holds either filtered rows as they come from the file
// (a filter-type byte, then the row) or plain rows (the packed samples from
// the row's first byte, its last byte spare). Bit depths from 1 to 57 are
// accepted; samples are read and written bit-exactly, big-endian bit-packed.
#pragma once

#include "kzlibrary/core/kztypes.h"

class KZHEAPINTERFACE;
class KZSTREAM;

// The IHDR data in file byte order.
struct KZPNG_HEADER {
    uint8_t width[4];
    uint8_t height[4];
    uint8_t bit_depth;
    uint8_t colour_type;  // 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
    uint8_t compression_method;
    uint8_t filter_method;
    uint8_t interlace_method;  // 0 none, anything else Adam7
};
static_assert(sizeof(KZPNG_HEADER) == 13);

// One pass of the interlace: where its pixels start and how far apart they lie.
struct KZPNG_PASS {
    uint32_t x_start;
    uint32_t y_start;
    uint32_t x_step;
    uint32_t y_step;
    uint32_t x_shift;  // log2 of x_step
    uint32_t y_shift;  // log2 of y_step
};

extern const KZPNG_PASS KZPNG_ADAM7_PASSES[7];
extern const KZPNG_PASS KZPNG_SINGLE_PASS;

// A chunk as laid out in the file: length, type, data, then 4 bytes of CRC.
struct KZPNG_CHUNK {
    uint8_t length[4];  // big-endian
    char type[4];

    uint32_t GetLength() const;
    void SetLength(uint32_t new_length);
    bool IsType(const char* four_characters) const;
    uint8_t* Data() { return reinterpret_cast<uint8_t*>(this + 1); }
    const uint8_t* Data() const { return reinterpret_cast<const uint8_t*>(this + 1); }
};

// Scanline buffers beyond this many bytes are refused unless the owner raises
// the image's limit: a 33-byte header must not be able to demand gigabytes.
constexpr uint64_t KZPNG_DEFAULT_SIZE_LIMIT = 0x20000000;
// The largest scanline buffer any image may have.
constexpr uint64_t KZPNG_MAX_IMAGE_BYTES = 0x7FFFFFFF;

class KZPNG_IMAGE {
public:
    KZPNG_IMAGE() = default;
    ~KZPNG_IMAGE() { Clear(); }
    KZPNG_IMAGE(const KZPNG_IMAGE&) = delete;
    KZPNG_IMAGE& operator=(const KZPNG_IMAGE&) = delete;

    void Clear();
    // A new record with length and type filled and the data uninitialised.
    KZPNG_CHUNK* AddChunk(const char* type, uint32_t data_length);
    // False for the header (index 0) and for an index past the list.
    bool RemoveChunk(uint32_t index);
    bool SetHeader(const KZPNG_HEADER& new_header);
    // Strict when lenient is false: CRCs, lengths and the image data's size
    // must all be right.
    bool Read(KZSTREAM* source, bool lenient);
    bool Write(KZSTREAM* target, int32_t compression_level, uint32_t largest_idat_length);
    bool DecodeRgba8(void* destination, uint64_t row_pitch);
    bool DecodeRgbaFloat(float* destination, uint64_t row_pitch, bool linear_light);
    // Not for palette images.
    bool EncodeRgba8(const void* source, uint64_t row_pitch);
    bool Filter();
    bool Unfilter();
    // A zero-terminated copy from the image's heap (the caller frees it), or null.
    char* GetComment() const;
    const KZPNG_CHUNK* FindCommentChunk() const;
    float GetGamma() const;
    bool UsesSrgbCurve() const;

    const KZPNG_HEADER* GetHeader() const;
    uint32_t GetWidth() const;
    uint32_t GetHeight() const;
    uint32_t GetBitsPerPixel() const;
    // The passes of the current layout (1 or 7).
    const KZPNG_PASS* GetPasses(uint32_t* count) const;
    const KZPNG_CHUNK* FindChunk(const char* type) const;

    KZHEAPINTERFACE* heap = nullptr;  // null: the global heap
    uint64_t size_limit = KZPNG_DEFAULT_SIZE_LIMIT;
    uint32_t chunk_count = 0;
    KZPNG_CHUNK** chunks = nullptr;
    KZPNG_CHUNK* plte = nullptr;
    KZPNG_CHUNK* trns = nullptr;
    uint32_t filtered = 0;
    uint32_t row_stride = 0;
    uint64_t scanline_size = 0;
    uint8_t* scanlines = nullptr;

private:
    void* Allocate(uint64_t size, uint32_t alignment) const;
    bool CarryPixels(const KZPNG_HEADER& new_header);
    void TrimPalette();
    void TrimForNonPalette();
    bool WriteChunk(KZSTREAM* target, const char* type, const void* data, uint32_t length) const;
};

// A header of a non-interlaced image in file byte order.
KZPNG_HEADER KZPng_MakeHeader(uint32_t width, uint32_t height, uint8_t bit_depth, uint8_t colour_type);
// Channels for a colour type (0 for an unknown type).
uint32_t KZPng_GetChannels(uint32_t colour_type);
// Pixels in one row or column of a pass.
uint32_t KZPng_GetPassWidth(const KZPNG_PASS& pass, uint32_t width);
uint32_t KZPng_GetPassHeight(const KZPNG_PASS& pass, uint32_t height);
// The bytes of every pass's rows with their filter bytes; 0 for a header
// that fails the checks (zero or too large a size, unknown colour type or depth).
uint64_t KZPng_GetScanlineSize(const KZPNG_HEADER& header);
// The first 33 bytes (signature and IHDR chunk) pass the checks Read starts with.
bool KZPng_Check(const void* data, uint64_t length, bool lenient);
uint32_t KZPng_Crc32(uint32_t running, const void* data, uint64_t length);
uint8_t KZPng_Paeth(uint8_t left, uint8_t above, uint8_t upper_left);
