// The CPU side of a texture: box copies, texel reads and writes in the two
// working forms, sampling, and region copies with blends.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "kzlibrary/graphics/kzformattable.h"
#include "kzlibrary/graphics/kzscreenqueries.h"
#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/texture/kzddssurface.h"

namespace {

constexpr uint32_t kStaging = 3;
constexpr uint32_t kColorFormat = 28;
constexpr uint32_t kDefaultBufferSize = 0x8000;

struct LEVEL
{
    uint32_t width, height, depth;  // texels
    uint32_t across, down;          // blocks (texels for plain formats)
    uint64_t row_pitch, slice_pitch;
    uint8_t* data;                  // the level of the slice
};

uint32_t Shifted(uint32_t size, uint32_t mip)
{
    return std::max(1u, mip < 32 ? size >> mip : 0u);
}

bool IsBlock(const KZTEXTURE* texture)
{
    return KZFormat_IsBlockCompressed(uint32_t(texture->format));
}

// False without memory or for a slice or level the texture does not have.
bool LevelOf(KZTEXTURE* texture, uint32_t slice, uint32_t mip, LEVEL* level)
{
    if (!texture->memory || slice >= std::max<uint32_t>(texture->array_size, 1) || mip >= texture->GetMipCount())
        return false;
    level->width = Shifted(texture->width, mip);
    level->height = Shifted(texture->height, mip);
    level->depth = Shifted(texture->depth, mip);
    const bool block = IsBlock(texture);
    level->across = block ? (level->width + 3) / 4 : level->width;
    level->down = block ? (level->height + 3) / 4 : level->height;
    level->row_pitch = texture->GetRowPitch(mip);
    level->slice_pitch = texture->GetSlicePitch(mip);
    level->data = static_cast<uint8_t*>(texture->memory) + texture->GetSubresourceOffset(slice, mip);
    return true;
}

bool IsLinear(const KZTEXTURE* texture)
{
    const uint32_t layout = (texture->flags >> KZTEXTURE_FLAG_LAYOUT_SHIFT) & 0x1F;
    return layout == 31 || layout == 8;
}

bool IsGpuWritten(const KZTEXTURE* texture)
{
    const uint32_t role = texture->GetRole();
    return role == KZTEXTURE_ROLE_GPU_WRITTEN || role == KZTEXTURE_ROLE_GPU_WRITTEN_SAMPLED;
}

void WaitForLastUse(const KZTEXTURE* texture)
{
    KZScreen_WaitForFence(texture->fence.load());
}

// Reads of what the GPU may still be writing wait for it, except on the
// thread that records the current list (it would wait for itself).
void WaitBeforeRead(const KZTEXTURE* texture)
{
    if ((texture->usage == kStaging || IsGpuWritten(texture)) && !KZScreen_IsRecordingThread())
        WaitForLastUse(texture);
}

bool IsSrgb(const KZTEXTURE* texture)
{
    return (texture->description.flags & KZTEXTURE_DESCRIPTION_SRGB) != 0;
}

// A surface over the whole level (only for linear layouts).
bool LevelSurface(KZTEXTURE* texture, const LEVEL& level, uint32_t request_flags, KZDDS_SURFACE* surface)
{
    if (!KZDDS_Surface_Init(surface, uint32_t(texture->format), int32_t(level.width), int32_t(level.height),
                            int32_t(level.depth), level.data, request_flags))
        return false;
    surface->row_pitch = level.row_pitch;
    surface->slice_pitch = level.slice_pitch;
    return true;
}

struct BOX
{
    uint32_t x, y, z, width, height, depth;
};

// Cuts a rectangle to the level; false when nothing of it is inside.
bool CutToLevel(const LEVEL& level, BOX* box)
{
    if (box->x >= level.width || box->y >= level.height || box->z >= level.depth)
        return false;
    box->width = std::min(box->width, level.width - box->x);
    box->height = std::min(box->height, level.height - box->y);
    box->depth = std::min(box->depth, level.depth - box->z);
    return box->width && box->height && box->depth;
}

bool BoxInside(const LEVEL& level, uint32_t x, uint32_t y, uint32_t z, uint32_t w, uint32_t h, uint32_t d)
{
    return x <= level.across && w <= level.across - x && y <= level.down && h <= level.down - y &&
           z <= level.depth && d <= level.depth - z;
}

uint64_t BoxOffset(const KZTEXTURE* texture, const LEVEL& level, uint32_t x, uint32_t y, uint32_t z,
                   uint32_t* bit_offset)
{
    const uint64_t bits = uint64_t(x) * (IsBlock(texture) ? texture->GetBitsPerBlock()
                                                          : KZFormat_GetBitsPerTexel(uint32_t(texture->format)));
    if (bit_offset)
        *bit_offset = uint32_t(bits & 7);
    return z * level.slice_pitch + y * level.row_pitch + (bits >> 3);
}

// Rows of row_bytes between two layouts, as few copies as the pitches allow.
void CopyTexelRows(uint8_t* to, uint64_t to_row, uint64_t to_slice, const uint8_t* from, uint64_t from_row,
              uint64_t from_slice, uint64_t row_bytes, uint32_t rows, uint32_t slices)
{
    const bool whole_rows = to_row == from_row && row_bytes == to_row;
    if (whole_rows && to_slice == from_slice && to_slice == row_bytes * rows)
    {
        std::memmove(to, from, to_slice * slices);
        return;
    }
    for (uint32_t z = 0; z < slices; ++z)
    {
        if (whole_rows)
        {
            std::memmove(to + z * to_slice, from + z * from_slice, row_bytes * rows);
            continue;
        }
        for (uint32_t y = 0; y < rows; ++y)
            std::memmove(to + z * to_slice + y * to_row, from + z * from_slice + y * from_row, row_bytes);
    }
}

uint64_t RowBytes(const KZTEXTURE* texture, uint32_t units)
{
    const uint64_t bits = IsBlock(texture) ? texture->GetBitsPerBlock()
                                           : KZFormat_GetBitsPerTexel(uint32_t(texture->format));
    return (units * bits + 7) / 8;
}

}  // namespace

// ---------------------------------------------------------------- box copies

uint8_t* KZTEXTURE::GetBoxAddress(uint32_t slice, uint32_t mip, uint32_t x, uint32_t y, uint32_t z,
                                  uint32_t* bit_offset, uint64_t* out_row_pitch, uint64_t* out_slice_pitch)
{
    LEVEL level;
    if (!LevelOf(this, slice, mip, &level) || !BoxInside(level, x, y, z, 1, 1, 1))
        return nullptr;
    if (out_row_pitch)
        *out_row_pitch = level.row_pitch;
    if (out_slice_pitch)
        *out_slice_pitch = level.slice_pitch;
    return level.data + BoxOffset(this, level, x, y, z, bit_offset);
}

void* KZTexture_GetTexelAddress(KZTEXTURE* texture, uint32_t x, uint32_t y, uint32_t z, uint32_t mip,
                                uint32_t slice)
{
    if (!texture)
        return nullptr;
    const bool block = IsBlock(texture);
    return texture->GetBoxAddress(slice, mip, block ? x / 4 : x, block ? y / 4 : y, z, nullptr, nullptr, nullptr);
}

void KZTEXTURE::ReadBox(uint32_t slice, uint32_t mip, uint32_t x, uint32_t y, uint32_t z, uint32_t box_width,
                        uint32_t box_height, uint32_t box_depth, void* destination, uint32_t bit_offset,
                        uint64_t row_pitch, uint64_t slice_pitch)
{
    LEVEL level;
    if (!destination || !LevelOf(this, slice, mip, &level) ||
        !BoxInside(level, x, y, z, box_width, box_height, box_depth))
        return;
    const uint8_t* from = level.data + BoxOffset(this, level, x, y, z, nullptr);
    CopyTexelRows(static_cast<uint8_t*>(destination) + bit_offset / 8, row_pitch, slice_pitch, from, level.row_pitch,
             level.slice_pitch, RowBytes(this, box_width), box_height, box_depth);
}

bool KZTexture_ReadRegion(KZTEXTURE* texture, uint32_t slice, uint32_t mip, uint32_t x, uint32_t y, uint32_t z,
                          uint32_t width, uint32_t height, uint32_t depth, void* buffer, uint32_t bit_offset,
                          uint64_t row_pitch, uint64_t slice_pitch)
{
    LEVEL level;
    if (!texture || !buffer || !LevelOf(texture, slice, mip, &level))
        return false;
    // The pair formats store texels: a pair is two of them.
    const uint32_t format = uint32_t(texture->format);
    const bool pairs = format == 68 || format == 69;
    const uint64_t first = pairs ? uint64_t(x) * 2 : x;
    const uint64_t across = pairs ? std::min<uint64_t>(uint64_t(width) * 2, level.across - std::min<uint64_t>(first, level.across)) : width;
    if (first > UINT32_MAX || !BoxInside(level, uint32_t(first), y, z, uint32_t(across), height, depth))
        return false;
    texture->ReadBox(slice, mip, uint32_t(first), y, z, uint32_t(across), height, depth, buffer, bit_offset, row_pitch,
                     slice_pitch);
    return true;
}

void KZTEXTURE::WriteBox(uint32_t slice, uint32_t mip, uint32_t x, uint32_t y, uint32_t z, uint32_t box_width,
                         uint32_t box_height, uint32_t box_depth, const void* source, uint32_t bit_offset,
                         uint64_t row_pitch, uint64_t slice_pitch)
{
    LEVEL level;
    if (!source || !LevelOf(this, slice, mip, &level) || !BoxInside(level, x, y, z, box_width, box_height, box_depth))
        return;
    uint8_t* to = level.data + BoxOffset(this, level, x, y, z, nullptr);
    CopyTexelRows(to, level.row_pitch, level.slice_pitch, static_cast<const uint8_t*>(source) + bit_offset / 8, row_pitch,
             slice_pitch, RowBytes(this, box_width), box_height, box_depth);
}

void KZTEXTURE::ReadBoxSynced(uint32_t slice, uint32_t mip, uint32_t x, uint32_t y, uint32_t z, uint32_t box_width,
                              uint32_t box_height, uint32_t box_depth, void* destination, uint32_t bit_offset,
                              uint64_t row_pitch, uint64_t slice_pitch)
{
    if (!destination || !memory)
        return;
    WaitBeforeRead(this);
    ReadBox(slice, mip, x, y, z, box_width, box_height, box_depth, destination, bit_offset, row_pitch, slice_pitch);
}

void KZTEXTURE::WriteBoxSynced(uint32_t slice, uint32_t mip, uint32_t x, uint32_t y, uint32_t z,
                               uint32_t box_width, uint32_t box_height, uint32_t box_depth, const void* source,
                               uint32_t bit_offset, uint64_t row_pitch, uint64_t slice_pitch)
{
    if (!source || !memory)
        return;
    WaitForLastUse(this);
    WriteBox(slice, mip, x, y, z, box_width, box_height, box_depth, source, bit_offset, row_pitch, slice_pitch);
    state |= KZTEXTURE_STATE_DIRTY;
}

// ---------------------------------------------------------------- texels

void KZTEXTURE::ReadTexel(float* destination, uint32_t x, uint32_t y, uint32_t z, uint32_t mip, uint32_t slice)
{
    LEVEL level;
    mip = std::min(mip, GetMipCount() ? GetMipCount() - 1 : 0u);
    if (!destination || !IsLinear(this) || !LevelOf(this, slice, mip, &level))
        return;
    WaitBeforeRead(this);
    KZDDS_SURFACE surface;
    if (!LevelSurface(this, level, IsSrgb(this) ? uint32_t(KZDDS_REQUEST_SRGB) : 0u, &surface))
        return;
    surface.ReadVector(destination, int32_t(std::min(x, level.width - 1)), int32_t(std::min(y, level.height - 1)),
                       int32_t(std::min(z, level.depth - 1)));
}

namespace {

enum class FORM { COLORS, VECTORS };

uint32_t BytesOf(FORM form)
{
    return form == FORM::COLORS ? 4 : 16;
}

// Block formats not aligned to whole blocks: the partial blocks along the
// edges are read texel by texel, the aligned interior in one pass.
bool ReadBlockRectangle(KZDDS_SURFACE& level_surface, const BOX& box, FORM form, bool srgb, uint8_t* destination,
                        uint64_t row_pitch, uint64_t slice_pitch)
{
    const uint32_t bytes = BytesOf(form);
    const uint32_t right = box.x + box.width, bottom = box.y + box.height;
    const uint32_t x0 = (box.x + 3) & ~3u, y0 = (box.y + 3) & ~3u;
    const uint32_t x1 = right == uint32_t(level_surface.width) ? right : right & ~3u;
    const uint32_t y1 = bottom == uint32_t(level_surface.height) ? bottom : bottom & ~3u;
    const bool interior = x1 > x0 && y1 > y0;
    for (uint32_t z = 0; z < box.depth; ++z)
        for (uint32_t y = box.y; y < bottom; ++y)
            for (uint32_t x = box.x; x < right; ++x)
            {
                if (interior && x >= x0 && x < x1 && y >= y0 && y < y1)
                    continue;
                uint8_t* to = destination + z * slice_pitch + (y - box.y) * row_pitch + (x - box.x) * bytes;
                if (form == FORM::COLORS)
                {
                    const uint32_t color = level_surface.ReadColor(int32_t(x), int32_t(y), int32_t(box.z + z));
                    std::memcpy(to, &color, 4);
                }
                else
                {
                    float vector[4];
                    level_surface.ReadVector(vector, int32_t(x), int32_t(y), int32_t(box.z + z));
                    std::memcpy(to, vector, 16);
                }
            }
    if (!interior)
        return true;
    KZDDS_SURFACE inner = level_surface;
    inner.SetBox(int32_t(x1 - x0), int32_t(y1 - y0), int32_t(box.depth), int32_t(x0), int32_t(y0), int32_t(box.z));
    uint8_t* to = destination + (y0 - box.y) * row_pitch + (x0 - box.x) * bytes;
    return form == FORM::COLORS ? inner.ReadColors(to, row_pitch, slice_pitch, srgb) != 0
                                : inner.ReadVectors(to, row_pitch, slice_pitch, srgb) != 0;
}

// A surface over the level (with the sRGB choice of the colour forms),
// narrowed to the box when asked.
bool RectangleSurface(KZTEXTURE* texture, const LEVEL& level, const BOX& box, bool srgb, bool narrow,
                      KZDDS_SURFACE* surface)
{
    if (!LevelSurface(texture, level, srgb ? uint32_t(KZDDS_REQUEST_SRGB) : 0u, surface))
        return false;
    if (narrow)
        surface->SetBox(int32_t(box.width), int32_t(box.height), int32_t(box.depth), int32_t(box.x),
                        int32_t(box.y), int32_t(box.z));
    return true;
}

void ReadRectangle(KZTEXTURE* texture, uint32_t slice, uint32_t mip, BOX box, void* destination, uint64_t row_pitch,
                   uint64_t slice_pitch, FORM form)
{
    if (!texture->memory)
        return;
    // Colours wait on the recording thread, vectors on every other one.
    if ((form == FORM::COLORS) == KZScreen_IsRecordingThread())
        WaitForLastUse(texture);
    LEVEL level;
    if (!destination || !IsLinear(texture) || !LevelOf(texture, slice, mip, &level) || !CutToLevel(level, &box))
        return;
    const bool srgb = form == FORM::COLORS && IsSrgb(texture);
    KZDDS_SURFACE surface;
    if (!RectangleSurface(texture, level, box, srgb, !IsBlock(texture), &surface))
        return;
    uint8_t* to = static_cast<uint8_t*>(destination);
    if (IsBlock(texture))
    {
        ReadBlockRectangle(surface, box, form, srgb, to, row_pitch, slice_pitch);
        return;
    }
    if (form == FORM::COLORS)
        surface.ReadColors(to, row_pitch, slice_pitch, srgb);
    else
        surface.ReadVectors(to, row_pitch, slice_pitch, srgb);
}

void WriteRectangle(KZTEXTURE* texture, uint32_t slice, uint32_t mip, BOX box, const void* source,
                    uint64_t row_pitch, uint64_t slice_pitch, FORM form)
{
    LEVEL level;
    if (!source || IsBlock(texture) || !IsLinear(texture) || !LevelOf(texture, slice, mip, &level) ||
        !CutToLevel(level, &box))
        return;
    if (IsGpuWritten(texture))
        WaitForLastUse(texture);
    const bool srgb = form == FORM::COLORS && IsSrgb(texture);
    KZDDS_SURFACE surface;
    if (!RectangleSurface(texture, level, box, srgb, true, &surface))
        return;
    if (form == FORM::COLORS)
        surface.WriteColors(source, row_pitch, slice_pitch, srgb);
    else
        surface.WriteVectors(source, row_pitch, slice_pitch, srgb);
    texture->state |= KZTEXTURE_STATE_DIRTY;
}

}  // namespace

void KZTEXTURE::ReadColors(uint32_t slice, uint32_t mip, uint32_t x, uint32_t y, uint32_t z, uint32_t box_width,
                           uint32_t box_height, uint32_t box_depth, void* destination, uint64_t row_pitch,
                           uint64_t slice_pitch)
{
    ReadRectangle(this, slice, mip, {x, y, z, box_width, box_height, box_depth}, destination, row_pitch, slice_pitch,
                  FORM::COLORS);
}

void KZTEXTURE::ReadVectors(uint32_t slice, uint32_t mip, uint32_t x, uint32_t y, uint32_t z, uint32_t box_width,
                            uint32_t box_height, uint32_t box_depth, void* destination, uint64_t row_pitch,
                            uint64_t slice_pitch)
{
    ReadRectangle(this, slice, mip, {x, y, z, box_width, box_height, box_depth}, destination, row_pitch, slice_pitch,
                  FORM::VECTORS);
}

void KZTEXTURE::WriteColors(uint32_t slice, uint32_t mip, uint32_t x, uint32_t y, uint32_t z, uint32_t box_width,
                            uint32_t box_height, uint32_t box_depth, const void* source, uint64_t row_pitch,
                            uint64_t slice_pitch)
{
    WriteRectangle(this, slice, mip, {x, y, z, box_width, box_height, box_depth}, source, row_pitch, slice_pitch,
                   FORM::COLORS);
}

void KZTEXTURE::WriteVectors(uint32_t slice, uint32_t mip, uint32_t x, uint32_t y, uint32_t z, uint32_t box_width,
                             uint32_t box_height, uint32_t box_depth, const void* source, uint64_t row_pitch,
                             uint64_t slice_pitch)
{
    WriteRectangle(this, slice, mip, {x, y, z, box_width, box_height, box_depth}, source, row_pitch, slice_pitch,
                   FORM::VECTORS);
}

// ---------------------------------------------------------------- sampling

namespace {

struct SAMPLE_AXIS
{
    uint32_t i0, i1;
    float fraction;
};

// Texel centres lie at half-texel offsets: the coordinate's floor picks the
// left texel, so a coordinate left of the first centre wraps to the last
// column or clamps to the first one.
SAMPLE_AXIS SampleAxis(float c, uint32_t size, bool wrap)
{
    float position = float(size) * c - 0.5f;
    if (!(position > -1.0e9f))
        position = -1.0e9f;
    position = std::min(position, 1.0e9f);
    const float whole = std::floor(position);
    float fraction = position - whole;
    int64_t i = static_cast<int64_t>(whole);
    if (wrap)
    {
        i %= int64_t(size);
        if (i < 0)
            i += size;
    }
    else if (i < 0)
    {
        i = 0;
        fraction = 0.0f;
    }
    else if (i >= int64_t(size) - 1)
    {
        i = size - 1;
        fraction = 0.0f;
    }
    uint32_t next = uint32_t(i) + 1;
    if (next >= size)
        next = wrap ? 0 : size - 1;
    return {uint32_t(i), next, fraction};
}

void Bilinear(KZTEXTURE* texture, const SAMPLE_AXIS& ax, const SAMPLE_AXIS& ay, uint32_t z, uint32_t mip,
              uint32_t slice, float* out)
{
    float c00[4] = {}, c10[4] = {}, c01[4] = {}, c11[4] = {};
    texture->ReadTexel(c00, ax.i0, ay.i0, z, mip, slice);
    texture->ReadTexel(c10, ax.i1, ay.i0, z, mip, slice);
    texture->ReadTexel(c01, ax.i0, ay.i1, z, mip, slice);
    texture->ReadTexel(c11, ax.i1, ay.i1, z, mip, slice);
    const float fx = ax.fraction, fy = ay.fraction;
    for (int c = 0; c < 4; ++c)
        out[c] = (1 - fx) * (1 - fy) * c00[c] + fx * (1 - fy) * c10[c] + (1 - fx) * fy * c01[c] + fx * fy * c11[c];
}

}  // namespace

void KZTEXTURE::Sample(float* destination, float u, float v, float w, uint32_t slice, uint32_t mip, bool wrap_u,
                       bool wrap_v, bool wrap_w)
{
    if (!destination || !memory || GetMipCount() == 0)
        return;
    mip = std::min(mip, GetMipCount() - 1);
    const SAMPLE_AXIS ax = SampleAxis(u, Shifted(width, mip), wrap_u);
    const SAMPLE_AXIS ay = SampleAxis(v, Shifted(height, mip), wrap_v);
    const SAMPLE_AXIS az = SampleAxis(w, Shifted(depth, mip), wrap_w);
    const float tiny = std::ldexp(1.0f, -23);
    if (ax.fraction < tiny && ay.fraction < tiny && az.fraction < tiny)
    {
        ReadTexel(destination, ax.i0, ay.i0, az.i0, mip, slice);
        return;
    }
    float lower[4];
    Bilinear(this, ax, ay, az.i0, mip, slice, lower);
    if (az.fraction >= tiny)
    {
        float upper[4];
        Bilinear(this, ax, ay, az.i1, mip, slice, upper);
        for (int c = 0; c < 4; ++c)
            lower[c] += (upper[c] - lower[c]) * az.fraction;
    }
    std::memcpy(destination, lower, sizeof(lower));
}

uint32_t KZTexture_CubeFaceFromDirection(const float* direction, float* u, float* v)
{
    const float x = direction[0], y = direction[1], z = direction[2];
    const float ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
    uint32_t face;
    float major, su, sv;
    if (ax >= ay && ax >= az)
    {
        face = x >= 0 ? 0 : 1;
        major = ax;
        su = x >= 0 ? -z : z;
        sv = -y;
    }
    else if (ay >= az)
    {
        face = y >= 0 ? 2 : 3;
        major = ay;
        su = x;
        sv = y >= 0 ? z : -z;
    }
    else
    {
        face = z >= 0 ? 4 : 5;
        major = az;
        su = z >= 0 ? x : -x;
        sv = -y;
    }
    const float factor = major > 0 ? 0.5f / major : 0.0f;
    *u = 0.5f + su * factor;
    *v = 0.5f + sv * factor;
    return face;
}

void KZTEXTURE::SampleCube(float* destination, const float* direction, uint32_t mip)
{
    if (!direction)
        return;
    float u, v;
    const uint32_t face = KZTexture_CubeFaceFromDirection(direction, &u, &v);
    Sample(destination, u, v, 0.0f, face, mip, false, false, false);
}

// ---------------------------------------------------------------- region copies

namespace {

struct REGION
{
    KZTEXTURE* texture;
    uint32_t slice, mip, x, y, z;
};

struct TILE
{
    uint32_t rows, columns;
};

// Four rows to start with; taller and narrower while the tile is wider than
// the region.
TILE TileFor(uint64_t share, uint32_t texel_bytes, uint32_t width, uint32_t height)
{
    uint64_t rows = 4, columns = share / (4 * uint64_t(texel_bytes));
    while (columns > width && rows < height)
    {
        rows *= 2;
        columns /= 2;
    }
    columns = std::clamp<uint64_t>(columns, 1, std::max(width, 1u));
    rows = std::clamp<uint64_t>(rows, 1, std::max(height, 1u));
    // A buffer too small for the first guess gets fewer rows, or no tile.
    rows = std::min<uint64_t>(rows, share / (columns * texel_bytes));
    return {uint32_t(rows), uint32_t(rows ? columns : 0)};
}

int64_t RoundClamped(float value, int64_t low, int64_t high)
{
    if (!(value > float(low)))
        return low;
    return value >= float(high) ? high : int64_t(std::floor(value + 0.5f));
}

uint32_t Channel(uint32_t color, int c)
{
    return (color >> (8 * c)) & 0xFF;
}

uint32_t BlendColor(uint32_t s, uint32_t d, uint32_t mode, float f)
{
    if (mode == 3)
        return Channel(s, 3) >= RoundClamped(f * 255.0f, -1, 256) ? s : d;
    uint32_t result = 0;
    if (mode == 2)
    {
        const int64_t k = RoundClamped(f * 256.0f, -(int64_t(1) << 40), int64_t(1) << 40);
        for (int c = 0; c < 4; ++c)
            result |= uint32_t(std::clamp<int64_t>(Channel(d, c) + ((Channel(s, c) * k) >> 8), 0, 255)) << (8 * c);
        return result;
    }
    const int64_t z = RoundClamped(std::clamp(f, 0.0f, 1.0f) * 256.0f, 0, 256);
    const int64_t v = (65280 - z * Channel(s, 3)) << 7;
    for (int c = 0; c < 3; ++c)
    {
        const int64_t sc = Channel(s, c), dc = Channel(d, c);
        result |= uint32_t((sc + (((dc - sc) * v) >> 23)) & 0xFF) << (8 * c);
    }
    return result | (d & 0xFF000000u);
}

void BlendVector(const float* s, float* d, uint32_t mode, float f)
{
    switch (mode)
    {
        case 2:
            for (int c = 0; c < 4; ++c)
                d[c] += s[c] * f;
            return;
        case 3:
            if (!(f > s[3]))
                std::memcpy(d, s, 16);
            return;
        default:
            for (int c = 0; c < 3; ++c)
                d[c] = (d[c] - s[c]) * (1.0f - f * s[3]) + s[c];
    }
}

// Same format: raw copies, through the memory of either side when it is
// linear, else tile by tile through the buffer.
void CopySame(const REGION& to, const REGION& from, uint32_t width, uint32_t height, uint32_t depth, uint8_t* buffer,
              uint64_t buffer_size)
{
    KZTEXTURE* destination = to.texture;
    KZTEXTURE* source = from.texture;
    const bool block = IsBlock(destination);
    const uint32_t unit = block ? 4 : 1;
    const uint32_t w = (width + unit - 1) / unit, h = (height + unit - 1) / unit;
    const uint32_t tx = to.x / unit, ty = to.y / unit, fx = from.x / unit, fy = from.y / unit;
    uint32_t bit_offset = 0;
    uint64_t row_pitch = 0, slice_pitch = 0;
    if (IsLinear(destination))
    {
        if (uint8_t* at = destination->GetBoxAddress(to.slice, to.mip, tx, ty, to.z, &bit_offset, &row_pitch,
                                                     &slice_pitch))
            source->ReadBoxSynced(from.slice, from.mip, fx, fy, from.z, w, h, depth, at, 0, row_pitch, slice_pitch);
        return;
    }
    if (IsLinear(source))
    {
        if (uint8_t* at = source->GetBoxAddress(from.slice, from.mip, fx, fy, from.z, &bit_offset, &row_pitch,
                                                &slice_pitch))
            destination->WriteBoxSynced(to.slice, to.mip, tx, ty, to.z, w, h, depth, at, 0, row_pitch, slice_pitch);
        return;
    }
    const uint32_t unit_bytes = uint32_t(std::max<uint64_t>(RowBytes(destination, 1), 1));
    const TILE tile = TileFor(buffer_size, unit_bytes, w, h);
    if (tile.rows == 0)
        return;
    for (uint32_t z = 0; z < depth; ++z)
        for (uint32_t y = 0; y < h; y += tile.rows)
            for (uint32_t x = 0; x < w; x += tile.columns)
            {
                const uint32_t cw = std::min(tile.columns, w - x), ch = std::min(tile.rows, h - y);
                const uint64_t pitch = uint64_t(cw) * unit_bytes;
                source->ReadBoxSynced(from.slice, from.mip, fx + x, fy + y, from.z + z, cw, ch, 1, buffer, 0, pitch,
                                      pitch * ch);
                destination->WriteBoxSynced(to.slice, to.mip, tx + x, ty + y, to.z + z, cw, ch, 1, buffer, 0, pitch,
                                            pitch * ch);
            }
}

// Conversion (mode 0) or a blend, tile by tile through packed colours or
// vectors.
void CopyThroughTiles(const REGION& to, const REGION& from, uint32_t width, uint32_t height, uint32_t depth,
                      uint32_t mode, float factor, bool colors, uint8_t* buffer, uint64_t buffer_size)
{
    KZTEXTURE* destination = to.texture;
    KZTEXTURE* source = from.texture;
    const uint32_t texel_bytes = colors ? 4 : 16;
    const uint64_t share = (mode != 0 && !colors) ? buffer_size / 3 : buffer_size / 2;
    const TILE tile = TileFor(share, texel_bytes, width, height);
    if (tile.rows == 0)
        return;
    uint8_t* source_tile = buffer;
    uint8_t* destination_tile = buffer + share;
    for (uint32_t z = 0; z < depth; ++z)
        for (uint32_t y = 0; y < height; y += tile.rows)
            for (uint32_t x = 0; x < width; x += tile.columns)
            {
                const uint32_t cw = std::min(tile.columns, width - x), ch = std::min(tile.rows, height - y);
                const uint64_t pitch = uint64_t(cw) * texel_bytes;
                const uint32_t sx = from.x + x, sy = from.y + y, sz = from.z + z;
                const uint32_t dx = to.x + x, dy = to.y + y, dz = to.z + z;
                if (colors)
                    source->ReadColors(from.slice, from.mip, sx, sy, sz, cw, ch, 1, source_tile, pitch, pitch * ch);
                else
                    source->ReadVectors(from.slice, from.mip, sx, sy, sz, cw, ch, 1, source_tile, pitch, pitch * ch);
                uint8_t* result = source_tile;
                if (mode != 0)
                {
                    result = destination_tile;
                    if (colors)
                        destination->ReadColors(to.slice, to.mip, dx, dy, dz, cw, ch, 1, result, pitch, pitch * ch);
                    else
                        destination->ReadVectors(to.slice, to.mip, dx, dy, dz, cw, ch, 1, result, pitch, pitch * ch);
                    for (uint64_t i = 0; i < uint64_t(cw) * ch; ++i)
                    {
                        if (colors)
                        {
                            uint32_t s, d;
                            std::memcpy(&s, source_tile + i * 4, 4);
                            std::memcpy(&d, result + i * 4, 4);
                            d = BlendColor(s, d, mode, factor);
                            std::memcpy(result + i * 4, &d, 4);
                        }
                        else
                        {
                            float s[4], d[4];
                            std::memcpy(s, source_tile + i * 16, 16);
                            std::memcpy(d, result + i * 16, 16);
                            BlendVector(s, d, mode, factor);
                            std::memcpy(result + i * 16, d, 16);
                        }
                    }
                }
                // Blended packed colours are the texels of format 28 already.
                if (colors && mode != 0)
                    destination->WriteBoxSynced(to.slice, to.mip, dx, dy, dz, cw, ch, 1, result, 0, pitch,
                                                pitch * ch);
                else if (colors)
                    destination->WriteColors(to.slice, to.mip, dx, dy, dz, cw, ch, 1, result, pitch, pitch * ch);
                else
                    destination->WriteVectors(to.slice, to.mip, dx, dy, dz, cw, ch, 1, result, pitch, pitch * ch);
            }
}

uint32_t CopyFamily(int32_t format)
{
    return format == 88 ? 28u : uint32_t(format);
}

}  // namespace

void KZTEXTURE::CopyRegion(uint32_t slice, uint32_t mip, uint32_t x, uint32_t y, uint32_t z, KZTEXTURE* source,
                           uint32_t source_slice, uint32_t source_mip, uint32_t source_x, uint32_t source_y,
                           uint32_t source_z, uint32_t region_width, uint32_t region_height, uint32_t region_depth,
                           uint32_t blend_mode, float blend_factor, uint32_t unused, uint32_t buffer_size,
                           void* buffer)
{
    (void)unused;
    if (!source || !memory || !source->memory || blend_mode > 3)
        return;
    state |= KZTEXTURE_STATE_DIRTY;
    LEVEL to_level, from_level;
    if (!LevelOf(this, slice, mip, &to_level) || !LevelOf(source, source_slice, source_mip, &from_level))
        return;
    BOX to_box = {x, y, z, region_width, region_height, region_depth};
    BOX from_box = {source_x, source_y, source_z, region_width, region_height, region_depth};
    if (!CutToLevel(to_level, &to_box) || !CutToLevel(from_level, &from_box))
        return;
    const uint32_t width = std::min(to_box.width, from_box.width);
    const uint32_t height = std::min(to_box.height, from_box.height);
    const uint32_t depth = std::min(to_box.depth, from_box.depth);
    std::unique_ptr<uint8_t[]> own;
    uint64_t size = buffer_size;
    if (!buffer || buffer_size == 0)
    {
        size = buffer_size ? buffer_size : kDefaultBufferSize;
        own.reset(new (std::nothrow) uint8_t[size]);
        if (!own)
            return;
        buffer = own.get();
    }
    const REGION to = {this, slice, mip, x, y, z};
    const REGION from = {source, source_slice, source_mip, source_x, source_y, source_z};
    uint8_t* bytes = static_cast<uint8_t*>(buffer);
    if (blend_mode == 0 && format == source->format)
        CopySame(to, from, width, height, depth, bytes, size);
    else if (blend_mode == 0)
        CopyThroughTiles(to, from, width, height, depth, 0, blend_factor, CopyFamily(format) == kColorFormat, bytes,
                         size);
    else if (!IsBlock(this))
        CopyThroughTiles(to, from, width, height, depth, blend_mode, blend_factor, format == int32_t(kColorFormat),
                         bytes, size);
}
