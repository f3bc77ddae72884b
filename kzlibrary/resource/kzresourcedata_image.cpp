#include "kzlibrary/resource/kzresourcedata_image.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/heap/kzheapinterface.h"
#include "kzlibrary/jpeg2000/kzjpeg2000.h"
#include "kzlibrary/kzonline/kzjson.h"
#include "kzlibrary/png/kzpng.h"
#include "kzlibrary/resource/kzresourcedata.h"
#include "kzlibrary/texture/kzdds.h"
#include "kzlibrary/texture/kztexelformat.h"

namespace {

constexpr string_crc H(const char* text) { return KZStringCrcConst(text); }
string_crc Upper(const char* text) { return KZString_CrcNarrowUpper(text, KZSTRING_WHOLE_TEXT); }

constexpr uint32_t kFloatRgba = 2;
constexpr uint32_t kR11G11B10 = 26;
constexpr uint32_t kRgba8 = 28;
constexpr uint32_t kFeatureLevel11 = 0xB000;
constexpr uint32_t kSmallestKeptEdge = 255;
constexpr uint32_t kPlanarFlag = 0x80000000u;
// Signature, chunk length and type come before the header's width and height.
constexpr uint64_t kPngWidthOffset = 16;

bool DefaultGenerateMips(KZDDS_IMAGE* image, int32_t option);
bool DefaultJpeg2000Detect(const void* bytes, uint64_t size);
bool DefaultJpeg2000ToDds(const void* bytes, uint64_t size, int32_t reduction, KZHEAPINTERFACE* heap, void** dds,
                          uint64_t* dds_size);

const KZRESOURCEDATA_SERVICES kDefaultServices{kFeatureLevel11,      0, nullptr, DefaultGenerateMips,
                                               DefaultJpeg2000Detect, DefaultJpeg2000ToDds};
const KZRESOURCEDATA_SERVICES* g_services = &kDefaultServices;

bool IsColour8(uint32_t format) {
    return format == 28 || format == 29 || format == 30 || format == 87 || format == 88 || format == 91 ||
           format == 93;
}

uint32_t BigEndian32(const uint8_t* bytes) {
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

bool IsPowerOfTwo(uint32_t value) { return value && !(value & (value - 1)); }
uint32_t ImageShifted(uint32_t value, uint32_t shift) { return shift < 32 && value >> shift ? value >> shift : 1; }

void* ImageAllocateFrom(KZHEAPINTERFACE* heap, uint64_t size) {
    KZHEAPINTERFACE* from = heap ? heap : KZHeap_GetGlobalHeap();
    return from->Allocate(size ? size : 1, 16, 0, KZ_FILE_HASH, __LINE__);
}

void ImageFreeFrom(KZHEAPINTERFACE* heap, void* block) {
    (heap ? heap : KZHeap_GetGlobalHeap())->Free(block, KZ_FILE_HASH, __LINE__);
}

struct IMAGE_BUFFER {
    void** bytes;
    uint64_t* size;
    uint8_t* owned;
    KZHEAPINTERFACE* heap;

    void Replace(void* replacement, uint64_t length) const {
        if (*owned && *bytes) ImageFreeFrom(heap, *bytes);
        *bytes = replacement;
        *size = length;
        *owned = 1;
    }
};

// A DDS file being built: its header and zero-filled levels in one block.
struct DDS_FILE {
    KZDDS_IMAGE image;
    uint8_t* block = nullptr;
    uint64_t size = 0;
    KZHEAPINTERFACE* heap = nullptr;

    ~DDS_FILE() {
        image.data = nullptr;
        if (block) ImageFreeFrom(heap, block);
    }
    bool Build(KZHEAPINTERFACE* from, uint32_t format, uint32_t width, uint32_t height, uint32_t depth,
               uint32_t faces, uint32_t mips, bool cube) {
        heap = from;
        if (!KZResourceData_IsImageWithinLimits(width, height, 0)) return false;
        if (!image.SetDescription(format, width, height, depth, faces, mips, cube)) return false;
        const uint64_t data_size = image.GetDataSize();
        if (!data_size || !KZResourceData_IsImageWithinLimits(width, height, data_size)) return false;
        size = image.GetHeaderSize() + data_size;
        block = static_cast<uint8_t*>(ImageAllocateFrom(heap, size));
        if (!block) return false;
        std::memset(block, 0, size);
        std::memcpy(block, &image.header, sizeof image.header);
        if (image.HasDx10()) std::memcpy(block + sizeof image.header, &image.dx10, sizeof image.dx10);
        image.data = block + image.GetHeaderSize();
        return true;
    }
    // Hands the file to the caller's buffer.
    void MoveInto(const IMAGE_BUFFER& buffer) {
        buffer.Replace(block, size);
        block = nullptr;
        image.data = nullptr;
    }
};

// A view of a DDS file held in a buffer (the data is not the image's).
struct DDS_VIEW {
    KZDDS_IMAGE image;
    ~DDS_VIEW() { image.data = nullptr; }
    bool Open(const IMAGE_BUFFER& buffer) {
        if (!KZDDS_IMAGE::IsDds(*buffer.bytes, *buffer.size)) return false;
        auto* bytes = static_cast<uint8_t*>(*buffer.bytes);
        std::memcpy(&image.header, bytes, sizeof image.header);
        if (image.HasDx10()) std::memcpy(&image.dx10, bytes + sizeof image.header, sizeof image.dx10);
        image.data = bytes + image.GetHeaderSize();
        return true;
    }
};

bool CopyLevel(const KZDDS_IMAGE& from, uint32_t from_face, uint32_t from_level, KZDDS_IMAGE* to, uint32_t to_face,
               uint32_t to_level) {
    KZDDS_LEVEL_VIEW source, target;
    if (!from.GetLevelView(from_face, from_level, &source) || !to->GetLevelView(to_face, to_level, &target))
        return false;
    const uint64_t bytes = source.row_pitch * source.rows * source.depth;
    if (bytes != target.row_pitch * target.rows * target.depth) return false;
    std::memcpy(target.pixels, source.pixels, bytes);
    return true;
}

// ---------------------------------------------------------------------------
// Options

struct OPTIONS {
    string_crc format_name;
    int32_t mips;
    int32_t faces;
    int32_t depth;
    bool keep_dds;
    bool height_map;
    int32_t mip_option;
    bool allow_lod;
};

string_crc UpperByKey(const JSON_VALUE_NODE* options, string_crc key, const char* fallback) {
    const JSON_VALUE_NODE* child = options->FindChild(key);
    if (child && child->GetType() == JSON_VALUE_NODE::STRING) return Upper(child->text);
    return fallback ? Upper(fallback) : 0;
}

OPTIONS ReadOptions(const JSON_VALUE_NODE* options, const KZDDS_IMAGE& image) {
    OPTIONS read{};
    read.format_name = UpperByKey(options, H("Format"), KZDds_GetFormatName(image.GetFormat()));
    read.mips = options->GetIntByKey(H("Mips"), static_cast<int32_t>(image.GetMipCount()));
    read.faces = options->GetIntByKey(H("Faces"), static_cast<int32_t>(image.GetFaceCount()));
    read.depth = options->GetIntByKey(H("Depth"), static_cast<int32_t>(image.GetDepth()));
    const string_crc access = UpperByKey(options, H("GpuAccess"), "READONLY");
    read.keep_dds = access == Upper("NONE") || access == Upper("SOFTWARE") ||
                    UpperByKey(options, H("Layout"), nullptr) == Upper("LINEAR");
    const string_crc usage = UpperByKey(options, H("TexelUsage"), "ARGB");
    read.height_map = usage == Upper("HEIGHT");
    read.mip_option = usage == Upper("ARGB") || usage == Upper("XRGB") ? 4 : 0;
    read.allow_lod = options->GetBoolByKey(H("AllowTextureLod"), true);
    return read;
}

// ---------------------------------------------------------------------------
// DDS steps

bool Reshape(const IMAGE_BUFFER& buffer, DDS_VIEW* view, const OPTIONS& options) {
    KZDDS_IMAGE& image = view->image;
    const bool more_slices = image.GetDepth() == 1 && options.depth > 1;
    const bool more_faces = image.GetFaceCount() == 1 && options.faces > 1;
    if (image.GetMipCount() != 1 || !(more_slices || more_faces)) return true;
    const uint32_t faces = options.faces > 1 ? static_cast<uint32_t>(options.faces) : 1;
    const uint32_t depth = options.depth > 1 ? static_cast<uint32_t>(options.depth) : 1;
    const uint32_t height = image.GetHeight() / (faces > depth ? faces : depth);
    if (!height) return false;
    DDS_FILE reshaped;
    const bool cube = faces % 6 == 0 && depth == 1 && image.GetWidth() == height;
    if (!reshaped.Build(buffer.heap, image.GetFormat(), image.GetWidth(), height, depth, faces, 1, cube)) return false;
    // Faces and slices lie one below the other in the single level, in the
    // order the new layout stores them.
    const uint64_t data_size = reshaped.image.GetDataSize();
    if (data_size > image.GetDataSize()) return false;
    std::memcpy(reshaped.image.data, image.data, data_size);
    reshaped.MoveInto(buffer);
    return view->Open(buffer);
}

bool InterleaveDds(DDS_VIEW* view) {
    KZDDS_IMAGE& image = view->image;
    if (!image.IsBlockCompressed() || !(image.header.flags & kPlanarFlag)) return true;
    if (!KZResourceData_InterleavePlanes(image.data, image.GetDataSize(), image.GetFormat())) return false;
    image.header.flags &= ~kPlanarFlag;
    std::memcpy(image.data - image.GetHeaderSize(), &image.header, sizeof image.header);
    return true;
}

bool GenerateMips(const IMAGE_BUFFER& buffer, DDS_VIEW* view, const OPTIONS& options) {
    KZDDS_IMAGE& image = view->image;
    const uint32_t width = image.GetWidth(), height = image.GetHeight();
    if (image.GetMipCount() != 1 || options.mips <= 1 || !IsColour8(image.GetFormat()) || !IsPowerOfTwo(width) ||
        !IsPowerOfTwo(height) || image.GetDepth() != 1)
        return true;
    uint32_t levels = 1;
    for (uint32_t edge = width > height ? width : height; edge > 1; edge >>= 1) ++levels;
    if (static_cast<uint32_t>(options.mips) < levels) levels = static_cast<uint32_t>(options.mips);
    DDS_FILE generated;
    if (!generated.Build(buffer.heap, image.GetFormat(), width, height, 1, image.GetFaceCount(), levels,
                         image.IsCube()))
        return false;
    for (uint32_t face = 0; face < image.GetFaceCount(); ++face)
        if (!CopyLevel(image, face, 0, &generated.image, face, 0)) return false;
    auto generator = g_services->generate_mips ? g_services->generate_mips : DefaultGenerateMips;
    if (!generator(&generated.image, options.mip_option)) return false;
    generated.MoveInto(buffer);
    return view->Open(buffer);
}

bool DropMips(const IMAGE_BUFFER& buffer, DDS_VIEW* view, const OPTIONS& options, int32_t n, bool from_jpeg2000) {
    KZDDS_IMAGE& image = view->image;
    if (n >= 0) n += g_services->texture_reduction;
    const uint32_t mips = image.GetMipCount();
    if (n <= 0 || static_cast<uint32_t>(n) + 1 >= mips || from_jpeg2000 || !options.allow_lod) return true;
    uint32_t drop = static_cast<uint32_t>(n);
    while (drop > 0 && !(ImageShifted(image.GetWidth(), drop) > kSmallestKeptEdge &&
                         ImageShifted(image.GetHeight(), drop) > kSmallestKeptEdge))
        --drop;
    if (!drop) return true;
    DDS_FILE reduced;
    if (!reduced.Build(buffer.heap, image.GetFormat(), ImageShifted(image.GetWidth(), drop),
                       ImageShifted(image.GetHeight(), drop), ImageShifted(image.GetDepth(), drop), image.GetFaceCount(),
                       mips - drop, image.IsCube()))
        return false;
    for (uint32_t face = 0; face < image.GetFaceCount(); ++face)
        for (uint32_t level = drop; level < mips; ++level)
            if (!CopyLevel(image, face, level, &reduced.image, face, level - drop)) return false;
    reduced.MoveInto(buffer);
    return view->Open(buffer);
}

bool HeightToNormal(DDS_VIEW* view, const JSON_VALUE_NODE* options) {
    KZDDS_IMAGE& image = view->image;
    if (image.GetDepth() > 1) return false;
    const uint32_t format = image.GetFormat();
    if (format != kFloatRgba && !IsColour8(format)) return false;
    for (uint32_t face = 0; face < image.GetFaceCount(); ++face)
        for (uint32_t level = 0; level < image.GetMipCount(); ++level) {
            KZDDS_LEVEL_VIEW level_view;
            if (!image.GetLevelView(face, level, &level_view)) return false;
            const bool done =
                format == kFloatRgba
                    ? KZResourceData_HeightToNormal(reinterpret_cast<float*>(level_view.pixels), level_view.width,
                                                    level_view.height, options)
                    : KZResourceData_HeightToNormal(level_view.pixels, level_view.width, level_view.height, options);
            if (!done) return false;
        }
    return true;
}

bool BlockFallback(const IMAGE_BUFFER& buffer, DDS_VIEW* view) {
    KZDDS_IMAGE& image = view->image;
    const uint32_t format = image.GetFormat();
    if (format < 94 || format > 99 || g_services->feature_level >= kFeatureLevel11) return true;
    if (!g_services->decode_block_level) return false;
    const uint32_t target = format <= 96 ? kR11G11B10 : kRgba8;
    DDS_FILE decoded;
    if (!decoded.Build(buffer.heap, target, image.GetWidth(), image.GetHeight(), image.GetDepth(),
                       image.GetFaceCount(), image.GetMipCount(), image.IsCube()))
        return false;
    for (uint32_t face = 0; face < image.GetFaceCount(); ++face)
        for (uint32_t level = 0; level < image.GetMipCount(); ++level) {
            KZDDS_LEVEL_VIEW source, target_view;
            if (!image.GetLevelView(face, level, &source) || !decoded.image.GetLevelView(face, level, &target_view) ||
                !g_services->decode_block_level(format, source.pixels, source.width, source.height, target,
                                                target_view.pixels, target_view.row_pitch))
                return false;
        }
    decoded.MoveInto(buffer);
    return view->Open(buffer);
}

bool MakeNative(const IMAGE_BUFFER& buffer, DDS_VIEW* view) {
    KZDDS_IMAGE& image = view->image;
    const uint64_t data_size = image.GetDataSize();
    if (image.GetWidth() > 0xFFFF || image.GetHeight() > 0xFFFF || image.GetDepth() > 0xFFFF ||
        image.GetFaceCount() > 0xFFFF || image.GetFormat() > 0xFF)
        return true;  // the native header cannot hold it: it stays a DDS
    auto* block = static_cast<uint8_t*>(ImageAllocateFrom(buffer.heap, data_size + sizeof(KZTEXTURE_BINARY)));
    if (!block) return false;
    KZTEXTURE_BINARY header{};
    header.magic = KZTEXTURE_BINARY_MAGIC;
    header.platform = KZTEXTURE_BINARY_PLATFORM_WIN64;
    header.layout_code = KZTEXTURE_BINARY_LAYOUT_LINEAR;
    header.format = static_cast<uint8_t>(image.GetFormat());
    header.mip_count = static_cast<uint8_t>(image.GetMipCount());
    header.width = static_cast<uint16_t>(image.GetWidth());
    header.height = static_cast<uint16_t>(image.GetHeight());
    header.depth = static_cast<uint16_t>(image.GetDepth());
    header.faces = static_cast<uint16_t>(image.GetFaceCount());
    header.data_size = data_size;
    std::memcpy(block, &header, sizeof header);
    // The software device's layout is the DDS order: faces, then levels.
    std::memcpy(block + sizeof header, image.data, data_size);
    buffer.Replace(block, data_size + sizeof header);
    return true;
}

}  // namespace

const KZRESOURCEDATA_SERVICES* KZResourceData_SetServices(const KZRESOURCEDATA_SERVICES* services) {
    const KZRESOURCEDATA_SERVICES* previous = g_services;
    g_services = services ? services : &kDefaultServices;
    return previous;
}

const KZRESOURCEDATA_SERVICES* KZResourceData_GetServices() { return g_services; }

bool KZResourceData_IsImageWithinLimits(uint32_t width, uint32_t height, uint64_t data_bytes) {
    return width <= KZRESOURCEDATA_MAX_IMAGE_EDGE && height <= KZRESOURCEDATA_MAX_IMAGE_EDGE &&
           uint64_t{width} * height <= KZRESOURCEDATA_MAX_IMAGE_PIXELS && data_bytes <= KZRESOURCEDATA_MAX_IMAGE_BYTES;
}

bool KZResourceData_InterleavePlanes(uint8_t* data, uint64_t size, uint32_t format) {
    const KZTEXEL_DXGI_PROPERTIES* properties = KZTexelFormat_GetDxgiProperties(format);
    const uint32_t planes = !properties                         ? 0
                            : properties->bits_per_element == 4 ? 2
                            : properties->bits_per_element == 8 ? 4
                                                                : 0;
    if (!planes) return true;
    const uint64_t words_per_plane = size / 4 / planes;
    const uint64_t plane_bytes = words_per_plane * 4 * planes;
    auto* planar = static_cast<uint8_t*>(KZ_ALLOCATE(plane_bytes ? plane_bytes : 1));
    if (!planar) return false;
    std::memcpy(planar, data, plane_bytes);
    for (uint64_t block = 0; block < words_per_plane; ++block)
        for (uint32_t word = 0; word < planes; ++word)
            std::memcpy(data + (block * planes + word) * 4, planar + (word * words_per_plane + block) * 4, 4);
    KZHeap_Free(planar);
    return true;
}

int64_t KZResourceData_FindTrailingOptions(const void* bytes, uint64_t size) {
    const auto* text = static_cast<const uint8_t*>(bytes);
    if (!text || !size || text[size - 1] != '}') return -1;
    int64_t depth = 0;
    for (uint64_t at = size; at-- > 0;) {
        const uint8_t c = text[at];
        if (c == 0) return -1;
        if (c == '"') {
            // Back to the opening quote, which no backslash escapes.
            while (at-- > 0 && !(text[at] == '"' && (at == 0 || text[at - 1] != '\\')))
                if (text[at] == 0) return -1;
            if (at == UINT64_MAX) return -1;
            continue;
        }
        if (c == '}') ++depth;
        if (c == '{' && --depth == 0) return static_cast<int64_t>(at);
    }
    return -1;
}

int KZResourceData_PngToDds(void** bytes, uint64_t* size, KZHEAPINTERFACE* heap, uint8_t* owned,
                            JSON_VALUE_NODE* options) {
    if (!bytes || !size || !owned || !*bytes) return 0;
    IMAGE_BUFFER buffer{bytes, size, owned, heap};
    // The header's size is refused before the reader allocates its rows.
    if (!KZPng_Check(*bytes, *size, true)) return 0;
    const auto* header = static_cast<const uint8_t*>(*bytes) + kPngWidthOffset;
    if (!KZResourceData_IsImageWithinLimits(BigEndian32(header), BigEndian32(header + 4), 0)) return 0;
    KZMEMORYSTREAM stream;
    stream.Attach(*bytes, *size, 0, false, true, 1, false);
    KZPNG_IMAGE png;
    png.size_limit = KZRESOURCEDATA_MAX_IMAGE_BYTES;
    if (!png.Read(&stream, true)) return 0;
    const bool wide = png.GetHeader()->bit_depth > 8;
    DDS_FILE dds;
    if (!dds.Build(heap, wide ? kFloatRgba : kRgba8, png.GetWidth(), png.GetHeight(), 1, 1, 1, false)) return 0;
    const bool decoded = wide ? png.DecodeRgbaFloat(reinterpret_cast<float*>(dds.image.data),
                                                    uint64_t{png.GetWidth()} * 16, false)
                              : png.DecodeRgba8(dds.image.data, uint64_t{png.GetWidth()} * 4);
    if (!decoded) return 0;
    if (options) {
        if (char* comment = png.GetComment()) {
            JSON_VALUE_NODE::Parse(options, comment, nullptr, 1);
            KZHeap_Free(comment);
        }
    }
    dds.MoveInto(buffer);
    return 1;
}

int KZResourceData_Jpeg2000ToDds(void** bytes, uint64_t* size, KZHEAPINTERFACE* heap, uint8_t* owned,
                                 int32_t reduction, JSON_VALUE_NODE* options) {
    if (!bytes || !size || !owned || !*bytes || !g_services->jpeg2000_to_dds) return 0;
    IMAGE_BUFFER buffer{bytes, size, owned, heap};
    void* dds = nullptr;
    uint64_t dds_size = 0;
    if (!g_services->jpeg2000_to_dds(*bytes, *size, reduction < 0 ? 0 : reduction, heap, &dds, &dds_size) || !dds)
        return 0;
    const int64_t options_at = KZResourceData_FindTrailingOptions(*bytes, *size);
    if (options && options_at >= 0) {
        std::string text(static_cast<const char*>(*bytes) + options_at, *size - options_at);
        JSON_VALUE_NODE::Parse(options, text.c_str(), nullptr, 1);
    }
    buffer.Replace(dds, dds_size);
    return 1;
}

int KZResourceData_ProcessDds(void** bytes, uint64_t* size, KZHEAPINTERFACE* heap, uint8_t* owned,
                              int32_t mip_drop_count, int make_native, JSON_VALUE_NODE* options, int from_jpeg2000) {
    if (!bytes || !size || !owned || !*bytes) return 0;
    IMAGE_BUFFER buffer{bytes, size, owned, heap};
    DDS_VIEW view;
    // A file shorter than its levels fails: its missing bytes are not data.
    if (!view.Open(buffer)) return 0;
    JSON_VALUE_NODE own_options;
    JsonNode_Init(&own_options);
    JSON_VALUE_NODE* settings = options ? options : &own_options;
    if (settings->GetType() == JSON_VALUE_NODE::NONE) {
        const uint64_t end = view.image.GetHeaderSize() + view.image.GetDataSize();
        if (end < *size) {
            std::string text(static_cast<const char*>(*bytes) + end, *size - end);
            JSON_VALUE_NODE::Parse(settings, text.c_str(), nullptr, 1);
        }
    }
    OPTIONS read = ReadOptions(settings, view.image);
    if (from_jpeg2000 && read.depth > 1 && mip_drop_count > 0) {
        const int32_t shifted = mip_drop_count < 31 ? read.depth >> mip_drop_count : 0;
        read.depth = shifted > 1 ? shifted : 1;
    }
    bool ok = Reshape(buffer, &view, read) && InterleaveDds(&view) && GenerateMips(buffer, &view, read) &&
              DropMips(buffer, &view, read, mip_drop_count, from_jpeg2000 != 0) &&
              (!read.height_map || HeightToNormal(&view, settings)) && BlockFallback(buffer, &view);
    if (ok && make_native && !read.keep_dds &&
        read.format_name == Upper(KZDds_GetFormatName(view.image.GetFormat())) &&
        read.mips == static_cast<int32_t>(view.image.GetMipCount()))
        ok = MakeNative(buffer, &view);
    own_options.Release(0);
    return ok ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Height to normal

namespace {

struct HEIGHT_FILTER {
    uint32_t width, height;
    bool clamp_u, clamp_v;
    float scale;

    static bool Clamps(const JSON_VALUE_NODE* options, string_crc key) {
        const string_crc mode = options ? UpperByKey(options, key, nullptr) : 0;
        return mode == Upper("CLAMP") || mode == Upper("BORDER");
    }
    HEIGHT_FILTER(uint32_t w, uint32_t h, const JSON_VALUE_NODE* options, float unit)
        : width(w), height(h), clamp_u(Clamps(options, H("ADDRESSU"))), clamp_v(Clamps(options, H("ADDRESSV"))) {
        const float asked = options ? options->GetFloatByKey(H("HeightScale"), 0.0f) : 0.0f;
        scale = (asked > 0.0f ? asked : 1.0f) * unit;
    }
    uint32_t Column(int64_t x) const { return Wrap(x, width, clamp_u); }
    uint32_t Row(int64_t y) const { return Wrap(y, height, clamp_v); }
    static uint32_t Wrap(int64_t at, uint32_t size, bool clamp) {
        if (clamp) return static_cast<uint32_t>(at < 0 ? 0 : at >= size ? size - 1 : at);
        return static_cast<uint32_t>(((at % size) + size) % size);
    }
    // The unit normal of the Sobel gradients at (x, y), heights from height_at.
    template <class HEIGHT_AT>
    void Normal(uint32_t x, uint32_t y, HEIGHT_AT height_at, float out[3]) const {
        auto h = [&](int dx, int dy) { return height_at(Column(int64_t{x} + dx), Row(int64_t{y} + dy)); };
        const float gx = (h(1, -1) + 2 * h(1, 0) + h(1, 1)) - (h(-1, -1) + 2 * h(-1, 0) + h(-1, 1));
        const float gy = (h(-1, -1) + 2 * h(0, -1) + h(1, -1)) - (h(-1, 1) + 2 * h(0, 1) + h(1, 1));
        float v[3] = {-gx * scale, gy * scale, 1.0f};
        const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        for (int k = 0; k < 3; ++k) v[k] = length > 0.0f ? v[k] / length : 0.0f;
        out[0] = v[0];
        out[1] = -v[1];
        out[2] = v[2];
    }
};

uint8_t NormalByte(float value) {
    const float scaled = value * 127.0f + 128.0f;
    return static_cast<uint8_t>(scaled < 0.0f ? 0.0f : scaled > 255.0f ? 255.0f : scaled);
}

}  // namespace

bool KZResourceData_HeightToNormal(uint8_t* pixels, uint32_t width, uint32_t height, const JSON_VALUE_NODE* options) {
    if (!pixels || !width || !height) return false;
    const std::vector<uint8_t> copy(pixels, pixels + uint64_t{width} * height * 4);
    const HEIGHT_FILTER filter(width, height, options, 1.0f / 255.0f);
    auto height_at = [&](uint32_t x, uint32_t y) { return static_cast<float>(copy[(uint64_t{y} * width + x) * 4]); };
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            float normal[3];
            filter.Normal(x, y, height_at, normal);
            uint8_t* pixel = pixels + (uint64_t{y} * width + x) * 4;
            for (int k = 0; k < 3; ++k) pixel[k] = NormalByte(normal[k]);
        }
    return true;
}

bool KZResourceData_HeightToNormal(float* pixels, uint32_t width, uint32_t height, const JSON_VALUE_NODE* options) {
    if (!pixels || !width || !height) return false;
    const std::vector<float> copy(pixels, pixels + uint64_t{width} * height * 4);
    const HEIGHT_FILTER filter(width, height, options, 1.0f);
    auto height_at = [&](uint32_t x, uint32_t y) { return copy[(uint64_t{y} * width + x) * 4]; };
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) filter.Normal(x, y, height_at, pixels + (uint64_t{y} * width + x) * 4);
    return true;
}

namespace {

// The option word is the chain builder's request flags (gamma for colour).
bool DefaultGenerateMips(KZDDS_IMAGE* image, int32_t option) {
    return image && image->GenerateMips(static_cast<uint32_t>(option));
}

bool DefaultJpeg2000Detect(const void* bytes, uint64_t size) {
    return bytes && KZJpeg2000_DetectFormat(bytes, size) != KZJPEG2000_FORMAT_NONE;
}

bool DefaultJpeg2000ToDds(const void* bytes, uint64_t size, int32_t reduction, KZHEAPINTERFACE* heap, void** dds,
                          uint64_t* dds_size) {
    KZRGBA_IMAGE decoded;
    if (!KZJpeg2000_DecodeImageWithin(bytes, size, reduction < 0 ? 0u : static_cast<uint32_t>(reduction), &decoded,
                                      heap, KZRESOURCEDATA_MAX_IMAGE_PIXELS))
        return false;
    DDS_FILE file;
    bool built = file.Build(heap, decoded.format, decoded.width, decoded.height, 1, 1, 1, false);
    KZDDS_LEVEL_VIEW level;
    built = built && file.image.GetLevelView(0, 0, &level) && level.row_pitch <= decoded.row_pitch;
    for (uint32_t y = 0; built && y < level.rows; ++y)
        std::memcpy(level.pixels + y * level.row_pitch, static_cast<const uint8_t*>(decoded.texels) + y * decoded.row_pitch,
                    level.row_pitch);
    KZHeap_Free(decoded.texels);
    if (!built) return false;
    *dds = file.block;
    *dds_size = file.size;
    file.block = nullptr;
    file.image.data = nullptr;
    return true;
}

}  // namespace
