// The per-texel converters of plain formats.
#include <cstring>
#include <memory>
#include <new>

#include "kzlibrary/texture/kzddssurface.h"

namespace {

const uint8_t* At(const void* base, int32_t row, int32_t slice, uint64_t row_pitch, uint64_t slice_pitch)
{
    return static_cast<const uint8_t*>(base) + slice * slice_pitch + row * row_pitch;
}

uint8_t* At(void* base, int32_t row, int32_t slice, uint64_t row_pitch, uint64_t slice_pitch)
{
    return static_cast<uint8_t*>(base) + slice * slice_pitch + row * row_pitch;
}

const KZDDS_PIXEL_FORMAT* SurfaceFormat(KZDDS_SURFACE* surface)
{
    return surface->GetPixelFormat();
}

const KZDDS_PIXEL_FORMAT* SurfaceFormat(const KZDDS_SURFACE* surface)
{
    return surface->pixel_format;
}

// Packed colours between two colour formats of the same encoding move as
// they are: the float round trip through the sRGB tables is not exact.
bool SameColors(const KZDDS_PIXEL_FORMAT* a, const KZDDS_PIXEL_FORMAT* b)
{
    return a->ClassIdOf() == KZDDS_PIXEL_FORMAT_COLOR::ClassId && b->ClassIdOf() == KZDDS_PIXEL_FORMAT_COLOR::ClassId &&
           a->srgb == b->srgb;
}

const KZDDS_CONVERTER_HDR kPlain;
const KZDDS_CONVERTER_FLOYD_STEINBERG kDithering;

}  // namespace

const KZDDS_CONVERTER* KZDDS_GetPlainConverter()
{
    return &kPlain;
}

const KZDDS_CONVERTER* KZDDS_GetDitheringConverter()
{
    return &kDithering;
}

int KZDDS_CONVERTER_HDR::Encode(KZDDS_SURFACE* surface, const void* source, const KZDDS_PIXEL_FORMAT* source_format,
                                uint64_t source_row_pitch, uint64_t source_slice_pitch) const
{
    const KZDDS_PIXEL_FORMAT* format = SurfaceFormat(surface);
    if (!format || !source_format || !source || !surface->data)
        return 0;
    const bool colors = SameColors(format, source_format);
    float texel[4];
    for (int32_t z = 0; z < surface->depth; ++z)
        for (int32_t y = 0; y < surface->height; ++y)
        {
            const uint8_t* from = At(source, y, z, source_row_pitch, source_slice_pitch);
            uint8_t* to = surface->GetRow(y, z);
            for (int32_t x = 0; x < surface->width; ++x)
            {
                if (colors)
                {
                    format->WriteColor(source_format->ReadColor(from, x), to, x);
                    continue;
                }
                source_format->ReadVector(texel, from, x);
                format->WriteVector(texel, to, x);
            }
        }
    return 1;
}

int KZDDS_CONVERTER_HDR::Decode(const KZDDS_SURFACE* surface, void* destination,
                                const KZDDS_PIXEL_FORMAT* destination_format, uint64_t destination_row_pitch,
                                uint64_t destination_slice_pitch) const
{
    const KZDDS_PIXEL_FORMAT* format = SurfaceFormat(surface);
    if (!format || !destination_format || !destination || !surface->data)
        return 0;
    const bool colors = SameColors(format, destination_format);
    float texel[4];
    for (int32_t z = 0; z < surface->depth; ++z)
        for (int32_t y = 0; y < surface->height; ++y)
        {
            const uint8_t* from = surface->GetRow(y, z);
            uint8_t* to = At(destination, y, z, destination_row_pitch, destination_slice_pitch);
            for (int32_t x = 0; x < surface->width; ++x)
            {
                if (colors)
                {
                    destination_format->WriteColor(format->ReadColor(from, x), to, x);
                    continue;
                }
                format->ReadVector(texel, from, x);
                destination_format->WriteVector(texel, to, x);
            }
        }
    return 1;
}

namespace {

struct WORKING
{
    float c[4];
};

void AddError(WORKING& texel, const float error[4], float weight)
{
    for (int c = 0; c < 4; ++c)
        texel.c[c] += error[c] * weight;
}

}  // namespace

// Each texel's rounding error moves on to the texels not yet written: 7/16 to
// the right, 3/16, 5/16 and 1/16 to the row below; past the row's ends the
// edge texel stands in.
int KZDDS_CONVERTER_FLOYD_STEINBERG::Encode(KZDDS_SURFACE* surface, const void* source,
                                            const KZDDS_PIXEL_FORMAT* source_format, uint64_t source_row_pitch,
                                            uint64_t source_slice_pitch) const
{
    const KZDDS_PIXEL_FORMAT* format = SurfaceFormat(surface);
    if (!format || !source_format || !source || !surface->data)
        return 0;
    const int32_t width = surface->width;
    if (width <= 0)
        return 1;
    std::unique_ptr<WORKING[]> rows(new (std::nothrow) WORKING[size_t(width) * 2]);
    if (!rows)
        return 0;
    WORKING* current = rows.get();
    WORKING* next = rows.get() + width;
    auto read_row = [&](WORKING* into, int32_t y, int32_t z) {
        const uint8_t* from = At(source, y, z, source_row_pitch, source_slice_pitch);
        for (int32_t x = 0; x < width; ++x)
            source_format->ReadVector(into[x].c, from, x);
    };
    for (int32_t z = 0; z < surface->depth; ++z)
    {
        if (surface->height > 0)
            read_row(current, 0, z);
        for (int32_t y = 0; y < surface->height; ++y)
        {
            const bool has_next = y + 1 < surface->height;
            if (has_next)
                read_row(next, y + 1, z);
            uint8_t* to = surface->GetRow(y, z);
            for (int32_t x = 0; x < width; ++x)
            {
                float back[4], error[4];
                format->WriteVector(current[x].c, to, x);
                format->ReadVector(back, to, x);
                for (int c = 0; c < 4; ++c)
                    error[c] = current[x].c[c] - back[c];
                const int32_t left = x > 0 ? x - 1 : x;
                const int32_t right = x + 1 < width ? x + 1 : x;
                AddError(current[right], error, 7.0f / 16.0f);
                if (has_next)
                {
                    AddError(next[left], error, 3.0f / 16.0f);
                    AddError(next[x], error, 5.0f / 16.0f);
                    AddError(next[right], error, 1.0f / 16.0f);
                }
            }
            std::swap(current, next);
        }
    }
    return 1;
}
