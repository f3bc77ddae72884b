#include "kzlibrary/graphics/kztextureresource.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/graphics/kzdisplaylist_copies.h"
#include "kzlibrary/graphics/kzdisplaylistpool.h"
#include "kzlibrary/graphics/kzformattable.h"
#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/heap/kzheapinterface.h"
#include "kzlibrary/resource/kzresourcedata.h"
#include "kzlibrary/resource/kzscenebinary.h"
#include "kzlibrary/resource/kzsceneresourcehandler.h"
#include "kzlibrary/texture/kzblockcompress.h"
#include "kzlibrary/texture/kzdds.h"
#include "kzlibrary/texture/kztexelformat.h"
#include "kzlibrary/texture/kztexturedump.h"

namespace {

// The archive's image file, or null.
const void* FindImage(KZSCENE_RESOURCE* binary, uint64_t* size) {
    const void* file = binary->GetFile(KZStringCrcConst("texture.dds"), size);
    if (!file || !*size) file = binary->GetFile(KZStringCrcConst("texture.png"), size);
    return file && *size ? file : nullptr;
}

// The image of the archive as a DDS in a global-heap block (owned), or false.
bool DecodeImage(KZSCENE_RESOURCE* binary, void** dds, uint64_t* dds_size) {
    uint64_t size = 0;
    const void* file = FindImage(binary, &size);
    if (!file) return false;
    void* copy = KZHeap_Allocate(size, KZ_FILE_HASH, __LINE__, 16, 0);
    if (!copy) return false;
    std::memcpy(copy, file, size);
    *dds = copy;
    *dds_size = size;
    uint8_t owned = 1;
    // The copy is owned, so every buffer the decoder leaves is ours to free.
    if (KZResourceData_Decode(dds, dds_size, nullptr, &owned, -1, 0) && KZDDS_IMAGE::IsDds(*dds, *dds_size))
        return true;
    KZHeap_Free(*dds);
    return false;
}

struct CREATION {
    KZTEXTURE* texture;
    uint32_t format, width, height, depth, faces, mips;
    const void* data;
    string_crc file_hash;
    int32_t line;
    int made;
};

void CreateOnDevice(void* argument) {
    auto* c = static_cast<CREATION*>(argument);
    c->made = KZTexture_Create(c->texture, c->format, c->width, c->height, c->depth, c->faces, c->mips, c->data, 0,
                               KZTEXTURE_ROLE_SAMPLED, nullptr, 0, c->file_hash, c->line);
}

void ReleaseOnDevice(void* texture) { static_cast<KZTEXTURE*>(texture)->Destroy(); }

void DestroyTexture(KZTEXTURE* texture) {
    KZDisplayListPool_RunDeviceWork(ReleaseOnDevice, texture);
    texture->~KZTEXTURE();
    KZHeap_Free(texture);
}

// A sampled texture of the levels, its record from the heap (the global heap
// without one); null when it cannot be made.
KZTEXTURE* CreateTexture(uint32_t format, uint32_t width, uint32_t height, uint32_t depth, uint32_t faces,
                         uint32_t mips, const void* data, KZHEAPINTERFACE* dram, string_crc file_hash, int32_t line) {
    void* block = KZHeap_AllocateFrom(sizeof(KZTEXTURE), dram ? dram : KZHeap_GetGlobalHeap(), 0, file_hash, line,
                                      alignof(KZTEXTURE), 0);
    if (!block) return nullptr;
    CREATION creation{new (block) KZTEXTURE(), format, width, height, depth, faces, mips, data, file_hash, line, 0};
    // Loads run on worker threads: an OpenGL device that cannot give them a
    // context of their own creates on the render thread.
    KZDisplayListPool_RunDeviceWork(CreateOnDevice, &creation);
    if (creation.made == 1) return creation.texture;
    DestroyTexture(creation.texture);
    return nullptr;
}

// Creates the texture from a DDS file in memory.
KZTEXTURE* CreateFromDds(const void* dds, uint64_t dds_size, KZHEAPINTERFACE* dram, string_crc file_hash,
                         int32_t line) {
    KZMEMORYSTREAM stream;
    stream.Attach(const_cast<void*>(dds), dds_size, 0, false, true, 1, false);
    KZDDS_IMAGE image;
    if (!image.ReadHeader(&stream) || image.GetHeaderSize() + image.GetDataSize() > dds_size) return nullptr;
    const auto* data = static_cast<const uint8_t*>(dds) + image.GetHeaderSize();
    return CreateTexture(image.GetFormat(), image.GetWidth(), image.GetHeight(), image.GetDepth(),
                         image.GetFaceCount(), image.GetMipCount(), data, dram, file_hash, line);
}

uint32_t ResourceShifted(uint32_t extent, uint32_t level) { return std::max(extent >> level, 1u); }

// The bytes a native binary's levels take: face by face, level 0 first.
uint64_t NativeLevelBytes(const KZTEXTURE_BINARY& header) {
    uint64_t face = 0;
    for (uint32_t level = 0; level < header.mip_count; ++level)
        face += KZDds_GetLevelSize(header.format, ResourceShifted(header.width, level), ResourceShifted(header.height, level),
                                   ResourceShifted(header.depth, level));
    return face * header.faces;
}

bool IsNative(const void* file, uint64_t size) {
    uint32_t magic = 0;
    if (size <= sizeof(KZTEXTURE_BINARY)) return false;
    std::memcpy(&magic, file, sizeof magic);
    return magic == KZTEXTURE_BINARY_MAGIC;
}

// A package's load has already turned the archive's image into the native
// binary (levels in the linear layout, planes joined); the texture takes
// those levels as they are.
KZTEXTURE* CreateFromNative(const void* file, uint64_t size, KZHEAPINTERFACE* dram, string_crc file_hash,
                            int32_t line) {
    KZTEXTURE_BINARY header;
    if (size <= sizeof header) return nullptr;
    std::memcpy(&header, file, sizeof header);
    if (header.magic != KZTEXTURE_BINARY_MAGIC || header.layout_code != KZTEXTURE_BINARY_LAYOUT_LINEAR ||
        (header.flags & KZTEXTURE_BINARY_PLANAR) || !header.width || !header.height || !header.depth ||
        !header.faces || !header.mip_count)
        return nullptr;
    // Levels the header promises but the file lacks are never read.
    const uint64_t needed = NativeLevelBytes(header);
    if (needed == 0 || header.data_size < needed || header.data_size > size - sizeof header) return nullptr;
    return CreateTexture(header.format, header.width, header.height, header.depth, header.faces, header.mip_count,
                         static_cast<const uint8_t*>(file) + sizeof header, dram, file_hash, line);
}

void* Create(KZSCENE_RESOURCE* binary, KZHEAPINTERFACE* dram, KZHEAPINTERFACE*, string_crc file_hash, int32_t line) {
    if (!binary) return nullptr;
    uint64_t size = 0;
    const void* file = FindImage(binary, &size);
    if (!file) return nullptr;
    if (IsNative(file, size)) return CreateFromNative(file, size, dram, file_hash, line);
    void* dds = nullptr;
    uint64_t dds_size = 0;
    if (!DecodeImage(binary, &dds, &dds_size)) return nullptr;
    KZTEXTURE* texture = CreateFromDds(dds, dds_size, dram, file_hash, line);
    KZHeap_Free(dds);
    return texture;
}

void Destroy(void* object) {
    if (object) DestroyTexture(static_cast<KZTEXTURE*>(object));
}

bool IsInUse(void* object) { return object && KZTexture_IsInUse(static_cast<const KZTEXTURE*>(object)); }

void Describe(void* object, KZSTRINGBUFFER* report) {
    if (object && report) KZTexture_AppendDumpLine(static_cast<const KZTEXTURE*>(object), report);
}

const KZRESOURCE_OBJECT_FACTORY kFactory{Create, Destroy, IsInUse, Describe};

}  // namespace

const KZRESOURCE_OBJECT_FACTORY* KZTextureResource_GetFactory() { return &kFactory; }

int32_t KZTexture_AppendDumpLine(const KZTEXTURE* texture, KZSTRINGBUFFER* report) {
    if (!texture || !report) return 0;
    const KZTEXTURE_BINDING* sentinel = texture->bindings[0];
    KZTEXTURE_DUMP_INFO info{};
    info.total_size = texture->total_size > 0 ? uint64_t(texture->total_size) : 0;
    info.name = texture->name_hash;
    info.format = uint32_t(texture->format);
    info.width = texture->width;
    info.height = texture->height;
    info.depth = texture->depth;
    info.array_size = texture->array_size;
    info.mip_count = texture->GetMipCount();
    info.bound = sentinel && sentinel->next != sentinel;
    return KZTexture_DumpLine(info, report, nullptr);
}

uint32_t KZTEXTURE_EXPORT_VIEW::GetFormat() const { return static_cast<uint32_t>(texture_->format); }
uint32_t KZTEXTURE_EXPORT_VIEW::GetWidth() const { return texture_->width; }
uint32_t KZTEXTURE_EXPORT_VIEW::GetHeight() const { return texture_->height; }
uint32_t KZTEXTURE_EXPORT_VIEW::GetDepth() const { return texture_->depth; }
uint32_t KZTEXTURE_EXPORT_VIEW::GetArraySize() const { return texture_->array_size; }
uint32_t KZTEXTURE_EXPORT_VIEW::GetMipCount() const { return texture_->GetMipCount(); }
uint32_t KZTEXTURE_EXPORT_VIEW::GetUsage() const { return texture_->GetColorClass(); }

bool KZTEXTURE_EXPORT_VIEW::IsCubeKind() const {
    const uint32_t kind = texture_->GetKind();
    return kind == KZTEXTURE_KIND_CUBE || kind == KZTEXTURE_KIND_CUBE_ARRAY;
}

const uint8_t* KZTEXTURE_EXPORT_VIEW::SliceData(uint32_t face, uint32_t level, uint32_t slice) const {
    KZTEXTURE* source = Source();
    const uint32_t depth = level < 32 ? uint32_t{source->depth} >> level : 0;
    if (slice >= (depth ? depth : 1)) return nullptr;
    const auto* mip = static_cast<const uint8_t*>(KZTexture_GetMipData(source, face, level));
    return mip ? mip + uint64_t{slice} * source->GetSlicePitch(level) : nullptr;
}

bool KZTEXTURE_EXPORT_VIEW::ReadLevel(uint32_t face, uint32_t level, uint32_t slice, void* out, uint64_t size) const {
    const uint8_t* source = SliceData(face, level, slice);
    if (!source || !out || size != Source()->GetSlicePitch(level)) return false;
    std::memcpy(out, source, size);
    return true;
}

bool KZTEXTURE_EXPORT_VIEW::ReadRegion(uint32_t face, uint32_t level, uint32_t x, uint32_t y, uint32_t slice,
                                      uint32_t width, uint32_t height, void* out, uint64_t row_pitch) const {
    return KZTexture_ReadRegion(Source(), face, level, x, y, slice, width, height, 1, out, 0, row_pitch, 0);
}

namespace {

// Block levels decode on the processor: BC1-BC3 through libsquish, the other
// kinds through the engine's own block decoders. sRGB formats decode as
// their linear twins (the bytes are the same); typeless ones name no kind.
bool DecodeBlocksRgba8(uint32_t format, const uint8_t* blocks, uint32_t width, uint32_t height, uint64_t row_pitch,
                       void* out) {
    const uint32_t linear = KZFormat_GetLinear(format);
    const bool squish_kind = linear >= 71 && linear <= 77;
    KZBC_SELECTION selection;
    if (!KZBlockCompress_Select(linear, KZBlockCompress_RequestFlags(0, squish_kind ? KZBC_CODEC_SQUISH : 0, 0),
                                &selection))
        return false;
    KZBC_SURFACE surface;
    surface.width = static_cast<int32_t>(width);
    surface.height = static_cast<int32_t>(height);
    surface.row_pitch = row_pitch;
    surface.slice_pitch = row_pitch * ((uint64_t{height} + 3) / 4);
    surface.data = const_cast<uint8_t*>(blocks);
    KZBC_TEXELS texels;
    texels.access = &KZBC_RGBA8_TEXELS;
    texels.data = out;
    texels.row_pitch = uint64_t{width} * 4;
    texels.slice_pitch = texels.row_pitch * height;
    return KZBlockCompress_Decode(selection, surface, texels) == 1;
}

}  // namespace

bool KZTEXTURE_EXPORT_VIEW::ReadLevelRgba8(uint32_t face, uint32_t level, uint32_t slice, void* out) const {
    const uint32_t format = GetFormat();
    const uint8_t* source = SliceData(face, level, slice);
    if (source && out && KZFormat_IsBlockCompressed(format))
        return DecodeBlocksRgba8(format, source, ResourceShifted(texture_->width, level), ResourceShifted(texture_->height, level),
                                 Source()->GetRowPitch(level), out);
    const KZTEXEL_DXGI_PROPERTIES* properties = KZTexelFormat_GetDxgiProperties(format);
    if (!source || !out || !properties || KZFormat_IsBlockCompressed(format)) return false;
    const KZTEXEL_FORMAT_KEY key = KZTexelFormat_DxgiKey(format);
    const uint32_t bits = KZTexelFormat_GetBitsPerElement(key);
    if (bits == 0 || bits % 8 != 0) return false;
    const uint32_t width = level < 32 && (texture_->width >> level) ? texture_->width >> level : 1;
    const uint32_t height = level < 32 && (texture_->height >> level) ? texture_->height >> level : 1;
    const uint32_t row_pitch = Source()->GetRowPitch(level);
    auto* target = static_cast<uint8_t*>(out);
    for (uint32_t row = 0; row < height; ++row) {
        if (!KZTexelFormat_Convert(key, KZTEXEL_KEY_RGBA8, width, source + uint64_t{row} * row_pitch, 0, bits,
                                   target + uint64_t{row} * width * 4, 0, 32))
            return false;
    }
    return true;
}

namespace {

// Whether the processor can read the texture's texels where they are: a CPU
// copy the GPU does not write.
bool CpuReadable(KZTEXTURE* texture) {
    const uint32_t role = texture->GetRole();
    return texture->memory && role != KZTEXTURE_ROLE_GPU_WRITTEN && role != KZTEXTURE_ROLE_GPU_WRITTEN_SAMPLED;
}

struct READ_BACK_COPY {
    KZTEXTURE* source;
    KZTEXTURE* copy;
};

// The render thread's half: every face and level of the source into the copy.
void CopyEverySubresource(void* argument) {
    const auto* work = static_cast<READ_BACK_COPY*>(argument);
    const uint32_t mips = work->source->GetMipCount();
    for (uint32_t face = 0; face < work->source->array_size; ++face) {
        for (uint32_t mip = 0; mip < mips; ++mip) {
            KZCOPY_DESCRIPTOR descriptor{};
            descriptor.source = work->source;
            descriptor.source_slice = face;
            descriptor.source_mip = uint8_t(mip);
            descriptor.destination = work->copy;
            descriptor.destination_slice = face;
            descriptor.destination_mip = uint8_t(mip);
            KZDisplayList_ExecCopyRegion(&descriptor);
        }
    }
}

}  // namespace

bool KZTEXTURE_EXPORT_VIEW::BeginRead() const {
    if (temporary_) return true;
    if (CpuReadable(texture_)) return true;
    if (!texture_->device_object) return false;
    auto* copy = KZ_NEW(KZTEXTURE)();
    if (!copy) return false;
    KZTEXTURE_PARAMETERS read_back;
    read_back.access_class = KZTEXTURE_ACCESS_READ_BACK;
    if (KZTexture_Create(copy, uint32_t(texture_->format), texture_->width, texture_->height, texture_->depth,
                         texture_->array_size, texture_->GetMipCount(), nullptr, texture_->GetColorClass(),
                         KZTEXTURE_ROLE_GPU_WRITTEN, &read_back, 0, KZ_FILE_HASH, __LINE__) != 1 ||
        !copy->memory) {
        copy->Destroy();
        copy->~KZTEXTURE();
        KZHeap_Free(copy);
        return false;
    }
    READ_BACK_COPY work{texture_, copy};
    KZDisplayListPool_RunOnRenderThreadAndWait(&CopyEverySubresource, &work);
    copy->ReadBack();
    temporary_ = copy;
    return true;
}

void KZTEXTURE_EXPORT_VIEW::EndRead() const {
    if (!temporary_) return;
    temporary_->Destroy();
    temporary_->~KZTEXTURE();
    KZHeap_Free(temporary_);
    temporary_ = nullptr;
}
