#include "kzlibrary/resource/kzresourcedata.h"

#include <cstring>
#include <new>

#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/heap/kzheapinterface.h"
#include "kzlibrary/kzonline/kzjson.h"
#include "kzlibrary/png/kzpng.h"
#include "kzlibrary/resource/kzresourcedata_image.h"
#include "kzlibrary/texture/kztexelformat.h"
#include "kzlibrary/zip/kzziparchive.h"
#include "kzlibrary/zlib/kzzlib.h"

namespace {

constexpr int32_t kWindowBits = 15;
constexpr uint32_t kMaxMips = 16;
// Below this edge length a top level is never dropped: small textures would
// lose too much detail for too little memory.
constexpr uint32_t kSmallestDroppedEdge = 256;

// The buffer description the caller holds, and the heap new buffers come from.
struct BUFFER {
    void** bytes;
    uint64_t* size;
    uint8_t* owned;
    KZHEAPINTERFACE* heap;

    uint8_t* Data() const { return static_cast<uint8_t*>(*bytes); }
};

void* AllocateFrom(KZHEAPINTERFACE* heap, uint64_t size) {
    if (heap) return heap->Allocate(size, 1, 0, KZ_FILE_HASH, __LINE__);
    return KZHeap_Allocate(size, KZ_FILE_HASH, __LINE__, 1, 0);
}

void FreeFrom(KZHEAPINTERFACE* heap, void* block) {
    if (heap)
        heap->Free(block, KZ_FILE_HASH, __LINE__);
    else
        KZHeap_Free(block);
}

// Takes a finished replacement: the old bytes go if they were ours.
void Replace(const BUFFER& buffer, void* replacement, uint64_t length) {
    if (*buffer.owned) FreeFrom(buffer.heap, *buffer.bytes);
    *buffer.bytes = replacement;
    *buffer.size = length;
    *buffer.owned = 1;
}

int32_t ContainerFormat(const void* bytes, uint64_t size) {
    if (!bytes || !size) return 0;
    int32_t format = KZZlib_DetectFormat(bytes, size, false);
    return format == KZZLIB_FORMAT_GZIP || format == KZZLIB_FORMAT_CONTAINER ? format : 0;
}

bool IsZip(const void* bytes, uint64_t size) {
    static const uint8_t kLocalHeader[4] = {0x50, 0x4B, 0x03, 0x04};
    return size > 4 && std::memcmp(bytes, kLocalHeader, 4) == 0;
}

bool IsDds(const void* bytes, uint64_t size) {
    // "DDS " and a header that declares its own 124-byte length.
    if (size < 128 || std::memcmp(bytes, "DDS ", 4) != 0) return false;
    uint32_t header_size;
    std::memcpy(&header_size, static_cast<const uint8_t*>(bytes) + 4, 4);
    return header_size == 124;
}

bool IsNativeBinary(const void* bytes, uint64_t size) {
    if (size <= sizeof(KZTEXTURE_BINARY)) return false;
    uint32_t magic;
    std::memcpy(&magic, bytes, 4);
    return magic == KZTEXTURE_BINARY_MAGIC;
}

// One layer a round, so a member holding a container comes out as the
// container's contents only on the next pass.
bool UnwrapContainers(const BUFFER& buffer) {
    while (int32_t format = ContainerFormat(*buffer.bytes, *buffer.size)) {
        auto* decoder = static_cast<KZZLIB_DECODER*>(KZ_ALLOCATE_ALIGNED(sizeof(KZZLIB_DECODER), 16));
        if (!decoder) return false;
        new (decoder) KZZLIB_DECODER(buffer.heap);
        void* output = nullptr;
        uint64_t capacity = 0;
        uint64_t length = decoder->InflateBuffer(&output, &capacity, *buffer.bytes, *buffer.size, format, kWindowBits);
        decoder->~KZZLIB_DECODER();
        KZHeap_Free(decoder);
        if (!length) {
            if (output) FreeFrom(buffer.heap, output);
            return false;
        }
        Replace(buffer, output, length);
    }
    return true;
}

KZTEXTURE_BINARY ReadHeader(const uint8_t* bytes) {
    KZTEXTURE_BINARY header;
    std::memcpy(&header, bytes, sizeof header);
    return header;
}

bool IsBlockCompressed(uint32_t format) { return (format >= 70 && format <= 84) || (format >= 94 && format <= 99); }

// Where each level of each face lies in the linear layout.
struct TEXTURE_LAYOUT {
    uint32_t mips = 0;
    uint32_t faces = 0;
    uint64_t level_offset[kMaxMips] = {};
    uint64_t level_size[kMaxMips] = {};
    uint64_t face_size = 0;
    uint64_t data_size = 0;
};

uint32_t Shifted(uint32_t edge, uint32_t shift) { return edge >> shift ? edge >> shift : 1; }

bool DescribeLinear(uint32_t format, uint32_t width, uint32_t height, uint32_t depth, uint32_t faces, uint32_t mips,
                    TEXTURE_LAYOUT* layout) {
    const KZTEXEL_DXGI_PROPERTIES* properties = KZTexelFormat_GetDxgiProperties(format);
    if (!properties || !properties->bits_per_element) return false;
    if (!width || !height || !depth || !faces || !mips || mips > kMaxMips) return false;
    const uint64_t bits = properties->bits_per_element;
    layout->mips = mips;
    layout->faces = faces;
    uint64_t offset = 0;
    for (uint32_t level = 0; level < mips; ++level) {
        uint64_t w = Shifted(width, level), h = Shifted(height, level), d = Shifted(depth, level);
        uint64_t bytes;
        if (IsBlockCompressed(format))
            bytes = ((w + 3) / 4) * ((h + 3) / 4) * (bits * 16 / 8) * d;
        else
            bytes = ((w * bits + 7) / 8) * h * d;
        layout->level_offset[level] = offset;
        layout->level_size[level] = bytes;
        offset += bytes;
    }
    // Sizes come from a header anyone may have written: a product past 64 bits
    // must not wrap into something that looks like it fits.
    if (offset > UINT64_MAX / faces) return false;
    layout->face_size = offset;
    layout->data_size = offset * faces;
    return true;
}

// Planes hold word k of every block one after the other; the blocks are put
// back together so the texture layer can upload them as they are.
bool InterleavePlanes(const BUFFER& buffer) {
    uint8_t* data = buffer.Data();
    KZTEXTURE_BINARY header = ReadHeader(data);
    if (!(header.flags & KZTEXTURE_BINARY_PLANAR)) return true;
    const KZTEXEL_DXGI_PROPERTIES* properties = KZTexelFormat_GetDxgiProperties(header.format);
    if (!properties || (properties->bits_per_element != 4 && properties->bits_per_element != 8)) return true;
    if (header.data_size > *buffer.size - sizeof header) return false;
    if (!KZResourceData_InterleavePlanes(data + sizeof header, header.data_size, header.format)) return false;
    header.flags &= ~KZTEXTURE_BINARY_PLANAR;
    std::memcpy(data, &header, sizeof header);
    return true;
}

// Drops the top n levels; textures that would shrink below the smallest
// dropped edge lose fewer, and layouts this device cannot describe none.
bool DropNativeMips(const BUFFER& buffer, int32_t mip_drop_count) {
    KZTEXTURE_BINARY header = ReadHeader(buffer.Data());
    uint32_t n = static_cast<uint32_t>(mip_drop_count);
    if (header.platform != KZTEXTURE_BINARY_PLATFORM_WIN64 || n + 1 >= header.mip_count) return true;
    while (n > 0 &&
           (Shifted(header.width, n) < kSmallestDroppedEdge || Shifted(header.height, n) < kSmallestDroppedEdge))
        --n;
    if (!n) return true;
    TEXTURE_LAYOUT full, reduced;
    if (!DescribeLinear(header.format, header.width, header.height, header.depth, header.faces, header.mip_count,
                        &full) ||
        !DescribeLinear(header.format, Shifted(header.width, n), Shifted(header.height, n), Shifted(header.depth, n),
                        header.faces, header.mip_count - n, &reduced))
        return true;
    if (header.layout_code != KZTEXTURE_BINARY_LAYOUT_LINEAR || full.data_size > header.data_size ||
        header.data_size > *buffer.size - sizeof header)
        return true;
    auto* output = static_cast<uint8_t*>(AllocateFrom(buffer.heap, reduced.data_size + sizeof header));
    if (!output) return false;
    std::memset(output, 0, reduced.data_size + sizeof header);
    header.width = static_cast<uint16_t>(Shifted(header.width, n));
    header.height = static_cast<uint16_t>(Shifted(header.height, n));
    header.depth = static_cast<uint16_t>(Shifted(header.depth, n));
    header.mip_count = static_cast<uint8_t>(header.mip_count - n);
    header.data_size = reduced.data_size;
    std::memcpy(output, &header, sizeof header);
    const uint8_t* source = buffer.Data() + sizeof header;
    // In the linear layout a level keeps its size when the levels above it go.
    for (uint32_t face = 0; face < header.faces; ++face)
        for (uint32_t level = 0; level < reduced.mips; ++level)
            std::memcpy(output + sizeof header + face * reduced.face_size + reduced.level_offset[level],
                        source + face * full.face_size + full.level_offset[level + n], reduced.level_size[level]);
    Replace(buffer, output, reduced.data_size + sizeof header);
    return true;
}

// Every entry that the decoder would change is decoded with the caller's
// mip drop and stored plain, so the archive never needs decoding again.
bool RepackEntries(KZZIPARCHIVE* archive, int32_t mip_drop_count, KZHEAPINTERFACE* heap) {
    for (int32_t i = 0; i < archive->entry_count; ++i) {
        KZZIPENTRY* entry = archive->entries[i];
        uint64_t size = entry->uncompressed_size;
        bool entry_owned = false;
        void* data = entry->DetachData(&entry_owned, 0);
        if (!data && size) return false;
        uint8_t owned = entry_owned ? 1 : 0;
        int decoded = !KZResourceData_IsEncoded(data, size) ||
                      KZResourceData_Decode(&data, &size, heap ? heap : entry->GetHeap(), &owned, mip_drop_count, 1);
        entry->SetUncompressedData(data, size, owned != 0);
        if (!decoded) return false;
    }
    return true;
}

bool RepackZip(const BUFFER& buffer, int32_t mip_drop_count) {
    KZMEMORYSTREAM input;
    input.Attach(*buffer.bytes, *buffer.size, 0, false, true, 1, false);
    KZZIPARCHIVE archive(buffer.heap);
    KZRESULT result = KZRESULT_SUCCESS;
    if (*archive.Read(&result, &input, 0) != KZRESULT_SUCCESS || *archive.DecodeAll(&result, 0) != KZRESULT_SUCCESS ||
        !RepackEntries(&archive, mip_drop_count, buffer.heap))
        return false;
    KZMEMORYSTREAM output;
    if (!output.AttachNew(buffer.heap, 0) || *archive.Write(&result, &output, 0) != KZRESULT_SUCCESS) return false;
    archive.Clear();
    // The written archive outlives the stream: it becomes the caller's buffer.
    void* repacked = output.buffer;
    uint64_t length = output.size;
    output.owns_buffer = false;
    output.buffer = nullptr;
    Replace(buffer, repacked, length);
    return true;
}

bool IsJpeg2000(const void* bytes, uint64_t size) {
    const KZRESOURCEDATA_SERVICES* services = KZResourceData_GetServices();
    return size > 24 && services->jpeg2000_detect && services->jpeg2000_detect(bytes, size);
}

// Images become DDS files, DDS files are processed by their options, native
// binaries get their planes joined and top levels dropped.
int DecodeImage(const BUFFER& buffer, int32_t mip_drop_count, int make_native, JSON_VALUE_NODE* options) {
    const bool from_jpeg2000 = IsJpeg2000(*buffer.bytes, *buffer.size);
    if (from_jpeg2000 && !KZResourceData_Jpeg2000ToDds(buffer.bytes, buffer.size, buffer.heap, buffer.owned,
                                                       mip_drop_count > 0 ? mip_drop_count : 0, options))
        return 0;
    if (KZPng_Check(*buffer.bytes, *buffer.size, true) &&
        !KZResourceData_PngToDds(buffer.bytes, buffer.size, buffer.heap, buffer.owned, options))
        return 0;
    if (IsNativeBinary(*buffer.bytes, *buffer.size)) {
        if (!InterleavePlanes(buffer)) return 0;
        if (mip_drop_count > 0 && !DropNativeMips(buffer, mip_drop_count)) return 0;
    }
    if (IsDds(*buffer.bytes, *buffer.size) &&
        !KZResourceData_ProcessDds(buffer.bytes, buffer.size, buffer.heap, buffer.owned, mip_drop_count, make_native,
                                   options, from_jpeg2000))
        return 0;
    return 1;
}

}  // namespace

bool KZResourceData_IsEncoded(const void* bytes, uint64_t size) {
    if (!bytes || !size) return false;
    return ContainerFormat(bytes, size) != 0 || IsZip(bytes, size) || IsDds(bytes, size) ||
           IsNativeBinary(bytes, size) || IsJpeg2000(bytes, size) || KZPng_Check(bytes, size, true);
}

int KZResourceData_Decode(void** bytes, uint64_t* size, KZHEAPINTERFACE* heap, uint8_t* owned, int32_t mip_drop_count,
                          int make_native) {
    if (!bytes || !size || !owned || (!*bytes && *size)) return 0;
    BUFFER buffer{bytes, size, owned, heap};
    if (!UnwrapContainers(buffer)) return 0;
    if (IsZip(*bytes, *size) && !RepackZip(buffer, mip_drop_count)) return 0;
    JSON_VALUE_NODE options;
    JsonNode_Init(&options);
    const int decoded = DecodeImage(buffer, mip_drop_count, make_native, &options);
    options.Release(0);
    return decoded;
}
