// JPEG 2000 images (raw codestreams and JP2 files) decoded by OpenJPEG from an
// engine stream, and converted to 8-bit or float RGBA texels.
#pragma once

#include "kzlibrary/core/kztypes.h"

class KZHEAPINTERFACE;
class KZSTREAM;

// The formats the recogniser tells apart (OpenJPEG's codec numbers).
constexpr int32_t KZJPEG2000_FORMAT_NONE = -1;
constexpr int32_t KZJPEG2000_FORMAT_CODESTREAM = 0;
constexpr int32_t KZJPEG2000_FORMAT_JP2 = 2;
constexpr int32_t KZJPEG2000_FORMAT_MJ2 = 3;

// Looks at no more than the first 24 bytes.
int32_t KZJpeg2000_Recognise(const void* bytes, uint64_t size);
// The same test under the name the texture loaders use.
int32_t KZJpeg2000_DetectFormat(const void* bytes, uint64_t size);

using KZJPEG2000_MESSAGE_HANDLER = void (*)(const char* message, void* client);

// OpenJPEG's objects stay behind opaque pointers so that users of this header
// do not depend on the library's.
class KZJPEG2000_DECODER {
public:
    KZJPEG2000_DECODER() = default;
    ~KZJPEG2000_DECODER();
    KZJPEG2000_DECODER(const KZJPEG2000_DECODER&) = delete;
    KZJPEG2000_DECODER& operator=(const KZJPEG2000_DECODER&) = delete;

    // Each step answers 1 on success and 0 on failure.
    int32_t Open(KZSTREAM* stream, uint32_t resolution_reduction);
    int32_t ReadHeader();
    int32_t Decode();
    // The bytes after the decoded codestream, zero-terminated, in tail_text.
    int32_t ReadTail();
    void Close();
    void ReleaseImage();

    // Fill width × height texels (4 bytes, or 16 for floats) at row_pitch.
    void ToRGBA8(void* destination, uint64_t row_pitch) const;
    void ToRGBA32F(void* destination, uint64_t row_pitch, bool srgb) const;

    uint32_t GetWidth() const;
    uint32_t GetHeight() const;
    // Whether the 8-bit conversion keeps every bit: no signed component and
    // none wider than 8 bits.
    bool FitsRGBA8() const;

    KZJPEG2000_MESSAGE_HANDLER info_handler = nullptr;
    KZJPEG2000_MESSAGE_HANDLER warning_handler = nullptr;
    KZJPEG2000_MESSAGE_HANDLER error_handler = nullptr;
    void* handler_client = nullptr;
    uint8_t is_input = 1;
    int32_t codec_format = KZJPEG2000_FORMAT_NONE;
    // OpenJPEG's opj_dparameters_t; null: the library's defaults.
    void* parameters = nullptr;
    KZSTREAM* engine_stream = nullptr;
    // Where the image starts in the engine stream; OpenJPEG seeks from there.
    uint64_t stream_origin = 0;
    void* opj_stream = nullptr;
    void* opj_codec = nullptr;
    void* image = nullptr;
    char* tail_text = nullptr;
    uint64_t tail_size = 0;
    KZHEAPINTERFACE* heap = nullptr;

private:
    void FreeTail();
};

// A plain decoded image: texels of DXGI format 28 (R8G8B8A8_UNORM, 4 bytes)
// or 2 (R32G32B32A32_FLOAT, 16 bytes) in a heap block. Textures are made from
// it by the caller; this module knows nothing of the graphics device.
struct KZRGBA_IMAGE {
    uint32_t format = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint64_t row_pitch = 0;
    void* texels = nullptr;
};
constexpr uint32_t KZRGBA_IMAGE_FORMAT_RGBA8 = 28;
constexpr uint32_t KZRGBA_IMAGE_FORMAT_RGBA32F = 2;

// Decodes a whole file: 8-bit texels when they keep every bit, else floats
// with sRGB decoding. 1 on success; the texels are the caller's (KZHeap_Free).
int32_t KZJpeg2000_DecodeImage(const void* bytes, uint64_t size, uint32_t resolution_reduction, KZRGBA_IMAGE* out,
                               KZHEAPINTERFACE* heap);
// The same, refusing (0) before decoding an image whose header claims more
// than max_pixels at the reduction, or more than four samples per pixel of
// that: the header of a small file can claim any size.
int32_t KZJpeg2000_DecodeImageWithin(const void* bytes, uint64_t size, uint32_t resolution_reduction,
                                     KZRGBA_IMAGE* out, KZHEAPINTERFACE* heap, uint64_t max_pixels);
