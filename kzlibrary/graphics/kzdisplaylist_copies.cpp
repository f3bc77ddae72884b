// Copies between textures. Plain copies and whole-level resolves are
// CopyRegion commands the render thread runs with the device's own calls;
// partial and converting resolves, copies between format families, mip
// chains and block compression are draws and dispatches of the built-in
// effects, recorded into the frame's current display list.
#include "kzlibrary/graphics/kzdisplaylist_copies.h"

#include <algorithm>
#include <cstring>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/effect/kzeffect.h"
#include "kzlibrary/effect/kzeffectdraw.h"
#include "kzlibrary/effect/kzeffecthandle.h"
#include "kzlibrary/graphics/kzbuiltineffects.h"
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

bool SameFamily(const KZTEXTURE* a, const KZTEXTURE* b) {
    return KZFormat_GetTypeless(uint32_t(a->format)) == KZFormat_GetTypeless(uint32_t(b->format));
}

bool IsVolume(const KZTEXTURE* texture) { return texture->GetKind() == KZTEXTURE_KIND_3D; }

bool IsSrgbFormat(uint32_t format) {
    return KZFormat_GetSrgb(format) == format && KZFormat_GetLinear(format) != format;
}

// Gamma-encoded colour classes: the texture's samplers decode them.
bool HoldsGammaColour(const KZTEXTURE* texture) { return texture->GetColorClass() <= 1; }

bool HasIntegerChannels(uint32_t format) {
    const KZTEXEL_DXGI_PROPERTIES* info = KZFormat_GetInfo(format);
    if (!info) return false;
    auto integer = [](uint8_t type) { return type == KZTEXEL_TYPE_UINT || type == KZTEXEL_TYPE_SINT; };
    return integer(info->type) || std::any_of(std::begin(info->channel_types), std::end(info->channel_types), integer);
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

// ---- the effects' inputs

constexpr uint32_t kSamplerFirstMip = 8;
constexpr uint32_t kSamplerFirstSlice = 15;
constexpr uint32_t kRenderStateSrgbWrite = 89;
constexpr uint32_t kWholeLevel = 0x7fffffff;
constexpr uint32_t kGroupSide = 8;

constexpr string_crc kSourceTexture = KZStringCrcConst("SourceTexture");
constexpr string_crc kDestTexture = KZStringCrcConst("DestTexture");

uint32_t Groups(uint32_t extent) { return (extent + kGroupSide - 1) / kGroupSide; }

// A sampler (or the writable view behind it) over one slice and level.
void BindSampler(KZEFFECT_BINDING* binding, string_crc name, KZTEXTURE* texture, uint32_t slice, uint32_t mip) {
    KZEFFECT_HANDLE sampler;
    if (!KZEffectBinding_FindSampler(binding, name, &sampler)) {
        // An effect of the caller's may call its only input otherwise.
        if (name != kSourceTexture) return;
        sampler = KZEffectBinding_GetSamplerHandleByIndex(binding, 0);
        if (!sampler.entry) return;
    }
    KZEffect_SetSamplerTexture(sampler.Sampler(), binding->data, texture);
    KZEffectSamplerHandle_SetState(&sampler, kSamplerFirstMip, mip);
    KZEffectSamplerHandle_SetState(&sampler, kSamplerFirstSlice, slice);
}

bool WritesThroughView(KZEFFECT_BINDING* binding) {
    KZEFFECT_HANDLE sampler;
    return KZEffectBinding_FindSampler(binding, kDestTexture, &sampler) != 0;
}

void SetInt(KZEFFECT_BINDING* binding, string_crc name, int32_t value) {
    KZEffectBinding_SetParameterInt(binding, name, 0, 1, &value, 1);
}

void SetOffset(KZEFFECT_BINDING* binding, string_crc name, const KZCOPY_BOX& box) {
    const int32_t values[4] = {int32_t(box.x), int32_t(box.y), int32_t(box.z), 0};
    KZEffectBinding_SetParameterInt(binding, name, 0, 1, values, 4);
}

// ---- CopyRegion's effect paths

KZCOPY_BOX CommonArea(const KZCOPY_DESCRIPTOR& d) {
    const KZCOPY_BOX source = WholeLevel(d.source, d.source_mip);
    const KZCOPY_BOX destination = WholeLevel(d.destination, d.destination_mip);
    return {0, 0, 0, std::min(source.width, destination.width), std::min(source.height, destination.height),
            std::min(source.depth, destination.depth)};
}

// A box that is not the whole level, or levels of different size.
bool IsPartial(const KZCOPY_DESCRIPTOR& d) {
    const KZCOPY_BOX source = WholeLevel(d.source, d.source_mip);
    const KZCOPY_BOX destination = WholeLevel(d.destination, d.destination_mip);
    if (d.source_box_given && !SameBox(d.source_box, source)) return true;
    if (d.destination_box_given && !SameBox(d.destination_box, destination)) return true;
    return source.width != destination.width || source.height != destination.height;
}

// The device's resolve takes whole levels and cannot decode gamma nor
// convert within a family: those resolves are drawn.
bool NeedsEffectResolve(const KZCOPY_DESCRIPTOR& d) {
    const uint32_t format = uint32_t(d.source->format);
    const bool gamma = HoldsGammaColour(d.source) && KZFormat_GetSrgb(format) != format;
    return IsPartial(d) || gamma || SameFamily(d.source, d.destination);
}

void ResolveWithEffect(const KZCOPY_DESCRIPTOR& d) {
    KZEFFECT_BINDING* binding = KZTexture_GetResolveEffect(d.source);
    if (!binding) return;
    const KZCOPY_BOX source = d.source_box_given ? d.source_box : WholeLevel(d.source, d.source_mip);
    const KZCOPY_BOX destination =
        d.destination_box_given ? d.destination_box : WholeLevel(d.destination, d.destination_mip);
    const bool encode = IsSrgbFormat(uint32_t(d.destination->format)) && !IsSrgbFormat(uint32_t(d.source->format));
    KZEffectBinding_SetStateAll(binding, kRenderStateSrgbWrite, encode ? 1u : 0u);
    // The shader walks back from its fragment to the source through both corners.
    const float offset[4] = {float(source.x), float(source.y), float(destination.x), float(destination.y)};
    KZEffectBinding_SetParameterByName(binding, KZStringCrcConst("Offset"), 0, 1, offset, 4);
    BindSampler(binding, kSourceTexture, d.source, d.source_slice, d.source_mip);
    KZEffectBinding_DrawIntoTexture(binding, d.destination, d.destination_slice, d.destination_mip,
                                    std::min(source.width, destination.width),
                                    std::min(source.height, destination.height), destination.x, destination.y);
}

int32_t ComputeCopyEffect(const KZCOPY_DESCRIPTOR& d) {
    const uint32_t source = uint32_t(d.source->format);
    const uint32_t destination = uint32_t(d.destination->format);
    const bool volume = IsVolume(d.source) || IsVolume(d.destination);
    if (KZFormat_IsBlockCompressed(destination) || HasIntegerChannels(source) || HasIntegerChannels(destination))
        return volume ? KZBUILTIN_COMPUTE_COPY_INTEGER_VOLUME : KZBUILTIN_COMPUTE_COPY_INTEGER_2D;
    if (volume) return KZBUILTIN_COMPUTE_COPY_VOLUME;
    return IsMultisampled(d.source) ? KZBUILTIN_COMPUTE_COPY_MULTISAMPLED : KZBUILTIN_COMPUTE_COPY_2D;
}

void CopyWithCompute(const KZCOPY_DESCRIPTOR& d) {
    const int32_t effect = ComputeCopyEffect(d);
    KZEFFECT_BINDING* binding = KZBuiltinEffects_GetDisplayListBinding(effect);
    if (!binding) return;
    const KZCOPY_BOX common = CommonArea(d);
    const KZCOPY_BOX source = d.source_box_given ? d.source_box : common;
    const KZCOPY_BOX destination = d.destination_box_given ? d.destination_box : common;
    BindSampler(binding, kSourceTexture, d.source, d.source_slice, d.source_mip);
    BindSampler(binding, kDestTexture, d.destination, d.destination_slice, d.destination_mip);
    const bool integer =
        effect == KZBUILTIN_COMPUTE_COPY_INTEGER_2D || effect == KZBUILTIN_COMPUTE_COPY_INTEGER_VOLUME;
    // Writable views store raw values: the shader encodes for an sRGB destination.
    if (!integer) SetInt(binding, KZStringCrcConst("IsSrgb"), IsSrgbFormat(uint32_t(d.destination->format)));
    SetOffset(binding, KZStringCrcConst("SourceOffset"), source);
    SetOffset(binding, KZStringCrcConst("DestOffset"), destination);
    if (effect == KZBUILTIN_COMPUTE_COPY_MULTISAMPLED)
        SetInt(binding, KZStringCrcConst("NumSamples"), int32_t(d.source->GetSampleCount()));
    KZEffectBinding_Dispatch(binding, Groups(std::min(source.width, destination.width)),
                             Groups(std::min(source.height, destination.height)),
                             std::max(1u, std::min(source.depth, destination.depth)));
}

}  // namespace

void KZDISPLAYLIST_COMMON::CopyRegion(const KZCOPY_DESCRIPTOR* descriptor) {
    if (!descriptor || !descriptor->source || !descriptor->destination) return;
    MarkUsed(this, descriptor->source);
    MarkUsed(this, descriptor->destination);
    const KZCOPY_DESCRIPTOR& d = *descriptor;
    if (IsMultisampled(d.source) && !IsMultisampled(d.destination) && NeedsEffectResolve(d)) {
        ResolveWithEffect(d);
        return;
    }
    if (!KZFormat_IsBlockCompressed(uint32_t(d.destination->format)) && !SameFamily(d.source, d.destination) &&
        !IsMultisampled(d.destination)) {
        CopyWithCompute(d);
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

struct MIP_RANGE {
    uint32_t first_slice, last_slice, first_level, last_level;
};

// Gamma-encoded colour read through a decoding view comes out linear; the
// writable view stores raw values, so the shader encodes again.
bool MipsNeedEncoding(const KZTEXTURE* texture) {
    const uint32_t format = uint32_t(texture->format);
    const KZTEXEL_DXGI_PROPERTIES* info = KZFormat_GetInfo(format);
    const bool srgb_behaviour = (info && info->type == KZTEXEL_TYPE_UNORM_SRGB) || KZFormat_GetSrgb(format) != format;
    return HoldsGammaColour(texture) && srgb_behaviour;
}

void BuildMipsByCompute(KZEFFECT_BINDING* binding, KZTEXTURE* texture, const MIP_RANGE& range) {
    SetInt(binding, KZStringCrcConst("IsSrgb"), MipsNeedEncoding(texture) ? 1 : 0);
    const bool volume = IsVolume(texture);
    for (uint32_t level = range.first_level; level <= range.last_level; ++level) {
        BindSampler(binding, kSourceTexture, texture, range.first_slice, level - 1);
        BindSampler(binding, kDestTexture, texture, range.first_slice, level);
        const uint32_t layers = volume ? std::max(1u, uint32_t(texture->depth) >> level)
                                       : range.last_slice - range.first_slice + 1;
        KZEffectBinding_Dispatch(binding, Groups(std::max(1u, uint32_t(texture->width) >> level)),
                                 Groups(std::max(1u, uint32_t(texture->height) >> level)), layers);
    }
}

void BuildMipsByDrawing(KZEFFECT_BINDING* binding, KZTEXTURE* texture, const MIP_RANGE& range) {
    KZEffectBinding_SetStateAll(binding, kRenderStateSrgbWrite, IsSrgbFormat(uint32_t(texture->format)) ? 1u : 0u);
    for (uint32_t level = range.first_level; level <= range.last_level; ++level) {
        for (uint32_t slice = range.first_slice; slice <= range.last_slice; ++slice) {
            BindSampler(binding, kSourceTexture, texture, slice, level - 1);
            KZEffectBinding_DrawIntoTexture(binding, texture, slice, level, kWholeLevel, kWholeLevel, 0, 0);
        }
    }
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
    const bool volume = IsVolume(texture);
    auto* binding = effect ? static_cast<KZEFFECT_BINDING*>(effect)
                           : KZBuiltinEffects_GetDisplayListBinding(volume ? KZBUILTIN_MIP_CHAIN_VOLUME
                                                                           : KZBUILTIN_MIP_CHAIN_2D);
    if (!binding || !KZEffectBinding_GetPass(binding, list)) return;
    MarkUsed(list, texture);
    const MIP_RANGE range{uint32_t(first_slice), uint32_t(last_slice), uint32_t(first_level), uint32_t(last_level)};
    if (volume || WritesThroughView(binding))
        BuildMipsByCompute(binding, texture, range);
    else
        BuildMipsByDrawing(binding, texture, range);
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

namespace {

uint32_t BlockCount(uint32_t size, uint32_t mip) { return std::max(1u, ((size >> std::min(mip, 31u)) + 3) / 4); }

}  // namespace

bool KZDisplayList_CompressTexture(KZDISPLAYLIST_COMMON* list, KZTEXTURE* destination, KZTEXTURE* source,
                                   KZTEXTURE* intermediate, bool high_quality, int32_t first_mip, int32_t last_mip,
                                   int32_t first_slice, int32_t last_slice) {
    if (!list || !destination || !source) return false;
    // Levels and slices both textures have; past them there is nothing to
    // read or write.
    const int32_t mips = int32_t(std::min(MipCount(destination), MipCount(source)));
    const int32_t slices =
        std::min<int32_t>(std::max<int32_t>(1, source->array_size), std::max<int32_t>(1, destination->array_size));
    if (last_mip < 0 || last_mip >= mips) last_mip = mips - 1;
    if (last_slice < 0 || last_slice >= slices) last_slice = slices - 1;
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
    // Each mip's blocks go through the intermediate's slices before they are
    // copied out: one too small would have them copied from outside it.
    if (intermediate && intermediate != destination &&
        (std::max<int32_t>(1, intermediate->array_size) <= last_slice ||
         intermediate->width < BlockCount(source->width, uint32_t(first_mip)) ||
         intermediate->height < BlockCount(source->height, uint32_t(first_mip))))
        return false;
    KZEFFECT_BINDING* binding = KZBuiltinEffects_GetCompressEffect(uint32_t(destination->format), high_quality);
    // Without the effect nothing is compressed, and the answer says so.
    if (!binding || !KZEffectBinding_GetPass(binding, list)) return false;
    MarkUsed(list, source);
    MarkUsed(list, destination);
    MarkUsed(list, intermediate);
    KZTEXTURE* target = intermediate ? intermediate : destination;
    const uint32_t target_last_mip = MipCount(target) - 1;
    const uint32_t slice_count = uint32_t(last_slice - first_slice + 1);
    const bool through_view = WritesThroughView(binding);
    for (uint32_t mip = uint32_t(first_mip); mip <= uint32_t(last_mip); ++mip) {
        const uint32_t blocks_x = BlockCount(source->width, mip);
        const uint32_t blocks_y = BlockCount(source->height, mip);
        const uint32_t target_mip = std::min(mip, target_last_mip);
        if (through_view) {
            BindSampler(binding, kSourceTexture, source, uint32_t(first_slice), mip);
            BindSampler(binding, kDestTexture, target, uint32_t(first_slice), target_mip);
            KZEffectBinding_Dispatch(binding, Groups(blocks_x), Groups(blocks_y), slice_count);
        } else {
            for (uint32_t slice = uint32_t(first_slice); slice <= uint32_t(last_slice); ++slice) {
                BindSampler(binding, kSourceTexture, source, slice, mip);
                KZEffectBinding_DrawIntoTexture(binding, target, slice, target_mip, blocks_x, blocks_y, 0, 0);
            }
        }
        if (target == destination) continue;
        // Each texel of the intermediate holds one block of the destination.
        for (uint32_t slice = uint32_t(first_slice); slice <= uint32_t(last_slice); ++slice) {
            KZCOPY_DESCRIPTOR copy{};
            copy.source = intermediate;
            copy.source_slice = slice;
            copy.source_mip = uint8_t(target_mip);
            copy.source_box = {0, 0, 0, blocks_x, blocks_y, 1};
            copy.source_box_given = 1;
            copy.destination = destination;
            copy.destination_slice = slice;
            copy.destination_mip = uint8_t(mip);
            copy.destination_box = {0, 0, 0, blocks_x, blocks_y, 1};
            copy.destination_box_given = 1;
            list->CopyRegion(&copy);
        }
    }
    return true;
}
