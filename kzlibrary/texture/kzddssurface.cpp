#include "kzlibrary/texture/kzddssurface.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>

#include "kzlibrary/graphics/kzformattable.h"
#include "kzlibrary/texture/kzdds.h"
#include "kzlibrary/texture/kztexelformat.h"

namespace {

std::atomic<KZDDS_BLOCK_CONVERTER_SELECTOR> g_block_selector{nullptr};

constexpr uint32_t kColorFormat = 28;   // R8G8B8A8_UNORM
constexpr uint32_t kVectorFormat = 2;   // R32G32B32A32_FLOAT
constexpr uint32_t kAccessBits = KZDDS_REQUEST_SRGB | KZDDS_REQUEST_RAW;

int32_t Clamp(int32_t value, int32_t low, int32_t high)
{
    return value < low ? low : (value > high ? high : value);
}

const KZDDS_PIXEL_FORMAT* WorkingFormat(uint32_t format, bool srgb)
{
    return KZDDS_PixelFormat_Get(format, srgb ? uint32_t(KZDDS_PIXEL_SRGB) : 0u);
}

bool SameFormat(const KZDDS_SURFACE& a, const KZDDS_SURFACE& b)
{
    if ((a.request_flags & kAccessBits) != (b.request_flags & kAccessBits))
        return false;
    if (a.format != 0 && a.format == b.format)
        return true;
    if (a.legacy_code != 0 && a.legacy_code == b.legacy_code)
        return true;
    return a.legacy_description && b.legacy_description &&
           std::memcmp(a.legacy_description, b.legacy_description, sizeof(KZDDS_PIXELFORMAT)) == 0;
}

}  // namespace

KZDDS_BLOCK_CONVERTER_SELECTOR KZDDS_SetBlockConverterSelector(KZDDS_BLOCK_CONVERTER_SELECTOR selector)
{
    return g_block_selector.exchange(selector);
}

KZDDS_SURFACE::KZDDS_SURFACE(const KZDDS_SURFACE& other)
{
    CopyFrom(other);
}

KZDDS_SURFACE& KZDDS_SURFACE::operator=(const KZDDS_SURFACE& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

void KZDDS_SURFACE::CopyFrom(const KZDDS_SURFACE& other)
{
    format = other.format;
    legacy_code = other.legacy_code;
    legacy_description = other.legacy_description;
    bits_per_element = other.bits_per_element;
    block_width_shift = other.block_width_shift;
    block_height_shift = other.block_height_shift;
    request_flags = other.request_flags;
    width = other.width;
    height = other.height;
    depth = other.depth;
    row_pitch = other.row_pitch;
    slice_pitch = other.slice_pitch;
    data = other.data;
    bit_format = other.bit_format;
    pixel_format = other.pixel_format == &other.bit_format ? &bit_format : other.pixel_format;
    // The embedded block converter is found again for this copy.
    const bool embedded = other.converter == reinterpret_cast<const KZDDS_CONVERTER*>(other.block_converter);
    converter = embedded ? nullptr : other.converter;
}

uint64_t KZDDS_SURFACE::GetRowBytes() const
{
    if (IsBlockCompressed())
        return uint64_t(bits_per_element / 8) * ((std::max(width, 0) + 3) >> 2);
    return (uint64_t(std::max(width, 0)) * bits_per_element + 7) / 8;
}

int32_t KZDDS_SURFACE::GetRowCount() const
{
    return IsBlockCompressed() ? (std::max(height, 0) + 3) >> 2 : std::max(height, 0);
}

int KZDDS_Surface_Init(KZDDS_SURFACE* surface, uint32_t format, int32_t width, int32_t height, int32_t depth,
                       void* data, uint32_t request_flags)
{
    const KZTEXEL_DXGI_PROPERTIES* row = KZFormat_GetInfo(format);
    if (!surface || !row || row->bits_per_element == 0 || width < 0 || height < 0 || depth < 0)
        return 0;
    *surface = KZDDS_SURFACE();
    surface->format = format;
    surface->legacy_code = row->legacy_code;
    const bool block = KZFormat_IsBlockCompressed(format);
    surface->bits_per_element = static_cast<uint8_t>(block ? row->bits_per_element * 16 : row->bits_per_element);
    surface->block_width_shift = surface->block_height_shift = block ? 2 : 0;
    surface->request_flags = request_flags;
    surface->width = width;
    surface->height = height;
    surface->depth = depth;
    surface->row_pitch = surface->GetRowBytes();
    surface->slice_pitch = surface->row_pitch * surface->GetRowCount();
    surface->data = static_cast<uint8_t*>(data);
    return 1;
}

int KZDDS_Surface_InitByCode(KZDDS_SURFACE* surface, uint32_t code, int32_t width, int32_t height, int32_t depth,
                             void* data, uint32_t request_flags)
{
    if (!surface)
        return 0;
    const bool quantised =
        code == KZTexelFormat_FourCC('4', '5', '6', '5') || code == KZTexelFormat_FourCC('8', '5', '6', '5');
    if (quantised)
    {
        if (!KZDDS_Surface_Init(surface, kColorFormat, width, height, depth, data, request_flags))
            return 0;
        surface->format = 0;
        surface->legacy_code = code;
        return 1;
    }
    const uint32_t format = KZDDS_FormatFromLegacyCode(code);
    if (!format || !KZDDS_Surface_Init(surface, format, width, height, depth, data, request_flags))
        return 0;
    surface->legacy_code = code;
    return 1;
}

void KZDDS_Surface_Resolve(KZDDS_SURFACE* surface)
{
    const uint32_t flags = surface->request_flags;
    if (!surface->pixel_format)
    {
        surface->pixel_format = KZDDS_PixelFormat_Get(surface->format, flags);
        if (!surface->pixel_format && surface->legacy_code)
            surface->pixel_format = KZDDS_PixelFormat_GetByFourCC(surface->legacy_code, flags);
        if (!surface->pixel_format && surface->legacy_description &&
            KZDDS_BitFormat_FromLegacy(&surface->bit_format, surface->legacy_description, flags))
            surface->pixel_format = &surface->bit_format;
    }
    if (surface->converter)
        return;
    if (KZFormat_IsBlockCompressed(surface->format))
    {
        const KZDDS_BLOCK_CONVERTER_SELECTOR select = g_block_selector.load();
        if (!select)
            return;
        surface->converter = select(surface->block_converter, surface->format, flags);
        const uint32_t mapped = KZDDS_FormatFromLegacyCode(surface->legacy_code);
        if (!surface->converter && mapped)
            surface->converter = select(surface->block_converter, mapped, flags);
        return;
    }
    surface->converter = (flags & KZDDS_REQUEST_DITHER) ? KZDDS_GetDitheringConverter() : KZDDS_GetPlainConverter();
}

const KZDDS_PIXEL_FORMAT* KZDDS_SURFACE::GetPixelFormat()
{
    KZDDS_Surface_Resolve(this);
    return pixel_format;
}

void KZDDS_SURFACE::SetBox(int32_t box_width, int32_t box_height, int32_t box_depth, int32_t x, int32_t y, int32_t z)
{
    x = Clamp(x, 0, std::max(width - 1, 0));
    y = Clamp(y, 0, std::max(height - 1, 0));
    z = Clamp(z, 0, std::max(depth - 1, 0));
    if (data)
    {
        const uint64_t element_bytes = bits_per_element / 8;
        const uint64_t across = IsBlockCompressed() ? element_bytes * uint64_t(x >> block_width_shift)
                                                    : uint64_t(x) * bits_per_element / 8;
        data += z * slice_pitch + uint64_t(y >> block_height_shift) * row_pitch + across;
    }
    width = std::max(0, std::min(box_width, width - x));
    height = std::max(0, std::min(box_height, height - y));
    depth = std::max(0, std::min(box_depth, depth - z));
}

// Coordinates outside the surface read its nearest texel: a caller's
// out-of-range texel never reaches memory outside the image.
uint32_t KZDDS_SURFACE::ReadColor(int32_t x, int32_t y, int32_t z)
{
    if (width <= 0 || height <= 0 || depth <= 0 || !data)
        return 0xFF000000u;
    x = Clamp(x, 0, width - 1);
    y = Clamp(y, 0, height - 1);
    z = Clamp(z, 0, depth - 1);
    if (const KZDDS_PIXEL_FORMAT* format = GetPixelFormat())
        return format->ReadColor(GetRow(y >> block_height_shift, z), x);
    KZDDS_SURFACE block = *this;
    block.SetBox(4, 4, 1, x & ~3, y & ~3, z);
    uint32_t texels[16] = {};
    if (!block.ReadColors(texels, 16, 64, false))
        return 0xFF000000u;
    return texels[(y & 3) * 4 + (x & 3)];
}

void KZDDS_SURFACE::ReadVector(float* destination, int32_t x, int32_t y, int32_t z)
{
    std::fill(destination, destination + 4, 0.0f);
    if (width <= 0 || height <= 0 || depth <= 0 || !data)
        return;
    x = Clamp(x, 0, width - 1);
    y = Clamp(y, 0, height - 1);
    z = Clamp(z, 0, depth - 1);
    if (const KZDDS_PIXEL_FORMAT* format = GetPixelFormat())
    {
        format->ReadVector(destination, GetRow(y >> block_height_shift, z), x);
        return;
    }
    KZDDS_SURFACE block = *this;
    block.SetBox(4, 4, 1, x & ~3, y & ~3, z);
    float texels[16][4] = {};
    if (block.ReadVectors(texels, 64, 256, false))
        std::memcpy(destination, texels[(y & 3) * 4 + (x & 3)], sizeof(texels[0]));
}

namespace {

struct AXIS
{
    int32_t i0, i1;
    uint32_t fraction;  // 0-255
};

AXIS AxisOf(float c, int32_t size, bool wrap)
{
    const int32_t value = static_cast<int32_t>(c * 256.0f + 0.5f);
    int32_t i = value >> 8;
    uint32_t f = static_cast<uint32_t>(value & 0xFF);
    if (wrap)
    {
        i %= size;
        if (i < 0)
            i += size;
    }
    else if (i < 0)
    {
        i = 0;
        f = 0;
    }
    else if (i >= size - 1)
    {
        i = size - 1;
        f = 0;
    }
    int32_t next = i + 1;
    if (next >= size)
        next = wrap ? 0 : size - 1;
    return {i, next, f};
}

// A finite coordinate the fixed-point conversion can take.
float Tame(float c)
{
    if (!(c > -1.0e6f))
        return -1.0e6f;
    return c < 1.0e6f ? c : 1.0e6f;
}

uint32_t Channel(uint32_t color, int c)
{
    return (color >> (8 * c)) & 0xFF;
}

}  // namespace

uint32_t KZDDS_SURFACE::SampleSlice(int32_t x0, int32_t x1, uint32_t fx, int32_t y0, int32_t y1, uint32_t fy,
                                    int32_t z)
{
    if (fx == 0 && fy == 0)
        return ReadColor(x0, y0, z);
    const uint32_t c00 = ReadColor(x0, y0, z), c10 = ReadColor(x1, y0, z);
    const uint32_t c01 = ReadColor(x0, y1, z), c11 = ReadColor(x1, y1, z);
    uint32_t result = 0;
    for (int c = 0; c < 4; ++c)
    {
        const uint32_t value = ((256 - fy) * (256 - fx) * Channel(c00, c) + (256 - fy) * fx * Channel(c10, c) +
                                (256 - fx) * fy * Channel(c01, c) + fx * fy * Channel(c11, c)) >> 16;
        result |= (value & 0xFF) << (8 * c);
    }
    return result;
}

uint32_t KZDDS_SURFACE::Sample(float x, float y, float z)
{
    if (width <= 0 || height <= 0 || depth <= 0)
        return 0xFF000000u;
    const AXIS ax = AxisOf(Tame(x), width, request_flags & KZDDS_REQUEST_WRAP_X);
    const AXIS ay = AxisOf(Tame(y), height, request_flags & KZDDS_REQUEST_WRAP_Y);
    const AXIS az = AxisOf(Tame(z), depth, request_flags & KZDDS_REQUEST_WRAP_Z);
    const uint32_t a = SampleSlice(ax.i0, ax.i1, ax.fraction, ay.i0, ay.i1, ay.fraction, az.i0);
    if (az.i0 == az.i1 || az.fraction == 0)
        return a;
    const uint32_t b = SampleSlice(ax.i0, ax.i1, ax.fraction, ay.i0, ay.i1, ay.fraction, az.i1);
    uint32_t result = 0;
    for (int c = 0; c < 4; ++c)
    {
        const float ca = static_cast<float>(Channel(a, c)), cb = static_cast<float>(Channel(b, c));
        const int32_t value = static_cast<int32_t>(ca) +
                              static_cast<int32_t>((cb - ca) * static_cast<float>(az.fraction) / 256.0f + 0.5f);
        result |= (static_cast<uint32_t>(value) & 0xFF) << (8 * c);
    }
    return result;
}

int KZDDS_SURFACE::ReadColors(void* destination, uint64_t row, uint64_t slice, bool srgb)
{
    KZDDS_Surface_Resolve(this);
    return converter ? converter->Decode(this, destination, WorkingFormat(kColorFormat, srgb), row, slice) : 0;
}

int KZDDS_SURFACE::ReadVectors(void* destination, uint64_t row, uint64_t slice, bool srgb)
{
    KZDDS_Surface_Resolve(this);
    return converter ? converter->Decode(this, destination, WorkingFormat(kVectorFormat, srgb), row, slice) : 0;
}

int KZDDS_SURFACE::WriteColors(const void* source, uint64_t row, uint64_t slice, bool srgb)
{
    return Encode(source, WorkingFormat(kColorFormat, srgb), row, slice);
}

int KZDDS_SURFACE::WriteVectors(const void* source, uint64_t row, uint64_t slice, bool srgb)
{
    return Encode(source, WorkingFormat(kVectorFormat, srgb), row, slice);
}

int KZDDS_SURFACE::Encode(const void* source, const KZDDS_PIXEL_FORMAT* source_format, uint64_t row, uint64_t slice)
{
    KZDDS_Surface_Resolve(this);
    return converter ? converter->Encode(this, source, source_format, row, slice) : 0;
}

int KZDDS_SURFACE::ConvertFrom(const KZDDS_SURFACE& original_source)
{
    KZDDS_SURFACE target = *this;
    KZDDS_SURFACE source = original_source;
    const int32_t w = std::min(width, source.width), h = std::min(height, source.height);
    const int32_t d = std::min(depth, source.depth);
    if (w != width || h != height || d != depth || w != source.width || h != source.height || d != source.depth)
    {
        target.SetBox(w, h, d, 0, 0, 0);
        source.SetBox(w, h, d, 0, 0, 0);
    }
    if (!target.data || !source.data)
        return 0;
    if (SameFormat(target, source))
    {
        const uint64_t bytes = std::min(target.GetRowBytes(), source.GetRowBytes());
        const int32_t rows = target.GetRowCount();
        for (int32_t z = 0; z < target.depth; ++z)
        {
            if (target.row_pitch == bytes && source.row_pitch == bytes)
            {
                std::memmove(target.GetRow(0, z), source.GetRow(0, z), bytes * rows);
                continue;
            }
            for (int32_t y = 0; y < rows; ++y)
                std::memmove(target.GetRow(y, z), source.GetRow(y, z), bytes);
        }
        return 1;
    }
    KZDDS_Surface_Resolve(&target);
    KZDDS_Surface_Resolve(&source);
    if (!target.converter || !source.converter)
        return 0;
    if (source.pixel_format)
        return target.converter->Encode(&target, source.data, source.pixel_format, source.row_pitch,
                                        source.slice_pitch);
    if (!target.pixel_format || (target.request_flags & KZDDS_REQUEST_DITHER))
    {
        const uint64_t bytes = uint64_t(w) * uint64_t(h) * uint64_t(d) * 16;
        std::unique_ptr<uint8_t[]> memory(new (std::nothrow) uint8_t[bytes ? bytes : 1]);
        KZDDS_SURFACE temporary;
        if (!memory || !KZDDS_Surface_Init(&temporary, kVectorFormat, w, h, d, memory.get(), 0))
            return 0;
        return temporary.ConvertFrom(source) && target.ConvertFrom(temporary);
    }
    return source.converter->Decode(&source, target.data, target.pixel_format, target.row_pitch,
                                    target.slice_pitch);
}
