// The image steps of the resource data decoder: PNG and JPEG 2000 images
// become DDS files, and DDS files are reshaped, given or stripped of mips,
// turned from height maps into normal maps, decoded from block formats the
// device cannot sample and finally made native texture binaries, as the
// options that travel with the image ask.
//
// Every step replaces the caller's buffer description: a new buffer from the
// heap (null: the global heap), the old one freed when owned, owned set. On
// failure the description still holds the last buffer completed.
#pragma once

#include "kzlibrary/core/kztypes.h"

class KZHEAPINTERFACE;
class KZDDS_IMAGE;
struct JSON_VALUE_NODE;

// What the image steps ask of the graphics layer and of the codecs. The
// defaults are the JPEG 2000 decoder and the CPU mip chain builder; a null
// decoder makes its step fail, a null mip generator means the default.
struct KZRESOURCEDATA_SERVICES {
    uint32_t feature_level;      // the device's; 0xB000 is 11_0
    int32_t texture_reduction;   // top levels the graphics settings drop
    // Decodes a level of a block format into the target format's texels.
    bool (*decode_block_level)(uint32_t format, const void* blocks, uint32_t width, uint32_t height,
                               uint32_t target_format, void* texels, uint64_t row_pitch);
    // Fills levels 1.. of every face from level 0.
    bool (*generate_mips)(KZDDS_IMAGE* image, int32_t option);
    // Whether the bytes are a JPEG 2000 file or codestream.
    bool (*jpeg2000_detect)(const void* bytes, uint64_t size);
    // Decodes at the reduction level into a DDS (R8G8B8A8_UNORM or
    // R32G32B32A32_FLOAT, one level) in a block from the heap.
    bool (*jpeg2000_to_dds)(const void* bytes, uint64_t size, int32_t reduction, KZHEAPINTERFACE* heap, void** dds,
                            uint64_t* dds_size);
};

// The largest image the steps make. Images come from package files, and a
// compressed image's header names its size: a few bytes could otherwise ask
// for gigabytes and seconds of conversion. The game's largest textures are
// 2048 × 2048; these leave room for four times that, and for its float RGBA
// level, and keep every edge within what the device can sample.
constexpr uint32_t KZRESOURCEDATA_MAX_IMAGE_EDGE = 16384;
constexpr uint64_t KZRESOURCEDATA_MAX_IMAGE_PIXELS = uint64_t{4096} * 4096;
constexpr uint64_t KZRESOURCEDATA_MAX_IMAGE_BYTES = uint64_t{256} << 20;

// Whether an image of width × height whose data takes the given bytes (0:
// not known yet) is within the limits above.
bool KZResourceData_IsImageWithinLimits(uint32_t width, uint32_t height, uint64_t data_bytes);

// Replaces the services (null: the defaults, feature level 11_0, no
// reduction, no block decoder); returns the previous ones.
const KZRESOURCEDATA_SERVICES* KZResourceData_SetServices(const KZRESOURCEDATA_SERVICES* services);
const KZRESOURCEDATA_SERVICES* KZResourceData_GetServices();

int KZResourceData_PngToDds(void** bytes, uint64_t* size, KZHEAPINTERFACE* heap, uint8_t* owned,
                            JSON_VALUE_NODE* options);
int KZResourceData_Jpeg2000ToDds(void** bytes, uint64_t* size, KZHEAPINTERFACE* heap, uint8_t* owned,
                                 int32_t reduction, JSON_VALUE_NODE* options);
int KZResourceData_ProcessDds(void** bytes, uint64_t* size, KZHEAPINTERFACE* heap, uint8_t* owned,
                              int32_t mip_drop_count, int make_native, JSON_VALUE_NODE* options, int from_jpeg2000);

// One level in place: heights in the first channel become normals.
bool KZResourceData_HeightToNormal(uint8_t* pixels, uint32_t width, uint32_t height, const JSON_VALUE_NODE* options);
bool KZResourceData_HeightToNormal(float* pixels, uint32_t width, uint32_t height, const JSON_VALUE_NODE* options);

// Where an options object starts at the end of the bytes ("{" matching the
// final "}", strings skipped), or -1.
int64_t KZResourceData_FindTrailingOptions(const void* bytes, uint64_t size);

// Puts block words stored as planes back into blocks (2 planes for 4 bits per
// texel, 4 for 8); other formats are left alone. False when no scratch memory.
bool KZResourceData_InterleavePlanes(uint8_t* data, uint64_t size, uint32_t format);
