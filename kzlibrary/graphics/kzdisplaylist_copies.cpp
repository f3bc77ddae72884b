// Copies between textures. The shaders of the drawn and dispatched copies
// (partial resolves, converting copies, mip and block-compression effects)
// are not part of this library yet; until they are, whole-level resolves go
// through the device's resolve, mip chains through the device's mip
// generation, and copies that need a shader copy nothing.
#include "kzlibrary/graphics/kzdisplaylist_copies.h"

#include <algorithm>
#include <cstring>

#include "kzlibrary/graphics/kzdisplaylist.h"
#include "kzlibrary/graphics/kzdisplaylist_commands.h"
#include "kzlibrary/graphics/kzformattable.h"
#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "kzlibrary/graphics/kztexture.h"
#include "platform/rhi/plat_rhi.h"

namespace rhi = plat::rhi;

uint32_t KZTexture_GetLevelExtent(uint32_t format, uint32_t size, uint32_t mip) {
    const uint32_t block = KZFormat_IsBlockCompressed(format) ? 4u : 1u;
    const uint32_t texels = mip < 32 ? size >> mip : 0u;
    return std::max(1u, (texels + block - 1) / block);
}

void KZMemory_Copy2D(void* destination, uint32_t destination_row_bytes, uint32_t destination_slice_bytes,
                     const void* source, uint32_t source_row_bytes, uint32_t source_slice_bytes, uint32_t rows,
                     uint32_t slices) {
    if (!destination || !source) return;
    auto* to = static_cast<uint8_t*>(destination);
    const auto* from = static_cast<const uint8_t*>(source);
    if (destination_row_bytes == source_row_bytes && destination_slice_bytes == source_slice_bytes &&
        uint64_t(source_slice_bytes) == uint64_t(rows) * source_row_bytes) {
        std::memcpy(to, from, size_t(source_slice_bytes) * slices);
        return;
    }
    const uint32_t row_bytes = std::min(destination_row_bytes, source_row_bytes);
    for (uint32_t slice = 0; slice < slices; ++slice) {
        for (uint32_t row = 0; row < rows; ++row) {
            std::memcpy(to + size_t(slice) * destination_slice_bytes + size_t(row) * destination_row_bytes,
                        from + size_t(slice) * source_slice_bytes + size_t(row) * source_row_bytes, row_bytes);
        }
    }
}

namespace {

bool IsMultisampled(const KZTEXTURE* texture) {
    return texture->GetSampleCount() > 1 || texture->sample_quality != 0;
}

uint32_t MipCount(const KZTEXTURE* texture) { return std::max(1u, texture->GetMipCount()); }

uint32_t Subresource(const KZTEXTURE* texture, uint32_t slice, uint32_t mip) {
    return mip + slice * MipCount(texture);
}

KZCOPY_BOX WholeLevel(const KZTEXTURE* texture, uint32_t mip) {
    const uint32_t f = uint32_t(texture->format);
    const uint32_t depth = texture->GetKind() == KZTEXTURE_KIND_3D ? texture->depth : 1u;
    return {0, 0, 0, KZTexture_GetLevelExtent(f, texture->width, mip), KZTexture_GetLevelExtent(f, texture->height, mip),
            std::max(1u, depth >> std::min(mip, 31u))};
}

bool SameBox(const KZCOPY_BOX& a, const KZCOPY_BOX& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A resolve the device does on its own: whole levels of equal size.
bool WholeLevelResolve(const KZCOPY_DESCRIPTOR& d) {
    const KZCOPY_BOX source = WholeLevel(d.source, d.source_mip);
    const KZCOPY_BOX destination = WholeLevel(d.destination, d.destination_mip);
    if (d.source_box_given && !SameBox(d.source_box, source)) return false;
    if (d.destination_box_given && (d.destination_box.x || d.destination_box.y)) return false;
    return source.width == destination.width && source.height == destination.height;
}

bool SameFamily(const KZTEXTURE* a, const KZTEXTURE* b) {
    return KZFormat_GetTypeless(uint32_t(a->format)) == KZFormat_GetTypeless(uint32_t(b->format));
}

void MarkUsed(KZDISPLAYLIST_COMMON* list, KZTEXTURE* texture) {
    if (texture) texture->fence.store(list->stamp);
}

void WriteCopyCommand(KZDISPLAYLIST_COMMON* list, const KZCOPY_DESCRIPTOR* descriptor) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(descriptor);
    if (bytes < list->buffer_start || bytes >= list->buffer_end) {
        auto* copy = reinterpret_cast<KZCOPY_DESCRIPTOR*>(list->AllocateTop(sizeof *descriptor, 8));
        if (!copy) return;
        std::memcpy(copy, descriptor, sizeof *descriptor);
        descriptor = copy;
    }
    if (uint8_t* command = list->WriteCommand(KZDL_OP_COPY_REGION, KZDL_SIZE_COPY_REGION, 0)) {
        const void* pointer = descriptor;
        std::memcpy(command + 8, &pointer, sizeof pointer);
    }
}

}  // namespace

void KZDISPLAYLIST_COMMON::CopyRegion(const KZCOPY_DESCRIPTOR* descriptor) {
    if (!descriptor || !descriptor->source || !descriptor->destination) return;
    MarkUsed(this, descriptor->source);
    MarkUsed(this, descriptor->destination);
    const bool resolve = IsMultisampled(descriptor->source) && !IsMultisampled(descriptor->destination);
    if (resolve) {
        // A partial resolve needs the resolve effect: nothing to copy with.
        if (!WholeLevelResolve(*descriptor)) return;
    } else if (!KZFormat_IsBlockCompressed(uint32_t(descriptor->destination->format)) &&
               !SameFamily(descriptor->source, descriptor->destination) && !IsMultisampled(descriptor->destination)) {
        // A converting copy needs the compute copy effect.
        return;
    }
    WriteCopyCommand(this, descriptor);
}

void KZDISPLAYLIST_COMMON::SetRenderTarget(int32_t slot, KZTEXTURE* destination, uint32_t destination_slice,
                                           uint32_t destination_mip, const KZCOPY_RECT* source_rect,
                                           const KZCOPY_RECT* destination_rect) {
    uint8_t depth_slice = 0, array_slice = 0, mip = 0;
    KZTEXTURE* source = GetTexture(slot, &depth_slice, &array_slice, &mip);
    if (!source || !destination) return;
    if (flush_needed) FlushState();
    MarkUsed(this, destination);
    const uint32_t source_width = std::max(1u, uint32_t(source->width) >> mip);
    const uint32_t source_height = std::max(1u, uint32_t(source->height) >> mip);
    KZCOPY_RECT from{}, to{};
    if (destination_rect) {
        to = *destination_rect;
    } else {
        const int32_t dw = int32_t(std::max(1u, uint32_t(destination->width) >> std::min(destination_mip, 31u)));
        const int32_t dh = int32_t(std::max(1u, uint32_t(destination->height) >> std::min(destination_mip, 31u)));
        const int32_t sw = source_rect ? source_rect->width : std::min(int32_t(source_width), dw);
        const int32_t sh = source_rect ? source_rect->height : std::min(int32_t(source_height), dh);
        to = {0, 0, std::min(sw, dw), std::min(sh, dh)};
    }
    from = source_rect ? *source_rect
                       : KZCOPY_RECT{0, 0, std::min(to.width, int32_t(source_width)),
                                     std::min(to.height, int32_t(source_height))};
    auto* d = reinterpret_cast<KZCOPY_DESCRIPTOR*>(AllocateTop(sizeof(KZCOPY_DESCRIPTOR), 8));
    if (!d) return;
    std::memset(d, 0, sizeof *d);
    d->source = source;
    d->source_slice = array_slice;
    d->source_mip = mip;
    d->source_box = {uint32_t(from.x), uint32_t(from.y), 0, uint32_t(from.width), uint32_t(from.height), 1};
    d->source_box_given = 1;
    d->destination = destination;
    d->destination_slice = destination_slice;
    d->destination_mip = uint8_t(destination_mip);
    d->destination_box = {uint32_t(to.x), uint32_t(to.y), 0, uint32_t(to.width), uint32_t(to.height), 1};
    d->destination_box_given = 1;
    CopyRegion(d);
}

// ---------------------------------------------------------------- render thread

namespace {

bool EnsureDeviceObject(KZTEXTURE* texture) {
    if (!texture->device_object) texture->CreateDeviceObjects(nullptr, false, nullptr, 0, 0, 0, 0);
    return texture->device_object != 0;
}

rhi::Resource ResourceOf(const KZTEXTURE* texture) { return static_cast<rhi::Resource>(texture->device_object); }

// Raw blocks into a block-compressed texture without the device's help: the
// region goes through a staging texture and back up from memory.
void CopyThroughMemory(rhi::Device& device, const KZCOPY_DESCRIPTOR& d, const KZCOPY_BOX& source_box,
                       const KZCOPY_BOX& destination_box) {
    rhi::TextureDesc staging;
    staging.width = source_box.width;
    staging.height = source_box.height;
    staging.format = uint32_t(d.source->format);
    staging.usage = rhi::kUsageStaging;
    staging.cpu_access_flags = rhi::kCpuAccessRead;
    rhi::Resource temporary;
    if (device.CreateTexture(staging, nullptr, &temporary) != rhi::Status::kOk) return;
    rhi::Context& context = device.GetImmediateContext();
    const rhi::Box box{source_box.x, source_box.y, source_box.z, source_box.x + source_box.width,
                       source_box.y + source_box.height, source_box.z + 1};
    context.CopySubresourceRegion(temporary, 0, 0, 0, 0, ResourceOf(d.source),
                                  Subresource(d.source, d.source_slice, d.source_mip), &box);
    rhi::MappedSubresource mapped;
    if (context.Map(temporary, 0, rhi::kMapRead, 0, &mapped) == rhi::Status::kOk) {
        const rhi::Box to{destination_box.x * 4, destination_box.y * 4, 0, (destination_box.x + source_box.width) * 4,
                          (destination_box.y + source_box.height) * 4, 1};
        context.UpdateSubresource(ResourceOf(d.destination), Subresource(d.destination, d.destination_slice,
                                                                          d.destination_mip),
                                  &to, mapped.data, mapped.row_pitch, mapped.row_pitch * source_box.height);
        context.Unmap(temporary, 0);
    }
    device.Release(temporary);
}

}  // namespace

void KZDisplayList_ExecCopyRegion(const KZCOPY_DESCRIPTOR* d) {
    rhi::Device* device = KZGraphics_GetDevice();
    if (!device || !d || !d->source || !d->destination) return;
    if (!EnsureDeviceObject(d->source) || !EnsureDeviceObject(d->destination)) return;
    rhi::Context& context = device->GetImmediateContext();
    const uint32_t source_sub = Subresource(d->source, d->source_slice, d->source_mip);
    const uint32_t destination_sub = Subresource(d->destination, d->destination_slice, d->destination_mip);
    if (IsMultisampled(d->source) && !IsMultisampled(d->destination)) {
        context.ResolveSubresource(ResourceOf(d->destination), destination_sub, ResourceOf(d->source), source_sub,
                                   uint32_t(d->destination->format));
        return;
    }
    const KZCOPY_BOX whole_source = WholeLevel(d->source, d->source_mip);
    const KZCOPY_BOX whole_destination = WholeLevel(d->destination, d->destination_mip);
    KZCOPY_BOX source_box = d->source_box;
    KZCOPY_BOX destination_box = d->destination_box;
    if (!d->source_box_given) {
        source_box = whole_source;
        source_box.width = std::min(whole_source.width, whole_destination.width);
        source_box.height = std::min(whole_source.height, whole_destination.height);
        source_box.depth = std::min(whole_source.depth, whole_destination.depth);
    }
    if (!d->destination_box_given) destination_box = {0, 0, 0, source_box.width, source_box.height, source_box.depth};
    const bool source_blocks = KZFormat_IsBlockCompressed(uint32_t(d->source->format));
    const bool destination_blocks = KZFormat_IsBlockCompressed(uint32_t(d->destination->format));
    const rhi::Caps caps = device->GetCaps();
    if (!source_blocks && destination_blocks &&
        (device->GetFeatureLevel() <= rhi::kFeatureLevel10_0 || !caps.copy_raw_blocks)) {
        CopyThroughMemory(*device, *d, source_box, destination_box);
        return;
    }
    const uint32_t scale = source_blocks ? 4u : 1u;
    const uint32_t destination_scale = destination_blocks ? 4u : 1u;
    const rhi::Box box{source_box.x * scale, source_box.y * scale, source_box.z,
                       (source_box.x + source_box.width) * scale, (source_box.y + source_box.height) * scale,
                       source_box.z + source_box.depth};
    const bool whole = SameBox(source_box, whole_source);
    context.CopySubresourceRegion(ResourceOf(d->destination), destination_sub, destination_box.x * destination_scale,
                                  destination_box.y * destination_scale, destination_box.z, ResourceOf(d->source),
                                  source_sub, whole ? nullptr : &box);
}

// ---------------------------------------------------------------- mip chains

namespace {

void GenerateMipsOnRenderThread(void* argument) {
    auto* texture = static_cast<KZTEXTURE*>(argument);
    rhi::Device* device = KZGraphics_GetDevice();
    if (!device || !EnsureDeviceObject(texture)) return;
    // A view of every level of every slice in the texture's own format.
    rhi::ShaderResourceViewDesc description;
    description.format = uint32_t(texture->format);
    const uint32_t slices = std::max<uint32_t>(1, texture->array_size);
    description.view_dimension = slices > 1 ? 5u : 4u;  // 2-D array or 2-D
    description.args[0] = 0;
    description.args[1] = MipCount(texture);
    description.args[2] = 0;
    description.args[3] = slices > 1 ? slices : 0;
    const uint32_t view = KZTexture_GetShaderResourceView(texture, &description);
    if (view) device->GetImmediateContext().GenerateMips(static_cast<rhi::ShaderResourceView>(view));
}

}  // namespace

void KZDisplayList_BuildMipChain(KZDISPLAYLIST_COMMON* list, KZTEXTURE* texture, void* effect, int32_t first_slice,
                                 int32_t last_slice, int32_t first_level, int32_t last_level) {
    if (!list || !texture) return;
    const int32_t mips = int32_t(MipCount(texture));
    if (mips <= 1) return;
    const int32_t slices = std::max<int32_t>(1, texture->array_size);
    if (last_slice < 0 || last_slice >= slices) last_slice = slices - 1;
    first_slice = std::max(first_slice, 0);
    first_level = std::max(first_level, 1);
    if (last_level < 0 || last_level >= mips) last_level = mips - 1;
    if (first_slice > last_slice || first_level > last_level) return;
    (void)effect;  // no mip effect is built yet: the device makes the whole chain
    MarkUsed(list, texture);
    if (list->flush_needed) list->FlushState();
    list->AddCall(&GenerateMipsOnRenderThread, texture, 0);
}

// ---------------------------------------------------------------- compression

const char* KZTexture_GetCompressionTechnique(uint32_t format, bool high_quality) {
    switch (format) {
    case 71: return high_quality ? "BC1_HQ" : "BC1";
    case 74: return high_quality ? "BC2_HQ" : "BC2";
    case 77: return high_quality ? "BC3_HQ" : "BC3";
    case 80: return "BC4";
    case 83: return "BC5";
    default: return nullptr;
    }
}

bool KZDisplayList_CompressTexture(KZDISPLAYLIST_COMMON* list, KZTEXTURE* destination, KZTEXTURE* source,
                                   KZTEXTURE* intermediate, bool high_quality, int32_t first_mip, int32_t last_mip,
                                   int32_t first_slice, int32_t last_slice) {
    if (!list || !destination || !source) return false;
    if (last_mip < 0) last_mip = int32_t(std::min(MipCount(destination), MipCount(source))) - 1;
    if (last_slice < 0) last_slice = std::min<int32_t>(std::max<int32_t>(1, source->array_size),
                                                       std::max<int32_t>(1, destination->array_size)) - 1;
    first_mip = std::max(first_mip, 0);
    first_slice = std::max(first_slice, 0);
    if (first_mip > last_mip || first_slice > last_slice) return false;
    if (source->GetKind() == KZTEXTURE_KIND_3D) return false;
    const char* technique = KZTexture_GetCompressionTechnique(uint32_t(destination->format), high_quality);
    if (!technique) {
        for (int32_t mip = first_mip; mip <= last_mip; ++mip) {
            for (int32_t slice = first_slice; slice <= last_slice; ++slice) {
                KZCOPY_DESCRIPTOR d{};
                d.source = source;
                d.source_slice = uint32_t(slice);
                d.source_mip = uint8_t(mip);
                d.destination = destination;
                d.destination_slice = uint32_t(slice);
                d.destination_mip = uint8_t(mip);
                list->CopyRegion(&d);
            }
        }
        return false;
    }
    const bool eight_byte_blocks = destination->format == 71 || destination->format == 80;
    if (intermediate && intermediate->format != (eight_byte_blocks ? 17 : 3)) return false;
    // The block-compression shaders are not built yet: nothing is compressed.
    return false;
}
