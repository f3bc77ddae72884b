#include "kzlibrary/texture/kzdds.h"

#include <cstring>
#include <vector>

#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/graphics/kzformattable.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/heap/kzheapinterface.h"
#include "kzlibrary/texture/kzddsmips.h"
#include "kzlibrary/texture/kztexelformat.h"

namespace {

constexpr uint32_t FourCC(char a, char b, char c, char d) {
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}

// The formats a header without the extension can state.
struct LEGACY_FORMAT {
    uint32_t dxgi_format;
    KZDDS_PIXELFORMAT pixel_format;
};

constexpr uint32_t kAlpha = 0x2;
constexpr LEGACY_FORMAT kLegacyFormats[] = {
    {71, {32, KZDDPF_FOURCC, FourCC('D', 'X', 'T', '1'), 0, 0, 0, 0, 0}},
    {74, {32, KZDDPF_FOURCC, FourCC('D', 'X', 'T', '3'), 0, 0, 0, 0, 0}},
    {77, {32, KZDDPF_FOURCC, FourCC('D', 'X', 'T', '5'), 0, 0, 0, 0, 0}},
    {80, {32, KZDDPF_FOURCC, FourCC('A', 'T', 'I', '1'), 0, 0, 0, 0, 0}},
    {83, {32, KZDDPF_FOURCC, FourCC('A', 'T', 'I', '2'), 0, 0, 0, 0, 0}},
    {28, {32, KZDDPF_RGB | KZDDPF_ALPHAPIXELS, 0, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000u}},
    {87, {32, KZDDPF_RGB | KZDDPF_ALPHAPIXELS, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u}},
    {88, {32, KZDDPF_RGB, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0}},
    {85, {32, KZDDPF_RGB, 0, 16, 0xF800, 0x7E0, 0x1F, 0}},
    {61, {32, KZDDPF_LUMINANCE, 0, 8, 0xFF, 0, 0, 0}},
    {65, {32, kAlpha, 0, 8, 0, 0, 0, 0xFF}},
    {10, {32, KZDDPF_FOURCC, 113, 0, 0, 0, 0, 0}},
    {2, {32, KZDDPF_FOURCC, 116, 0, 0, 0, 0, 0}},
    {41, {32, KZDDPF_FOURCC, 114, 0, 0, 0, 0, 0}},
    {54, {32, KZDDPF_FOURCC, 111, 0, 0, 0, 0, 0}},
    {34, {32, KZDDPF_FOURCC, 112, 0, 0, 0, 0, 0}},
    {16, {32, KZDDPF_FOURCC, 115, 0, 0, 0, 0, 0}},
    {11, {32, KZDDPF_FOURCC, 36, 0, 0, 0, 0, 0}},
};

// Older writers name the block formats by these codes as well.
constexpr struct {
    uint32_t fourcc;
    uint32_t dxgi_format;
} kFourCCAliases[] = {{FourCC('D', 'X', 'T', '2'), 74}, {FourCC('D', 'X', 'T', '4'), 77},
                      {FourCC('B', 'C', '4', 'U'), 80}, {FourCC('B', 'C', '4', 'S'), 81},
                      {FourCC('B', 'C', '5', 'U'), 83}, {FourCC('B', 'C', '5', 'S'), 84}};

const LEGACY_FORMAT* LegacyOf(uint32_t dxgi_format) {
    for (const LEGACY_FORMAT& legacy : kLegacyFormats)
        if (legacy.dxgi_format == dxgi_format) return &legacy;
    return nullptr;
}

bool SameMasks(const KZDDS_PIXELFORMAT& a, const KZDDS_PIXELFORMAT& b) {
    return a.rgb_bit_count == b.rgb_bit_count && a.r_mask == b.r_mask && a.g_mask == b.g_mask &&
           a.b_mask == b.b_mask && a.a_mask == b.a_mask;
}

uint32_t FormatOfPixelFormat(const KZDDS_PIXELFORMAT& pixel_format) {
    if (pixel_format.flags & KZDDPF_FOURCC) {
        for (const LEGACY_FORMAT& legacy : kLegacyFormats)
            if ((legacy.pixel_format.flags & KZDDPF_FOURCC) && legacy.pixel_format.fourcc == pixel_format.fourcc)
                return legacy.dxgi_format;
        for (const auto& alias : kFourCCAliases)
            if (alias.fourcc == pixel_format.fourcc) return alias.dxgi_format;
        return 0;
    }
    for (const LEGACY_FORMAT& legacy : kLegacyFormats)
        if (!(legacy.pixel_format.flags & KZDDPF_FOURCC) && SameMasks(legacy.pixel_format, pixel_format))
            return legacy.dxgi_format;
    return 0;
}

uint32_t BitsPerTexel(uint32_t dxgi_format) {
    const KZTEXEL_DXGI_PROPERTIES* properties = KZTexelFormat_GetDxgiProperties(dxgi_format);
    return properties ? properties->bits_per_element : 0;
}

uint32_t Shifted(uint32_t size, uint32_t level) {
    uint32_t value = level < 32 ? size >> level : 0;
    return value ? value : 1;
}

}  // namespace

const char* KZDds_GetFormatName(uint32_t dxgi_format) {
    const char* name = KZFormat_GetName(dxgi_format);
    if (!name) return KZFormat_GetName(0);
    // The table spells a name that starts with a digit with a leading "_";
    // files and effects write it without.
    return name[0] == '_' ? name + 1 : name;
}

bool KZDds_IsBlockCompressedFormat(uint32_t dxgi_format) { return KZFormat_IsBlockCompressed(dxgi_format); }

uint64_t KZDds_GetRowPitch(uint32_t dxgi_format, uint32_t width) {
    const uint64_t bits = BitsPerTexel(dxgi_format);
    if (!bits) return 0;
    if (KZDds_IsBlockCompressedFormat(dxgi_format)) return ((uint64_t(width) + 3) / 4) * bits * 16 / 8;
    return (uint64_t(width) * bits + 7) / 8;
}

uint64_t KZDds_GetLevelSize(uint32_t dxgi_format, uint32_t width, uint32_t height, uint32_t depth) {
    const uint64_t row = KZDds_GetRowPitch(dxgi_format, width);
    const uint64_t rows = KZDds_IsBlockCompressedFormat(dxgi_format) ? (uint64_t(height) + 3) / 4 : height;
    // Row and rows each fit 34 bits; depth fits 32: the product fits 64 bits
    // only while it stays below 2^63, which every caller's file size does.
    const unsigned __int128 size = static_cast<unsigned __int128>(row) * rows * (depth ? depth : 1);
    return size >> 63 ? 0 : static_cast<uint64_t>(size);
}

// ---------------------------------------------------------------------------

bool KZDDS_HEADER::Setup(uint32_t dxgi_format, uint32_t width, uint32_t height, uint32_t depth, uint32_t faces,
                         uint32_t mips, bool cube) {
    Release();
    KZDDS_IMAGE image;
    if (!image.SetDescription(dxgi_format, width, height, depth, faces, mips, cube)) return false;
    size_ = image.GetHeaderSize();
    bytes_ = static_cast<unsigned char*>(KZ_ALLOCATE(size_));
    if (!bytes_) {
        size_ = 0;
        return false;
    }
    std::memcpy(bytes_, &image.header, sizeof image.header);
    if (size_ > sizeof image.header) std::memcpy(bytes_ + sizeof image.header, &image.dx10, sizeof image.dx10);
    return true;
}

bool KZDDS_HEADER::Write(KZSTREAM* stream) const {
    return stream && bytes_ && stream->Write(bytes_, size_) == size_;
}

void KZDDS_HEADER::Release() {
    if (bytes_) KZHeap_Free(bytes_);
    bytes_ = nullptr;
    size_ = 0;
}

// ---------------------------------------------------------------------------

void KZDDS_IMAGE::Init() {
    std::memset(&header, 0, sizeof header);
    std::memset(&dx10, 0, sizeof dx10);
    data = nullptr;
    data_owned = false;
    heap = nullptr;
    trailing_text = nullptr;
}

void KZDDS_IMAGE::Release() {
    if (data && data_owned) KZHeap_Free(data);
    if (trailing_text) KZHeap_Free(trailing_text);
    Init();
}

bool KZDDS_IMAGE::HasDx10() const {
    return (header.pixel_format.flags & KZDDPF_FOURCC) && header.pixel_format.fourcc == KZDDS_FOURCC_DX10;
}

uint32_t KZDDS_IMAGE::GetFormat() const {
    return HasDx10() ? dx10.dxgi_format : FormatOfPixelFormat(header.pixel_format);
}

bool KZDDS_IMAGE::IsBlockCompressed() const { return KZDds_IsBlockCompressedFormat(GetFormat()); }

uint32_t KZDDS_IMAGE::GetDepth() const {
    return (header.flags & KZDDSD_DEPTH) && header.depth ? header.depth : 1;
}

uint32_t KZDDS_IMAGE::GetMipCount() const { return header.mip_count ? header.mip_count : 1; }

bool KZDDS_IMAGE::IsCube() const {
    return HasDx10() ? (dx10.misc_flag & KZDDS_MISC_TEXTURECUBE) != 0 : (header.caps2 & KZDDSCAPS2_CUBEMAP) != 0;
}

uint32_t KZDDS_IMAGE::GetFaceCount() const {
    const uint32_t slices = HasDx10() && dx10.array_size ? dx10.array_size : 1;
    if (!IsCube()) return slices;
    if (HasDx10()) return slices * 6;
    // A legacy cube names its faces one bit each.
    uint32_t faces = 0;
    for (uint32_t bit = 0x400; bit <= 0x8000; bit <<= 1) faces += (header.caps2 & bit) != 0;
    return faces;
}

uint64_t KZDDS_IMAGE::GetDataSize() const {
    const uint32_t format = GetFormat();
    uint64_t face_size = 0;
    for (uint32_t level = 0; level < GetMipCount(); ++level) {
        const uint64_t size = KZDds_GetLevelSize(format, Shifted(header.width, level), Shifted(header.height, level),
                                                 Shifted(GetDepth(), level));
        if (!size) return 0;
        face_size += size;
    }
    const unsigned __int128 total = static_cast<unsigned __int128>(face_size) * GetFaceCount();
    return total >> 63 ? 0 : static_cast<uint64_t>(total);
}

bool KZDDS_IMAGE::SetDescription(uint32_t dxgi_format, uint32_t width, uint32_t height, uint32_t depth,
                                 uint32_t faces, uint32_t mips, bool cube) {
    if (!BitsPerTexel(dxgi_format) || !width || !height || !depth || !faces || !mips || mips > 32) return false;
    if (cube && (faces % 6 != 0 || depth != 1 || width != height)) return false;
    std::memset(&header, 0, sizeof header);
    std::memset(&dx10, 0, sizeof dx10);
    header.magic = KZDDS_MAGIC;
    header.size = 124;
    header.flags = KZDDSD_CAPS | KZDDSD_HEIGHT | KZDDSD_WIDTH | KZDDSD_PIXELFORMAT;
    header.width = width;
    header.height = height;
    header.caps = KZDDSCAPS_TEXTURE;
    if (mips > 1) {
        header.flags |= KZDDSD_MIPMAPCOUNT;
        header.caps |= KZDDSCAPS_COMPLEX | KZDDSCAPS_MIPMAP;
    }
    header.mip_count = mips;
    if (depth > 1) {
        header.flags |= KZDDSD_DEPTH;
        header.depth = depth;
        header.caps |= KZDDSCAPS_COMPLEX;
        header.caps2 |= KZDDSCAPS2_VOLUME;
    }
    if (cube) {
        header.caps |= KZDDSCAPS_COMPLEX;
        header.caps2 |= KZDDSCAPS2_CUBEMAP | KZDDSCAPS2_CUBEMAP_ALLFACES;
    }
    const bool block = KZDds_IsBlockCompressedFormat(dxgi_format);
    header.flags |= block ? KZDDSD_LINEARSIZE : KZDDSD_PITCH;
    const uint64_t pitch = block ? KZDds_GetLevelSize(dxgi_format, width, height, 1) : KZDds_GetRowPitch(dxgi_format, width);
    header.pitch_or_linear_size = pitch > UINT32_MAX ? 0 : static_cast<uint32_t>(pitch);

    const uint32_t slices = cube ? faces / 6 : faces;
    const LEGACY_FORMAT* legacy = LegacyOf(dxgi_format);
    if (legacy && slices == 1) {
        header.pixel_format = legacy->pixel_format;
        return true;
    }
    header.pixel_format.size = 32;
    header.pixel_format.flags = KZDDPF_FOURCC;
    header.pixel_format.fourcc = KZDDS_FOURCC_DX10;
    dx10.dxgi_format = dxgi_format;
    dx10.resource_dimension = depth > 1 ? KZDDS_DIMENSION_TEXTURE3D
                              : height == 1 && !cube ? KZDDS_DIMENSION_TEXTURE1D
                                                     : KZDDS_DIMENSION_TEXTURE2D;
    dx10.misc_flag = cube ? KZDDS_MISC_TEXTURECUBE : 0;
    dx10.array_size = slices;
    return true;
}

int KZDDS_IMAGE::ReadHeader(KZSTREAM* stream) {
    Release();
    if (!stream || stream->Read(&header, sizeof header) != sizeof header) return 0;
    if (HasDx10() && stream->Read(&dx10, sizeof dx10) != sizeof dx10) return 0;
    if (header.magic != KZDDS_MAGIC || header.size != 124 || !header.width || !header.height || !GetFormat() ||
        !GetFaceCount() || GetMipCount() > 32 || !GetDataSize()) {
        Init();
        return 0;
    }
    return 1;
}

bool KZDDS_IMAGE::IsDds(const void* bytes, uint64_t size) {
    if (!bytes || size < sizeof(KZDDS_FILE_HEADER)) return false;
    KZDDS_IMAGE image;
    std::memcpy(&image.header, bytes, sizeof image.header);
    if (image.HasDx10()) {
        if (size < sizeof(KZDDS_FILE_HEADER) + sizeof(KZDDS_DX10_HEADER)) return false;
        std::memcpy(&image.dx10, static_cast<const unsigned char*>(bytes) + sizeof image.header, sizeof image.dx10);
    }
    if (image.header.magic != KZDDS_MAGIC || image.header.size != 124 || !image.header.width ||
        !image.header.height || !image.GetFormat() || !image.GetFaceCount() || image.GetMipCount() > 32)
        return false;
    const uint64_t data_size = image.GetDataSize();
    // A file shorter than its levels is not taken: short data is a broken file.
    return data_size && size - image.GetHeaderSize() >= data_size;
}

bool KZDDS_IMAGE::AllocateData(KZHEAPINTERFACE* from) {
    const uint64_t size = GetDataSize();
    if (!size) return false;
    KZHEAPINTERFACE* target = from ? from : KZHeap_GetGlobalHeap();
    auto* block = static_cast<unsigned char*>(target->Allocate(size, 16, 0, KZ_FILE_HASH, __LINE__));
    if (!block) return false;
    std::memset(block, 0, size);
    if (data && data_owned) KZHeap_Free(data);
    data = block;
    data_owned = true;
    heap = target;
    return true;
}

void KZDDS_IMAGE::TakeFrom(KZDDS_IMAGE* other) {
    if (other == this) return;
    Release();
    std::memcpy(this, other, sizeof *this);
    other->Init();
}

bool KZDDS_IMAGE::GetLevelView(uint32_t face, uint32_t level, KZDDS_LEVEL_VIEW* view) const {
    if (!data || !view || face >= GetFaceCount() || level >= GetMipCount()) return false;
    const uint32_t format = GetFormat();
    uint64_t face_size = 0;
    uint64_t level_offset = 0;
    for (uint32_t k = 0; k < GetMipCount(); ++k) {
        if (k == level) level_offset = face_size;
        face_size += KZDds_GetLevelSize(format, Shifted(header.width, k), Shifted(header.height, k),
                                        Shifted(GetDepth(), k));
    }
    view->pixels = data + face_size * face + level_offset;
    view->width = Shifted(header.width, level);
    view->height = Shifted(header.height, level);
    view->depth = Shifted(GetDepth(), level);
    view->row_pitch = KZDds_GetRowPitch(format, view->width);
    view->rows = IsBlockCompressed() ? (view->height + 3) / 4 : view->height;
    return true;
}

int KZDDS_IMAGE::ReadTrailingText(KZSTREAM* stream) {
    if (!stream) return 0;
    const uint64_t position = stream->GetPosition();
    const uint64_t size = stream->GetSize();
    const uint64_t count = size > position ? size - position : 0;
    auto* text = static_cast<char*>(KZ_ALLOCATE(count + 1));
    if (!text) return 0;
    if (stream->Read(text, count) != count) {
        KZHeap_Free(text);
        return 0;
    }
    text[count] = 0;
    if (trailing_text) KZHeap_Free(trailing_text);
    trailing_text = text;
    return 1;
}

bool KZDDS_IMAGE::GenerateMips(uint32_t request_flags) {
    if (!data || GetDepth() != 1) return false;
    KZMIP_IMAGE image;
    image.format = GetFormat();
    image.width = GetWidth();
    image.height = GetHeight();
    image.array_size = GetFaceCount();
    image.mip_count = GetMipCount();
    std::vector<KZMIP_SURFACE> surfaces(uint64_t{image.array_size} * image.mip_count);
    for (uint32_t face = 0; face < image.array_size; ++face)
        for (uint32_t level = 0; level < image.mip_count; ++level) {
            KZDDS_LEVEL_VIEW view;
            if (!GetLevelView(face, level, &view)) return false;
            surfaces[uint64_t{face} * image.mip_count + level] = {view.pixels, view.width, view.height, view.row_pitch};
        }
    image.surfaces = surfaces.data();
    return KZDdsImage_GenerateMips(&image, request_flags) != 0;
}
